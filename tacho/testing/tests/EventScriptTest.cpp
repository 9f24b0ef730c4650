/*
 * Exercises the text notation for event lists in both directions: ScriptTime and ParseEvents read
 * it, FormatScriptTime and DumpEvents write it. Times are relative to a base day, either the
 * default one or one set by a base line in the script. Each test fills its own list, so none
 * depends on another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tacho/testing/EventScript.h"

namespace karvelon::testing {
namespace {

TEST(EventScriptTime, ReadsAndWritesTheNotation) {
    const TDateTime base = DefaultScriptBase();
    EXPECT_EQ(ScriptTime("08:30"), base + EncodeTime(8, 30, 0));
    EXPECT_EQ(ScriptTime("1/00:00"), base + 1);
    // The day prefix moves whole days while the clock part still counts forward from midnight, so
    // this is 59 minutes 54.75 seconds before the base.
    EXPECT_EQ(ScriptTime("-1/23:00:05.250"), base - 1 + EncodeTime(23, 0, 5, 250));
    EXPECT_EQ(FormatScriptTime(base + EncodeTime(8, 30, 0)), "08:30");
    EXPECT_EQ(FormatScriptTime(base + EncodeTime(8, 30, 5)), "08:30:05");
    EXPECT_EQ(FormatScriptTime(base - 1 + EncodeTime(23, 0, 5, 250)), "-1/23:00:05.250");
    // The sum of unit constants must still print as a whole minute, with no seconds part.
    EXPECT_EQ(FormatScriptTime(base + 2 + 8 * kOneHour + 21 * kOneMinute), "2/08:21");
}

TEST(EventScriptTime, RejectsMalformedTimes) {
    // Covers a one-digit hour, a wrong separator, hour and minute out of range, trailing text, a
    // non-numeric day and empty input.
    for (const char* bad : {"8:00", "08h00", "25:00", "08:60", "08:00x", "x/08:00", ""})
        EXPECT_THROW(ScriptTime(bad), std::invalid_argument) << bad;
}

// Every class the notation knows comes back unchanged through a parse and a dump.
TEST(EventScript, RoundTrip) {
    // The dump is compared character by character, so these lines must already use the field order
    // and spelling that DumpEvents writes.
    const std::string script =
        "Activite 08:00 09:00 C 1 -1 id=7 orig=T crew kms=12 avec md=1 mf=2 hc=1 dec=21 brut=2 encore ctx=1\n"
        "Activite 09:00 - R 2 0 ctx=1\n"
        "Activite 09:10 09:20 D 0 1 dec=90s ctx=2\n"
        "PlaceRecord 10:00 - - - - odo=100050 type=mend\n"
        "VehicleUsed 08:00 12:00 - - - odo=100000..- vrn=AB123\n"
        "VuCardIWRecord 08:00 1/12:00 - - 1 odo=50000..50090 card=DRV1\n"
        "SpecificCondition 10:00 - - - - type=3 order=2\n"
        "CardEvent 09:00 09:30 - - - type=8\n"
        "VuEvent 09:00 09:30 - - - type=8\n"
        "Vitesse 10:00 10:00:03 - - - v=0,90,180 debut fin\n"
        "Kilometrage 00:00 - - - - odo=1234\n";
    TEventList list;
    ParseEvents(script, list);
    // Context lines follow the events, one per distinct number: ctx=1 appears on two activities
    // but yields a single line.
    EXPECT_EQ(DumpEvents(list), script + "Contexte 1\nContexte 2\n");
}

TEST(EventScript, CommentsBlankLinesAndBase) {
    TEventList list;
    ParseEvents("# a card day\n\nbase 2026-10-25\nActivite 02:30 - C 1 -1  # driving\n", list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetstartDateGMT(), EncodeDateTime(2026, 10, 25, 2, 30));
    // Passing the script's own base gives 02:30 without a day prefix; the comments and the base
    // line are not written back.
    EXPECT_EQ(DumpEvents(list, EncodeDate(2026, 10, 25)), "Activite 02:30 - C 1 -1\n");
}

TEST(EventScript, DumpsContextsWithTheirValues) {
    TEventList list;
    ParseEvents("Activite 08:00 09:00 C 1 -1 ctx=5\n", list);
    // The cast holds because the script's only event is an Activite, and its ctx=5 supplies the
    // context used below.
    auto& a = static_cast<TEventActivite&>(*list.GetItem(0));
    auto sub = std::make_unique<TSubContextKilometrage>(nullptr);
    sub->AddKilometrage(100, false, ScriptTime("08:00"));
    sub->AddKilometrage(150, true, ScriptTime("09:00"));
    a.GetContext()->Add(std::move(sub));
    // Contexts are renumbered on output, so ctx=5 comes back as 1, and the reading added with true
    // is marked by a trailing tilde.
    EXPECT_EQ(DumpEvents(list), "Activite 08:00 09:00 C 1 -1 ctx=1\nContexte 1 - 100@08:00 150@09:00~\n");
}

TEST(EventScript, NamesTheMalformedLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"Activite 08:00 - C 1\n", "ligne 1: classe"},
        {"\nActivite 08:00 - X 1 -1\n", "ligne 2: genre"},
        {"Activite 08:00 - C 1 -1 vitesse=3\n", "ligne 1: champ inconnu: vitesse"},
        {"Inconnue 08:00 - - - -\n", "ligne 1: classe inconnue"},
        {"VehicleUsed 08:00 09:00 - - - odo=12\n", "ligne 1: odo=A..B"},
        {"base 2026-02-30\n", "ligne 1: base"},
        {"Activite 08:00 - C x -1\n", "ligne 1: nombre"},
    };
    for (const auto& c : cases) {
        TEventList list;
        try {
            ParseEvents(c.script, list);
            // Reached only if parsing accepted the bad script.
            ADD_FAILURE() << c.script;
        } catch (const std::invalid_argument& e) {
            // rfind with position 0 tests for a prefix, so a message may carry more detail after
            // the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace karvelon::testing
