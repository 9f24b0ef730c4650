#pragma once
// Signature report text of a download and its summary into a signature state.
//
// A report is lines ended by CR LF. Certificate line: "F_" + identifier (4 upper-case hexadecimal
// digits) + "_OC" or "_ER". Status line of an EF or block: "F_" + identifier + "_CT", "_CE",
// "_ER", "_NS" or "_EC". Compacted day lines of VU block 0x7602: "F_7602_" + status + count
// written with four digits at least.
#include <cstdint>
#include <string>
#include <vector>

namespace karvelon {

enum TEtatSignature : std::uint8_t {
    esInconnu = 0,
    esCleTestOk = 1,
    esCleEuropeenneOk = 2,
    esNonSigne = 3,
    esCleTestErreur = 4,
    esCleEuropeenneErreur = 5,
    esErreurInconnu = 6,
};

// Status suffixes of a report line.
inline constexpr const char* kSignatureCertificatOk = "OC";
inline constexpr const char* kSignatureCertificatErreur = "ER";
inline constexpr const char* kSignatureTest = "_CT";
inline constexpr const char* kSignatureEuropeenne = "_CE";
inline constexpr const char* kSignatureErreur = "_ER";
inline constexpr const char* kSignatureNonSigne = "_NS";
inline constexpr const char* kSignatureErreurCertificat = "_EC";

// "F_" + identifier in four upper-case hexadecimal digits + "_" + "OC" or "ER" + CR LF.
std::string SignatureCertificateLine(std::uint16_t fid, bool valid);
// "F_" + identifier in four upper-case hexadecimal digits + status + CR LF.
std::string SignatureStatusLine(std::uint16_t fid, const std::string& status);

// The report's lines without their terminators (CR LF, CR or LF; a final terminator ends the
// last line and opens none).
std::vector<std::string> SplitSignatureLines(const std::string& report);

// Summary of a report; count receives the number of lines concerned (unsigned or in error). An
// empty report gives esInconnu and leaves count as it was.
TEtatSignature GetEtatSignature(const std::string& report, int& count);

// The report with the status lines of block 0x7602 replaced by one count line per status (CT, CE,
// ER, NS, in this order, only those met) after all other lines; "EC" day lines are dropped.
std::string CompactVUSignatureText(const std::string& report);

// True when every line has "_" as its 2nd and 7th character; an empty report is well formed.
bool IsSignatureTXTWellFormed(const std::string& report);

}  // namespace karvelon
