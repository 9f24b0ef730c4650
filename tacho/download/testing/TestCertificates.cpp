/*
 * Generates RSA key pairs with OpenSSL and derives from them a small certificate hierarchy and
 * data signatures for tests. LayOutContent arranges the fields to be certified, and
 * MakeCertificate hashes them and wraps them with the signer's private operation, which
 * SignPKCS1SHA1 also uses for plain data. The chain object does this once and then hands out
 * signers bound to its keys. Because the root key and the certificate lists belong to the whole
 * process, a CertificateStateGuard has to exist before a test changes them.
 */
#include "tacho/download/testing/TestCertificates.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <stdexcept>

namespace karvelon::testing {
namespace {

struct BnDeleter {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct BnCtxDeleter {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
struct PKeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

// 0xFF followed by the ASCII letters TACHO. The equipment type pushed after these six bytes
// completes the seven-byte holder authorisation.
constexpr std::array<std::uint8_t, 6> kTachographAid = {0xFF, 0x54, 0x41, 0x43, 0x48, 0x4F};
// What the 128-byte block has left for content: 128 less the header byte, the 20-byte SHA-1 digest
// and the trailer byte is 106.
constexpr std::size_t kCrSize = 106;

TBytes BnBytes(const EVP_PKEY* key, const char* name) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1)
        throw std::runtime_error("test RSA key: parameter not available");
    // Ownership is taken before anything else can throw, since OpenSSL allocated the number for
    // the caller.
    BnPtr bn(raw);
    TBytes bytes(kRSABlockSize);
    // The padded form keeps leading zeros, so a value that happens to be short still fills 128
    // bytes and the fixed layout holds.
    if (BN_bn2binpad(bn.get(), bytes.data(), static_cast<int>(bytes.size())) < 0)
        throw std::runtime_error("test RSA key: parameter wider than 1024 bits");
    return bytes;
}

void AppendBigEndian(TBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// C: profile, CAR, holder authorisation, end of validity, CHR, modulus, exponent (164 bytes).
TBytes LayOutContent(const TCertificateContent& content, const TTestRSAKey& subject) {
    // Braces make a vector holding this one byte; parentheses would make a vector of that many
    // zeros.
    TBytes c{content.ProfileIdentifier};
    c.insert(c.end(), content.CAR.begin(), content.CAR.end());
    c.insert(c.end(), kTachographAid.begin(), kTachographAid.end());
    c.push_back(content.EquipmentType);
    AppendBigEndian(c, content.EndOfValidity);
    c.insert(c.end(), content.CHR.begin(), content.CHR.end());
    c.insert(c.end(), subject.Modulus().begin(), subject.Modulus().end());
    const TBytes exponent = subject.Exponent();
    c.insert(c.end(), exponent.begin(), exponent.end());
    return c;
}

}  // namespace

TTestRSAKey TTestRSAKey::Generate() {
    std::unique_ptr<EVP_PKEY, PKeyDeleter> key(EVP_RSA_gen(1024));
    if (!key) throw std::runtime_error("test RSA key: generation failed");
    TTestRSAKey result;
    result.modulus_ = BnBytes(key.get(), OSSL_PKEY_PARAM_RSA_N);
    result.privateExponent_ = BnBytes(key.get(), OSSL_PKEY_PARAM_RSA_D);
    return result;
}

// 65537 is 0x010001, padded on the left to eight bytes. It is a constant because EVP_RSA_gen uses
// this exponent.
TBytes TTestRSAKey::Exponent() const { return {0, 0, 0, 0, 0, 0x01, 0x00, 0x01}; }

TRSABlock TTestRSAKey::PrivateOperation(const TRSABlock& block) const {
    BnPtr m(BN_bin2bn(block.data(), static_cast<int>(block.size()), nullptr));
    BnPtr d(BN_bin2bn(privateExponent_.data(), static_cast<int>(privateExponent_.size()), nullptr));
    BnPtr n(BN_bin2bn(modulus_.data(), static_cast<int>(modulus_.size()), nullptr));
    BnPtr s(BN_new());
    std::unique_ptr<BN_CTX, BnCtxDeleter> ctx(BN_CTX_new());
    if (!m || !d || !n || !s || !ctx ||
        BN_mod_exp(s.get(), m.get(), d.get(), n.get(), ctx.get()) != 1)
        throw std::runtime_error("test RSA key: private operation failed");
    // The result is smaller than the modulus, so it fits the block and is padded on the left with
    // zeros.
    TRSABlock result{};
    BN_bn2binpad(s.get(), result.data(), static_cast<int>(result.size()));
    return result;
}

// The digest covers all 164 content bytes, but only the first 106 travel inside the signature
// block. The other 58 follow in the clear, then the 8-byte CAR, which gives 128 + 58 + 8 = 194
// bytes.
TBytes MakeCertificate(const TTestRSAKey& signer, const TCertificateContent& content,
                       const TTestRSAKey& subject) {
    const TBytes c = LayOutContent(content, subject);
    const TSHA1Digest digest = ComputeSHA1(c);
    TRSABlock x{};
    // The leading 0x6A also keeps the number below the 1024-bit modulus, whose top bit is set; a
    // larger number could not be recovered from the signature.
    x[0] = 0x6A;
    std::copy_n(c.begin(), kCrSize, x.begin() + 1);
    std::copy(digest.begin(), digest.end(), x.begin() + 1 + kCrSize);
    x[kRSABlockSize - 1] = 0xBC;
    const TRSABlock sr = signer.PrivateOperation(x);

    TBytes certificate(sr.begin(), sr.end());
    certificate.insert(certificate.end(), c.begin() + kCrSize, c.end());
    certificate.insert(certificate.end(), content.CAR.begin(), content.CAR.end());
    return certificate;
}

TBytes SignPKCS1SHA1(const TTestRSAKey& key, std::span<const std::uint8_t> data) {
    const TRSABlock signature = key.PrivateOperation(MakePKCS1SHA1Block(ComputeSHA1(data)));
    return TBytes(signature.begin(), signature.end());
}

TRootKey RootKeyOf(const TTestRSAKey& key, const TKeyID& keyId) {
    return TRootKey{key.ModulusHex(), KeyIDHex(keyId), key.ExponentHex()};
}

std::string KeyIDHex(const TKeyID& keyId) { return BytesToHexText(keyId); }

const TTestCertificateChain& TTestCertificateChain::Get() {
    static const TTestCertificateChain chain;
    return chain;
}

// The lambda keeps a pointer to the chain, which is the static object of Get and so outlives the
// tests. The identifier is ignored: a signature depends on the data alone.
TDataSigner TTestCertificateChain::CardSigner() const {
    return [this](std::uint16_t, std::span<const std::uint8_t> data) { return SignWithCard(data); };
}

TDataSigner TTestCertificateChain::VUSigner() const {
    return [this](std::uint16_t, std::span<const std::uint8_t> data) { return SignWithVU(data); };
}

// Each CAR repeats the CHR of the certificate above it, which is how a certificate names its
// signer. Fields not given keep the defaults of TCertificateContent, so the validity end is
// 0xFFFFFFFF.
TTestCertificateChain::TTestCertificateChain()
    : root_(TTestRSAKey::Generate()),
      ca_(TTestRSAKey::Generate()),
      card_(TTestRSAKey::Generate()),
      vu_(TTestRSAKey::Generate()) {
    caCertificate_ = MakeCertificate(root_, {.CAR = kRootKeyID, .CHR = kCAKeyID}, ca_);
    cardCertificate_ =
        MakeCertificate(ca_, {.CAR = kCAKeyID, .EquipmentType = 1, .CHR = kCardKeyID}, card_);
    vuCertificate_ =
        MakeCertificate(ca_, {.CAR = kCAKeyID, .EquipmentType = 6, .CHR = kVUKeyID}, vu_);
}

CertificateStateGuard::CertificateStateGuard()
    : testRoot_(GetTestRootKey()),
      decoder_(GetCertificat1BList().Mark()),
      integrite_(GetIntegriteCertificat1BList().Mark()) {}

CertificateStateGuard::~CertificateStateGuard() {
    SetTestRootKey(testRoot_);
    GetCertificat1BList().RollBack(decoder_);
    GetIntegriteCertificat1BList().RollBack(integrite_);
}

}  // namespace karvelon::testing
