// Rendering of the fields of the card and vehicle-unit description.
#include "tacho/sources/zemValueText1B.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"
#include "tacho/sources/tests/SourcesTestSupport.h"

namespace karvelon::test_zemValueText1B {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A field type name of the description, the raw bytes of the field and the text they should give.
struct RenderCase {
    const char* type;
    Bytes bytes;
    std::string text;
};

class ValueText1B : public ::testing::TestWithParam<RenderCase> {};

TEST_P(ValueText1B, RendersTheBytesByType) {
    // The vehicle-unit dates among the cases depend on the formats in force, so their expected
    // texts hold only under this guard.
    const FormatSettingsGuard french(sourcetest::FrenchSettings());
    // The namespace is spelled out because the fixture class of the same name hides the function
    // here.
    EXPECT_EQ(karvelon::ValueText1B(GetParam().type, GetParam().bytes), GetParam().text);
}

// Given for a type name that is not known. Names are matched by exact case, so "Int" ends here
// while "int" is a number.
const std::string kInconnu = "----------< Inconnu >----------";

// Numbers are read with the high byte first: 01 00 00 is 65536. The first byte of a str selects
// the character set, and blanks and zeros around the text go, while num keeps its trailing blank.
// For 59 seconds (3B), date cuts down to 00:00, dateroundminute gives 00:01 and datewithsecond
// keeps 00:00:59; 29 seconds (1D) round down. A datebcd month of 00 is shown as 01. Speed gives
// three digits for each byte, so 00 5A 7F becomes 000 090 127.
INSTANTIATE_TEST_SUITE_P(
    Types, ValueText1B,
    ::testing::Values(
        RenderCase{"int", {0x01, 0x00, 0x00}, "65536"},
        RenderCase{"int", {0x05}, "5"},
        RenderCase{"int", {0xAA, 0x00, 0x00, 0x01, 0x02}, "258"},  // the last four bytes count
        RenderCase{"int", {}, "0"},
        RenderCase{"Int", {0x01}, kInconnu},
        RenderCase{"activity", {0x80, 0x00}, kInconnu},
        RenderCase{"str", {0x01, ' ', 'D', 'U', 'P', 'O', 'N', 'T', ' ', 0x00}, "DUPONT"},
        RenderCase{"str", {0x01, 'J', 'O', 0xCB, 'L'}, "JO\xC3\x8BL"},          // Latin-1 Ë
        RenderCase{"str", {0x05, 0xC8, 0xD2, 0xC0, 0xD0}, "\xD0\xA8\xD0\xB2\xD0\xA0\xD0\xB0"},  // 8859-5
        RenderCase{"str", {}, ""},
        RenderCase{"ostr", {' ', 'f', 'r', 0x00}, "fr"},
        RenderCase{"num", {'1', '2', ' '}, "12 "},
        RenderCase{"bin", {0x00, 0xAB, 0x1F}, "00AB1F"},
        RenderCase{"bcd", {0x12, 0x06}, "1206"},
        RenderCase{"datebcd", {0x19, 0x71, 0x00, 0x05}, "1971/01/05"},
        RenderCase{"datebcd", {0x20, 0x04, 0x02, 0x29}, "2004/02/29"},
        RenderCase{"date", {0x00, 0x00, 0x00, 0x3B}, "1970/01/01 00:00:00"},
        RenderCase{"dateroundminute", {0x00, 0x00, 0x00, 0x3B}, "1970/01/01 00:01:00"},
        RenderCase{"dateroundminute", {0x00, 0x00, 0x00, 0x1D}, "1970/01/01 00:00:00"},
        RenderCase{"datewithsecond", {0x00, 0x00, 0x00, 0x3B}, "1970/01/01 00:00:59"},
        RenderCase{"date", {0x45, 0x70, 0x4A, 0x7F}, "2006/12/01 15:30:00"},  // 15:30:07
        RenderCase{"date", {0x45, 0x70}, "2006/12/01 10:12:00"},            // cut short: zeros
        RenderCase{"dateVu", {0x45, 0x6F, 0x70, 0x80}, "01/12/2006"},
        RenderCase{"dateVu", {0x45, 0x70, 0x4A, 0x7F}, "01/12/2006 15:30:00"},
        RenderCase{"dateTimeVu", {0x45, 0x6F, 0x70, 0x80}, "01/12/2006 00:00:00"},
        RenderCase{"nat_id", {0x11}, "17"},
        RenderCase{"reg", {0xFF, 0x01}, "255"},
        RenderCase{"nat_short", {0x11}, "F___"},
        RenderCase{"nat_short", {0x2B}, "RUS_"},
        RenderCase{"nat_short", {0x40}, "UNK_"},
        RenderCase{"speed", {0x00, 0x5A, 0x7F}, "000090127"}));

TEST(ValueText1BErrors, BcdBytesThatAreNoDateRaise) {
    // In turn: a byte that is not two decimal digits, 30 February, month 13 and year 0. A month of
    // 13 raises although a month of 00 is accepted.
    for (const Bytes& bytes : {Bytes{0x19, 0x7A, 0x01, 0x01}, Bytes{0x20, 0x05, 0x02, 0x30},
                               Bytes{0x20, 0x05, 0x13, 0x01}, Bytes{0x00, 0x00, 0x01, 0x01}})
        EXPECT_THROW(karvelon::ValueText1B("datebcd", bytes), EConvertError);
    EXPECT_EQ(karvelon::ValueText1B("bcd", Bytes{0x7A}), "7A");  // plain BCD is shown as it stands
}

TEST(ValueText1BSettings, VehicleUnitDatesFollowTheWorkstationFormats) {
    const FormatSettingsGuard us(sourcetest::UsSettings());
    // The same bytes give 01/12/2006 15:30:00 under the French settings; the seconds are cut in
    // both.
    EXPECT_EQ(karvelon::ValueText1B("dateVu", Bytes{0x45, 0x70, 0x4A, 0x7F}), "12/1/2006 3:30:00 PM");
    // Midnight keeps its time with dateTimeVu, whereas dateVu gives the date alone.
    EXPECT_EQ(karvelon::ValueText1B("dateTimeVu", Bytes{0x45, 0x6F, 0x70, 0x80}), "12/1/2006 12:00:00 AM");
}

}  // namespace
}  // namespace karvelon::test_zemValueText1B
