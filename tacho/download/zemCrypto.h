#pragma once
// RSA public-key operation, SHA-1 and the signature block layouts of first-generation tachographs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace karvelon {

constexpr std::size_t kRSABlockSize = 128;  // 1024-bit keys
constexpr std::size_t kSHA1Size = 20;

using TSHA1Digest = std::array<std::uint8_t, kSHA1Size>;
using TRSABlock = std::array<std::uint8_t, kRSABlockSize>;

// SHA-1 digest (FIPS 180-1) of the bytes.
TSHA1Digest ComputeSHA1(std::span<const std::uint8_t> bytes);

// Replaces the block, read as a big-endian number s, by s^e mod n written back as 128 big-endian
// bytes. Modulus and exponent are hexadecimal texts. When they are not usable (malformed, zero
// modulus, a result wider than the block) the block is zero-filled and false is returned, so a
// failed operation never leaves the signature in place to be taken for its own recovery.
bool RSAPublicOperation(std::span<std::uint8_t, kRSABlockSize> block, const std::string& modulus,
                        const std::string& exponent);

// The same operation with the result written without its leading zero bytes from the start of the
// block; when that takes L < 128 bytes, byte k (L <= k < 128) receives input byte 127 - k.
// Returns L, or 0 with the block zero-filled on the failures of RSAPublicOperation.
std::size_t RSAPublicOperationTrimmed(std::span<std::uint8_t, kRSABlockSize> block,
                                      const std::string& modulus, const std::string& exponent);

// PKCS#1 v1.5 block of a SHA-1 signature: 00 01 FF..FF 00, the SHA-1 DigestInfo, the digest.
TRSABlock MakePKCS1SHA1Block(const TSHA1Digest& digest);
// True when the recovered block is exactly that block for the digest.
bool IsPKCS1SHA1Block(std::span<const std::uint8_t, kRSABlockSize> recovered,
                      const TSHA1Digest& digest);
// The same for a result of RSAPublicOperationTrimmed of length trimmedLength: the leading 00
// dropped, so the block is 127 bytes long and the digest stands at bytes 107 to 126.
bool IsTrimmedPKCS1SHA1Block(std::span<const std::uint8_t, kRSABlockSize> recovered,
                             std::size_t trimmedLength, const TSHA1Digest& digest);

// Full check of a data signature: the first 128 bytes of the signature through the public key,
// compared as a whole with the PKCS#1 v1.5 block of the SHA-1 of the data. A signature shorter
// than 128 bytes is wrong.
bool CheckPKCS1SHA1Signature(std::span<const std::uint8_t> data,
                             std::span<const std::uint8_t> signature, const std::string& modulus,
                             const std::string& exponent);

// The verdicts of one piece of work whose parts check the same signatures (a download's integrity
// walk, then its decoder). While one lives, CheckPKCS1SHA1Signature in its thread keeps each
// verdict with the data, signature and key it was given, and gives it again for the same ones.
class TSignatureVerdicts {
public:
    TSignatureVerdicts();
    ~TSignatureVerdicts();
    TSignatureVerdicts(const TSignatureVerdicts&) = delete;
    TSignatureVerdicts& operator=(const TSignatureVerdicts&) = delete;

private:
    friend bool CheckPKCS1SHA1Signature(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                                        const std::string&, const std::string&);

    struct TVerdict {
        std::vector<std::uint8_t> data;
        std::string modulus;
        std::string exponent;
        bool correct;
    };

    TSignatureVerdicts* previous_;
    std::map<TRSABlock, std::vector<TVerdict>> bySignature_;  // the signature's first 128 bytes
};

}  // namespace karvelon
