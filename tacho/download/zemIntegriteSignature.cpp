/*
 * Checks the certificate pair and the signatures of an already parsed download and writes report
 * lines for them. The card and vehicle-unit entry points only choose the certificate identifiers
 * and a decimal list; both then use one routine that registers the two certificates, walks the EFs
 * in file order and leaves each result in the EF's SignatureOk. The status text is derived from
 * that flag, so the signature has to be checked before its line is written.
 */
#include "tacho/download/zemIntegriteSignature.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/download/zemVuBlocks1B.h"
#include "tacho/model/zemIntegerList.h"

namespace karvelon {
namespace {

constexpr std::uint16_t kCardCACertificate = 0xC108;
constexpr std::uint16_t kCardCertificate = 0xC100;

// A piece that is empty, not wholly a number or outside the 32-bit range is dropped without ending
// the parse: "1281;x;-2" gives 1281 and -2.
TIntegerList ParseList(std::string_view text) {
    TIntegerList list;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec == std::errc() && ptr == piece.data() + piece.size()) list.Add(value);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return list;
}

std::span<const std::uint8_t> DataOf(const TEFFile& ef) {
    // A negative Length counts as zero; cast directly to size_t it would become huge and the
    // stored size would win.
    const std::size_t length =
        std::min(ef.Data.size(), static_cast<std::size_t>(std::max(ef.Length, 0)));
    return std::span<const std::uint8_t>(ef.Data).first(length);
}

constexpr std::uint16_t kEFTelechargementCarte = 0x050E;

// The EFs the list names, and the driver card's download record (which the list names as read
// without signature) when the download carries its signature.
bool IsChecked(const TEFFile& ef, const TIntegerList& checked) {
    if (checked.IndexOf(ef.FID) != -1) return true;
    // The identifier is promoted to int before the negation, so 0x050E is looked up as -1294, an
    // entry found only in the driver card's list.
    return ef.FID == kEFTelechargementCarte && ef.HasSignature && checked.IndexOf(-kEFTelechargementCarte) != -1;
}

const char* StatusOf(const TEFFile& ef, const TCertificat1B& ca, const TCertificat1B& holder,
                     const TCertificat1BList& list) {
    // The first condition met decides, so with a bad certificate even an unsigned EF reports the
    // certificate error.
    if (!ca.Valid() || !holder.Valid()) return kSignatureErreurCertificat;
    if (!ef.HasSignature) return kSignatureNonSigne;
    if (!ef.SignatureOk) return kSignatureErreur;
    if (!list.TestRootKeyID().empty() && ca.CAR() == list.TestRootKeyID()) return kSignatureTest;
    return kSignatureEuropeenne;
}

}  // namespace

// Entries are identifiers in decimal: 1281 is 0x0501, 1312 is 0x0520. An EF left out of a type's
// list gets no status line for that type.
std::string CardSignatureListText(std::uint8_t cardType) {
    switch (cardType) {
        case 1:
            return "-2;-5;1281;-49408;-49416;1312;-1294;1313;1282;1283;1284;1285;1286;1288;1314";
        case 2:
            return "-2;-5;1281;-49408;-49416;1312;-1289;1282;1283;1284;1285;1286;1288;1314";
        case 3:
            return "-2;-5;1281;-49408;-49416;1292";
        case 4:
            return "-2;-5;1281;-49408;-49416;1293";
        default:
            return "";
    }
}

bool CheckIntegriteEFSignature(const TEFFile& ef, const TCertificat1B& certificate) {
    return CheckPKCS1SHA1Signature(DataOf(ef), ef.Signature, certificate.Modulus(), certificate.Exponent());
}

bool CheckIntegriteSignatures(const TListEF& efs, std::uint16_t caFid,
                              std::uint16_t certificateFid, const char* listText,
                              std::string& report, TCertificat1BList& list) {
    const TEFFile* caEF = efs.FindByFID(caFid);
    if (caEF == nullptr) return false;
    const TCertificat1B* ca = list.AddCertificate(caEF->Data);
    const TEFFile* holderEF = efs.FindByFID(certificateFid);
    if (holderEF == nullptr) return false;
    const TCertificat1B* holder = list.AddCertificate(holderEF->Data);

    // Both lines are written before the null test, so a caller that gets false for a null list
    // still has the certificate results.
    report += SignatureCertificateLine(caFid, ca->Valid());
    report += SignatureCertificateLine(certificateFid, holder->Valid());
    if (listText == nullptr) return false;

    const TIntegerList checked = ParseList(listText);
    for (std::size_t i = 0; i < efs.Count(); ++i) {
        TEFFile& ef = *efs.GetEF(i);
        if (!IsChecked(ef, checked)) continue;
        // With no valid holder certificate the flag keeps its value; StatusOf reports the
        // certificate error before it looks at the flag.
        if (ef.HasSignature && holder->Valid())
            ef.SignatureOk = CheckIntegriteEFSignature(ef, *holder);
        report += SignatureStatusLine(ef.FID, StatusOf(ef, *ca, *holder, list));
    }
    return true;
}

bool CheckIntegriteCardSignatures(const TListEF& efs,
                                  const TCardAplicationIdentification* application,
                                  std::string& report, TCertificat1BList& list) {
    // A missing application identification passes a null list and ends in false. A type outside 1
    // to 4 passes an empty list instead: no status line, and the result is true.
    const std::string listText =
        application != nullptr ? CardSignatureListText(application->typeOfTachographCardId) : "";
    return CheckIntegriteSignatures(efs, kCardCACertificate, kCardCertificate,
                                    application != nullptr ? listText.c_str() : nullptr, report,
                                    list);
}

bool CheckIntegriteVUSignatures(const TListEF& blocks, std::string& report,
                                TCertificat1BList& list) {
    // The list is not null here, so false means a missing certificate block and an untouched
    // report. Compaction waits until the last status line is in.
    if (!CheckIntegriteSignatures(blocks, kVuMemberStateCertificate, kVuCertificate,
                                  kVUSignatureListText, report, list))
        return false;
    report = CompactVUSignatureText(report);
    return true;
}

}  // namespace karvelon
