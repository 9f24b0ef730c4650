#pragma once
// The ports of the scanner's ISA interface card (base 0x300 + 4 x interface number). No such card
// exists on the machines the programs run on: the only implementation writes nowhere and reads
// what an empty bus gives, so a program on the card link finds no scanner.
#include <cstdint>

namespace karvelon::console {

class CardLinkPorts {
public:
    virtual ~CardLinkPorts() = default;
    virtual void Write(std::uint16_t port, std::uint8_t valeur) = 0;
    virtual std::uint8_t Read(std::uint16_t port) = 0;
};

// The card's first port for an interface number (16-bit port numbers wrap, whatever the number).
inline constexpr std::uint16_t BaseCarte(std::int32_t o) {
    return static_cast<std::uint16_t>(0x300u + 4u * static_cast<std::uint32_t>(o));
}

class NoCardLinkPorts : public CardLinkPorts {
public:
    void Write(std::uint16_t, std::uint8_t) override {}
    std::uint8_t Read(std::uint16_t) override { return 0xFF; }
};

// The process's ports.
CardLinkPorts& PortsCarte();

}  // namespace karvelon::console
