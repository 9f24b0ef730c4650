#pragma once
// The byte buffers of card commands and answers, and hexadecimal texts of bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvelon::acquisition {

// Bytes up to a capacity; a zero byte always follows the last one. Reading or writing an index
// outside 0..Size()-1 raises ESCardError "Index out of bounds", as does a size above the capacity.
class TAPDUBuffer {
public:
    explicit TAPDUBuffer(std::size_t capacity = 261);

    std::size_t Capacity() const { return bytes_.size() - 1; }
    // A new capacity keeps the bytes that fit.
    void SetCapacity(std::size_t capacity);
    std::size_t Size() const { return size_; }
    void SetSize(std::size_t size);
    void Clear() { SetSize(0); }

    std::uint8_t Byte(std::size_t index) const;
    void SetByte(std::size_t index, std::uint8_t value);
    // Replaces the content.
    void Assign(std::span<const std::uint8_t> bytes);
    void Append(std::uint8_t value);
    std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), size_}; }
    // The storage, Capacity() bytes, for the API to fill; SetSize afterwards.
    std::uint8_t* Storage() { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;  // capacity + 1
    std::size_t size_ = 0;
};

// A command: CLA, INS, P1, P2, then the body (Lc and data, or Le) from byte 4.
class TCommandAPDUBuffer : public TAPDUBuffer {
public:
    using TAPDUBuffer::TAPDUBuffer;

    std::uint8_t CLA() const { return Byte(0); }
    std::uint8_t INS() const { return Byte(1); }
    std::uint8_t P1() const { return Byte(2); }
    std::uint8_t P2() const { return Byte(3); }
    std::span<const std::uint8_t> Body() const;
};

// An answer: the data, then SW1 and SW2.
class TAnswerAPDUBuffer : public TAPDUBuffer {
public:
    using TAPDUBuffer::TAPDUBuffer;

    // 0 when the answer is shorter than 2 bytes.
    std::uint8_t SW1() const;
    std::uint8_t SW2() const;
    std::uint16_t StatusWord() const;
    // The bytes before the status word.
    std::span<const std::uint8_t> Data() const;
};

// Two upper-case hexadecimal digits per byte, the bytes separated by separator.
std::string HexOfBytes(std::span<const std::uint8_t> bytes, const std::string& separator = " ");

}  // namespace karvelon::acquisition
