#include "model/persistence/uIndexControles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/framework/zemModelXml.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/download/zemEtatSignature.h"

namespace karvelon {

namespace {

bool HasExtension(const std::string& name, const char* extension) {
    return name.size() >= 4 && platform::SameNameNoCase(name.substr(name.size() - 4), extension);
}

bool EstXML(const platform::FolderEntry& entry) { return entry.Regular && HasExtension(entry.Name, ".XML"); }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An obsolete element: its start and end tags.
struct TElement {
    std::string Start;
    std::string End;
};

const std::vector<TElement>& ElementsObsoletes() {
    static const std::vector<TElement> elements = [] {
        std::vector<TElement> list;
        for (const char* tag : {"rSubLectureOK", "rSubLectureAValider", "rSubLecture", "SubLecture"})
            list.push_back({std::string("<") + tag + ">", std::string("</") + tag + ">"});
        return list;
    }();
    return elements;
}

// Removes the element while the line holds its start tag followed by its end tag, in one pass:
// each cut runs from the first start tag left through the first end tag after it, and a start tag
// that a cut joins together counts like any other.
bool RetireElement(std::string& line, const TElement& element) {
    if (line.find(element.Start) == std::string::npos) return false;
    std::string kept;
    kept.reserve(line.size());
    std::size_t open = std::string::npos;  // where the start tag of the element being read begins in kept
    bool removed = false;
    for (const char c : line) {
        kept += c;
        if (c != '>') continue;  // every tag ends with it
        if (open == std::string::npos) {
            if (EndsWith(kept, element.Start)) open = kept.size() - element.Start.size();
        } else if (kept.size() - open >= element.Start.size() + element.End.size() && EndsWith(kept, element.End)) {
            kept.resize(open);
            open = std::string::npos;
            removed = true;
        }
    }
    if (removed) line = std::move(kept);
    return removed;
}

// Where the pattern first stands in the text from the position on; npos. The search runs memchr on
// the pattern's byte at the anchor, one rarely met in a control file (an upper-case letter among
// tags in lower case), and compares the pattern where it finds it.
std::size_t Trouve(const std::string& text, std::string_view motif, std::size_t ancre, std::size_t from = 0) {
    for (std::size_t at = from + ancre; at < text.size();) {
        const void* found = std::memchr(text.data() + at, motif[ancre], text.size() - at);
        if (found == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        const std::size_t debut = at - ancre;
        if (text.compare(debut, motif.size(), motif) == 0) return debut;
        ++at;
    }
    return std::string::npos;
}

constexpr std::string_view kSubLecture = "SubLecture";
constexpr std::size_t kAncreSubLecture = 3;  // 'L'
constexpr std::string_view kDebutLieuType = "<lieuType>";
constexpr std::size_t kAncreLieuType = 5;  // 'T'

// The kind of place of a text none of whose lines changes: only the lines with the element are read.
int LieuTypeDuTexte(const std::string& text) {
    int lieuType = -1;
    for (std::size_t at = Trouve(text, kDebutLieuType, kAncreLieuType); at != std::string::npos;) {
        const std::size_t before = at == 0 ? std::string::npos : text.find_last_of("\r\n", at - 1);
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        const std::size_t end = text.find_first_of("\r\n", at);
        LitLieuType(text.substr(start, end == std::string::npos ? std::string::npos : end - start), lieuType);
        at = end == std::string::npos ? end : Trouve(text, kDebutLieuType, kAncreLieuType, end);
    }
    return lieuType;
}

// The decimal value of count digits at the 1-based position; false when one is not a digit.
bool Digits(const std::string& text, std::size_t position, std::size_t count, int& value) {
    if (position < 1 || text.size() < position - 1 + count) return false;
    value = 0;
    for (std::size_t i = position - 1; i < position - 1 + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

namespace {

// Renames the temporaries of the listing that are not an interrupted save's; the XML files they
// became, in the listing's order.
std::vector<std::string> RepareTMP(const std::filesystem::path& folder, const std::vector<platform::FolderEntry>& entries) {
    std::vector<std::string> repares;
    for (const platform::FolderEntry& entry : entries) {
        if (!HasExtension(entry.Name, ".TMP") || platform::IsAtomicWriteTemporary(entry.Name)) continue;
        const std::string xml = entry.Name.substr(0, entry.Name.size() - 3) + "XML";
        if (platform::RenameNoReplace(folder / entry.Name, folder / xml) && entry.Regular) repares.push_back(xml);
    }
    return repares;
}

}  // namespace

void RepareFichiersTMP(const std::filesystem::path& folder) { RepareTMP(folder, platform::ListFolder(folder)); }

std::vector<std::string> ListeFichiersXML(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder))
        if (EstXML(entry)) names.push_back(entry.Name);
    return names;
}

std::vector<std::string> RepareEtListeFichiersXML(const std::filesystem::path& folder) {
    const std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const platform::FolderEntry& entry : entries)
        if (EstXML(entry)) names.push_back(entry.Name);
    for (std::string& xml : RepareTMP(folder, entries)) names.push_back(std::move(xml));
    return names;
}

void LitLieuType(const std::string& line, int& lieuType) {
    static const std::string kStart = "<lieuType>";
    static const std::string kContent = "<content>";
    const std::size_t from = line.find(kStart);
    const std::size_t to = line.find("</lieuType>");
    if (from == std::string::npos || to == std::string::npos || to <= from) return;
    const std::string part = line.substr(from, to - from);
    const std::size_t content = part.find(kContent);
    if (content == std::string::npos || part.find("</content>") == std::string::npos) return;
    const std::size_t digit = content + kContent.size();
    if (digit < part.size() && part[digit] >= '0' && part[digit] <= '9') lieuType = part[digit] - '0';
}

bool RetireElementsObsoletes(std::string& line) {
    bool removed = false;
    for (const TElement& element : ElementsObsoletes()) removed = RetireElement(line, element) || removed;
    return removed;
}

TControleNettoye NettoieControleXML(const std::string& text) {
    if (Trouve(text, kSubLecture, kAncreSubLecture) == std::string::npos)
        return {LieuTypeDuTexte(text), std::nullopt};  // nothing to remove
    // Lines as a text list reads them: ended by CR LF, LF or CR.
    std::vector<std::string> lines = SplitSignatureLines(text);
    TControleNettoye result{-1, std::nullopt};
    bool removed = false;
    for (std::string& line : lines) {
        LitLieuType(line, result.LieuType);
        removed = RetireElementsObsoletes(line) || removed;
    }
    if (removed) {
        std::string& cleaned = result.Texte.emplace();
        for (const std::string& line : lines) cleaned += line + "\r\n";
    }
    return result;
}

int PrepareControleXMLFile(const std::filesystem::path& fileName) {
    const TControleNettoye controle = NettoieControleXML(platform::ReadFileBounded(fileName, kMaxModelFileBytes));
    if (controle.Texte) platform::WriteFileAtomic(fileName, *controle.Texte);
    return controle.LieuType;
}

bool DateHeureNomFichierControle(const std::string& fileName, TDateTime& dateHeure) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!Digits(fileName, 6, 4, year) || !Digits(fileName, 10, 2, month) || !Digits(fileName, 12, 2, day) ||
        !Digits(fileName, 14, 2, hour) || !Digits(fileName, 16, 2, minute))
        return false;
    if (year < 1 || !IsValidDate(year, month, day) || hour > 23 || minute > 59) return false;
    dateHeure = EncodeDate(year, month, day) + EncodeTime(hour, minute, 0);
    return true;
}

TDateTime DateFichierLocale(const std::filesystem::path& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0) return 0;
    return DateLocaleSecondes(status.st_mtim.tv_sec);
}

TDateTime DateLocaleSecondes(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return 0;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
}

}  // namespace karvelon
