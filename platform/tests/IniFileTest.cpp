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
    EXPECT_EQ(ini.ReadString("param", "CONTROLDIRECTORY", "x"), "Controle\\");
    EXPECT_EQ(ini.ReadString("PARAM", "Quoted", "x"), "  a b  ");
    EXPECT_EQ(ini.ReadString("PARAM", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("NOSECTION", "Hex", "x"), "x");
    EXPECT_EQ(ini.ReadString("PARAM", "Nom", ""), "Fran\xC3\xA7ois");  // Windows-1252 read as UTF-8
    EXPECT_TRUE(ini.SectionExists("VOLUMES"));
    EXPECT_TRUE(ini.ValueExists("volumes", "directory"));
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
    EXPECT_DOUBLE_EQ(ini.ReadFloat("PARAM", "Float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("PARAM", "Bad", 2.5), 2.5);
    EXPECT_TRUE(ini.ReadBool("PARAM", "Hex", false));
    EXPECT_TRUE(ini.ReadBool("PARAM", "Missing", true));
}

TEST(IniFile, WritesKeepCommentsOrderAndEncoding) {
    TempFolder folder;
    folder.WriteFile("Karvelon.ini", kSample);
    IniFile ini(folder.File("Karvelon.ini"));
    ini.WriteString("param", "hex", "$20");
    ini.WriteString("PARAM", "New", "\xC3\xA9t\xC3\xA9");
    ini.WriteInteger("Other", "Count", 3);
    ini.DeleteKey("PARAM", "Bad");
    ini.EraseSection("VOLUMES");
    ini.Save();
    const std::string text = folder.ReadFile("Karvelon.ini");
    EXPECT_EQ(text.rfind("; settings\r\n[PARAM]\r\n", 0), 0u);
    EXPECT_NE(text.find("Hex=$20\r\n"), std::string::npos);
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
    ini.WriteString("A", "Autre", "\xE2\x82\xAC");
    ini.Save();
    EXPECT_NE(folder.ReadFile("u.ini").find("Autre=\xE2\x82\xAC"), std::string::npos);

    IniFile missing(folder.File("none.ini"));
    EXPECT_TRUE(missing.ReadSections().empty());
    missing.WriteBool("S", "On", true);
    missing.Save();
    EXPECT_EQ(folder.ReadFile("none.ini"), "[S]\r\nOn=1\r\n");
}

TEST(CodePage, Utf8ToCp1252RoundTripsAndMarksTheRest) {
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC \xC3\xA9"), "\x80 \xE9");
    EXPECT_EQ(Utf8ToCp1252("\xD0\x96"), "?");  // Cyrillic has no Windows-1252 byte
    EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a?b");
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252("\xC5\x93\xE2\x80\x9C")), "\xC5\x93\xE2\x80\x9C");
    EXPECT_TRUE(LooksLikeUtf8("\xC3\xA9"));
    EXPECT_FALSE(LooksLikeUtf8("plain"));
    EXPECT_FALSE(LooksLikeUtf8("Fran\xE7ois"));
}

}  // namespace
}  // namespace karvelon::platform
