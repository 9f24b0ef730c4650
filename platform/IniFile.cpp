#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon::platform {

namespace {

constexpr std::size_t kMaxIniBytes = 16 * 1024 * 1024;

std::string Trim(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ParseInteger(std::string text, std::int64_t& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    int base = 10;
    if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.erase(0, 1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.erase(0, 2);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    std::string bytes;
    try {
        bytes = ReadFileBounded(path_, kMaxIniBytes);
    } catch (const std::exception&) {
        return;  // missing or unreadable: empty settings
    }
    utf8_ = LooksLikeUtf8(bytes);
    Parse(utf8_ ? bytes : Cp1252ToUtf8(bytes));
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    ini.utf8_ = LooksLikeUtf8(text);
    ini.Parse(ini.utf8_ ? text : Cp1252ToUtf8(text));
    return ini;
}

void IniFile::Parse(const std::string& utf8) {
    sections_.assign(1, Section{});
    std::size_t start = 0;
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        const std::string raw = utf8.substr(start, end - start);
        start = end + 1;
        const std::string line = Trim(raw);
        const std::size_t equal = line.find('=');
        if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
            sections_.push_back(Section{Trim(line.substr(1, line.find(']') - 1)), {}});
        } else if (!line.empty() && line[0] != ';' && equal != std::string::npos && equal > 0) {
            sections_.back().lines.push_back(Line{Trim(line.substr(0, equal)), Trim(line.substr(equal + 1))});
        } else {
            sections_.back().lines.push_back(Line{"", line});
        }
    }
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (SameNameNoCase(sections_[i].name, name))
            return &sections_[i];
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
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
    return ParseInteger(ReadString(section, key, ""), value) ? value : fallback;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
    std::string text = Trim(ReadString(section, key, ""));
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() ? value : fallback;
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
        const_cast<Line*>(line)->text = value;
        return;
    }
    Section* found = FindSection(section);
    if (found == nullptr)
        found = &sections_.emplace_back(Section{section, {}});
    // A new key goes after the section's last key, before its trailing blank lines.
    auto at = found->lines.end();
    while (at != found->lines.begin() && std::prev(at)->key.empty() && std::prev(at)->text.empty())
        --at;
    found->lines.insert(at, Line{key, value});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int64_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& section) {
    sections_.erase(std::remove_if(sections_.begin() + 1, sections_.end(),
                                   [&](const Section& s) { return SameNameNoCase(s.name, section); }),
                    sections_.end());
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (Section* found = FindSection(section))
        std::erase_if(found->lines, [&](const Line& line) { return !line.key.empty() && SameNameNoCase(line.key, key); });
}

std::string IniFile::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
        if (&section != &sections_[0])
            text += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines)
            text += (line.key.empty() ? line.text : line.key + "=" + line.text) + "\r\n";
    }
    return utf8_ ? text : Utf8ToCp1252(text);
}

void IniFile::Save() const { WriteFileAtomic(path_, ToText()); }

void IniFile::SaveAs(const std::filesystem::path& path) {
    path_ = path;
    Save();
}

}  // namespace karvelon::platform
