/*
 * Checks how dates and XML lines are turned into the text of a source document and how date texts
 * are read back. Two layouts are in play: document dates, with a fixed year/month/day part and the
 * time format in force, and vehicle use dates, which are written day/month/year under any
 * settings. The format settings are global state, so the tests that depend on them hold a
 * FormatSettingsGuard for as long as they format or parse. The last test covers the line writer,
 * which gathers its text call by call.
 */
#include "tacho/sources/zemSourceDocument.h"

#include <gtest/gtest.h>

#include "tacho/model/zemExceptions.h"
#include "tacho/sources/tests/SourcesTestSupport.h"

namespace karvelon::test_zemSourceDocument {
namespace {


TEST(SourceDocumentDates, DocumentTextsLeaveMidnightWithoutTime) {
    const FormatSettingsGuard guard(sourcetest::FrenchSettings());
    // Has to be taken while the guard is in force: the date part is fixed, but the time part comes
    // from the current settings, as the next test shows.
    const TZemFormatSettings settings = DocumentFormatSettings();
    EXPECT_EQ(DateTimeToStrZem(EncodeDateTime(2026, 3, 2, 8, 5, 9), settings), "2026/03/02 08:05:09");
    EXPECT_EQ(DateTimeToStrZem(EncodeDate(2026, 3, 2), settings), "2026/03/02");
}

TEST(SourceDocumentDates, DocumentTextsKeepTheLocaleTimeFormat) {
    const FormatSettingsGuard guard(sourcetest::UsSettings());
    const TZemFormatSettings settings = DocumentFormatSettings();
    const std::string text = DateTimeToStrZem(EncodeDateTime(2026, 3, 2, 14, 30), settings);
    EXPECT_EQ(text, "2026/03/02 2:30:00 PM");
    EXPECT_EQ(StrToDateTimeZem(text, settings), EncodeDateTime(2026, 3, 2, 14, 30));
}

// One text with the short date format it is read under. The format decides the order of the parts:
// 02/03/2026 under dd/mm/yyyy and 3/2/2026 under m/d/yyyy are both 2 March.
struct ParseCase {
    const char* text;
    const char* shortFormat;
    TDateTime expected;
};

TEST(SourceDocumentDates, ParsesInTheOrderOfTheShortFormat) {
    const ParseCase cases[] = {
        {"2026/03/02 08:05:09", "yyyy/MM/dd", EncodeDateTime(2026, 3, 2, 8, 5, 9)},
        {"2026/03/02", "yyyy/MM/dd", EncodeDate(2026, 3, 2)},
        {" 2026/3/2  8:05 ", "yyyy/MM/dd", EncodeDateTime(2026, 3, 2, 8, 5)},
        {"02/03/2026 08:05:09", "dd/mm/yyyy", EncodeDateTime(2026, 3, 2, 8, 5, 9)},
        {"3/2/2026 8:05:09 PM", "m/d/yyyy", EncodeDateTime(2026, 3, 2, 20, 5, 9)},
        {"3/2/2026 12:00:00 AM", "m/d/yyyy", EncodeDate(2026, 3, 2)},
        {"02/03/2026 08:05:09.250", "dd/mm/yyyy", EncodeDateTime(2026, 3, 2, 8, 5, 9, 250)},
        {"08:05", "dd/mm/yyyy", EncodeTime(8, 5, 0)},
    };
    for (const ParseCase& c : cases) {
        TZemFormatSettings settings;
        settings.ShortDateFormat = c.shortFormat;
        // No expected value is negative, so a call that reports success without writing its result
        // fails the comparison.
        TDateTime value = -1;
        ASSERT_TRUE(TryStrToDateTimeZem(c.text, settings, value)) << c.text;
        EXPECT_EQ(CompareDateTime(value, c.expected), 0) << c.text;
    }
}

TEST(SourceDocumentDates, RefusesWhatIsNotADate) {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "yyyy/MM/dd";
    // Besides blank texts, the list holds days and months that do not exist, a wrong separator,
    // hours and minutes out of range, trailing text, and an hour of 13 combined with PM.
    for (const char* text : {"", "   ", "2026/02/30", "2026/13/01", "2026-03-02", "2026/03/02 25:00",
                             "2026/03/02 08:60", "2026/03/02 08:00 x", "abc", "2026/03/02 13:00 PM"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToDateTimeZem(text, settings, value)) << text;
        EXPECT_THROW(StrToDateTimeZem(text, settings), EConvertError) << text;
    }
}

TEST(SourceDocumentDates, VehicleUseDatesAreDayMonthYearWhateverTheWorkstation) {
    const TDateTime date = EncodeDateTime(2026, 3, 2, 14, 30);
    for (const TZemFormatSettings& settings : {sourcetest::FrenchSettings(), sourcetest::UsSettings()}) {
        // One guard for each turn of the loop; it is destroyed before the next settings are put in
        // place.
        const FormatSettingsGuard guard(settings);
        EXPECT_EQ(VehicleUseDateToStr(date), "02/03/2026 14:30:00");
        // Midnight keeps its time here, unlike in the document dates.
        EXPECT_EQ(VehicleUseDateToStr(EncodeDate(2026, 3, 2)), "02/03/2026 00:00:00");
        EXPECT_EQ(StrToVehicleUseDate("02/03/2026 14:30:00"), date);
    }
}

TEST(SourceDocumentDates, VehicleUseDatesAlsoReadTheWorkstationFormat) {
    const FormatSettingsGuard guard(sourcetest::UsSettings());
    // Written by an older version on this workstation: its own short date and long time.
    EXPECT_EQ(StrToVehicleUseDate("3/25/2026 2:30:00 PM"), EncodeDateTime(2026, 3, 25, 14, 30));
    // Day and month below 13: only the fixed layout is read as day/month.
    EXPECT_EQ(StrToVehicleUseDate("3/5/2026 2:30:00 PM"), EncodeDateTime(2026, 3, 5, 14, 30));
    // Two-digit parts and a 24-hour time match the fixed layout, so this is 3 May, although the US
    // short date would make it 5 March. Blanks around the text are ignored.
    EXPECT_EQ(StrToVehicleUseDate(" 03/05/2026 14:30:00 "), EncodeDateTime(2026, 5, 3, 14, 30));
    EXPECT_THROW(StrToVehicleUseDate("2026-03-25"), EConvertError);
    EXPECT_THROW(StrToVehicleUseDate(""), EConvertError);
}

TEST(SourceDocumentWriter, LinesEndWithCrLfAndTextsAreEscaped) {
    TzemXmlLineWriter writer;
    writer.Line("<?xml?>");
    writer.Open("a");
    // Element text escapes &, < and > but leaves quotes alone; attribute values in the next call
    // have their quotes escaped too. An empty attribute value is still written.
    writer.Element("b", "Gare & <Quai> \"1\"");
    writer.EmptyElement("c", {{"x", "\"A&B\""}, {"y", ""}});
    writer.Close("a");
    EXPECT_EQ(writer.Text(),
              "<?xml?>\r\n<a>\r\n<b>Gare &amp; &lt;Quai&gt; \"1\"</b>\r\n"
              "<c x=\"&quot;A&amp;B&quot;\" y=\"\"/>\r\n</a>\r\n");
}

}  // namespace
}  // namespace karvelon::test_zemSourceDocument
