/*
 * Keeps a growing or shrinking byte buffer with a checked length, and reads card commands and
 * answers as views into it. Changes of length go through SetSize or SetCapacity, which put the
 * zero byte back after the last one; the views from Body and Data copy nothing, so they hold only
 * until the storage is resized.
 */
#include "acquisition/pcsc/VASBase.h"

#include <algorithm>

#include "acquisition/pcsc/scardman.h"

namespace karvelon::acquisition {

namespace {

[[noreturn]] void OutOfBounds() { throw ESCardError(-1, "Index out of bounds"); }

}  // namespace

TAPDUBuffer::TAPDUBuffer(std::size_t capacity) : bytes_(capacity + 1, 0) {}

// With 10 bytes held, a capacity of 4 keeps the first 4 and overwrites the fifth with the closing
// zero.
void TAPDUBuffer::SetCapacity(std::size_t capacity) {
    bytes_.resize(capacity + 1);
    size_ = std::min(size_, capacity);
    bytes_[size_] = 0;
}

void TAPDUBuffer::SetSize(std::size_t size) {
    if (size > Capacity()) OutOfBounds();
    size_ = size;
    bytes_[size_] = 0;
}

std::uint8_t TAPDUBuffer::Byte(std::size_t index) const {
    if (index >= size_) OutOfBounds();
    return bytes_[index];
}

void TAPDUBuffer::SetByte(std::size_t index, std::uint8_t value) {
    if (index >= size_) OutOfBounds();
    bytes_[index] = value;
}

// SetSize runs first, so content that is too long raises before a byte is copied.
void TAPDUBuffer::Assign(std::span<const std::uint8_t> bytes) {
    SetSize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

// The value lands where the closing zero stood; a full buffer raises and stays unchanged.
void TAPDUBuffer::Append(std::uint8_t value) {
    SetSize(size_ + 1);
    bytes_[size_ - 1] = value;
}

std::span<const std::uint8_t> TCommandAPDUBuffer::Body() const {
    return Size() > 4 ? Bytes().subspan(4) : std::span<const std::uint8_t>();
}

std::uint8_t TAnswerAPDUBuffer::SW1() const { return Size() >= 2 ? Byte(Size() - 2) : 0; }

std::uint8_t TAnswerAPDUBuffer::SW2() const { return Size() >= 2 ? Byte(Size() - 1) : 0; }

// SW1 0x90 and SW2 0x00 give 0x9000.
std::uint16_t TAnswerAPDUBuffer::StatusWord() const {
    return static_cast<std::uint16_t>(SW1() << 8 | SW2());
}

std::span<const std::uint8_t> TAnswerAPDUBuffer::Data() const {
    return Size() >= 2 ? Bytes().first(Size() - 2) : std::span<const std::uint8_t>();
}

std::string HexOfBytes(std::span<const std::uint8_t> bytes, const std::string& separator) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += separator;
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace karvelon::acquisition
