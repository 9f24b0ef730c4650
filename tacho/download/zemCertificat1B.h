#pragma once
// First-generation tachograph certificates, their chain up to a root key, and the process-wide
// lists of trusted keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tacho/download/zemCrypto.h"

namespace karvelon {

// A root public key as hexadecimal texts: modulus (256 digits), key identifier (16), public
// exponent (16). An empty modulus means no key.
struct TRootKey {
    std::string Modulus;
    std::string KeyID;
    std::string Exponent;

    bool IsEmpty() const { return Modulus.empty(); }
    bool operator==(const TRootKey&) const = default;
};

// Root key of a 144-byte key file: key identifier (8), modulus (128), exponent (8).
TRootKey RootKeyFromBytes(std::span<const std::uint8_t> bytes);
// The European root key, compiled in.
const TRootKey& GetEuropeanRootKey();
// The test root key: configuration of the process, empty unless set.
const TRootKey& GetTestRootKey();
// Sets the test root key (texts of the sizes above, either case; an empty key clears it) and
// installs it in the process-wide lists already made. Raises std::invalid_argument when malformed.
void SetTestRootKey(const TRootKey& key);

// Which of the two list behaviours: the decoder's list marks the test chain and uses
// RSAPublicOperation; the integrity object's list has no test mark and uses
// RSAPublicOperationTrimmed.
enum class TCertificat1BListKind { Decoder, Integrite };

class TCertificat1BList;

// One 194-byte certificate (signature Sr 128, non-recoverable part Cn' 58, CAR 8) or one root key.
class TCertificat1B {
public:
    static constexpr std::size_t kSize = 194;

    // Stores the bytes (the first 194; fewer leave the certificate unusable) and verifies at once.
    static std::unique_ptr<TCertificat1B> CreateFromBytes(std::span<const std::uint8_t> bytes,
                                                          TCertificat1BList* list);
    // A built-in key: examined, valid, CAR and KeyID are its identifier.
    static std::unique_ptr<TCertificat1B> CreateRootKey(const std::string& modulus,
                                                        const std::string& keyId,
                                                        const std::string& exponent,
                                                        TCertificat1BList* list);

    // ISO/IEC 9796-2 recovery with the CA key named by the CAR; nothing once examined.
    void Verify();

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    const std::string& CAR() const { return car_; }
    const std::string& KeyID() const { return keyId_; }
    const std::string& Modulus() const { return modulus_; }
    const std::string& Exponent() const { return exponent_; }
    std::uint8_t ProfileIdentifier() const { return profileIdentifier_; }
    const std::string& HolderAuthorisation() const { return holderAuthorisation_; }
    const std::string& EndOfValidity() const { return endOfValidity_; }
    bool Examined() const { return examined_; }
    bool Valid() const { return valid_; }
    bool TestKey() const { return testKey_; }
    bool IsRootKey() const { return rootKey_; }
    // May check other certificates: a root key, or a certificate verified by a root key.
    bool IsCAKey() const { return caKey_; }

private:
    explicit TCertificat1B(TCertificat1BList* list) : list_(list) {}
    void TakeContent(std::span<const std::uint8_t> content);

    TCertificat1BList* list_;
    std::vector<std::uint8_t> bytes_;
    std::string car_;
    std::string keyId_;
    std::string modulus_;
    std::string exponent_;
    std::uint8_t profileIdentifier_ = 0;
    std::string holderAuthorisation_;
    std::string endOfValidity_;
    bool examined_ = false;
    bool valid_ = false;
    bool testKey_ = false;
    bool rootKey_ = false;
    bool caKey_ = false;
};

// Trusted keys (the root keys first: test root, then European root) and the certificates whose
// CA key was unknown. Owns both.
class TCertificat1BList {
public:
    // With the configured root keys.
    explicit TCertificat1BList(TCertificat1BListKind kind = TCertificat1BListKind::Decoder);
    // With the given root keys (an empty key is left out).
    TCertificat1BList(TCertificat1BListKind kind, const TRootKey& testRoot,
                      const TRootKey& europeanRoot);
    TCertificat1BList(const TCertificat1BList&) = delete;
    TCertificat1BList& operator=(const TCertificat1BList&) = delete;
    ~TCertificat1BList();

    // Makes and verifies the certificate. Examined: joins the trusted keys, unless a trusted key
    // with its (non-empty) key identifier is there, which is returned instead. Not examined (CA
    // key unknown): joins the second list. The list keeps ownership. A certificate of the same
    // bytes is never added twice: one examined already is returned as it is, one whose CA key was
    // unknown is verified again (and joins the trusted keys when it now can be examined).
    TCertificat1B* AddCertificate(std::span<const std::uint8_t> bytes);
    // First trusted key with that identifier, or nullptr.
    TCertificat1B* FindByKeyID(const std::string& keyId) const;
    // First trusted key with that identifier that may check certificates, or nullptr.
    TCertificat1B* FindCAKeyByKeyID(const std::string& keyId) const;

    // Replaces the test root key (an empty key removes it). Certificates verified before keep
    // their state.
    void InstallTestRootKey(const TRootKey& key);
    const std::string& TestRootKeyID() const { return testRoot_.KeyID; }

    TCertificat1BListKind Kind() const { return kind_; }
    bool MarksTestKeys() const { return kind_ == TCertificat1BListKind::Decoder; }
    bool IsTestModulus(const std::string& modulus) const;
    // The RSA operation of the list's kind; false when the key was not usable.
    bool PublicOperation(std::span<std::uint8_t, kRSABlockSize> block, const std::string& modulus,
                         const std::string& exponent) const;

    int TrustedCount() const { return static_cast<int>(trusted_.size()); }
    int UnknownCACount() const { return static_cast<int>(unknownCA_.size()); }

    // Where the list stands, and the way back to it: RollBack removes the certificates added
    // since the mark (tests leave the process's lists as they found them). The test root key is
    // not concerned: restore it first.
    struct TMark {
        std::size_t Trusted = 0;
        std::size_t UnknownCA = 0;
    };
    TMark Mark() const { return {trusted_.size(), unknownCA_.size()}; }
    void RollBack(const TMark& mark);

private:
    // The trusted key with the (non-empty) key identifier of the certificate, or nullptr.
    TCertificat1B* FindTrustedKey(const TCertificat1B& cert) const;
    // An examined certificate joins the trusted keys, unless one with its key identifier is there
    // (returned instead).
    TCertificat1B* Trust(std::unique_ptr<TCertificat1B> cert);
    static bool SameBytes(const TCertificat1B& cert, std::span<const std::uint8_t> bytes);
    static TCertificat1B* FindSameBytes(const std::vector<std::unique_ptr<TCertificat1B>>& certs,
                                        std::span<const std::uint8_t> bytes);

    TCertificat1BListKind kind_;
    TRootKey testRoot_;
    TCertificat1B* testRootKey_ = nullptr;
    std::vector<std::unique_ptr<TCertificat1B>> trusted_;
    std::vector<std::unique_ptr<TCertificat1B>> unknownCA_;
};

// The decoder's process-wide list, made on first use.
TCertificat1BList& GetCertificat1BList();
// The integrity object's process-wide list, separate from the decoder's.
TCertificat1BList& GetIntegriteCertificat1BList();

}  // namespace karvelon
