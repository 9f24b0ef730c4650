#include "model/persistence/uIndexControles.h"

#include <string.h>
#include <sys/stat.h>

#include <algorithm>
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

// Names of the folder's entries; directories too when wanted.
std::vector<std::string> Entries(const std::filesystem::path& folder, bool regularOnly) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (regularOnly && !it->is_regular_file(typeError)) continue;
        names.push_back(it->path().filename().string());
    }
    return names;
}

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

// Where the pattern first stands in the text from the position on; npos. A control file opens a
// tag on every line: the system's search skips along the pattern instead of stopping at each '<'
// as a plain find does.
std::size_t Trouve(const std::string& text, std::string_view motif, std::size_t from = 0) {
    if (from > text.size()) return std::string::npos;
    const void* found = ::memmem(text.data() + from, text.size() - from, motif.data(), motif.size());
    return found == nullptr ? std::string::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// The kind of place of a text none of whose lines changes: only the lines with the element are read.
int LieuTypeDuTexte(const std::string& text) {
    static constexpr std::string_view kStart = "<lieuType>";
    int lieuType = -1;
    for (std::size_t at = Trouve(text, kStart); at != std::string::npos;) {
        const std::size_t before = at == 0 ? std::string::npos : text.find_last_of("\r\n", at - 1);
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        const std::size_t end = text.find_first_of("\r\n", at);
        LitLieuType(text.substr(start, end == std::string::npos ? std::string::npos : end - start), lieuType);
        at = end == std::string::npos ? end : Trouve(text, kStart, end);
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

void RepareFichiersTMP(const std::filesystem::path& folder) {
    for (const std::string& name : Entries(folder, false)) {
        if (!HasExtension(name, ".TMP") || platform::IsAtomicWriteTemporary(name)) continue;
        const std::string xml = name.substr(0, name.size() - 3) + "XML";
        platform::RenameNoReplace(folder / name, folder / xml);
    }
}

std::vector<std::string> ListeFichiersXML(const std::filesystem::path& folder) {
    std::vector<std::string> names = Entries(folder, true);
    std::erase_if(names, [](const std::string& name) { return !HasExtension(name, ".XML"); });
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

int PrepareControleXMLFile(const std::filesystem::path& fileName) {
    const std::string text = platform::ReadFileBounded(fileName, kMaxModelFileBytes);
    if (Trouve(text, "SubLecture") == std::string::npos) return LieuTypeDuTexte(text);  // nothing to remove
    // Lines as a text list reads them: ended by CR LF, LF or CR.
    std::vector<std::string> lines = SplitSignatureLines(text);
    int lieuType = -1;
    bool removed = false;
    for (std::string& line : lines) {
        LitLieuType(line, lieuType);
        removed = RetireElementsObsoletes(line) || removed;
    }
    if (removed) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        platform::WriteFileAtomic(fileName, text);
    }
    return lieuType;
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
    std::tm local{};
    if (localtime_r(&status.st_mtim.tv_sec, &local) == nullptr) return 0;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
}

}  // namespace karvelon
