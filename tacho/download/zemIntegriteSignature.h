#pragma once
// Certificate chain and signature check of the integrity object: the EFs or blocks named by the
// list of the file's kind, with the integrity object's own certificate list. Appends the report
// lines of the check.
#include <cstdint>
#include <string>

#include "tacho/download/zemCardIdent1B.h"
#include "tacho/download/zemCertificat1B.h"
#include "tacho/download/zemIntegrite1B.h"

namespace karvelon {

// EF identifiers to check, as signed decimal integers separated by ";" (a negative entry names
// an EF read without signature and never matches). Empty for an unknown card type.
std::string CardSignatureListText(std::uint8_t cardType);
inline constexpr const char* kVUSignatureListText = "30209;30210;30211;30212;30213";

// The EF's signature made with the certificate's key: SHA-1 of the EF's data against the RSA
// result of the first 128 bytes of its signature, checked as a whole PKCS#1 v1.5 block (00 01
// FF..FF 00, SHA-1 DigestInfo, digest). A signature of fewer than 128 bytes is wrong.
bool CheckIntegriteEFSignature(const TEFFile& ef, const TCertificat1B& certificate);

// Adds the CA certificate (EF caFid) then the holder's certificate (EF certificateFid) to the
// list, appends their two lines, then one status line per EF of efs, in order, whose identifier
// is in listText (and for the card download record 0x050E that listText names as unsigned when
// it does carry a signature), setting each EF's SignatureOk. False, for the parse to end with esfError, when
// a certificate EF is missing (no line appended) or listText is null (the card type is unknown;
// the certificate lines are appended).
bool CheckIntegriteSignatures(const TListEF& efs, std::uint16_t caFid,
                              std::uint16_t certificateFid, const char* listText,
                              std::string& report, TCertificat1BList& list);

// Card file: certificates 0xC108 and 0xC100, the list of the card type of the application
// identification (nullptr: unknown type).
bool CheckIntegriteCardSignatures(const TListEF& efs,
                                  const TCardAplicationIdentification* application,
                                  std::string& report,
                                  TCertificat1BList& list = GetIntegriteCertificat1BList());

// VU transfer: certificates 0x7700 and 0x7800, blocks 0x7601 to 0x7605; the whole report is then
// compacted (CompactVUSignatureText).
bool CheckIntegriteVUSignatures(const TListEF& blocks, std::string& report,
                                TCertificat1BList& list = GetIntegriteCertificat1BList());

}  // namespace karvelon
