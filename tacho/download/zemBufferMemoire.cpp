/*
 * Reads big-endian tachograph fields, dates and texts by two routes: TBufferMemoire works on bytes
 * held in memory, the free functions on a stream. LoadBuffer links them by taking a whole stream
 * through ReadToEnd; the field methods then consume the buffer from one shared position, so they
 * must be called in the order of the fields. On the stream route the fixed-size reads pass through
 * ReadAvailable, which zero-fills what is missing. The numeric methods of the buffer get the same
 * effect from ReadBigEndian.
 */
#include "tacho/download/zemBufferMemoire.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "tacho/model/zemCodePage.h"

namespace karvelon {

namespace {

constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kNoTimeReal = 0xFFFFFFFF;

// Makes a stream usable again after a short read; a bad stream stays bad.
void RecoverAfterShortRead(std::istream& stream) {
    // clear() would also drop the bad flag, hence the test. Without the reset, later reads would
    // fail at once.
    if (!stream.bad()) stream.clear();
}

// Reads up to buffer.size() bytes; zero-fills the rest and recovers the stream when it ends first.
std::size_t ReadAvailable(std::istream& stream, std::span<std::uint8_t> buffer) {
    stream.read(reinterpret_cast<char*>(buffer.data()),
                static_cast<std::streamsize>(buffer.size()));
    const auto read = static_cast<std::size_t>(stream.gcount());
    if (read < buffer.size()) {
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(read), buffer.end(),
                  std::uint8_t{0});
        RecoverAfterShortRead(stream);
    }
    return read;
}

template <std::size_t N>
std::uint32_t BigEndianValue(const std::array<std::uint8_t, N>& bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

template <std::size_t N>
bool ReadBigEndianFromStream(std::istream& stream, std::uint32_t& value) {
    std::array<std::uint8_t, N> bytes{};
    const bool complete = ReadAvailable(stream, std::span<std::uint8_t>(bytes)) == N;
    // Set on a short read too: one byte 0x12 out of two gives 0x1200, and the function returns
    // false.
    value = BigEndianValue(bytes);
    return complete;
}

}  // namespace

TDateTime TimeRealToDate(std::uint32_t seconds) {
    // Whole days and the remainder are added apart: 129600 seconds give one day and 43200 / 86400,
    // so 25569 + 1 + 0.5 = 25570.5.
    return kTimeRealZero + seconds / kSecondsPerDay +
           static_cast<double>(seconds % kSecondsPerDay) / kSecondsPerDay;
}

bool TBufferMemoire::LoadBuffer(std::istream& stream) {
    try {
        // A seek fails on a stream whose fail flag is still set from earlier use.
        RecoverAfterShortRead(stream);
        if (!stream.seekg(0, std::ios::beg)) return false;
        std::vector<std::uint8_t> bytes = ReadToEnd(stream);
        if (stream.bad()) return false;
        RecoverAfterShortRead(stream);
        // Replaced only once the whole read has succeeded, so the failure paths keep the old
        // content and position.
        data_ = std::move(bytes);
        position_ = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TBufferMemoire::Clear() {
    data_.clear();
    position_ = 0;
}

void TBufferMemoire::Write(const void* source, std::size_t count) {
    if (count == 0) return;
    // SetPosition accepts a position past the end; the gap is then filled with zeros. With 4 bytes
    // and position 6, writing 2 gives 8 bytes, of which bytes 4 and 5 are zero.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, source, count);
    position_ += count;
}

std::size_t TBufferMemoire::Read(void* dest, std::size_t count) {
    // Also keeps the subtraction below from wrapping when the position lies past the end.
    if (position_ >= data_.size()) return 0;
    const std::size_t available = std::min(count, data_.size() - position_);
    std::memcpy(dest, data_.data() + position_, available);
    position_ += available;
    return available;
}

std::uint32_t TBufferMemoire::ReadBigEndian(std::size_t byteCount) {
    // Room for four bytes, so byteCount must not exceed 4.
    std::array<std::uint8_t, 4> bytes{};
    Read(bytes.data(), byteCount);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < byteCount; ++i) value = (value << 8) | bytes[i];
    return value;
}

std::uint8_t TBufferMemoire::ReadByte() { return static_cast<std::uint8_t>(ReadBigEndian(1)); }

std::uint16_t TBufferMemoire::ReadWord() { return static_cast<std::uint16_t>(ReadBigEndian(2)); }

std::uint32_t TBufferMemoire::ReadUInt24() { return ReadBigEndian(3); }

std::uint32_t TBufferMemoire::ReadLong() { return ReadBigEndian(4); }

TDateTime TBufferMemoire::ReadTimeReal() { return TimeRealToDate(ReadLong()); }

TDateTime TBufferMemoire::ReadTimeRealDate() {
    return kTimeRealZero + ReadLong() / kSecondsPerDay;
}

TDateTime TBufferMemoire::ReadTimeRealMinute() {
    std::uint64_t seconds = ReadLong();
    // Adding one second before cutting to the minute lifts second 59 alone: 119 becomes 120 and
    // stays there, 118 becomes 119 and falls to 60.
    if (seconds != kNoTimeReal) ++seconds;
    return TimeRealToDate(static_cast<std::uint32_t>(seconds / 60 * 60));
}

TDateTime TBufferMemoire::ReadDatef() {
    const int century = BcdValue(ReadByte());
    const int year = century * 100 + BcdValue(ReadByte());
    const int month = BcdValue(ReadByte());
    const int day = BcdValue(ReadByte());
    // All four bytes are consumed before this test, so the next field stays aligned. Bytes 20 06
    // 12 01 (hex) give 20 * 100 + 6 = 2006, month 12, day 1.
    if (year < 1930 || year > 2020 || month < 1 || month > 12 || day < 1 || day > 31)
        return EncodeDateTime(1971, 1, 1, 12, 12, 12);
    return EncodeDate(year, month, day);
}

std::string TBufferMemoire::ReadRaw(std::size_t n) {
    std::string bytes(n, '\0');
    Read(bytes.data(), n);
    return bytes;
}

std::string TBufferMemoire::ReadText(std::size_t n) {
    // Trimming comes before the conversion because it works on one byte per character, while UTF-8
    // takes two for those above 0x7F.
    return Latin1ToUtf8(TrimControls(ReadRaw(n)));
}

std::string TBufferMemoire::ReadPrintableText(std::size_t n) {
    return Latin1ToUtf8(KeepPrintableBytes(TrimControls(ReadRaw(n))));
}

std::size_t TBufferMemoire::ReadBytes(std::span<std::uint8_t> dest, std::size_t n) {
    if (dest.size() < n) throw std::out_of_range("Erreur d'intervalle");
    const std::size_t read = Read(dest.data(), n);
    std::fill(dest.begin() + static_cast<std::ptrdiff_t>(read),
              dest.begin() + static_cast<std::ptrdiff_t>(n), std::uint8_t{0});
    return read;
}

bool ReadBytes(std::istream& stream, std::span<std::uint8_t> buffer) {
    return ReadAvailable(stream, buffer) == buffer.size();
}

bool ReadBytes(std::istream& stream, std::vector<std::uint8_t>& bytes, std::size_t count) {
    // Grows with the data actually read, so a huge count from a damaged file costs nothing.
    constexpr std::size_t kChunk = 65536;
    bytes.clear();
    while (bytes.size() < count) {
        const std::size_t start = bytes.size();
        const std::size_t wanted = std::min(kChunk, count - start);
        bytes.resize(start + wanted);
        // The resize above leaves exactly the wanted bytes after start; a count of 70000 is read
        // as 65536 and then 4464.
        const std::size_t read =
            ReadAvailable(stream, std::span<std::uint8_t>(bytes).subspan(start));
        if (read < wanted) {
            bytes.resize(start + read);
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> ReadToEnd(std::istream& stream, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    std::array<char, 65536> chunk;  // only the bytes read are used
    // The last partial chunk sets the fail flag but still has bytes, hence the gcount test. The
    // stream is left with its end flags set, which LoadBuffer clears afterwards.
    while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + stream.gcount());
        if (bytes.size() > maxBytes)
            throw EFileTooLarge("Fichier trop grand pour un téléchargement de tachygraphe (plus de " +
                                std::to_string(maxBytes >> 20) + " Mio)");
    }
    return bytes;
}

bool ReadByte(std::istream& stream, std::uint8_t& value) {
    std::uint32_t wide = 0;
    const bool complete = ReadBigEndianFromStream<1>(stream, wide);
    value = static_cast<std::uint8_t>(wide);
    return complete;
}

bool ReadWordBE(std::istream& stream, std::uint16_t& value) {
    std::uint32_t wide = 0;
    const bool complete = ReadBigEndianFromStream<2>(stream, wide);
    value = static_cast<std::uint16_t>(wide);
    return complete;
}

bool ReadLongBE(std::istream& stream, std::uint32_t& value) {
    return ReadBigEndianFromStream<4>(stream, value);
}

}  // namespace karvelon
