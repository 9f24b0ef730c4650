#pragma once
// RSA test chain of first-generation tachographs: keys made with OpenSSL, 194-byte certificates
// signed with ISO/IEC 9796-2 message recovery, PKCS#1 v1.5 SHA-1 signatures of EF data and VU
// blocks.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tacho/download/zemCertificat1B.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::testing {

using TKeyID = std::array<std::uint8_t, 8>;
using TBytes = std::vector<std::uint8_t>;
// Signature of one EF or VU block: (identifier, data) -> 128 bytes.
using TDataSigner = std::function<TBytes(std::uint16_t, std::span<const std::uint8_t>)>;

// An RSA-1024 key pair with the public exponent 65537.
class TTestRSAKey {
public:
    static TTestRSAKey Generate();

    const TBytes& Modulus() const { return modulus_; }  // 128 bytes, big-endian
    TBytes Exponent() const;                            // 8 bytes, big-endian
    std::string ModulusHex() const { return BytesToHexText(modulus_); }
    std::string ExponentHex() const { return BytesToHexText(Exponent()); }
    // block^d mod n, 128 big-endian bytes.
    TRSABlock PrivateOperation(const TRSABlock& block) const;

private:
    TBytes modulus_;
    TBytes privateExponent_;
};

// Content of a certificate of the subject's key (164 bytes once laid out).
struct TCertificateContent {
    std::uint8_t ProfileIdentifier = 0x01;
    TKeyID CAR{};                // identifier of the signing key
    std::uint8_t EquipmentType = 0;  // last byte of the holder authorisation
    std::uint32_t EndOfValidity = 0xFFFFFFFF;
    TKeyID CHR{};                // identifier of the certified key
};

// The 194-byte certificate Sr || Cn' || CAR of subject's public key, signed by signer.
TBytes MakeCertificate(const TTestRSAKey& signer, const TCertificateContent& content,
                       const TTestRSAKey& subject);
// PKCS#1 v1.5 signature over SHA-1 of the data (128 bytes), as cards and VUs make them.
TBytes SignPKCS1SHA1(const TTestRSAKey& key, std::span<const std::uint8_t> data);
// The public part of a key as a root key of the certificate lists.
TRootKey RootKeyOf(const TTestRSAKey& key, const TKeyID& keyId);
std::string KeyIDHex(const TKeyID& keyId);

// Test root -> CA -> card and VU, made once per process at first use.
class TTestCertificateChain {
public:
    static const TTestCertificateChain& Get();

    static constexpr TKeyID kRootKeyID = {0xFD, 0x54, 0x53, 0x54, 0x00, 0xFF, 0xFF, 0x01};
    static constexpr TKeyID kCAKeyID = {0x11, 0x46, 0x20, 0x20, 0x01, 0xFF, 0xFF, 0x01};
    static constexpr TKeyID kCardKeyID = {0x00, 0x00, 0x00, 0x2A, 0x0C, 0x07, 0x11, 0x01};
    static constexpr TKeyID kVUKeyID = {0x00, 0x00, 0x01, 0x2B, 0x0C, 0x07, 0x11, 0x06};

    const TTestRSAKey& Root() const { return root_; }
    const TTestRSAKey& CA() const { return ca_; }
    const TTestRSAKey& Card() const { return card_; }
    const TTestRSAKey& VU() const { return vu_; }

    TRootKey RootPublicKey() const { return RootKeyOf(root_, kRootKeyID); }
    const TBytes& CACertificate() const { return caCertificate_; }
    const TBytes& CardCertificate() const { return cardCertificate_; }
    const TBytes& VUCertificate() const { return vuCertificate_; }

    TBytes SignWithCard(std::span<const std::uint8_t> data) const {
        return SignPKCS1SHA1(card_, data);
    }
    TBytes SignWithVU(std::span<const std::uint8_t> data) const { return SignPKCS1SHA1(vu_, data); }
    // Signers for the 1B writer: EFs with the card key, blocks with the VU key.
    TDataSigner CardSigner() const;
    TDataSigner VUSigner() const;

    // Makes the chain's root the process's test root key (also in the lists already made).
    void InstallAsTestRoot() const { SetTestRootKey(RootPublicKey()); }

private:
    TTestCertificateChain();

    TTestRSAKey root_;
    TTestRSAKey ca_;
    TTestRSAKey card_;
    TTestRSAKey vu_;
    TBytes caCertificate_;
    TBytes cardCertificate_;
    TBytes vuCertificate_;
};

// Keeps the process's test root key and its two certificate lists for one scope: the key a test
// installs and the certificates it adds are gone at the end.
class CertificateStateGuard {
public:
    CertificateStateGuard();
    ~CertificateStateGuard();
    CertificateStateGuard(const CertificateStateGuard&) = delete;
    CertificateStateGuard& operator=(const CertificateStateGuard&) = delete;

private:
    TRootKey testRoot_;
    TCertificat1BList::TMark decoder_;
    TCertificat1BList::TMark integrite_;
};

}  // namespace karvelon::testing
