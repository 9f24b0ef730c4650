#pragma once
// Test-only ports of the ISA interface card: each write noted, every read the empty bus.
#include <cstdint>
#include <utility>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"

namespace karvelon::testing {

class CardPortsLog : public console::CardLinkPorts {
public:
    void Write(std::uint16_t port, std::uint8_t value) override { writes.emplace_back(port, value); }
    std::uint8_t Read(std::uint16_t) override { return 0xFF; }
    std::vector<std::pair<int, int>> writes;
};

}  // namespace karvelon::testing
