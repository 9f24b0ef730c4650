/*
 * Turns the digits in a file's name into its download date. The folder is cut off, then the
 * extension picks a row of fixed positions or, for the file reader, positions counted back from
 * the end, and DateAtFields reads the digits there. RowFields tells a name that meets no row,
 * which gives 0, from one whose digits can't be used, which gives the file reader the current
 * time.
 */
#include "acquisition/sources/uZemFileDate.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "tacho/download/zemFileName1B.h"

namespace karvelon::acquisition {

namespace {

struct NameRow {
    std::string_view plain;
    std::string_view zipped;  // taken by the file source only
    std::string_view firstChars;  // empty: any
    std::size_t minLength;
    FileNameDateFields fields;
};

constexpr std::array<NameRow, 3> kFixedRows = {{
    {".DDD", ".DDZ", "CMS", 15, {3, 4, 7, 9, 12, 14}},
    {".C1B", ".C1Z", "", 27, {18, 2, 20, 22, 24, 26}},
    {".V1B", ".V1Z", "", 30, {21, 2, 23, 25, 27, 29}},
}};

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string BaseName(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string Extension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : Upper(std::string_view(name).substr(dot));
}

bool StartsWithOneOf(const std::string& name, std::string_view firstChars) {
    return firstChars.empty() ||
           (!name.empty() && firstChars.find(Upper(name.substr(0, 1))) != std::string_view::npos);
}

// The fields of a ".TGD" name, counted from its end; nothing when the name is too short.
std::optional<FileNameDateFields> TgdFields(const std::string& name) {
    const std::size_t length = Utf8Length(name);
    // The positions are unsigned and start at 1, so a length of 16 or less would give year
    // position 0 or wrap round. With 17 the year is at 1, the month at 5 and the minute at 12.
    if (length <= 16) return std::nullopt;
    return FileNameDateFields{length - 16, 4, length - 12, length - 10, length - 7, length - 5};
}

// The fields of the row the name meets; nothing when it meets none. matched tells whether a row
// was met (its fields may still be unusable).
std::optional<FileNameDateFields> RowFields(const std::string& name, TFileDateReader reader,
                                            bool& matched) {
    const std::string extension = Extension(name);
    const bool file = reader == TFileDateReader::File;
    matched = false;
    for (const NameRow& row : kFixedRows) {
        if (extension != row.plain && !(file && extension == row.zipped)) continue;
        // The extension has settled the row, so a wrong first character or a short name ends the
        // search with matched still false, and both readers get 0.
        if (!StartsWithOneOf(name, row.firstChars) || Utf8Length(name) < row.minLength) {
            return std::nullopt;
        }
        matched = true;
        return row.fields;
    }
    if (file && (extension == ".TGD" || extension == ".TGZ") && StartsWithOneOf(name, "VC")) {
        // Set before the length is tested: a name too short for TgdFields still counts as met and
        // gets the current time, not 0.
        matched = true;
        return TgdFields(name);
    }
    return std::nullopt;
}

}  // namespace

TDateTime DateFromFileName(const std::string& path, TFileDateReader reader) {
    const std::string name = BaseName(path);
    bool matched = false;
    const auto fields = RowFields(name, reader, matched);
    if (!matched) return 0;
    const auto date = fields ? DateAtFields(name, *fields) : std::nullopt;
    if (date) return *date;
    return reader == TFileDateReader::File ? NowLocalDateTime() : 0;
}

}  // namespace karvelon::acquisition
