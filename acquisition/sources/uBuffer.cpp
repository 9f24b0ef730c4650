/*
 * Fills a fixed-size frame buffer byte by byte, keeping a zero behind the data, and computes and
 * checks its additive checksum. The storage never grows, so a full buffer refuses further bytes.
 */
#include "acquisition/sources/uBuffer.h"

#include <algorithm>

namespace karvelon::acquisition {

// One byte more than asked for when the capacity is 0, so the trailing zero always has a place.
TBuffer::TBuffer(std::size_t capacity) : storage_(std::max<std::size_t>(capacity, 1), 0) {}

void TBuffer::Clear() {
    length_ = 0;
    storage_[0] = 0;
}

bool TBuffer::AddByte(std::uint8_t b) {
    if (Full()) return false;
    storage_[length_++] = b;
    storage_[length_] = 0;
    return true;
}

// The sum is taken before the byte is appended, so it covers only the data: 0xF0 and 0x20 add up
// to 0x110 and append 0x10.
bool TBuffer::AddChecksum(std::size_t start) { return AddByte(Checksum(length_, start)); }

bool TBuffer::IsChecksumOK() const {
    return length_ > 0 && storage_[length_ - 1] == Checksum(length_ - 1, 0);
}

std::uint8_t TBuffer::Checksum(std::size_t end, std::size_t start) const {
    end = std::min(end, length_);
    unsigned sum = 0;
    for (std::size_t i = start; i < end; ++i) sum += storage_[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::vector<std::uint8_t> TBuffer::CopyTo(std::size_t start) const {
    if (start >= length_) return {};
    return {storage_.begin() + static_cast<std::ptrdiff_t>(start),
            storage_.begin() + static_cast<std::ptrdiff_t>(length_)};
}

std::size_t TBuffer::CopyTo(std::span<std::uint8_t> block, std::size_t start) const {
    // Must come first: length_ - start below is unsigned and would wrap round.
    if (start >= length_) return 0;
    const std::size_t count = std::min(block.size(), length_ - start);
    std::copy_n(storage_.begin() + static_cast<std::ptrdiff_t>(start), count, block.begin());
    return count;
}

}  // namespace karvelon::acquisition
