/*
 * Turns plain bytes into a compressed, encrypted buffer held wholly in memory. PackTacho1B
 * deflates in a single call and passes the result to EncryptTacho1B, which runs header and data
 * through one Encryptor. The key state advances with each plain byte, so the bytes must pass in
 * output order and each buffer needs a fresh Encryptor.
 */
#include "tacho/testing/TachoZipWriter.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace karvelon::testing {

namespace {

std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> plain) {
    z_stream z{};
    // Negative window bits select a raw stream, without the zlib header and checksum.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // Sized for the worst case so that one Z_FINISH call can complete; any status but Z_STREAM_END
    // is therefore an error.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(plain.size())));
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    // total_out is read before deflateEnd, which runs ahead of the throw so the zlib state is
    // freed on failure too.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

class Encryptor {
public:
    explicit Encryptor(const std::string& passPhrase) {
        for (const char c : passPhrase) Mix(static_cast<std::uint8_t>(c));
    }
    std::uint8_t Encrypt(std::uint8_t plain) {
        // With k2_ at its initial 0x34567890, t is 0x7892 and the key byte 0xAB, so plain 0x3B
        // becomes 0x90.
        const std::uint32_t t = (k2_ & 0xFFFF) | 2;
        const auto cipher = static_cast<std::uint8_t>(plain ^ (((t * (t ^ 1)) >> 8) & 0xFF));
        // Mixes in the plain byte, not the cipher byte, and only after the key byte was taken from
        // the old state.
        Mix(plain);
        return cipher;
    }

private:
    static std::uint32_t Crc(std::uint32_t value, std::uint8_t byte) {
        return static_cast<std::uint32_t>(get_crc_table()[(value ^ byte) & 0xFF]) ^ (value >> 8);
    }
    void Mix(std::uint8_t byte) {
        // Order matters: k1_ uses the new k0_, and k2_ the new k1_.
        k0_ = Crc(k0_, byte);
        k1_ = (k1_ + (k0_ & 0xFF)) * 134775813u + 1u;
        k2_ = Crc(k2_, static_cast<std::uint8_t>(k1_ >> 24));
    }

    std::uint32_t k0_ = 0x12345678u;
    std::uint32_t k1_ = 0x23456789u;
    std::uint32_t k2_ = 0x34567890u;
};

}  // namespace

std::vector<std::uint8_t> EncryptTacho1B(std::span<const std::uint8_t> deflated,
                                         const std::string& passPhrase, std::uint8_t checkByte) {
    // Fixed filler keeps the output reproducible for the same input.
    const std::array<std::uint8_t, 12> header = {0x3B, 0x91, 0x07, 0xE2, 0x5C, 0x48,
                                                 0xAF, 0x16, 0xD3, 0x60, 0x2E, checkByte};
    Encryptor encryptor(passPhrase);
    std::vector<std::uint8_t> packed;
    packed.reserve(header.size() + deflated.size());
    for (const auto byte : header) packed.push_back(encryptor.Encrypt(byte));
    for (const auto byte : deflated) packed.push_back(encryptor.Encrypt(byte));
    return packed;
}

std::vector<std::uint8_t> PackTacho1B(std::span<const std::uint8_t> plain,
                                      const std::string& passPhrase, std::uint8_t checkByte) {
    return EncryptTacho1B(DeflateRaw(plain), passPhrase, checkByte);
}

}  // namespace karvelon::testing
