#pragma once
// Table-driven CRC-32 (reflected polynomial 0xEDB88320).
#include <array>
#include <cstddef>
#include <cstdint>

namespace karvelon {

class TCRCCalculator {
public:
    TCRCCalculator();

    // Folds count bytes into crc. Neither the start value nor the result is inverted: the caller
    // chooses both (the standard CRC-32 starts from 0xFFFFFFFF and inverts the result).
    void UpdateCRC32(const void* buffer, std::size_t count, std::uint32_t& crc) const;

private:
    std::array<std::uint32_t, 256> table_;
};

}  // namespace karvelon
