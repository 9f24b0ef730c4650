// Writes seed files for the settings-file fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/SeedFolder.h"

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    // Binary mode writes the line ends exactly as given.
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
}

// UTF-16 little-endian bytes of an ASCII text.
std::string Le16(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = karvelon::testing::SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    // Covers the number forms in one file: a $ hexadecimal, the smallest 64-bit integer, a decimal
    // comma, and a quoted text with blanks at both ends.
    const std::string settings = "; reglages\r\n[PARAM]\r\nControlDirectory = D:\\Ctrl\r\nOSK=1\r\nHex=$1F\r\n"
                                 "Neg=-9223372036854775808\r\nFloat=1,5\r\nQuote=\"  a  \"\r\n\r\n[VOLUMES]\r\n"
                                 "Directory=D:\\DOWNLOAD\r\n";
    Write(folder, "crlf", settings);
    std::string cr = settings;
    // Leaves each line ended by a lone carriage return.
    std::erase(cr, '\n');
    Write(folder, "cr", cr);
    // The literal is split after \xE7 because a hexadecimal escape takes every hex digit that
    // follows, and the "a" of "ais" is one.
    Write(folder, "cp1252", "[PARAMS]\nCP_PaysApplication=Fran\xE7" "ais\nCP_WeeklyServiceMaxTime=2.5\n");
    Write(folder, "utf8", "\xEF\xBB\xBF[A]\nNom=\xC3\xA9t\xC3\xA9\n");
    Write(folder, "utf16le", "\xFF\xFE" + Le16("[A]\r\nNom=x\r\nN=0x10\r\n"));
    // No byte order mark here, and a number with two signs.
    Write(folder, "utf16le-nomark", Le16("[A]\nN=--1\n"));
    return 0;
}
