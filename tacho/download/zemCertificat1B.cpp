/*
 * Opens tachograph certificates with the public key of their issuer and keeps the results in
 * lists. A certificate names its issuer by key identifier; TCertificat1BList looks that key up,
 * Verify recovers and checks the content, and a key issued directly by a root may then serve for
 * others. AddCertificate needs the issuer to be present first: otherwise the certificate waits in
 * unknownCA_ until its bytes are added again. Two process-wide lists, one per kind, take their
 * root keys from the same settings.
 */
#include "tacho/download/zemCertificat1B.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tacho/download/zemEuropeanRootKey.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {
namespace {

// Layout of a certificate: Sr (128), Cn' (58), CAR (8); of the recovered content C (164 bytes):
// profile (1), CAR (8), holder authorisation (7), end of validity (4), CHR (8), modulus (128),
// exponent (8).
constexpr std::size_t kCnStart = kRSABlockSize;
constexpr std::size_t kCnSize = 58;
constexpr std::size_t kCARStart = kCnStart + kCnSize;
constexpr std::size_t kKeyIdSize = 8;
// The recovered block is 1 header byte, these 106, a 20-byte SHA-1 digest and 1 trailer byte: 128
// in all.
constexpr std::size_t kCrSize = 106;
constexpr std::size_t kContentSize = kCrSize + kCnSize;
constexpr std::uint8_t kRecoveryHeader = 0x6A;
constexpr std::uint8_t kRecoveryTrailer = 0xBC;

std::string Hex(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t count) {
    return BytesToHexText(bytes.subspan(start, count));
}

bool IsHexOfSize(const std::string& text, std::size_t byteCount) {
    std::vector<std::uint8_t> bytes;
    return text.size() == byteCount * 2 && HexTextToBytes(text, bytes);
}

TRootKey& TestRootKeySetting() {
    static TRootKey key;
    return key;
}

// The process-wide lists once made, so that a new test root key reaches them.
TCertificat1BList*& DecoderListSlot() {
    static TCertificat1BList* list = nullptr;
    return list;
}
TCertificat1BList*& IntegriteListSlot() {
    static TCertificat1BList* list = nullptr;
    return list;
}

}  // namespace

TRootKey RootKeyFromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kRootKeyFileSize)
        throw std::invalid_argument("root key: 144 bytes expected");
    // The input holds identifier, modulus, exponent, while TRootKey takes the modulus first, hence
    // the offsets 8, 0 and 136.
    return TRootKey{Hex(bytes, kKeyIdSize, kRSABlockSize), Hex(bytes, 0, kKeyIdSize),
                    Hex(bytes, kKeyIdSize + kRSABlockSize, kKeyIdSize)};
}

const TRootKey& GetEuropeanRootKey() {
    static const TRootKey key = RootKeyFromBytes(EuropeanRootKeyData());
    return key;
}

const TRootKey& GetTestRootKey() { return TestRootKeySetting(); }

void SetTestRootKey(const TRootKey& key) {
    TRootKey normalised{UpperAscii(key.Modulus), UpperAscii(key.KeyID), UpperAscii(key.Exponent)};
    if (key.IsEmpty()) {
        normalised = TRootKey{};
    } else if (!IsHexOfSize(normalised.Modulus, kRSABlockSize) ||
               !IsHexOfSize(normalised.KeyID, kKeyIdSize) ||
               !IsHexOfSize(normalised.Exponent, kKeyIdSize)) {
        throw std::invalid_argument("test root key: malformed modulus, identifier or exponent");
    }
    // Nothing is stored before all three parts pass, so a refused key leaves the setting as it
    // was.
    TestRootKeySetting() = normalised;
    // A list not made yet is skipped here: its constructor reads the setting stored just above.
    for (TCertificat1BList* list : {DecoderListSlot(), IntegriteListSlot()})
        if (list != nullptr) list->InstallTestRootKey(normalised);
}

// ---- TCertificat1B ----

std::unique_ptr<TCertificat1B> TCertificat1B::CreateFromBytes(std::span<const std::uint8_t> bytes,
                                                              TCertificat1BList* list) {
    std::unique_ptr<TCertificat1B> cert(new TCertificat1B(list));
    // An input shorter than kSize is kept as it is; Verify then returns at once and the
    // certificate stays unexamined.
    cert->bytes_.assign(bytes.begin(), bytes.begin() + std::min(bytes.size(), kSize));
    cert->Verify();
    return cert;
}

std::unique_ptr<TCertificat1B> TCertificat1B::CreateRootKey(const std::string& modulus,
                                                            const std::string& keyId,
                                                            const std::string& exponent,
                                                            TCertificat1BList* list) {
    std::unique_ptr<TCertificat1B> key(new TCertificat1B(list));
    key->modulus_ = UpperAscii(modulus);
    key->keyId_ = UpperAscii(keyId);
    // A root is its own issuer. It has no bytes to check, so the flags below are set directly.
    key->car_ = key->keyId_;
    key->exponent_ = UpperAscii(exponent);
    key->examined_ = true;
    key->valid_ = true;
    key->rootKey_ = true;
    key->caKey_ = true;
    key->testKey_ = list != nullptr && list->MarksTestKeys() && list->IsTestModulus(key->modulus_);
    return key;
}

void TCertificat1B::TakeContent(std::span<const std::uint8_t> content) {
    profileIdentifier_ = content[0];
    // Bytes 1 to 8, the issuer's identifier, are passed over: car_ already holds the one from the
    // clear end of the certificate. The last field ends at 156 + 8 = 164.
    holderAuthorisation_ = Hex(content, 9, 7);
    endOfValidity_ = Hex(content, 16, 4);
    keyId_ = Hex(content, 20, kKeyIdSize);
    modulus_ = Hex(content, 28, kRSABlockSize);
    exponent_ = Hex(content, 156, kKeyIdSize);
}

void TCertificat1B::Verify() {
    if (examined_ || bytes_.size() < kSize || list_ == nullptr) return;
    const std::span<const std::uint8_t> bytes(bytes_);
    car_ = Hex(bytes, kCARStart, kKeyIdSize);
    const TCertificat1B* ca = list_->FindCAKeyByKeyID(car_);
    // examined_ is still unset here, which lets a later call try again once the issuer is known.
    if (ca == nullptr) return;
    if (list_->MarksTestKeys()) testKey_ = ca->testKey_;
    // Set before the checks: from here a failure is final, and the certificate is left without a
    // key identifier.
    examined_ = true;

    TRSABlock x{};
    std::copy_n(bytes_.begin(), kRSABlockSize, x.begin());
    if (!list_->PublicOperation(x, ca->modulus_, ca->exponent_)) return;
    if (x[0] != kRecoveryHeader || x[kRSABlockSize - 1] != kRecoveryTrailer) return;

    std::vector<std::uint8_t> content(x.begin() + 1, x.begin() + 1 + kCrSize);
    // The 106 recovered bytes and the 58 sent in clear form the 164 bytes over which the digest is
    // taken.
    content.insert(content.end(), bytes_.begin() + kCnStart, bytes_.begin() + kCARStart);
    const TSHA1Digest digest = ComputeSHA1(content);
    if (!std::equal(digest.begin(), digest.end(), x.begin() + 1 + kCrSize)) return;

    TakeContent(std::span<const std::uint8_t>(content).first(kContentSize));
    valid_ = true;
    // Only a certificate issued by a root key may in turn vouch for others.
    caKey_ = ca->rootKey_;
}

// ---- TCertificat1BList ----

TCertificat1BList::TCertificat1BList(TCertificat1BListKind kind)
    : TCertificat1BList(kind, GetTestRootKey(), GetEuropeanRootKey()) {}

TCertificat1BList::TCertificat1BList(TCertificat1BListKind kind, const TRootKey& testRoot,
                                     const TRootKey& europeanRoot)
    : kind_(kind) {
    InstallTestRootKey(testRoot);
    if (!europeanRoot.IsEmpty())
        trusted_.push_back(TCertificat1B::CreateRootKey(europeanRoot.Modulus, europeanRoot.KeyID,
                                                        europeanRoot.Exponent, this));
}

TCertificat1BList::~TCertificat1BList() {
    // Otherwise SetTestRootKey would call into a destroyed list.
    for (TCertificat1BList** slot : {&DecoderListSlot(), &IntegriteListSlot()})
        if (*slot == this) *slot = nullptr;
}

void TCertificat1BList::InstallTestRootKey(const TRootKey& key) {
    if (testRootKey_ != nullptr) {
        // Matched by address, since another entry could carry the same identifier. The pointer is
        // reset because trusted_ owned the key.
        std::erase_if(trusted_, [this](const auto& item) { return item.get() == testRootKey_; });
        testRootKey_ = nullptr;
    }
    // Must precede CreateRootKey, which asks IsTestModulus whether the new key is the test key.
    testRoot_ = TRootKey{UpperAscii(key.Modulus), UpperAscii(key.KeyID), UpperAscii(key.Exponent)};
    if (testRoot_.IsEmpty()) return;
    auto rootKey =
        TCertificat1B::CreateRootKey(testRoot_.Modulus, testRoot_.KeyID, testRoot_.Exponent, this);
    testRootKey_ = rootKey.get();
    // In front, so that it is found before another entry with the same identifier.
    trusted_.insert(trusted_.begin(), std::move(rootKey));
}

bool TCertificat1BList::IsTestModulus(const std::string& modulus) const {
    // Without the first test, an empty modulus would match when no test root is set.
    return !testRoot_.Modulus.empty() && UpperAscii(modulus) == testRoot_.Modulus;
}

bool TCertificat1BList::PublicOperation(std::span<std::uint8_t, kRSABlockSize> block,
                                        const std::string& modulus,
                                        const std::string& exponent) const {
    if (kind_ == TCertificat1BListKind::Integrite)
        return RSAPublicOperationTrimmed(block, modulus, exponent) != 0;
    return RSAPublicOperation(block, modulus, exponent);
}

TCertificat1B* TCertificat1BList::AddCertificate(std::span<const std::uint8_t> bytes) {
    // The same bytes are kept once: a certificate met in every file does not pile up. One
    // checked already keeps its verdict; one whose CA key was unknown is tried again.
    bytes = bytes.first(std::min(bytes.size(), TCertificat1B::kSize));
    if (TCertificat1B* known = FindSameBytes(trusted_, bytes)) return known;
    const auto waiting = std::find_if(unknownCA_.begin(), unknownCA_.end(),
                                      [bytes](const auto& cert) { return SameBytes(*cert, bytes); });
    if (waiting == unknownCA_.end()) {
        auto cert = TCertificat1B::CreateFromBytes(bytes, this);
        if (cert->Examined()) return Trust(std::move(cert));
        unknownCA_.push_back(std::move(cert));
        return unknownCA_.back().get();
    }
    TCertificat1B* cert = waiting->get();
    // The issuer may have been added since. Verify does not touch unknownCA_, so the iterator
    // stays valid.
    cert->Verify();
    if (!cert->Examined()) return cert;
    if (TCertificat1B* existing = FindTrustedKey(*cert)) return existing;  // it stays where it is
    // Taken out before the erase, which would otherwise destroy the certificate.
    std::unique_ptr<TCertificat1B> examined = std::move(*waiting);
    unknownCA_.erase(waiting);
    return Trust(std::move(examined));
}

TCertificat1B* TCertificat1BList::FindTrustedKey(const TCertificat1B& cert) const {
    // A certificate that failed its checks has no identifier; looking up the empty text could
    // return another failed one.
    return cert.KeyID().empty() ? nullptr : FindByKeyID(cert.KeyID());
}

TCertificat1B* TCertificat1BList::Trust(std::unique_ptr<TCertificat1B> cert) {
    // The first holder of an identifier stays, and the new certificate is destroyed on return.
    // Callers must therefore use the returned pointer.
    if (TCertificat1B* existing = FindTrustedKey(*cert)) return existing;
    trusted_.push_back(std::move(cert));
    return trusted_.back().get();
}

bool TCertificat1BList::SameBytes(const TCertificat1B& cert, std::span<const std::uint8_t> bytes) {
    // Root keys hold no bytes and would equal an empty input, so they are left out. The
    // four-iterator form also compares the lengths.
    return !cert.IsRootKey() && std::equal(cert.Bytes().begin(), cert.Bytes().end(), bytes.begin(),
                                           bytes.end());
}

TCertificat1B* TCertificat1BList::FindSameBytes(
    const std::vector<std::unique_ptr<TCertificat1B>>& certs, std::span<const std::uint8_t> bytes) {
    for (const auto& cert : certs)
        if (SameBytes(*cert, bytes)) return cert.get();
    return nullptr;
}

void TCertificat1BList::RollBack(const TMark& mark) {
    // Cutting the tail destroys those entries, so pointers that AddCertificate returned for them
    // must no longer be used.
    if (trusted_.size() > mark.Trusted) trusted_.resize(mark.Trusted);
    if (unknownCA_.size() > mark.UnknownCA) unknownCA_.resize(mark.UnknownCA);
}

TCertificat1B* TCertificat1BList::FindByKeyID(const std::string& keyId) const {
    for (const auto& key : trusted_)
        if (key->KeyID() == keyId) return key.get();
    return nullptr;
}

TCertificat1B* TCertificat1BList::FindCAKeyByKeyID(const std::string& keyId) const {
    if (keyId.empty()) return nullptr;
    // The list also holds keys not entitled to issue, so the identifier alone does not decide.
    for (const auto& key : trusted_)
        if (key->IsCAKey() && key->KeyID() == keyId) return key.get();
    return nullptr;
}

TCertificat1BList& GetCertificat1BList() {
    static const auto list = [] {
        auto made = std::make_unique<TCertificat1BList>(TCertificat1BListKind::Decoder);
        // Registered so that SetTestRootKey reaches this list, which is built on the first call.
        DecoderListSlot() = made.get();
        return made;
    }();
    return *list;
}

// Kept apart from the decoder list because the two kinds use different public operations, so a
// verdict from one need not hold for the other.
TCertificat1BList& GetIntegriteCertificat1BList() {
    static const auto list = [] {
        auto made = std::make_unique<TCertificat1BList>(TCertificat1BListKind::Integrite);
        IntegriteListSlot() = made.get();
        return made;
    }();
    return *list;
}

}  // namespace karvelon
