#pragma once
// Big-endian field readers of tachograph data: a memory buffer and free stream readers.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

// The largest file the readings take whole: several times any first-generation download (a
// driver card holds some 30 KiB, a year of vehicle-unit data under 2 MiB).
constexpr std::size_t kMaxTachoFileBytes = std::size_t{8} << 20;

// A file or stream larger than the bound of a whole read.
class EFileTooLarge : public EReadError {
public:
    using EReadError::EReadError;
};

// TimeReal 0: 1970-01-01 00:00 UTC as a date-time.
constexpr TDateTime kTimeRealZero = 25569.0;

// A TimeReal (unsigned seconds since 1970-01-01 00:00 UTC) as a date-time, to the second.
TDateTime TimeRealToDate(std::uint32_t seconds);

// Growable in-memory byte stream with a read position. All multi-byte readers are big-endian
// and unsigned, and advance the position by the bytes actually consumed. Reading past the end
// never raises: the missing bytes of a field are read as zero.
class TBufferMemoire {
public:
    TBufferMemoire() = default;
    explicit TBufferMemoire(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

    // Replaces the content with the whole stream, read from its start, and rewinds.
    // False, with the content left as it was, when the stream cannot be rewound or read or holds
    // more than kMaxTachoFileBytes.
    bool LoadBuffer(std::istream& stream);

    std::size_t Size() const { return data_.size(); }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = position; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    void Clear();

    // Writes at the position, growing the buffer as needed.
    void Write(const void* source, std::size_t count);
    // Copies up to count bytes from the position; returns the number copied.
    std::size_t Read(void* dest, std::size_t count);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadUInt24();
    std::uint32_t ReadLong();
    TDateTime ReadTimeReal();
    TDateTime ReadTimeRealDate();
    // Rounded to the minute: hh:mm:59 goes up to the next minute, any other second down.
    TDateTime ReadTimeRealMinute();
    // Packed BCD date century, year, month, day. Fields out of range give 1971-01-01 12:12:12;
    // a day the month does not have raises EConvertError.
    TDateTime ReadDatef();
    // n bytes of ISO 8859-1 text, trimmed of blanks and control characters, as UTF-8.
    std::string ReadText(std::size_t n);
    // As ReadText, then keeps only bytes 0x20-0x7E and 0x80-0xFE.
    std::string ReadPrintableText(std::size_t n);
    // n raw bytes, zero past the end of the buffer.
    std::string ReadRaw(std::size_t n);
    // Copies n raw bytes into dest (zero past the end of the buffer); returns the number read.
    // Raises std::out_of_range, reading nothing, when dest holds fewer than n bytes.
    std::size_t ReadBytes(std::span<std::uint8_t> dest, std::size_t n);

    // High nibble times 10 plus low nibble (nibbles above 9 are not checked).
    static int BcdValue(std::uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

private:
    std::uint32_t ReadBigEndian(std::size_t byteCount);

    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
};

// Stream readers. Each returns true when the whole field was read. When the stream ends first,
// the result holds the bytes that were there followed by zeros, the stream stays at its end and
// is usable again (its end-of-file and fail flags are cleared; a bad stream stays bad).
bool ReadByte(std::istream& stream, std::uint8_t& value);
bool ReadWordBE(std::istream& stream, std::uint16_t& value);
bool ReadLongBE(std::istream& stream, std::uint32_t& value);
bool ReadBytes(std::istream& stream, std::span<std::uint8_t> buffer);
// Reads count bytes into bytes; when the stream ends first, bytes holds only those read.
bool ReadBytes(std::istream& stream, std::vector<std::uint8_t>& bytes, std::size_t count);
// Every byte from the position to the end of the stream (or to a read error). EFileTooLarge,
// after reading at most maxBytes and one chunk, when the stream holds more than maxBytes.
std::vector<std::uint8_t> ReadToEnd(std::istream& stream,
                                    std::size_t maxBytes = kMaxTachoFileBytes);

}  // namespace karvelon
