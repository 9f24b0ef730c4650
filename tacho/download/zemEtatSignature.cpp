/*
 * Writes, reads and condenses the text report of signature checks, one line per checked item, with
 * the status at a fixed place after the identifier. The line builders produce the text; the other
 * functions split it again and work by character position, so a change of layout must be made on
 * both sides. The overall state comes from counting statuses, not from their order.
 */
#include "tacho/download/zemEtatSignature.h"

#include <array>
#include <cstdio>

#include "tacho/model/zemUtils.h"

namespace karvelon {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Characters 8 and 9 of a line: its status.
std::string StatusOf(const std::string& line) { return line.size() >= 9 ? line.substr(7, 2) : ""; }

// Characters 3 to 6 of a line: its identifier.
std::string IdentifierOf(const std::string& line) {
    return line.size() >= 6 ? line.substr(2, 4) : "";
}

struct TReportCounts {
    int lines = 0;
    int ns = 0;
    int ct = 0;
    int ce = 0;
    int errors = 0;
};

// Lines with another status, blank ones included, count in the total only.
TReportCounts CountReport(const std::vector<std::string>& lines) {
    TReportCounts counts;
    counts.lines = static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        const std::string status = StatusOf(line);
        if (status == "NS") ++counts.ns;
        else if (status == "CT") ++counts.ct;
        else if (status == "CE") ++counts.ce;
        else if (status == "ER" || status == "EC") ++counts.errors;
    }
    return counts;
}

}  // namespace

std::string SignatureCertificateLine(std::uint16_t fid, bool valid) {
    return "F_" + HexText(fid, 4) + "_" + (valid ? kSignatureCertificatOk : kSignatureCertificatErreur) +
           kLineEnd;
}

// Nothing is put between identifier and status, so the status text must bring its own underscore
// to be read at characters 8 and 9.
std::string SignatureStatusLine(std::uint16_t fid, const std::string& status) {
    return "F_" + HexText(fid, 4) + status + kLineEnd;
}

std::vector<std::string> SplitSignatureLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(report.substr(start));
            break;
        }
        lines.push_back(report.substr(start, end - start));
        start = end + 1;
        // CR LF counts as one break, while a lone CR or LF also ends a line. A break at the very
        // end adds no empty line.
        if (report[end] == '\r' && start < report.size() && report[start] == '\n') ++start;
    }
    return lines;
}

TEtatSignature GetEtatSignature(const std::string& report, int& count) {
    if (report.empty()) return esInconnu;
    const TReportCounts c = CountReport(SplitSignatureLines(report));
    count = 0;
    // Without errors or NS lines, one kind of key must stand alone: CE and CT together, or
    // neither, give the unknown error.
    if (c.errors == 0 && c.ns == 0) {
        if (c.ce > 0 && c.ct == 0) return esCleEuropeenneOk;
        if (c.ct > 0 && c.ce == 0) return esCleTestOk;
        return esErreurInconnu;
    }
    if (c.ns == c.lines) {
        count = c.ns;
        return esNonSigne;
    }
    // CE takes precedence over CT. The count covers errors only: 3 CE and 2 NS lines give this
    // state with a count of 0.
    if (c.ce > 0) {
        count = c.errors;
        return esCleEuropeenneErreur;
    }
    if (c.ct > 0) {
        count = c.errors;
        return esCleTestErreur;
    }
    // Without CE or CT, NS outranks errors: 2 NS and 1 ER give esNonSigne with a count of 2.
    if (c.ns > 0) {
        count = c.ns;
        return esNonSigne;
    }
    count = c.errors;
    return esErreurInconnu;
}

// Lines for 7602 are replaced by one total per status, placed after all the others: three CE lines
// become F_7602_CE0003. Apply it once only, since a second pass would count that total as a single
// line.
std::string CompactVUSignatureText(const std::string& report) {
    static constexpr std::array<const char*, 4> kCounted = {"CT", "CE", "ER", "NS"};
    std::array<int, kCounted.size()> dayCounts{};
    std::string result;
    for (const std::string& line : SplitSignatureLines(report)) {
        if (IdentifierOf(line) != "7602") {
            result += line + kLineEnd;
            continue;
        }
        const std::string status = StatusOf(line);
        for (std::size_t i = 0; i < kCounted.size(); ++i)
            if (status == kCounted[i]) ++dayCounts[i];
    }
    for (std::size_t i = 0; i < kCounted.size(); ++i) {
        if (dayCounts[i] == 0) continue;
        std::array<char, 16> number{};
        // Pads to four digits; a larger number keeps all its digits and still fits the buffer.
        std::snprintf(number.data(), number.size(), "%.4d", dayCounts[i]);
        result += std::string("F_7602_") + kCounted[i] + number.data() + kLineEnd;
    }
    return result;
}

// Checks only the two underscores and the length they need. A blank line fails, and an empty
// report passes.
bool IsSignatureTXTWellFormed(const std::string& report) {
    for (const std::string& line : SplitSignatureLines(report))
        if (line.size() < 7 || line[1] != '_' || line[6] != '_') return false;
    return true;
}

}  // namespace karvelon
