/*
 * Checks how INI text is parsed, edited and saved, together with the code page conversions beneath
 * it. Reading turns the bytes into UTF-8 and finds sections and keys in any case; edits stay in
 * memory until Save, which writes CRLF line ends in the encoding the file was read in. Text that
 * cannot be read properly sets Error, and Save then throws instead of touching the file.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;

const char kSample[] =
    "; settings\r\n"
    "[PARAM]\r\n"
    "ControlDirectory = Controle\\ \r\n"
    "Quoted=\"  a b  \"\r\n"
    "Hex=$1F\r\n"
    "Hex2=0x10\r\n"
    "Neg=-12\r\n"
    "Float=1,5\r\n"
    "Bad=12abc\r\n"
    "Nom=Fran\xE7ois\r\n"
    "\r\n"
    "[Volumes]\r\n"
    "Directory=D:\\DOWNLOAD\r\n";

TEST(IniFile, ReadsSectionsAndKeysInAnyCase) {
    const IniFile ini = IniFile::FromText(kSample);
    // The blank after the backslash in the sample is trimmed, while the blanks inside the quotes
    // of the next value are kept and the quotes dropped.
    EXPECT_EQ(ini.ReadString("param", "CONTROLDIRECTORY", "x"), "Controle\\");
    EXPECT_EQ(ini.ReadString("PARAM", "Quoted", "x"), "  a b  ");
    EXPECT_EQ(ini.ReadString("PARAM", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("NOSECTION", "Hex", "x"), "x");
    EXPECT_EQ(ini.ReadString("PARAM", "Nom", ""), "Fran\xC3\xA7ois");  // Windows-1252 read as UTF-8
    EXPECT_TRUE(ini.SectionExists("VOLUMES"));
    EXPECT_TRUE(ini.ValueExists("volumes", "directory"));
    // Lists give the names as spelled in the file and in file order, although lookups ignore case.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"PARAM", "Volumes"}));
    EXPECT_EQ(ini.ReadSection("Volumes"), (std::vector<std::string>{"Directory"}));
}

TEST(IniFile, NumbersFallBackWhenNotNumbers) {
    const IniFile ini = IniFile::FromText(kSample);
    struct Case {
        const char* key;
        std::int64_t expected;
    } const cases[] = {{"Hex", 31}, {"Hex2", 16}, {"Neg", -12}, {"Bad", 7}, {"Missing", 7}, {"Nom", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("PARAM", c.key, 7), c.expected) << c.key;
    // A comma is accepted as the decimal separator, so "1,5" reads as 1.5.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("PARAM", "Float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("PARAM", "Bad", 2.5), 2.5);
    EXPECT_TRUE(ini.ReadBool("PARAM", "Hex", false));
    EXPECT_TRUE(ini.ReadBool("PARAM", "Missing", true));
}

TEST(IniFile, WritesKeepCommentsOrderAndEncoding) {
    TempFolder folder;
    folder.WriteFile("Karvelon.ini", kSample);
    IniFile ini(folder.File("Karvelon.ini"));
    // The existing line is changed in place and keeps its own spelling, Hex, although the call
    // says hex.
    ini.WriteString("param", "hex", "$20");
    ini.WriteString("PARAM", "New", "\xC3\xA9t\xC3\xA9");
    ini.WriteInteger("Other", "Count", 3);
    ini.DeleteKey("PARAM", "Bad");
    ini.EraseSection("VOLUMES");
    ini.Save();
    const std::string text = folder.ReadFile("Karvelon.ini");
    EXPECT_EQ(text.rfind("; settings\r\n[PARAM]\r\n", 0), 0u);
    EXPECT_NE(text.find("Hex=$20\r\n"), std::string::npos);
    // New goes after the last setting of its section and before the blank line, so the gap ahead
    // of the next section stays. Its "é" is saved as the single byte E9 because the file was in
    // Windows-1252.
    EXPECT_NE(text.find("Nom=Fran\xE7ois\r\nNew=\xE9t\xE9\r\n\r\n[Other]\r\nCount=3\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Bad="), std::string::npos);
    EXPECT_EQ(text.find("Volumes"), std::string::npos);
    const IniFile again(folder.File("Karvelon.ini"));
    EXPECT_EQ(again.ReadString("PARAM", "New", ""), "\xC3\xA9t\xC3\xA9");
}

TEST(IniFile, Utf8FilesStayUtf8AndMissingFilesAreEmpty) {
    TempFolder folder;
    folder.WriteFile("u.ini", "[A]\nNom=\xC3\xA9t\xC3\xA9\n");
    IniFile ini(folder.File("u.ini"));
    EXPECT_EQ(ini.ReadString("A", "Nom", ""), "\xC3\xA9t\xC3\xA9");
    // The euro sign must be saved as three UTF-8 bytes; as the Windows-1252 byte 80 it would leave
    // the file with two encodings mixed.
    ini.WriteString("A", "Autre", "\xE2\x82\xAC");
    ini.Save();
    EXPECT_NE(folder.ReadFile("u.ini").find("Autre=\xE2\x82\xAC"), std::string::npos);

    // Opening a missing file is no error: it reads as empty, and Save creates it.
    IniFile missing(folder.File("none.ini"));
    EXPECT_TRUE(missing.ReadSections().empty());
    missing.WriteBool("S", "On", true);
    missing.Save();
    EXPECT_EQ(folder.ReadFile("none.ini"), "[S]\r\nOn=1\r\n");
}

TEST(CodePage, Utf8ToCp1252RoundTripsAndMarksTheRest) {
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC \xC3\xA9"), "\x80 \xE9");
    EXPECT_EQ(Utf8ToCp1252("\xD0\x96"), "?");  // Cyrillic has no Windows-1252 byte
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // \xFF escape. One invalid byte gives one question mark.
    EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a?b");
    // These are œ and an opening quotation mark, bytes 9C and 93 in Windows-1252, from the range
    // where it differs from Latin-1.
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252("\xC5\x93\xE2\x80\x9C")), "\xC5\x93\xE2\x80\x9C");
    EXPECT_TRUE(LooksLikeUtf8("\xC3\xA9"));
    // Plain ASCII reads the same in both encodings and gives no evidence, so the answer is true
    // only when a valid multi-byte character occurs.
    EXPECT_FALSE(LooksLikeUtf8("plain"));
    EXPECT_FALSE(LooksLikeUtf8("Fran\xE7ois"));
}

TEST(IniFile, LinesEndWithCrLfLfOrCrAlone) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        TempFolder folder;
        const std::string e = end;
        // The last line has no line end: z=3 must still be read, and Save completes it with CRLF.
        folder.WriteFile("cr.ini", "[A]" + e + "x=1" + e + "[B]" + e + "y=2" + e + "[C]" + e + "z=3");
        IniFile ini(folder.File("cr.ini"));
        EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B", "C"})) << int(end[0]);
        EXPECT_EQ(ini.ReadInteger("C", "z", 0), 3) << int(end[0]);
        ini.WriteInteger("A", "x", 5);
        ini.Save();  // every other setting survives the rewrite
        EXPECT_EQ(folder.ReadFile("cr.ini"), "[A]\r\nx=5\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n") << int(end[0]);
    }
}

// UTF-16 little-endian bytes of an ASCII text.
std::string Le16(const std::string& ascii) {
    // Each character is followed by a zero byte. Appending a two-character string keeps that zero,
    // which a C string would treat as its end.
    std::string bytes;
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// The same with the zero first, as big-endian order puts the high byte ahead.
std::string Be16(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii)
        bytes += std::string{'\0', c};
    return bytes;
}

TEST(IniFile, Utf16FilesAreReadAndWrittenInUtf16) {
    // "Nom=é😀" then a new key; é is U+00E9, 😀 the surrogate pair D83D DE00.
    struct Case {
        const char* name;
        std::string bytes;
        std::string written;
    };
    // The lengths are given explicitly because the bytes contain zeros, at which a string built
    // from the bare literal would stop.
    const std::string e9Le = std::string("\xE9\0", 2), smileyLe("\x3D\xD8\x00\xDE", 4);
    const std::string e9Be = std::string("\0\xE9", 2), smileyBe("\xD8\x3D\xDE\x00", 4);
    // A file without a mark is recognised all the same and gains FF FE when saved. Where the text
    // ends without a line end, one is added before the new key.
    const Case cases[] = {
        {"LE with mark", "\xFF\xFE" + Le16("[A]\r\nNom=") + e9Le + smileyLe + Le16("\r\n"),
         "\xFF\xFE" + Le16("[A]\r\nNom=") + e9Le + smileyLe + Le16("\r\nNew=1\r\n")},
        {"BE with mark", "\xFE\xFF" + Be16("[A]\rNom=") + e9Be + smileyBe,
         "\xFE\xFF" + Be16("[A]\r\nNom=") + e9Be + smileyBe + Be16("\r\nNew=1\r\n")},
        {"LE without mark", Le16("[A]\nNom=") + e9Le + smileyLe,
         "\xFF\xFE" + Le16("[A]\r\nNom=") + e9Le + smileyLe + Le16("\r\nNew=1\r\n")},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.WriteFile("w.ini", c.bytes);
        IniFile ini(folder.File("w.ini"));
        EXPECT_EQ(ini.Error(), "") << c.name;
        // The pair D83D DE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0 9F 98
        // 80 in UTF-8; converting each half alone would give invalid UTF-8.
        EXPECT_EQ(ini.ReadString("A", "Nom", ""), "\xC3\xA9\xF0\x9F\x98\x80") << c.name;
        ini.WriteInteger("A", "New", 1);
        ini.Save();
        EXPECT_EQ(folder.ReadFile("w.ini"), c.written) << c.name;
    }
}

TEST(IniFile, TextItCannotReadIsRefusedAndNeverOverwritten) {
    // The first text has one byte too many for two-byte units, the second has a high surrogate
    // followed by "1" instead of its low half, and the third has a NUL, kept in the string by the
    // explicit length.
    const std::pair<const char*, std::string> cases[] = {
        {"odd UTF-16", "\xFF\xFE" + Le16("[A]\r\nx=1") + "\n"},
        {"lone surrogate", "\xFF\xFE" + Le16("[A]\r\nx=") + "\x3D\xD8" + Le16("1")},
        {"NUL in 8-bit text", std::string("[A]\r\nx=1\0\r\n", 10)},
    };
    for (const auto& [name, bytes] : cases) {
        TempFolder folder;
        folder.WriteFile("bad.ini", bytes);
        IniFile ini(folder.File("bad.ini"));
        EXPECT_NE(ini.Error(), "") << name;
        // The broken UTF-16 texts yield no sections, whereas the text with a NUL is still parsed
        // although Error is set.
        EXPECT_EQ(ini.SectionExists("A"), std::string(name) == "NUL in 8-bit text") << name;  // read, never saved
        ini.WriteInteger("A", "y", 2);
        EXPECT_THROW(ini.Save(), std::filesystem::filesystem_error) << name;
        EXPECT_EQ(folder.ReadFile("bad.ini"), bytes) << name;
    }
}

TEST(IniFile, NumbersTakeOneSignAndStayInRange) {
    // The limits are exact: 9223372036854775808 is valid only with a minus sign, so the digits
    // cannot simply be read as a signed number and then negated. A sign may stand once, before any
    // $ or 0x, with no blank after it.
    const std::pair<const char*, std::int64_t> integers[] = {
        {"-9223372036854775808", INT64_MIN}, {"9223372036854775807", INT64_MAX}, {"+5", 5}, {"-0x10", -16},
        {"--9223372036854775808", 7}, {"9223372036854775808", 7}, {"-9223372036854775809", 7},
        {"+-1", 7}, {"-+1", 7}, {"--1", 7}, {"$-1", 7}, {"0x-1", 7}, {"- 1", 7}, {"0x8000000000000000", 7},
    };
    for (const auto& [value, expected] : integers)
        EXPECT_EQ(IniFile::FromText(std::string("[A]\nk=") + value).ReadInteger("A", "k", 7), expected) << value;
    // C library parsing accepts the words for not-a-number and infinity, and 1e400 is beyond the
    // range of a double; all must give the default.
    for (const char* value : {"nan", "-nan", "inf", "-inf", "infinity", "1e400", "--1"})
        EXPECT_EQ(IniFile::FromText(std::string("[A]\nk=") + value).ReadFloat("A", "k", 7.5), 7.5) << value;
}

}  // namespace
}  // namespace karvelon::platform
