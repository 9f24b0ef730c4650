// Text rules of the bound edits and of the date button.
#include <gtest/gtest.h>

#include "display/core/zemEditRules.h"

namespace karvelon {
namespace {

// Only three settings are pinned; every other field, the date and time separators included, keeps
// the default of TZemFormatSettings. The texts expected below are spelled for exactly these
// formats, so changing one here means changing the tables too.
TZemFormatSettings Settings() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn";
    settings.DecimalSeparator = ",";
    return settings;
}

TEST(EditRulesTest, LengthLimit) {
    struct Case {
        int Member, MaxLength, Limit;
    };
    // The edit's own limit can tighten the member's but not widen it: 36 with 10 gives 10, 36 with
    // 50 stays 36. A MaxLength of 0 sets nothing, and a Member of -1 stands for a member without a
    // limit. With both absent the result is 0.
    for (const Case& c : {Case{36, 10, 10}, Case{36, 0, 36}, Case{36, 50, 36}, Case{-1, 10, 10}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.Member << " " << c.MaxLength);
        EXPECT_EQ(EditLengthLimit(c.Member, c.MaxLength), c.Limit);
    }
}

TEST(EditRulesTest, KeysATypeTakes) {
    const TZemFormatSettings settings = Settings();
    EXPECT_TRUE(ModelTypeAcceptsChar(TModelType::Integer, U'7', settings));
    EXPECT_FALSE(ModelTypeAcceptsChar(TModelType::Integer, U'a', settings));
    EXPECT_TRUE(ModelTypeAcceptsChar(TModelType::Currency, U',', settings));
    EXPECT_TRUE(ModelTypeAcceptsChar(TModelType::Date, U'/', settings));
    EXPECT_FALSE(ModelTypeAcceptsChar(TModelType::Date, U'x', settings));
    // A String member takes any character, so one outside ASCII must pass as well.
    EXPECT_TRUE(ModelTypeAcceptsChar(TModelType::String, U'é', settings));
}

TEST(EditRulesTest, DateTimeMaskAndDisplay) {
    const TZemFormatSettings settings = Settings();
    const TDateTime value = EncodeDateTime(2006, 3, 14, 9, 30);
    struct Case {
        bool Date, Time, NoMask;
        const char* Mask;
        const char* Shown;
        const char* Empty;
    };
    const Case cases[] = {
        {true, false, false, "99/99/9999;1;_", "14/03/2006", "          "},
        {false, true, false, "99:99;1;_", "09:30", "     "},
        {true, true, false, "99/99/9999 99:99;1;_", "14/03/2006 09:30", "                "},
        {true, false, true, "", "14/03/2006", "          "},
    };
    for (const Case& c : cases) {
        // Destination has no bearing here: neither the mask nor the display reads it.
        const TDateTimeEditMode mode{c.Date, c.Time, TTypeDestination::tdDateTime, c.NoMask};
        EXPECT_EQ(DateTimeEditMask(mode, settings), c.Mask);
        EXPECT_EQ(DateTimeEditDisplay(mode, value, settings), c.Shown);
        // A value of 0 shows as blanks, as many as the filled text has characters: 10 for the
        // date, 5 for the time, 16 for both with the space between.
        EXPECT_EQ(DateTimeEditDisplay(mode, 0, settings), c.Empty);
    }
    TZemFormatSettings american = settings;
    american.ShortDateFormat = "m-d-yy";
    // Each d, m or y becomes one 9 and any other character becomes "/", so "m-d-yy" gives "9/9/99"
    // and the dash is not kept.
    EXPECT_EQ(DateTimeEditMask({true, false}, american), "9/9/99;1;_");
    // The part from the first ";" on is dropped before the placeholders turn into underscores.
    EXPECT_EQ(EmptyMaskText("99/99/9999 99:99;1;_"), "__/__/____ __:__");
}

TEST(EditRulesTest, DateTimeEntryTable) {
    const TZemFormatSettings settings = Settings();
    using enum TTypeDestination;
    // Supplies the half that the edit does not show: characters 1 to 10 are its date, 12 to 16 its
    // time.
    const char* element = "14/03/2006 09:30";
    struct Case {
        bool Date, Time;
        TTypeDestination Destination;
        const char* Typed;
        const char* Handed;
        bool Erreur;
    };
    const Case cases[] = {
        {true, true, tdDate, "15/04/2007 10:45", "15/04/2007", false},
        {true, true, tdTime, "15/04/2007 10:45", "10:45", false},
        {true, true, tdDateTime, "15/04/2007 10:45", "15/04/2007 10:45", false},
        {true, false, tdDate, "15/04/2007", "15/04/2007", false},
        {true, false, tdTime, "15/04/2007", "", true},
        {true, false, tdDateTime, "15/04/2007", "15/04/2007 09:30", false},  // the element's time stays
        {false, true, tdDate, "10:45", "", true},
        {false, true, tdTime, "10:45", "10:45", false},
        {false, true, tdDateTime, "10:45", "14/03/2006 10:45", false},
        {false, true, tdDateTime, "1_:__", "14/03/2006 00:00", false},  // half typed: midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Two rows must fail, those whose destination wants the half the edit does not show. They
        // hand over an empty text with Erreur set, so a caller has to test Erreur before using
        // Text.
        const TDateTimeEntry entry = DateTimeEditEntry({c.Date, c.Time, c.Destination}, c.Typed, element, settings);
        EXPECT_EQ(entry.Text, c.Handed);
        EXPECT_EQ(entry.Erreur, c.Erreur);
    }
}

TEST(EditRulesTest, DateButtonTexts) {
    const TZemFormatSettings settings = Settings();
    // The fallback day is passed in, so the rows expecting it do not depend on the clock.
    const TDateTime today = EncodeDate(2026, 5, 4);
    struct Case {
        const char* Text;
        TDateTime Date;
    };
    const Case cases[] = {
        {"", 0},
        {"__/__/____", 0},
        {"__:__", 0},
        {"__/__/____ __:__", 0},
        {"14/03/2006", EncodeDate(2006, 3, 14)},
        {"31/02/2007", today},  // no such day
        {"14/03/2006 09:30", today},
        {"n'importe quoi", today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Empty text and untouched masks mean no date (0), while text that cannot be read as a
        // plain date gives today. "14/03/2006 09:30" falls in the second group because it carries
        // a time.
        EXPECT_EQ(SpeedDateOfText(c.Text, settings, today), c.Date);
    }
    EXPECT_EQ(SpeedDateText(0, settings), "");
    EXPECT_EQ(SpeedDateText(EncodeDate(2007, 2, 28), settings), "28/02/2007");
}

}  // namespace
}  // namespace karvelon
