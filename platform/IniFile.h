#pragma once
// Settings files in the Windows manner: [sections] of key=value lines, sections and keys found
// without regard to case, values trimmed of blanks and of one pair of surrounding quotes.
// Files are 8-bit Windows-1252 text; UTF-8 and UTF-16 files (UTF-16 with its byte-order mark, or
// without one when the first character is ASCII) are recognised and kept in their encoding. Lines
// end with CR LF, LF or CR. The interface speaks UTF-8. A rewrite keeps every line it doesn't
// change as it was (ends become CR LF) and the order of lines. A file that can't be read as text
// (unreadable, too large, malformed UTF-16) is refused: it reads as empty, Error() says why and
// Save() never overwrites it; 8-bit text with NUL bytes is read but never saved either.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace karvelon::platform {

class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing file gives an empty one that Save() creates.
    explicit IniFile(std::filesystem::path path);
    // The settings held in text (the bytes of a file).
    static IniFile FromText(const std::string& text);

    const std::filesystem::path& Path() const { return path_; }
    // Why the file is refused (never saved); empty when it was read whole (or missing).
    const std::string& Error() const { return error_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Decimal, "$1F" or "0x1F", with one sign at most; fallback when absent or not a 64-bit number.
    std::int64_t ReadInteger(const std::string& section, const std::string& key, std::int64_t fallback) const;
    // An integer value other than 0; fallback when absent or not a number.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    // "1.5" or "1,5"; fallback when absent or not a finite number.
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

    // The file's text in its encoding (UTF-16 with its byte-order mark).
    std::string ToText() const;
    // Writes the file atomically to Path() (std::filesystem::filesystem_error on failure, and for
    // a refused file).
    void Save() const;
    void SaveAs(const std::filesystem::path& path);

private:
    struct Line {
        std::string key;  // empty for a comment or blank line
        std::string text;  // the value, or the whole comment line
        std::string raw;  // the line as read, written back as it was until it changes; empty: made
    };
    struct Section {
        std::string name;  // empty for the lines before the first section
        std::vector<Line> lines;
        std::string header;  // the section's line as read, written back as it was; empty: "[name]"
    };

    enum class Encoding { Cp1252, Utf8, Utf16Le, Utf16Be };

    void Read(const std::string& bytes);
    void Parse(const std::string& utf8);
    const Section* FindSection(const std::string& name) const;
    Section* FindSection(const std::string& name);
    const Line* FindLine(const std::string& section, const std::string& key) const;

    std::filesystem::path path_;
    std::vector<Section> sections_{Section{}};
    Encoding encoding_ = Encoding::Cp1252;
    bool utf8Mark_ = false;  // a UTF-8 file that begins with a byte-order mark keeps it
    std::string error_;
};

}  // namespace karvelon::platform
