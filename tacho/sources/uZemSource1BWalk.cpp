#include "tacho/sources/uZemSource1BWalk.h"

#include <algorithm>
#include <map>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCertificat1B.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemVuBlocks1B.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr std::uint16_t kTagICC = 0x0002;
constexpr std::uint16_t kTagIC = 0x0005;
constexpr std::uint16_t kTagApplicationIdentification = 0x0501;
constexpr std::uint16_t kTagIdentification = 0x0520;
constexpr std::uint16_t kTagCardCertificate = 0xC100;
constexpr std::uint16_t kTagCACertificate = 0xC108;
constexpr std::size_t kCertificateSize = kVuCertificateSize;

// A read that meets the end of the download: it ends the record loop, the stream at its end.
struct TEndOfDownload {};

std::size_t Remaining(const TBufferMemoire& stream) {
    return stream.Size() - std::min(stream.Position(), stream.Size());
}

void MoveToEnd(TBufferMemoire& stream) { stream.SetPosition(stream.Size()); }

// Up to count bytes (fewer at the end of the download).
std::vector<std::uint8_t> ReadAvailable(TBufferMemoire& stream, std::size_t count) {
    std::vector<std::uint8_t> bytes(std::min(count, Remaining(stream)));
    if (!bytes.empty()) stream.Read(bytes.data(), bytes.size());
    return bytes;
}

// The bytes of a big-endian number; TEndOfDownload when the download ends first.
std::vector<std::uint8_t> ReadNumberBytes(TBufferMemoire& stream, std::size_t count) {
    if (Remaining(stream) < count) {
        MoveToEnd(stream);
        throw TEndOfDownload{};
    }
    return ReadAvailable(stream, count);
}

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

std::uint32_t ReadNumber(TBufferMemoire& stream, std::size_t count) {
    return BigEndian(ReadNumberBytes(stream, count));
}

std::uint16_t ReadTag(TBufferMemoire& stream) {
    return static_cast<std::uint16_t>(ReadNumber(stream, 2));
}

void Skip(TBufferMemoire& stream, std::size_t count) {
    stream.SetPosition(stream.Position() + std::min(count, Remaining(stream)));
}

void Append(std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& bytes) {
    block.insert(block.end(), bytes.begin(), bytes.end());
}

// Stores the signature (zeros past the bytes read); it counts unless all its bytes are 0.
void SetSignature(TXMLEFType& ef, const std::vector<std::uint8_t>& bytes) {
    TXMLEFType::TSignature signature{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), signature.size()), signature.begin());
    ef.SetSignature(signature);
    ef.SetHasSignature(std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }));
}

// The pieces of a vehicle-unit block before its signature: fixed runs of bytes, and counted
// runs (a count of 1 or 2 bytes, then count records of a fixed size).
struct TVuPiece {
    std::size_t countBytes;  // 0: a fixed run of size bytes
    std::size_t size;
};

const std::map<std::uint16_t, std::vector<TVuPiece>>& VuPieces() {
    static const std::map<std::uint16_t, std::vector<TVuPiece>> pieces = {
        {kVuOverview, {{0, 491}, {1, 98}, {1, 31}}},
        {kVuActivities, {{0, 7}, {2, 129}, {2, 2}, {1, 28}, {2, 5}}},
        {kVuEventsFaults, {{1, 82}, {1, 83}, {0, 9}, {1, 31}, {1, 98}}},
        {kVuDetailedSpeed, {{2, 64}}},
        {kVuTechnicalData, {{0, 136}, {1, 167}}},
    };
    return pieces;
}

TCertificat1B* RegisterCertificate(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kCertificateSize) return nullptr;
    return GetCertificat1BList().AddCertificate(bytes.first(kCertificateSize));
}

TCertificat1B* RegisterCertificate(const TXMLEFType* ef) {
    return ef != nullptr ? RegisterCertificate(ef->Data()) : nullptr;
}

}  // namespace

std::span<const std::uint8_t> SignedBytes1B(TXMLEFType& ef) {
    const std::span<const std::uint8_t> data(ef.Data());
    auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(
        ef.GetSize(), 0, static_cast<std::int64_t>(data.size())));
    if ((ef.FILE_ID() >> 8) == 0x76) size -= std::min(size, kVuSignatureSize);
    const std::size_t first = ef.FILE_ID() == kVuOverview ? std::min(size, 2 * kCertificateSize) : 0;
    return data.subspan(first, size - first);
}

bool TzemWalk1B::Run() {
    if (structure_.Stream() == nullptr) return false;
    structure_.CertificateEFCount = 0;
    try {
        DetectFileType();
        WalkRecords();
        if (verificationSignature_) CheckSignatures();
        return true;
    } catch (...) {  // an error of the walk never leaves it
        return false;
    }
}

// From the start: a vehicle-unit block tag, or the card type in the first data byte of the
// application identification. The stream goes back to the start afterwards.
void TzemWalk1B::DetectFileType() {
    TBufferMemoire& stream = Stream();
    stream.SetPosition(0);
    std::uint8_t fileType = kFileType1BUnknown;
    try {
        while (Remaining(stream) >= 2) {
            std::uint16_t tag = ReadTag(stream);
            if ((tag >> 8) == 0x76 && tag != kVuCardDownload) {
                fileType = kFileType1BVehicleUnit;
                break;
            }
            if (tag == kVuCardDownload) tag = ReadTag(stream);
            const std::uint32_t appendix = ReadNumber(stream, 1);
            const std::vector<std::uint8_t> data = ReadAvailable(stream, ReadNumber(stream, 2));
            if (appendix == 0 && tag == kTagApplicationIdentification) {
                fileType = data.empty() ? kFileType1BUnknown : data[0];
                break;
            }
        }
    } catch (const TEndOfDownload&) {
    }
    structure_.FileType = fileType;
    structure_.DescriptionMF().SetCurrentDF(fileType);
    structure_.DataMF().SetCurrentDF(fileType);
    if (structure_.DescriptionMF().FindCurrentDF() == nullptr)
        throw EZEMException("Type de fichier inconnu : " + std::to_string(fileType));
    stream.SetPosition(0);
}

void TzemWalk1B::WalkRecords() {
    TBufferMemoire& stream = Stream();
    const bool vehicleUnit = structure_.IsVehicleUnit();
    try {
        while (Remaining(stream) >= 2) {
            std::uint16_t tag = ReadTag(stream);
            if (vehicleUnit && tag == 0) tag = Resynchronise();
            if (tag == kVuCardDownload) tag = ReadTag(stream);
            if (vehicleUnit)
                VuBlock(tag);
            else
                CardRecord(tag);
        }
    } catch (const TEndOfDownload&) {
    }
}

// Zero bytes between vehicle-unit blocks: the next block starts at the next 76h.
std::uint16_t TzemWalk1B::Resynchronise() {
    while (ReadNumber(Stream(), 1) != 0x76) {
    }
    const auto low = static_cast<std::uint16_t>(ReadNumber(Stream(), 1));
    return low >= 1 && low <= 5 ? static_cast<std::uint16_t>(0x7600 + low) : low;
}

TXMLEFType* TzemWalk1B::DataEF(std::uint16_t tag, bool create) {
    TXMLMFType& data = structure_.DataMF();
    TXMLMFType& description = structure_.DescriptionMF();
    const bool common = !structure_.IsVehicleUnit() && (tag == kTagICC || tag == kTagIC);
    TXMLDFType* df = common ? nullptr : data.FindCurrentDF();
    TXMLEFTypeList* list = common ? &data.EFs() : df != nullptr ? &df->EFs() : nullptr;
    if (list != nullptr)
        if (TXMLEFType* ef = list->FindByFileID(tag)) return ef;
    if (!create) return nullptr;

    const TXMLDFType& descriptionDF = *description.FindCurrentDF();
    const TXMLEFType* model = common ? description.EFs().FindByFileID(tag) : descriptionDF.FindEF(tag);
    if (model == nullptr) throw EZEMException("Fichier inconnu de la description : " + std::to_string(tag));
    if (list == nullptr)
        list = &data.DFs().Add(std::make_unique<TXMLDFType>(descriptionDF.NAME(), descriptionDF.FILE_ID())).EFs();
    return &list->Add(model->CopyFor(&data));
}

// Tag (a 0 tag is a header: its length and bytes are passed over), appendix, length, bytes.
void TzemWalk1B::CardRecord(std::uint16_t tag) {
    TBufferMemoire& stream = Stream();
    if (tag == 0) {
        Skip(stream, ReadNumber(stream, 2));
        tag = ReadTag(stream);
    }
    const std::uint32_t appendix = ReadNumber(stream, 1);
    const std::uint32_t length = ReadNumber(stream, 2);
    if (appendix != 0) {
        if (TXMLEFType* ef = DataEF(tag, false))
            SetSignature(*ef, ReadAvailable(stream, TXMLEFType::kSignatureSize));
        else
            Skip(stream, TXMLEFType::kSignatureSize);
        return;
    }
    TXMLEFType& ef = *DataEF(tag, true);
    try {
        ef.SetData(ReadAvailable(stream, length));
        AfterCardData(tag, ef);
    } catch (const EConvertError&) {
        MoveToEnd(stream);
    }
}

void TzemWalk1B::AfterCardData(std::uint16_t tag, TXMLEFType& ef) {
    switch (tag) {
        case kTagIdentification:
            identifiant_ = ef.GetValueTextByName("holderFirstNames") + ' ' +
                           ef.GetValueTextByName("holderSurname");
            break;
        case kTagCardCertificate:
            structure_.CardCertificateEF = &ef;
            CountCertificateEF();
            break;
        case kTagCACertificate:
            structure_.CACertificateEF = &ef;
            CountCertificateEF();
            break;
        default:
            break;
    }
}

void TzemWalk1B::CountCertificateEF() {
    if (++structure_.CertificateEFCount == 2) LoadCardCertificates();
}

void TzemWalk1B::LoadCardCertificates() {
    TCertificat1B* card = RegisterCertificate(structure_.CardCertificateEF);
    TCertificat1B* memberState = RegisterCertificate(structure_.CACertificateEF);
    SetCertificates(card, memberState);
}

// A card certificate registered before its member-state certificate is verified again.
void TzemWalk1B::SetCertificates(TCertificat1B* card, TCertificat1B* memberState) {
    if (memberState != nullptr && memberState->Valid() && card != nullptr && !card->Valid())
        card->Verify();
    cardCertificate_ = card;
    memberStateCertificate_ = memberState;
    structure_.CACertificateOk = memberState == nullptr || memberState->Valid();
    structure_.CardCertificateOk = card == nullptr || card->Valid();
}

// The overview starts with the member-state certificate and the vehicle unit's.
void TzemWalk1B::LoadVuCertificates(std::span<const std::uint8_t> block) {
    if (block.size() < 2 * kCertificateSize) return;
    TCertificat1B* memberState = RegisterCertificate(block.first(kCertificateSize));
    TCertificat1B* vehicleUnit = RegisterCertificate(block.subspan(kCertificateSize));
    SetCertificates(vehicleUnit, memberState);
}

// The block's pieces are appended to the EF's bytes, which are then laid out again.
void TzemWalk1B::VuBlock(std::uint16_t tag) {
    TXMLEFType& ef = *DataEF(tag, true);
    std::vector<std::uint8_t> block;
    bool atEnd = false;
    try {
        ReadVuPieces(tag, ef, block);
    } catch (const TEndOfDownload&) {
        atEnd = true;
    }
    ef.AppendDataRaw(block);
    try {
        ef.SetData(ef.Data());
    } catch (const EConvertError&) {
        MoveToEnd(Stream());
    }
    if (atEnd) throw TEndOfDownload{};
}

void TzemWalk1B::ReadVuPieces(std::uint16_t tag, TXMLEFType& ef, std::vector<std::uint8_t>& block) {
    const auto pieces = VuPieces().find(tag);
    if (pieces == VuPieces().end()) return;  // the card download block holds nothing
    TBufferMemoire& stream = Stream();
    for (const TVuPiece& piece : pieces->second) {
        std::size_t size = piece.size;
        if (piece.countBytes > 0) {
            const std::vector<std::uint8_t> count = ReadNumberBytes(stream, piece.countBytes);
            Append(block, count);
            size *= BigEndian(count);
        }
        Append(block, ReadAvailable(stream, size));
        if (tag == kVuOverview && &piece == &pieces->second.front()) LoadVuCertificates(block);
    }
    const std::vector<std::uint8_t> signature = ReadAvailable(stream, kVuSignatureSize);
    Append(block, signature);
    SetSignature(ef, signature);
}

// The signature of each complete, signed file of the file type, with the card's (or vehicle
// unit's) certificate once that is verified. The whole PKCS#1 v1.5 block is compared.
void TzemWalk1B::CheckSignatures() {
    const TCertificat1B* certificate = cardCertificate_;
    const TXMLDFType* df = structure_.DataMF().FindCurrentDF();
    if (certificate == nullptr || !certificate->Valid() || df == nullptr) return;
    const std::string& testRoot = GetCertificat1BList().TestRootKeyID();
    const bool testKey = memberStateCertificate_ != nullptr && !testRoot.empty() &&
                         memberStateCertificate_->CAR() == testRoot;
    for (const auto& ef : df->EFs()) {
        if (!ef->Complete() || !ef->HasSignature()) continue;
        ef->SetSignatureValid(CheckPKCS1SHA1Signature(SignedBytes1B(*ef), ef->Signature(),
                                                      certificate->Modulus(), certificate->Exponent()));
        ef->SetTestKey(testKey);
    }
}

}  // namespace karvelon
