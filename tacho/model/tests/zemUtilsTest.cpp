/*
 * Checks the small helpers for dates, hexadecimal text, ASCII case, replacement, random digits and
 * temporary file names. Most are plain functions tested from tables of inputs and results. The
 * formatting tests depend on the format settings installed for the process, so their fixture saves
 * and restores them. The file name tests work in a folder of their own that is removed afterwards.
 */
#include "tacho/model/zemUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemUtils {
namespace {

TEST(StrToDateJJMMAAAA, FixedPositions) {
    struct Case {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // Day, month and year are read at fixed positions, which is why any separator passes but
    // "1/1/2006" does not. The date must also exist: 29 February is accepted for 2004 and refused
    // for 2005, and year 0 is refused.
    const Case cases[] = {
        {"31/12/2006", true, 2006, 12, 31},
        {"31.12.2006", true, 2006, 12, 31},
        {"01-01-2000", true, 2000, 1, 1},
        {"29/02/2004", true, 2004, 2, 29},
        {"31/12/2006 23:59", true, 2006, 12, 31},  // what follows the year is not read
        {"31/12/06", true, 6, 12, 31},             // the year is what the positions hold
        {"31/02/2006", false, 0, 0, 0},
        {"29/02/2005", false, 0, 0, 0},
        {"1/1/2006", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"31/12", false, 0, 0, 0},
        {"aa/12/2006", false, 0, 0, 0},
        {"31/12/20x6", false, 0, 0, 0},
        {"00/12/2006", false, 0, 0, 0},
        {"31/13/2006", false, 0, 0, 0},
        {"31/12/0000", false, 0, 0, 0},
        {"31/12/-200", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The -1 is a marker: a failed call must return false and leave the caller's date
        // untouched.
        TDateTime date = -1;
        EXPECT_EQ(StrToDateJJMMAAAA(c.text, date), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day)) << c.text;
        } else {
            EXPECT_EQ(date, -1) << c.text;
        }
    }
}

class ZemUtilsFormatting : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes a copy, because the tests replace the installed object and that destroys it. When
        // nothing is installed saved_ stays null, and TearDown then puts back the state without
        // settings.
        if (const TZemFormatSettings* s = GetZemFormatSettings())
            saved_ = std::make_unique<TZemFormatSettings>(*s);
    }
    void TearDown() override { SetZemFormatSettings(std::move(saved_)); }

private:
    std::unique_ptr<TZemFormatSettings> saved_;
};

TEST_F(ZemUtilsFormatting, ZemTimeToStrFollowsTheInstalledSettings) {
    const TDateTime date = EncodeDateTime(2006, 12, 31, 8, 7, 6);
    // With nothing installed the function has to fall back to the system locale, so the expected
    // text is built from that locale and not written out.
    SetZemFormatSettings(nullptr);
    const TZemFormatSettings locale = TZemFormatSettings::CreateFromSystemLocale();
    EXPECT_EQ(ZemTimeToStr(date), FormatDateTimeZem(locale.LongTimeFormat, date, locale));

    auto settings = std::make_unique<TZemFormatSettings>();
    // A single h is not padded, and the colons of the format stand for the separator, so 08:07:06
    // gives "8.07.06".
    settings->LongTimeFormat = "h:nn:ss";
    settings->TimeSeparator = ".";
    SetZemFormatSettings(std::move(settings));
    EXPECT_EQ(ZemTimeToStr(date), "8.07.06");
}

TEST_F(ZemUtilsFormatting, DateToStrOuEspace) {
    auto settings = std::make_unique<TZemFormatSettings>();
    settings->ShortDateFormat = "dd/mm/yyyy";
    settings->DateSeparator = ".";
    SetZemFormatSettings(std::move(settings));
    EXPECT_EQ(DateToStrOuEspace(EncodeDateTime(2006, 12, 31, 10, 0)), "31.12.2006");
    // Any date above zero is shown, even a few seconds into day 0, which is 30 December 1899.
    // Zero, negative dates and NaN give one space.
    EXPECT_EQ(DateToStrOuEspace(0.0001), "30.12.1899");
    EXPECT_EQ(DateToStrOuEspace(0), " ");
    EXPECT_EQ(DateToStrOuEspace(-3), " ");
    EXPECT_EQ(DateToStrOuEspace(NAN), " ");
}

// Both cases of digits are read, upper case is written. An odd number of digits fails and empties
// the output, so earlier bytes do not remain; empty text is valid and gives no bytes.
TEST(HexText, RoundTripsAndRejectsMalformedText) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(HexTextToBytes("00ff7Ab1", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0x7A, 0xB1}));
    EXPECT_EQ(BytesToHexText(bytes), "00FF7AB1");
    EXPECT_FALSE(HexTextToBytes("ABC", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(HexTextToBytes("0G", bytes));
    EXPECT_TRUE(HexTextToBytes("", bytes));
}

TEST(HexText, ZeroPaddedUpperCaseDigits) {
    struct Case {
        std::uint64_t value;
        int digits;
        const char* expected;
    };
    // The digit count is a minimum: 0xAB with 4 becomes "00AB", while 0x12345 keeps its five
    // digits. Zero with no digits asked still gives "0".
    const Case cases[] = {{0, 2, "00"},       {0x11, 2, "11"},       {0xAB, 4, "00AB"},
                          {0x0504, 4, "0504"}, {0x12345, 4, "12345"}, {0, 0, "0"},
                          {0xDEADBEEF, 8, "DEADBEEF"}, {0xFFFFFFFFFFFFFFFF, 16, "FFFFFFFFFFFFFFFF"}};
    for (const Case& c : cases) EXPECT_EQ(HexText(c.value, c.digits), c.expected) << c.expected;
}

TEST(UpperAscii, OnlyAsciiLetters) {
    // The accented letter is stored as bytes outside ASCII, which must pass through unchanged or
    // the text would be damaged.
    EXPECT_EQ(UpperAscii("abc.c1z-Zé"), "ABC.C1Z-Zé");
    EXPECT_EQ(UpperAscii(""), "");
}

TEST(Replace, FirstOrEveryOccurrence) {
    struct Case {
        const char* text;
        const char* what;
        const char* by;
        const char* first;
        const char* all;
    };
    // Searching for empty text returns the input as it is, instead of matching at every position.
    // An empty replacement simply deletes the match.
    const Case cases[] = {
        {"XX h, XX min", "XX", "3", "3 h, XX min", "3 h, 3 min"},
        {"sans motif", "XX", "3", "sans motif", "sans motif"},
        {"%d%d", "%d", "%d%d", "%d%d%d", "%d%d%d%d"},  // a replacement is not searched again
        {"abc", "", "-", "abc", "abc"},
        {"12 semaines", "12", "", " semaines", " semaines"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceFirst(c.text, c.what, c.by), c.first) << c.text;
        EXPECT_EQ(ReplaceAll(c.text, c.what, c.by), c.all) << c.text;
    }
}

// '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they catch a range that is one too
// wide.
TEST(LowerChar, OnlyAsciiCapitals) {
    EXPECT_EQ(LowerChar('A'), 'a');
    EXPECT_EQ(LowerChar('Z'), 'z');
    EXPECT_EQ(LowerChar('a'), 'a');
    EXPECT_EQ(LowerChar('@'), '@');
    EXPECT_EQ(LowerChar('['), '[');
    EXPECT_EQ(LowerChar('5'), '5');
    EXPECT_EQ(LowerChar('\xC9'), '\xC9');
}

// Zero and negative counts give empty text. With 1000 evenly drawn digits, missing one of the ten
// is practically impossible, so the final check does not fail by chance.
TEST(RandomDigits, CountDecimalDigits) {
    EXPECT_EQ(RandomDigits(0), "");
    EXPECT_EQ(RandomDigits(-4), "");
    EXPECT_EQ(RandomDigits(5).size(), 5u);
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        for (char c : RandomDigits(5)) {
            ASSERT_TRUE(c >= '0' && c <= '9') << c;
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 10u);  // leading zeros and every digit appear over 1000 draws
}

class ZemUtilsTempFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/karvelon-utils-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

// The name comes back without its folder and with no file left under it. Twenty calls must still
// give twenty different names, so uniqueness cannot rest on earlier files being present. A
// trailing slash on the folder makes no difference.
TEST_F(ZemUtilsTempFile, GetTempXMLFileNameLeavesNoFile) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string name = GetTempXMLFileName(folder);
        EXPECT_TRUE(std::regex_match(name, std::regex("Pyx[0-9A-F]{8}\\.XML"))) << name;
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + name));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(
        std::regex_match(GetTempXMLFileName(folder + "/"), std::regex("Pyx[0-9A-F]{8}\\.XML")));
}

TEST_F(ZemUtilsTempFile, GetTempXMLFileNameInAMissingFolderRaises) {
    EXPECT_THROW(GetTempXMLFileName(folder + "/missing"), EZEMException);
}

}  // namespace
}  // namespace karvelon::test_zemUtils
