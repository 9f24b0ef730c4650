/*
 * Turns tachograph downloads, packed or not, into plain bytes and a plain file name. Both entry
 * points try to decrypt and inflate with the stored pass phrase, keep the bytes as given when that
 * fails, then drop a leading header and rename the extension. A failed unpack is thus an ordinary
 * outcome reported as false, while a broken header throws. The pass phrase outlives the calls and
 * is guarded by a mutex.
 */
#include "tacho/download/zemUnzip1B.h"

#include <zlib.h>

#include <array>
#include <mutex>
#include <string_view>
#include <utility>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCRC.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Inflated data beyond this size is not a tachograph download: the file is taken as it is.
constexpr std::size_t kEncryptionHeaderSize = 12;
constexpr std::uint8_t kHeaderCheckByte = 0xFF;  // high byte of the check value 0xFFFFFFFF

std::mutex& PassPhraseMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& PassPhraseSetting() {
    static std::string passPhrase;
    return passPhrase;
}

// Traditional PKWARE stream cipher of the ZIP application note.
class PkwareKeys {
public:
    explicit PkwareKeys(const std::string& passPhrase) {
        for (const char c : passPhrase) Update(static_cast<std::uint8_t>(c));
    }

    std::uint8_t Decrypt(std::uint8_t cipher) {
        // The product fits 32 bits because temp is at most 0xFFFF. With keys_[2] at 0x34567890,
        // temp is 0x7892 and the key stream byte is 0xAB.
        const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
        const auto plain = static_cast<std::uint8_t>(cipher ^ ((temp * (temp ^ 1)) >> 8));
        // The keys advance on the plain byte, so bytes must be decrypted in order with none
        // skipped.
        Update(plain);
        return plain;
    }

private:
    void Update(std::uint8_t byte) {
        Crc().UpdateCRC32(&byte, 1, keys_[0]);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        const auto high = static_cast<std::uint8_t>(keys_[1] >> 24);
        Crc().UpdateCRC32(&high, 1, keys_[2]);
    }

    static const TCRCCalculator& Crc() {
        static const TCRCCalculator calculator;
        return calculator;
    }

    std::array<std::uint32_t, 3> keys_ = {0x12345678u, 0x23456789u, 0x34567890u};
};

// Raw deflate (RFC 1951) to its final block.
bool InflateRaw(const std::vector<std::uint8_t>& deflated, std::vector<std::uint8_t>& plain) {
    z_stream z{};
    // Negative window bits tell zlib to expect bare deflate data, without a zlib header or
    // checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    std::array<std::uint8_t, 16384> chunk{};
    int status = Z_OK;
    plain.clear();
    while (status == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        plain.insert(plain.end(), chunk.begin(), chunk.end() - z.avail_out);
        // The limit also overrides Z_STREAM_END, so an oversized result fails even when complete.
        // Checking after each chunk keeps the overshoot within 16384 bytes.
        if (plain.size() > kMaxTachoFileBytes) status = Z_MEM_ERROR;
        // Input used up with output room left means the data stops before its final block. A full
        // chunk may leave output pending, so that case loops again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

// Drops a leading header: 0x00 0x00, a big-endian length L, then L bytes. A header that reaches
// exactly the end is kept.
void RemoveHeader(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 2) throw EReadError("Erreur de lecture du flux");
    if (bytes[0] != 0 || bytes[1] != 0) return;
    if (bytes.size() < 4) throw EReadError("Erreur de lecture du flux");
    // Bytes 00 00 00 03 give dataStart 7: the four header bytes and three more to drop.
    const std::size_t dataStart = 4 + ((std::size_t{bytes[2]} << 8) | bytes[3]);
    if (dataStart > bytes.size()) throw EReadError("Erreur de lecture du flux");
    if (dataStart < bytes.size()) {
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataStart));
    }
}

bool InflateWithSetting(const std::vector<std::uint8_t>& packed,
                        std::vector<std::uint8_t>& plain) {
    return InflateTacho1B(packed, GetZip1BPassPhrase(), plain);
}

}  // namespace

void SetZip1BPassPhrase(const std::string& passPhrase) {
    const std::lock_guard lock(PassPhraseMutex());
    PassPhraseSetting() = passPhrase;
}

std::string GetZip1BPassPhrase() {
    // The result is copied while the lock is held, so decryption can work on that copy without
    // holding it.
    const std::lock_guard lock(PassPhraseMutex());
    return PassPhraseSetting();
}

bool InflateTacho1B(std::span<const std::uint8_t> packed, const std::string& passPhrase,
                    std::vector<std::uint8_t>& plain) {
    if (packed.size() < kEncryptionHeaderSize) return false;
    PkwareKeys keys(passPhrase);
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < kEncryptionHeaderSize; ++i) last = keys.Decrypt(packed[i]);
    // A one-byte check lets about 1 in 256 unrelated inputs through; the inflate that follows has
    // to reject those.
    if (last != kHeaderCheckByte) return false;
    std::vector<std::uint8_t> deflated(packed.size() - kEncryptionHeaderSize);
    for (std::size_t i = 0; i < deflated.size(); ++i) {
        deflated[i] = keys.Decrypt(packed[kEncryptionHeaderSize + i]);
    }
    return InflateRaw(deflated, plain);
}

void UnzipTachoFile(std::istream& file, std::vector<std::uint8_t>& memory, std::string& fileName) {
    memory.clear();
    file.clear();
    file.seekg(0);
    // A failed seek sets failbit, which would block reading; clearing it lets the read go on from
    // where the stream stands.
    file.clear();
    std::vector<std::uint8_t> raw = ReadToEnd(file);
    if (!InflateWithSetting(raw, memory)) memory = std::move(raw);
    RemoveHeader(memory);
    UnzippedFileName(fileName);
}

void UnzipTachoStream(std::vector<std::uint8_t>& stream, std::string& fileName) {
    std::vector<std::uint8_t> plain;
    // Inflating into a separate vector keeps stream intact on failure. If RemoveHeader then
    // throws, stream already holds the inflated bytes but the name is unchanged.
    if (InflateWithSetting(stream, plain)) stream = std::move(plain);
    RemoveHeader(stream);
    UnzippedFileName(fileName);
}

void UnzippedFileName(std::string& fileName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kExtensions = {{
        {".C1Z", ".C1B"},
        {".V1Z", ".V1B"},
        {".DDZ", ".DDD"},
        {".TGZ", ".TGD"},
    }};
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos) return;
    const std::string extension = UpperAscii(fileName.substr(dot));
    for (const auto& [packed, plain] : kExtensions) {
        // The dot is part of the comparison, and the new extension is upper case: "Carte.c1z"
        // becomes "Carte.C1B".
        if (extension == packed) {
            fileName = fileName.substr(0, dot) + std::string(plain);
            return;
        }
    }
}

}  // namespace karvelon
