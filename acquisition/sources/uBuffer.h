#pragma once
// Byte buffer of the serial device protocols, with their one-byte additive checksum.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace karvelon::acquisition {

class TBuffer {
public:
    // A zero byte is kept behind the last data byte, so the buffer holds at most capacity - 1
    // data bytes; size it for the longest frame.
    explicit TBuffer(std::size_t capacity);

    void Clear();
    // Appends b; false, with nothing stored, when the buffer is full (the byte is dropped).
    bool AddByte(std::uint8_t b);
    // Appends Checksum of the bytes from start to the end; false when the buffer is full.
    bool AddChecksum(std::size_t start = 0);
    // Whether the last byte equals Checksum of every byte before it (false when empty).
    bool IsChecksumOK() const;
    // Low 8 bits of the sum of the bytes from start to end - 1 (0 for an empty range; the range
    // is cut to the data).
    std::uint8_t Checksum(std::size_t end, std::size_t start = 0) const;
    // The content from start on.
    std::vector<std::uint8_t> CopyTo(std::size_t start = 0) const;
    // Copies the content from start on into block, at most its size; returns the bytes copied.
    std::size_t CopyTo(std::span<std::uint8_t> block, std::size_t start = 0) const;

    std::size_t Capacity() const { return storage_.size(); }
    std::size_t Length() const { return length_; }
    bool Full() const { return length_ + 1 >= storage_.size(); }
    // The data bytes, followed in memory by a zero byte.
    const std::uint8_t* Data() const { return storage_.data(); }
    std::span<const std::uint8_t> Bytes() const { return {storage_.data(), length_}; }

private:
    std::vector<std::uint8_t> storage_;
    std::size_t length_ = 0;
};

}  // namespace karvelon::acquisition
