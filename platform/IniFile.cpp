/*
 * Keeps an INI file in memory as sections of lines, each line with its parsed form and its raw
 * text, so that untouched lines are saved as they were written. Read picks the encoding and hands
 * UTF-8 to Parse; lookups go through FindSection and FindLine; ToText turns the lines back into
 * the encoding found. Section 0 holds what precedes the first header and has no name. A reading
 * failure is kept in error_, and Save then throws rather than overwrite the file.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon::platform {

namespace {

constexpr std::size_t kMaxIniBytes = 16 * 1024 * 1024;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string Trim(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Takes off one pair of equal quotes; mismatched quotes and a lone quote character stay. Only
// reads do this: the stored text keeps its quotes.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool UndefinedInCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Windows-1252 as Windows reads it: the five bytes the code page leaves undefined become the C1
// controls of the same value, so that a rewrite gives them back.
std::string FromCp1252(const std::string& bytes) {
    std::string text, run;
    for (const char c : bytes) {
        if (!UndefinedInCp1252(c)) {
            run += c;
            continue;
        }
        // In UTF-8 these controls are C2 followed by the same byte, so 81 becomes C2 81. The
        // ordinary bytes collected in run are converted first, which keeps the order.
        text += Cp1252ToUtf8(std::exchange(run, std::string())) + '\xC2' + c;
    }
    return text + Cp1252ToUtf8(run);
}

std::string ToCp1252(const std::string& text) {
    std::string bytes, run;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The reverse of FromCp1252: C2 81 gives back the byte 81. In UTF-8, C2 only occurs as the
        // first byte of a two-byte character, so the pair can't straddle two characters.
        if (text[i] == '\xC2' && i + 1 < text.size() && UndefinedInCp1252(text[i + 1])) {
            bytes += Utf8ToCp1252(std::exchange(run, std::string())) + text[++i];
            continue;
        }
        run += text[i];
    }
    return bytes + Utf8ToCp1252(run);
}

// One sign at most; the digits are read unsigned so that no second sign gets through.
bool ParseInteger(std::string text, std::int64_t& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    int base = 10;
    // "$1F" and "0x1F" both give 31, and the sign comes before the prefix: "-$10" is -16. A bare
    // "0x" stays decimal and fails at the x.
    if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.erase(0, 1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.erase(0, 2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars stops at the first character that isn't a digit, so end is compared too: "12a" is
    // refused rather than read as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Negative numbers reach one further: 9223372036854775808 passes only with a minus, and 0 -
    // magnitude then converts to the smallest int64.
    if (magnitude > kMax + (negative ? 1 : 0))
        return false;
    out = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code error;
    // Only a file known to be missing starts empty. Any other failure of status goes on to the
    // read, whose error sets error_ and blocks Save.
    if (std::filesystem::status(path_, error).type() == std::filesystem::file_type::not_found)
        return;  // missing: empty settings
    std::string bytes;
    try {
        bytes = ReadFileBounded(path_, kMaxIniBytes);
    } catch (const std::exception& failure) {
        error_ = failure.what();
        return;
    }
    Read(bytes);
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    ini.Read(text);
    return ini;
}

void IniFile::Read(const std::string& bytes) {
    const auto utf16 = [&](Encoding encoding, std::size_t byteOrderMark) {
        encoding_ = encoding;
        const auto text = Utf16ToUtf8(std::string_view(bytes).substr(byteOrderMark), encoding == Encoding::Utf16Be);
        if (text)
            Parse(*text);
        else
            error_ = "settings file in malformed UTF-16, left unchanged";
    };
    if (bytes.starts_with("\xFF\xFE"))
        return utf16(Encoding::Utf16Le, 2);
    if (bytes.starts_with("\xFE\xFF"))
        return utf16(Encoding::Utf16Be, 2);
    // Without a byte-order mark: an ASCII first character tells UTF-16 and its byte order.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return utf16(Encoding::Utf16Le, 0);
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return utf16(Encoding::Utf16Be, 0);
    if (bytes.find('\0') != std::string::npos)
        error_ = "settings file with NUL bytes, neither 8-bit text nor UTF-16, left unchanged";  // read, never saved
    encoding_ = LooksLikeUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1252;
    // The mark is remembered so that ToText can write it back, and cut off so that it doesn't
    // stick to the first line.
    utf8Mark_ = encoding_ == Encoding::Utf8 && bytes.starts_with(kUtf8Mark);
    Parse(encoding_ == Encoding::Cp1252 ? FromCp1252(bytes) : bytes.substr(utf8Mark_ ? kUtf8Mark.size() : 0));
}

void IniFile::Parse(const std::string& utf8) {
    sections_.assign(1, Section{});
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = utf8.size();
        const std::string raw = utf8.substr(start, end - start);
        // CR LF, a lone CR and a lone LF each end one line. After a last line without an ending,
        // start passes the size and the loop ends.
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        const std::string line = Trim(raw);
        const std::size_t equal = line.find('=');
        // "[main] ; note" opens section "main", and raw keeps the whole line for saving. This test
        // comes first, so "[a]=1" is a section, not a key.
        if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
            sections_.push_back(Section{Trim(line.substr(1, line.find(']') - 1)), {}, raw});
        } else if (!line.empty() && line[0] != ';' && equal != std::string::npos && equal > 0) {
            // The first "=" splits the line: "a=b=c" is key "a" with text "b=c".
            sections_.back().lines.push_back(Line{Trim(line.substr(0, equal)), Trim(line.substr(equal + 1)), raw});
        } else {
            // Comments, blank lines and lines that start with "=" are kept with an empty key,
            // which the lookups skip.
            sections_.back().lines.push_back(Line{"", line, raw});
        }
    }
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
    // Starts at 1 to leave out the nameless first section. Among sections of the same name the
    // first is found, so keys in later ones aren't reached.
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (SameNameNoCase(sections_[i].name, name))
            return &sections_[i];
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
    // as_const selects the const overload; without it the function would call itself.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const IniFile::Line* IniFile::FindLine(const std::string& section, const std::string& key) const {
    const Section* found = FindSection(section);
    if (found == nullptr)
        return nullptr;
    for (const Line& line : found->lines)
        if (!line.key.empty() && SameNameNoCase(line.key, key))
            return &line;
    return nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
    const Line* line = FindLine(section, key);
    return line ? Unquote(line->text) : fallback;
}

std::int64_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int64_t fallback) const {
    std::int64_t value = 0;
    // A missing key reads as empty text, which ParseInteger refuses, so missing and malformed
    // values both give the fallback.
    return ParseInteger(ReadString(section, key, ""), value) ? value : fallback;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    // Any non-zero number is true; a word such as "true" isn't a number and gives the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
    std::string text = Trim(ReadString(section, key, ""));
    // A decimal comma is accepted: "1,5" gives 1.5. "1,234.5" becomes "1.234.5", is read only up
    // to its second point and gives the fallback.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = !text.empty() && error == std::errc() && end == text.data() + text.size();
    // from_chars also accepts "inf" and "nan", which isfinite turns into the fallback.
    return number && std::isfinite(value) ? value : fallback;
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FindLine(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < sections_.size(); ++i)
        names.push_back(sections_[i].name);
    return names;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : ReadSectionValues(section))
        keys.push_back(key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> values;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.key.empty())
                values.emplace_back(line.key, Unquote(line.text));
    return values;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (const Line* line = FindLine(section, key)) {
        Line& changed = const_cast<Line&>(*line);
        changed.text = value;
        // An empty raw makes ToText build the line from key and text; otherwise the old line would
        // be saved.
        changed.raw.clear();
        return;
    }
    Section* found = FindSection(section);
    if (found == nullptr)
        found = &sections_.emplace_back(Section{section, {}, {}});
    // A new key goes after the section's last key, before its trailing blank lines.
    auto at = found->lines.end();
    // Comment lines carry text, so the loop stops at them and the new key goes after them.
    while (at != found->lines.begin() && std::prev(at)->key.empty() && std::prev(at)->text.empty())
        --at;
    found->lines.insert(at, Line{key, value, {}});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int64_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& section) {
    // Every section of that name goes, not just the one lookups find. begin() + 1 keeps section 0,
    // which the loops starting at 1 rely on.
    sections_.erase(std::remove_if(sections_.begin() + 1, sections_.end(),
                                   [&](const Section& s) { return SameNameNoCase(s.name, section); }),
                    sections_.end());
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    // Works on the first section of that name but removes each line with the key, or a later
    // duplicate would show up in the next read.
    if (Section* found = FindSection(section))
        std::erase_if(found->lines, [&](const Line& line) { return !line.key.empty() && SameNameNoCase(line.key, key); });
}

std::string IniFile::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
        if (&section != &sections_[0])
            text += (section.header.empty() ? "[" + section.name + "]" : section.header) + "\r\n";
        // Raw text comes first, then the text of a keyless line, then key=text. Lines end in CR LF
        // whatever ended them in the file read, the last one included.
        for (const Line& line : section.lines)
            text += (!line.raw.empty() ? line.raw : line.key.empty() ? line.text : line.key + "=" + line.text) + "\r\n";
    }
    switch (encoding_) {
        case Encoding::Utf8: return utf8Mark_ ? std::string(kUtf8Mark) + text : text;
        // UTF-16 is written with a byte-order mark even when the file was recognised without one.
        case Encoding::Utf16Le: return "\xFF\xFE" + Utf8ToUtf16(text, false);
        case Encoding::Utf16Be: return "\xFE\xFF" + Utf8ToUtf16(text, true);
        case Encoding::Cp1252: break;
    }
    return ToCp1252(text);
}

void IniFile::Save() const {
    if (!error_.empty())
        throw std::filesystem::filesystem_error(error_, path_, std::make_error_code(std::errc::illegal_byte_sequence));
    WriteFileAtomic(path_, ToText());
}

void IniFile::SaveAs(const std::filesystem::path& path) {
    // path_ changes before the write, so later calls of Save go to the new path even when this one
    // throws.
    path_ = path;
    Save();
}

}  // namespace karvelon::platform
