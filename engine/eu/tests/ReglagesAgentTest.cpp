// Schedules run through the infringement source in mode 0 with the settings a French officer
// runs with (MODE_SUISSE on, TYPEREGLEMENTATION 2, weekly rests by fortnight, "UE"): the source
// cuts the days and weeks, the EU rule module checks the period, the findings come back as the
// source's infringement events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/testing/SourceRun.h"

namespace karvelon::test_ReglagesAgent {
namespace {

using testing::Hours;
using testing::SourceRun;

// Monday 8 January 2024; every schedule starts on the Thursday before within a weekly rest that
// ends on that Monday at 06:00.
const TDateTime kLundi = EncodeDate(2024, 1, 8);
const TDateTime kDebut = kLundi + Hours(6);

const std::string kJour = "C4:30 R0:45 C4:30 J14:15 ";  // 24 h, 9 h of driving
const std::string kFinSemaine = "C4:30 R0:45 C4:30 ";   // 9 h 45 before a weekly rest

std::string Repete(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

class ReglagesAgent : public ::testing::Test {
protected:
    void SetUp() override { RegisterModuleInfractionEU(); }

    ModuleInfractionRegistrationGuard registration_{0};

    // A run with the officer's settings (and the project's rule text file) over the script.
    static void Prepare(SourceRun& run, const std::string& script) {
        run.Answers.Answers = testing::OfficerSettingsEU();
        run.Answers.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
        run.Script("H102:00 " + script);
    }
};

// ---- the end of the data ----

// A card read after a 17-h daily rest: the last day closes, no week; the fortnights that the data
// do not complete get no verdict.
TEST_F(ReglagesAgent, CardReadAfterANightsRestGetsNoWeeklyRestVerdict) {
    SourceRun run(kLundi - 4);
    Prepare(run, Repete(Repete(kJour, 4) + kFinSemaine + "H62:15 ", 2) + Repete(kJour, 3) +
                     kFinSemaine + "J17:00");
    run.Run(0, kLundi, kLundi + 17);
    EXPECT_EQ(run.CutsFound(), run.CutsMeant());
    EXPECT_TRUE(run.OfCode(41).empty());
    EXPECT_TRUE(run.OfCode(10).empty());
    EXPECT_TRUE(run.OfCode(11).empty());
}

// A day that the data end before its 24 hours are over gets no daily-rest verdict; a day whose 24
// hours are over does.
TEST_F(ReglagesAgent, DailyRestIsJudgedOnlyOnceItsDayIsOver) {
    struct Cas {
        const char* fin;
        std::size_t six;
    };
    // Rests of 4 h from 17:45 (the data end before 06:00), of 10 h from 21:45 (after).
    for (const Cas& c : {Cas{"T2:00 R4:00", 0}, Cas{"T6:00 R10:00", 1}}) {
        SourceRun run(kLundi - 4);
        Prepare(run, kJour + "C4:30 R0:45 C4:30 " + c.fin);
        run.Run(0, kLundi, kLundi + 1);
        EXPECT_EQ(run.OfCode(6).size(), c.six) << c.fin;
    }
}

// ---- six 24-hour periods ----

struct CasPeriodes {
    const char* nom;
    std::string script;
    std::size_t huit;        // code-8 findings
    const char* duree = "";  // of the finding
};

// Seven short daily periods before the weekly rest break no rule; six periods that end after
// 144 h do; a weekly rest starting at exactly 144 h is in time. (The week pass closes the week of
// a late weekly rest at its last rest of 8 h or more, as written in the scripts.)
TEST_F(ReglagesAgent, WeeklyRestIsDueSixTwentyFourHourPeriodsAfterThePreviousOne) {
    const std::string court = "C4:00 R0:45 C3:00 J12:00 ";  // 19 h 45
    const std::string long_ = "C4:30 R0:45 C4:30 T3:00 J11:35 ";
    const std::string avant = "C4:30 R0:45 C4:30 T3:00 H11:35 ";
    const CasPeriodes cas[] = {
        {"seven periods in 126 h", Repete(court, 6) + "C4:00 R0:45 C3:00 H45:00", 0},
        {"six periods, 60 min late",
         Repete(long_, 4) + avant + "C4:30 R0:45 C4:30 T4:00 R2:00 T7:35 H45:00", 1, "145:00"},
        {"six periods, at 144 h", Repete(long_, 5) + "C4:30 R0:45 C4:30 T4:00 R2:00 T6:35 H45:00",
         0},
    };
    for (const CasPeriodes& c : cas) {
        SCOPED_TRACE(c.nom);
        SourceRun run(kLundi - 4);
        Prepare(run, c.script);
        run.Run(0, kLundi, kLundi + 9);
        EXPECT_EQ(run.CutsFound(), run.CutsMeant());
        const auto huit = run.OfCode(8);
        ASSERT_EQ(huit.size(), c.huit);
        if (huit.empty()) continue;
        EXPECT_NEAR(huit[0]->GetstartDateGMT(), kDebut, kOneSecond);
        EXPECT_NEAR(huit[0]->GetendDateGMT(), kDebut + Hours(145), kOneSecond);
        EXPECT_EQ(huit[0]->Value, c.duree);
        EXPECT_EQ(huit[0]->Norme, "144:00");
        EXPECT_EQ(huit[0]->TypeData, 0);  // the excess shows as a duration
        EXPECT_NEAR(huit[0]->NormeVal, 6, 1e-9);
    }
}

// ---- a control period ending on a Sunday ----

TEST_F(ReglagesAgent, PeriodEndingOnASundayJudgesItsLastWeekAndFortnight) {
    // 47 h of driving and 55 h of service a week.
    const std::string dix = "C4:30 R0:45 C4:30 R0:45 C1:00 T1:00 J11:30 ";
    const std::string neuf = "C4:30 R0:45 C4:30 T2:00 J12:15 ";
    const std::string semaine = dix + dix + neuf + neuf + "C4:30 R0:45 C4:30 T2:00 H60:15 ";
    SourceRun run(kLundi - 4);
    Prepare(run, semaine + semaine);
    run.Run(0, kLundi, kLundi + 13);
    EXPECT_EQ(run.CutsFound(), run.CutsMeant());
    const auto service = run.OfCode(21);
    ASSERT_EQ(service.size(), 2u);
    EXPECT_NEAR(service[1]->GetstartDateGMT(), kLundi + 7, kOneSecond);
    EXPECT_EQ(service[1]->Value, "55:00");
    const auto quatorzaine = run.OfCode(4);
    ASSERT_EQ(quatorzaine.size(), 1u);
    EXPECT_EQ(quatorzaine[0]->Value, "94:00");
    EXPECT_EQ(quatorzaine[0]->CodeInf_EU, "B10");
    EXPECT_EQ(run.OfCode(22).size(), 1u);
}

// ---- maxima exceeded before the data end ----

// Driving beyond a weekly or fortnightly maximum is final: it is reported although the data (and
// the period) end before the week or the fortnight is over. Exactly 90 h is no excess.
TEST_F(ReglagesAgent, MaximumExceededBeforeTheDataEndIsReported) {
    struct Cas {
        const char* nom;
        std::string script;
        int jours;  // the period's end, from Monday 8
        int code;
        const char* valeur;  // nullptr: no finding
    };
    const std::string semaine54 = Repete(kJour, 5) + kFinSemaine + "H38:15 ";
    const std::string semaine45 = Repete(kJour, 4) + kFinSemaine + "H62:15 ";
    const Cas cas[] = {
        {"90 h 01 in a fortnight ending after the data",
         semaine54 + Repete(kJour, 3) + "C4:30 R0:45 C4:31 J14:14", 10, 4, "90:01"},
        {"90 h in it", semaine54 + Repete(kJour, 4), 10, 4, nullptr},
        {"56 h 15 in a week ending after the data",
         semaine45 + Repete("C4:30 R0:45 C4:30 R0:45 C2:15 J11:15 ", 5), 11, 33, "56:15"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SourceRun run(kLundi - 4);
        Prepare(run, c.script);
        run.Run(0, kLundi, kLundi + c.jours);
        const auto rows = run.OfCode(c.code);
        ASSERT_EQ(rows.size(), c.valeur ? 1u : 0u);
        if (c.valeur) {
            EXPECT_EQ(rows[0]->Value, c.valeur);
        }
    }
}

// ---- reduced weekly rests ----

// Weekly rests six days apart: 45 h, 24 h, 45 h, 45 h ... The 24-h rest is the third rest of both
// fortnights that hold it; it still owes 21 h, to be given back within three weeks.
std::string SixJours(const std::string& quatrieme) {
    const std::string avant45 = Repete(kJour, 4) + "C3:00 ";
    return kJour + kFinSemaine + "H45:00 " + avant45 + "H24:00 " + Repete(kJour, 4) +
           "C4:30 R0:45 C4:30 J10:15 C4:00 H45:00 " + avant45 + quatrieme + " " +
           Repete(avant45 + "H45:00 ", 3);
}

TEST_F(ReglagesAgent, EveryReducedWeeklyRestOwesItsShortfall) {
    struct Cas {
        const char* quatrieme;
        bool dette;
    };
    const TDateTime debut24 = kLundi + 7 + Hours(15, 45);
    for (const Cas& c : {Cas{"H45:00", true}, Cas{"H66:00", false}}) {
        SCOPED_TRACE(c.quatrieme);
        SourceRun run(kLundi - 4);
        Prepare(run, SixJours(c.quatrieme));
        run.Run(0, kLundi, kLundi + 36);
        EXPECT_EQ(run.CutsFound(), run.CutsMeant());
        EXPECT_TRUE(run.OfCode(41).empty());
        std::vector<const TEventInfraction*> onze;
        for (const TEventInfraction* e : run.OfCode(11))
            if (std::abs(e->GetstartDateGMT() - debut24) < kOneSecond) onze.push_back(e);
        ASSERT_EQ(onze.size(), c.dette ? 1u : 0u);
        if (onze.empty()) continue;
        EXPECT_EQ(onze[0]->Value, "21:00");
        // Due by the Sunday that ends the third week after its own, within the data.
        EXPECT_EQ(onze[0]->Commentaire, "Récupération à prendre avant le 11/02");
    }
}

// ---- the break pattern's comment ----

TEST_F(ReglagesAgent, BreakPatternCommentIsEmptyWhenNoBreakIsListed) {
    struct Cas {
        const char* script;
        const char* commentaire;
    };
    const Cas cas[] = {
        {"C5:00 J19:00 ", ""},
        {"C2:00 R0:20 C3:00 R0:45 C3:00 J15:00 ", "0:20 Pauses : 0:20 (2 périodes de conduite)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.script);
        SourceRun run(kLundi - 4);
        Prepare(run, c.script + kJour + kFinSemaine + "H50:00");
        run.Answers.Answers["MODE_SUISSE"] = TVariant(false);
        run.Answers.Answers["CContinueMethodID"] = TVariant(1);
        run.Run(0, kLundi, kLundi);
        ASSERT_EQ(run.OfCode(1).size(), 1u);
        const auto rows = run.OfCode(39);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->Commentaire, c.commentaire);
    }
}

}  // namespace
}  // namespace karvelon::test_ReglagesAgent
