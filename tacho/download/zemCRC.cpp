/*
 * Computes a CRC-32 byte by byte from a table built at compile time. The running value passes in
 * and out of UpdateCRC32 unaltered, so data split over several calls gives the same result as one
 * call.
 */
#include "tacho/download/zemCRC.h"

namespace karvelon {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();
// Checks the bit loop during compilation: a wrong polynomial stops the build.
static_assert(kCrcTable[1] == 0x77073096u);

}  // namespace

TCRCCalculator::TCRCCalculator() : table_(kCrcTable) {}

void TCRCCalculator::UpdateCRC32(const void* buffer, std::size_t count, std::uint32_t& crc) const {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::uint32_t value = crc;
    for (std::size_t i = 0; i < count; ++i)
        value = table_[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    crc = value;
}

}  // namespace karvelon
