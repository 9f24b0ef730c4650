/*
 * Covers the building of download file names in several styles and the reading back of their dates
 * and fields. Names are made for a driver card, a vehicle unit or a company card from one fixed
 * date, then compared literally and passed to GetDateFromFileName, which must return that date.
 * Malformed names show when no date, a date without time or the current time is returned. The
 * remaining tests deal with the sanitising, padding and splitting helpers.
 */
#include "tacho/download/zemFileName1B.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tacho/download/zemIntegrite1B.h"

namespace karvelon::test_zemFileName1B {
namespace {

// Has no seconds, because the names stop at minutes and could not give them back.
const TDateTime kDate = EncodeDateTime(2006, 12, 1, 15, 30);
const std::string kCard = "1000000123456700";

std::string CardName(int style, const std::string& surname = "DUPONT",
                     const std::string& firstNames = "JEAN") {
    // The starting text shows whether the function wrote anything: an unknown style must leave it
    // alone.
    std::string name = "unchanged";
    // First names are passed before the surname, the reverse of this helper's own parameters.
    TIntegrite1B::GetNomFichierCarte(style, 0x11, name, kDate, kCard, firstNames, surname);
    return name;
}

std::string VuName(int style, const std::string& registration = "AB-123-CD") {
    std::string name = "unchanged";
    // Two different vehicle numbers are passed so that the result shows which one a style uses:
    // style 3 takes the first, style 4 the second.
    NomFichierVU(style, 0x11, name, kDate, "VF1ABCDEF12345678", registration, "VINFROMFILE000001");
    return name;
}

TEST(FileName1B, DateFormats) {
    EXPECT_EQ(FormatDateNomFichier(kDate), "20061201_1530");
    EXPECT_EQ(FormatDateNomFichierCourt(kDate), "0612011530");
    // Seconds are cut off, not rounded: 03:04:59 stays 0304.
    EXPECT_EQ(FormatDateNomFichierCourt(EncodeDateTime(2010, 1, 2, 3, 4, 59)), "1001020304");
}

TEST(FileName1B, CardNamesOfEachStyle) {
    // Style 1 keeps the first 14 of the 16 card number characters and pads the country to three
    // places.
    EXPECT_EQ(CardName(1), "F__10000001234567" "0612011530.C1B");
    EXPECT_EQ(CardName(2), "C_1000000123456700_F_20061201_1530.TGD");
    EXPECT_EQ(CardName(3), "C_20061201_1530_DUPONT_1000000123456700.DDD");
    // An underscore inside the surname swaps the two parts, so DUPONT_J becomes J_DUPONT. One at
    // the very start has nothing before it to move, and the surname stays as given.
    EXPECT_EQ(CardName(3, "DUPONT_J"), "C_20061201_1530_J_DUPONT_1000000123456700.DDD");
    EXPECT_EQ(CardName(3, "_DUPONT"), "C_20061201_1530__DUPONT_1000000123456700.DDD");
    EXPECT_EQ(CardName(4, "LE GOFF", "ANNE"),
              "F__10000001234567" "LE_GOFF_ANNE__________________" "0612011530.C1S");
    EXPECT_EQ(CardName(0), "unchanged");
    EXPECT_EQ(CardName(5), "unchanged");
}

TEST(FileName1B, VuNamesOfEachStyle) {
    EXPECT_EQ(VuName(1), "F__AB-123-CD____0612011530.V1B");
    EXPECT_EQ(VuName(2), "V_AB-123-CD_F_20061201_1530.TGD");
    EXPECT_EQ(VuName(3), "M_20061201_1530_AB-123-CD_VF1ABCDEF12345678.DDD");
    EXPECT_EQ(VuName(4, "AB 123 CD"), "F__AB_123_CD____VINFROMFILE0000010612011530.V1S");
    EXPECT_EQ(VuName(9), "unchanged");
}

TEST(FileName1B, EveryLegalNameGivesBackItsDate) {
    // The list includes accented, very short and over-long fields. Padding counts characters, so
    // accented names take more bytes than plain ones and the date does not sit at a fixed byte
    // offset. One literal is split after \x85 because the B that follows would be read as another
    // hexadecimal digit.
    const std::vector<std::string> names = {
        CardName(1), CardName(2), CardName(3), CardName(3, "DUPONT_J"),
        CardName(4, "LE GOFF", "ANNE"),
        CardName(4, "M\xC3\x9CLLER", "J\xC3\x89R\xC3\x94ME"),  // UTF-8 holder names
        CardName(4, "AVERYLONGSURNAMEOFMORETHANTHIRTYCHARACTERS", "X"),
        VuName(1), VuName(1, "A"), VuName(1, "ABCDEFGHIJKLMNOP"), VuName(2), VuName(3),
        VuName(4), VuName(4, "\xC3\x85" "B 12"),
        BuildE1BFileName("TRANSPORTS", "00001234", "C000000123456700", kDate)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CompareDateTime(GetDateFromFileName(name), kDate), 0);
    }
}

TEST(FileName1B, DateOfNamesThatCarryNone) {
    struct Case {
        const char* name;
        TDateTime expected;
    };
    // An expected 0 means no date. In the TGD form a time that is too short still yields the day
    // alone, but a letter within the time rejects everything. Prefix and extension may be in lower
    // case, and an empty country field is accepted.
    const Case cases[] = {
        {"X_20061201_1530_DUPONT_1.DDD", 0},
        {"m_20061201_1530_DUPONT_1.ddd", kDate},
        {"S_20061201_1530.DDD", kDate},
        {"C_2006.DDD", 0},                    // too short
        {"C_20061201_15.DDD", 0},
        {"C_20061301_1530_DUPONT_1.DDD", 0},  // month 13
        {"C_20060231_1530_DUPONT_1.DDD", 0},  // no 31 February
        {"C_20061201_2430_DUPONT_1.DDD", 0},  // hour 24
        {"C_2006120A_1530_DUPONT_1.DDD", 0},
        {"F__10000001234567061201.C1B", 0},
        {"C_1000000123456700_F_2006120_1530.TGD", 0},
        {"C_1000000123456700_F_20061201_15.TGD", EncodeDate(2006, 12, 1)},
        {"C_1000000123456700_F_20061201_1x30.TGD", 0},
        {"C_1000000123456700__20061201_1530.TGD", kDate},
        {"A_B_C_06120115.E1B", 0},
        {"A_B_C_0612011530.e1b", kDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareDateTime(GetDateFromFileName(c.name), c.expected), 0);
    }
}

TEST(FileName1B, AnUnknownExtensionGivesTheCurrentTime) {
    for (const char* name : {"card.bin", "noextension"}) {
        // The clock is read before and after the call, with a second of tolerance on either side,
        // since the exact moment cannot be known.
        const TDateTime before = NowLocalDateTime();
        const TDateTime date = GetDateFromFileName(name);
        EXPECT_GE(date, before - kOneSecond);
        EXPECT_LE(date, NowLocalDateTime() + kOneSecond);
    }
}

TEST(FileName1B, CompanyCardFileNames) {
    const std::string name = BuildE1BFileName("TRANSPORTS", "00001234", "C000000123456700", kDate);
    EXPECT_EQ(name, "TRANSPORTS_00001234_C000000123456700_0612011530.E1B");
    EXPECT_EQ(GetE1BPrefix(name), "TRANSPORTS");
    EXPECT_EQ(GetE1BCardNumber(name), "C000000123456700");
    EXPECT_EQ(GetE1BDate(name), GetDateFromFileName(name));
    // A valid name has exactly three underscores. With two or four the card number cannot be
    // located, and the fixed text CardNumber is returned.
    EXPECT_EQ(GetE1BCardNumber("TRANSPORTS_00001234_0612011530.E1B"), "CardNumber");
    EXPECT_EQ(GetE1BCardNumber("A_B_C_D_0612011530.E1B"), "CardNumber");
}

TEST(FileName1B, Sanitisers) {
    EXPECT_EQ(SanitizeFileName("a\\b/c:d*e?f<g>h|i\"j^k", "-"), "a-b-c-d-e-f-g-h-i-j^k");
    // A caret already in the name is replaced, so a caret in the result can only stand for a
    // slash.
    EXPECT_EQ(SanitizeFileNameSlashToCaret("a/b^c\\d\"e:f", "-"), "a^b-c-d-e-f");
    EXPECT_EQ(SanitizeFileNameKeepSlash("a/b^c\\d\"e:f|", "-"), "a/b-c-d-e-f-");
    // The replacement is not examined itself, so even a backslash, which would be replaced in the
    // input, goes in as given.
    EXPECT_EQ(SanitizeFileName("a?b", "\\"), "a\\b");  // replacement text kept as given
    EXPECT_EQ(SanitizeFileName("a*b", ""), "ab");
    EXPECT_EQ(CleanFileNamePart("A B?C*D/E"), "A_B_C_D/E");
}

TEST(FileName1B, TextHelpers) {
    EXPECT_EQ(PadField("ABC", 5), "ABC__");
    EXPECT_EQ(PadField("ABCDEF", 3), "ABC");
    // The width counts characters, not bytes: two characters are kept here, which take three
    // bytes.
    EXPECT_EQ(PadField("\xC3\x89T\xC3\x89", 2), "\xC3\x89T");
    EXPECT_EQ(PadField("", 2), "__");
    // Fields are numbered from 0 and trimmed of spaces; a number past the last field gives an
    // empty string.
    EXPECT_EQ(ExtractField("a_ b _c", '_', 1), "b");
    EXPECT_EQ(ExtractField("a_ b _c", '_', 2), "c");
    EXPECT_EQ(ExtractField("a_ b _c", '_', 3), "");
    EXPECT_EQ(ExtractField("a__c", '_', 1), "");
    // Positions start at 1, unlike the fields above, so 0 is out of range just as 4 is.
    EXPECT_EQ(CharAtStr("abc", 1), "a");
    EXPECT_EQ(CharAtStr("abc", 4), "");
    EXPECT_EQ(CharAtStr("abc", 0), "");
    // T is the second character although it is the third byte.
    EXPECT_EQ(CharAtStr("\xC3\x89T", 2), "T");
    EXPECT_EQ(CountChar("a_b_c", '_'), 2u);
    EXPECT_EQ(CountChar("", '_'), 0u);
}

}  // namespace
}  // namespace karvelon::test_zemFileName1B
