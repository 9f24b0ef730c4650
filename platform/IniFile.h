#pragma once
// Settings files in the Windows manner: [sections] of key=value lines, sections and keys found
// without regard to case, values trimmed of blanks and of one pair of surrounding quotes.
// Files are 8-bit Windows-1252 text (UTF-8 files are recognised and kept in UTF-8); the interface
// speaks UTF-8. Comments and the order of lines survive a rewrite.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace karvelon::platform {

class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty one that Save() creates.
    explicit IniFile(std::filesystem::path path);
    // The settings held in text (8-bit or UTF-8 as a file would be).
    static IniFile FromText(const std::string& text);

    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Decimal, "$1F" or "0x1F"; fallback when absent or not a number.
    std::int64_t ReadInteger(const std::string& section, const std::string& key, std::int64_t fallback) const;
    // An integer value other than 0; fallback when absent or not a number.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    // "1.5" or "1,5"; fallback when absent or not a number.
    double ReadFloat(const std::string& section, const std::string& key, double fallback) const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string& section) const;  // its keys
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;

    // Changes are kept in memory until Save().
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int64_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // The file's text in its encoding.
    std::string ToText() const;
    // Writes the file atomically to Path() (std::filesystem::filesystem_error on failure).
    void Save() const;
    void SaveAs(const std::filesystem::path& path);

private:
    struct Line {
        std::string key;  // empty for a comment or blank line
        std::string text;  // the value, or the whole comment line
    };
    struct Section {
        std::string name;  // empty for the lines before the first section
        std::vector<Line> lines;
    };

    void Parse(const std::string& utf8);
    const Section* FindSection(const std::string& name) const;
    Section* FindSection(const std::string& name);
    const Line* FindLine(const std::string& section, const std::string& key) const;

    std::filesystem::path path_;
    std::vector<Section> sections_{Section{}};
    bool utf8_ = false;
};

}  // namespace karvelon::platform
