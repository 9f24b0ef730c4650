/*
 * Checks SHA-1 signatures with an RSA public key, leaving the arithmetic to OpenSSL. Both RSA
 * operations share one modular exponentiation, which takes its key from a small per-thread cache
 * and returns minimal big-endian bytes; they differ in how they lay those bytes out in the
 * 128-byte block. The signature check compares the whole recovered block with the one expected for
 * the data. While a verdict holder lives in the thread, the check looks there first and stores
 * there what it works out.
 */
#include "tacho/download/zemCrypto.h"

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tacho/model/zemUtils.h"

namespace karvelon {
namespace {

struct BnDeleter {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct BnCtxDeleter {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
struct BnMontDeleter {
    void operator()(BN_MONT_CTX* mont) const { BN_MONT_CTX_free(mont); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;
using BnCtxPtr = std::unique_ptr<BN_CTX, BnCtxDeleter>;
using BnMontPtr = std::unique_ptr<BN_MONT_CTX, BnMontDeleter>;

// DER prefix of the SHA-1 DigestInfo (algorithm 1.3.14.3.2.26, NULL parameters, 20-byte digest).
constexpr std::array<std::uint8_t, 15> kSHA1DigestInfo = {
    0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x14};

// Gives nullptr for text that does not convert and for text with no bytes, so callers must test
// the pointer before use.
BnPtr BnFromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    if (!HexTextToBytes(hex, bytes) || bytes.empty()) return nullptr;
    return BnPtr(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

// A public key ready for exponentiation: its numbers, and its Montgomery form when the modulus is
// odd (setting that up costs as much as an exponentiation by 65537).
struct TCleRSA {
    std::string modulus;
    std::string exponent;
    // A null n marks a key found unusable; the entry stays cached so that the same texts are
    // refused without being parsed again.
    BnPtr n;
    BnPtr e;
    BnMontPtr mont;
};

// The last keys used by this thread: a download's signatures are all checked with one or two.
class TClesRSA {
public:
    // nullptr when the key is not usable.
    const TCleRSA* Cle(const std::string& modulus, const std::string& exponent, BN_CTX* ctx) {
        // Keys match on their texts as given, so the same number in another letter case takes a
        // second entry.
        for (const TCleRSA& cle : cles_)
            if (cle.modulus == modulus && cle.exponent == exponent) return cle.n ? &cle : nullptr;
        // The oldest entry goes, in order of arrival and not of last use. Erasing or adding moves
        // entries, so a pointer returned earlier holds only until the next call.
        if (cles_.size() == kCles) cles_.erase(cles_.begin());
        TCleRSA& cle = cles_.emplace_back(TCleRSA{modulus, exponent, BnFromHex(modulus), BnFromHex(exponent), nullptr});
        if (!cle.n || !cle.e || BN_is_zero(cle.n.get())) {
            cle.n.reset();
            return nullptr;
        }
        if (BN_is_odd(cle.n.get())) {
            cle.mont.reset(BN_MONT_CTX_new());
            // A failed setup is not an error: with mont empty, ModExp takes the plain BN_mod_exp
            // path.
            if (cle.mont && BN_MONT_CTX_set(cle.mont.get(), cle.n.get(), ctx) != 1) cle.mont.reset();
        }
        return &cle;
    }

private:
    static constexpr std::size_t kCles = 8;
    std::vector<TCleRSA> cles_;
};

// s^e mod n as minimal big-endian bytes (empty for 0); nullopt when the key is not usable.
std::optional<std::vector<std::uint8_t>> ModExp(std::span<const std::uint8_t> input,
                                                const std::string& modulus,
                                                const std::string& exponent) {
    thread_local BnCtxPtr ctx(BN_CTX_new());
    thread_local TClesRSA cles;
    // The context must exist before the key lookup, which uses it to set up the Montgomery form.
    if (!ctx) return std::nullopt;
    const TCleRSA* cle = cles.Cle(modulus, exponent, ctx.get());
    BnPtr s(BN_bin2bn(input.data(), static_cast<int>(input.size()), nullptr));
    BnPtr m(BN_new());
    if (cle == nullptr || !s || !m) return std::nullopt;
    BIGNUM* const r = m.get();
    const int done = cle->mont ? BN_mod_exp_mont(r, s.get(), cle->e.get(), cle->n.get(), ctx.get(), cle->mont.get())
                               : BN_mod_exp(r, s.get(), cle->e.get(), cle->n.get(), ctx.get());
    if (done != 1) return std::nullopt;
    const int size = BN_num_bytes(m.get());
    // A modulus wider than 1024 bits can give more than 128 bytes, which the callers would copy
    // outside their block.
    if (size < 0 || static_cast<std::size_t>(size) > kRSABlockSize) return std::nullopt;
    std::vector<std::uint8_t> result(static_cast<std::size_t>(size));
    BN_bn2bin(m.get(), result.data());
    return result;
}

}  // namespace

TSHA1Digest ComputeSHA1(std::span<const std::uint8_t> bytes) {
    TSHA1Digest digest{};
    unsigned int length = 0;
    // An empty span may have a null data pointer; this byte gives the digest call a real address,
    // with a length of 0.
    static const std::uint8_t kEmpty = 0;
    const void* data = bytes.empty() ? &kEmpty : bytes.data();
    EVP_Digest(data, bytes.size(), digest.data(), &length, EVP_sha1(), nullptr);
    return digest;
}

bool RSAPublicOperation(std::span<std::uint8_t, kRSABlockSize> block, const std::string& modulus,
                        const std::string& exponent) {
    const auto result = ModExp(block, modulus, exponent);
    // Clearing comes after ModExp has read the block; it wipes the signature on failure and
    // supplies the leading zeros on success.
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    if (!result) return false;
    // Aligned to the right: a 127-byte result fills bytes 1 to 127 and byte 0 stays 00.
    std::copy(result->begin(), result->end(), block.end() - static_cast<long>(result->size()));
    return true;
}

std::size_t RSAPublicOperationTrimmed(std::span<std::uint8_t, kRSABlockSize> block,
                                      const std::string& modulus, const std::string& exponent) {
    // The input is kept aside because the block is overwritten before the tail is filled from it.
    const TRSABlock input = [&] {
        TRSABlock copy{};
        std::copy(block.begin(), block.end(), copy.begin());
        return copy;
    }();
    const auto result = ModExp(block, modulus, exponent);
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    if (!result) return 0;
    std::copy(result->begin(), result->end(), block.begin());
    // With a result of 126 bytes, byte 126 receives input byte 1 and byte 127 input byte 0. A
    // result of zero also returns 0, but leaves the input reversed in the block instead of zeros.
    for (std::size_t k = result->size(); k < kRSABlockSize; ++k)
        block[k] = input[kRSABlockSize - 1 - k];
    return result->size();
}

TRSABlock MakePKCS1SHA1Block(const TSHA1Digest& digest) {
    TRSABlock block{};
    block.fill(0xFF);
    block[0] = 0x00;
    block[1] = 0x01;
    // 128 - 20 - 15 = 93: the DigestInfo takes bytes 93 to 107, the digest 108 to 127, the 00
    // separator byte 92, and FF remains in bytes 2 to 91.
    const std::size_t digestInfoStart = kRSABlockSize - kSHA1Size - kSHA1DigestInfo.size();
    block[digestInfoStart - 1] = 0x00;
    std::copy(kSHA1DigestInfo.begin(), kSHA1DigestInfo.end(), block.begin() + digestInfoStart);
    std::copy(digest.begin(), digest.end(), block.end() - kSHA1Size);
    return block;
}

bool IsPKCS1SHA1Block(std::span<const std::uint8_t, kRSABlockSize> recovered,
                      const TSHA1Digest& digest) {
    const TRSABlock expected = MakePKCS1SHA1Block(digest);
    return std::equal(expected.begin(), expected.end(), recovered.begin());
}

bool IsTrimmedPKCS1SHA1Block(std::span<const std::uint8_t, kRSABlockSize> recovered,
                             std::size_t trimmedLength, const TSHA1Digest& digest) {
    // The expected block starts 00 01, so trimming drops exactly one byte; another length cannot
    // match.
    if (trimmedLength != kRSABlockSize - 1) return false;
    const TRSABlock expected = MakePKCS1SHA1Block(digest);
    // Compares 127 bytes; byte 127 of the recovered block is filler from the input and is not
    // looked at.
    return std::equal(expected.begin() + 1, expected.end(), recovered.begin());
}

namespace {

bool CheckPKCS1SHA1Block(std::span<const std::uint8_t> data, TRSABlock block, const std::string& modulus,
                         const std::string& exponent) {
    if (!RSAPublicOperation(block, modulus, exponent)) return false;
    return IsPKCS1SHA1Block(block, ComputeSHA1(data));
}

// The innermost live holder of this thread, or nullptr when verdicts are not kept.
thread_local TSignatureVerdicts* tVerdicts = nullptr;

}  // namespace

// Holders nest: each remembers the one it hides and puts it back when destroyed, so they must end
// in reverse order and in the thread that made them.
TSignatureVerdicts::TSignatureVerdicts() : previous_(tVerdicts) { tVerdicts = this; }

TSignatureVerdicts::~TSignatureVerdicts() { tVerdicts = previous_; }

bool CheckPKCS1SHA1Signature(std::span<const std::uint8_t> data,
                             std::span<const std::uint8_t> signature, const std::string& modulus,
                             const std::string& exponent) {
    if (signature.size() < kRSABlockSize) return false;
    TRSABlock block{};
    std::copy_n(signature.begin(), kRSABlockSize, block.begin());
    if (tVerdicts == nullptr) return CheckPKCS1SHA1Block(data, block, modulus, exponent);
    // Copying the block as the map key comes before the RSA operation, which works on its own
    // copy. A signature not met before gets an empty list here.
    std::vector<TSignatureVerdicts::TVerdict>& given = tVerdicts->bySignature_[block];
    // The signature alone does not settle the verdict: the key texts and the full data must be
    // equal too.
    for (const auto& verdict : given)
        if (verdict.modulus == modulus && verdict.exponent == exponent &&
            std::equal(data.begin(), data.end(), verdict.data.begin(), verdict.data.end()))
            return verdict.correct;
    const bool correct = CheckPKCS1SHA1Block(data, block, modulus, exponent);
    // Wrong verdicts are kept as well as correct ones. Each entry copies its data, so memory grows
    // until the holder is destroyed.
    given.push_back({std::vector<std::uint8_t>(data.begin(), data.end()), modulus, exponent, correct});
    return correct;
}

}  // namespace karvelon
