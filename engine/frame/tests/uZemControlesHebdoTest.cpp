/*
 * Feeds weeks built by hand to ControlesHebdo and ControlesQuatorzaine and checks the infraction
 * rows they emit. The fixtures fill a parameter struct whose AjouteResultat callback records rows
 * in rows_; a test then adds weeks, adjusts a few parameters, calls Run and picks rows out by
 * code. Rows pile up from one Run to the next, so a test that runs the checks repeatedly clears
 * them in between. The N-week average differs from the other checks: its input is a shared engine
 * instance filled day by day, not the week list. Dates are counted in days, so adding 7 moves a
 * week on and Hours gives a fraction of a day.
 */
#include "engine/frame/uZemControlesHebdo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/testing/RecordingRowWriter.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemControlesHebdo {
namespace {

using testing::Hours;
using testing::RecordingRowWriter;

// 1 January 2024 is a Monday, which lets the tests write week starts as kLundi + 7, + 14 and so
// on.
const TDateTime kLundi = EncodeDate(2024, 1, 1);

// Returns the record stored in the list, so a caller can fill Service or Conduite straight on the
// result. Fields other than the two bounds keep their defaults.
TSemaine& AjouteSemaine(TListeSemaine& semaines, TDateTime debut) {
    TSemaine& s = semaines.Emplace();
    s.Debut = debut;
    // The week stops one millisecond before the next Monday, so two consecutive weeks share no
    // instant.
    s.Fin = debut + 7 - kOneMilliSecond;
    return s;
}

// One call of NormeServiceHebdoOTR and the norm expected from it; the fields follow the order of
// the function's arguments.
struct NormeCase {
    const char* reglementation;
    int compteur;
    int typeControle;
    int typeConducteurOTR2;
    TDateTime norme;
};

TEST(NormeServiceHebdoOTR, WeeklyNormByRegulation) {
    // The fallback norm passed in is 52 h. It comes back unchanged for "UE", and also for "otr1",
    // which shows that the regulation name is matched with its case. The OTR rows expect other
    // values, such as 56 h for OTR1 with counter 2 and 63 h with counter 3.
    const NormeCase cases[] = {
        {"OTR1", 2, 0, 0, Hours(56)}, {"OTR1", 3, 0, 0, Hours(63)}, {"OTR1", 0, 1, 0, Hours(46)},
        {"OTR1", 5, 2, 1, Hours(53)}, {"OTR2", 0, 0, 1, Hours(54)}, {"OTR2", 0, 1, 1, Hours(48)},
        {"OTR2", 9, 0, 0, Hours(59)}, {"OTR2", 9, 1, 0, Hours(53)}, {"UE", 9, 0, 0, Hours(52)},
        {"otr1", 0, 0, 0, Hours(52)},
    };
    for (const NormeCase& c : cases)
        EXPECT_NEAR(NormeServiceHebdoOTR(c.reglementation, c.compteur, c.typeControle,
                                         c.typeConducteurOTR2, Hours(52)),
                    c.norme, 1e-12)
            << c.reglementation << c.compteur << c.typeControle << c.typeConducteurOTR2;
}

class ControlesHebdoTest : public ::testing::Test {
protected:
    // Sets parameters only and leaves semaines_, rows_ and drivingChecks_ as they are. A test that
    // calls it again by hand must clear those lists itself.
    void SetUp() override {
        // The engine keeps state outside the fixture, so it is reset here before a test adds its
        // own.
        ResetEngineState();
        p_.Reglementation = "UE";
        p_.NormeHebdo = Hours(48);
        p_.DebutPeriode = kLundi;
        // Four whole weeks: the end is midnight of the fifth Monday.
        p_.FinPeriode = kLundi + 28;
        p_.NormeCond = Hours(9);
        p_.ValeurCond = Hours(10);
        p_.Points = CalculNbPoint;
        p_.AjouteResultat = rows_.Writer();
        // Stands in for the weekly driving check and just notes its arguments, so the tests see
        // which weeks are handed over without depending on what that check computes.
        p_.ControleConduite = [this](int nb, TDateTime debut, TDateTime fin, TDateTime conduite) {
            drivingChecks_.push_back({nb, debut, fin, conduite});
        };
    }
    void Run() { ControlesHebdo(&semaines_, p_); }

    struct DrivingCheck {
        int nb;
        TDateTime debut, fin, conduite;
    };
    TListeSemaine semaines_;
    TParamControlesHebdo p_;
    RecordingRowWriter rows_;
    std::vector<DrivingCheck> drivingChecks_;
};

// Four weeks against a norm of 48 h: 50 h exceeds it, 48 h does not since the comparison is
// strict, and of the two 60 h weeks the one that lies inside the period counts. Two rows are
// therefore expected, in list order.
TEST_F(ControlesHebdoTest, WeeklyServiceAboveTheNormInsideThePeriodGivesCode21) {
    AjouteSemaine(semaines_, kLundi).Service = Hours(50);
    AjouteSemaine(semaines_, kLundi + 7).Service = Hours(48);   // equal: nothing
    AjouteSemaine(semaines_, kLundi + 28).Service = Hours(60);  // ends after the period
    AjouteSemaine(semaines_, kLundi + 21).Service = Hours(60);  // ends on its last day
    // The last week ends at 23:59:59.999, just after this period end of 23:59:59, and must still
    // count as inside. A plain comparison of the two instants would lose it.
    p_.FinPeriode = kLundi + 27 + EncodeTime(23, 59, 59);
    p_.Equipage = true;
    Run();
    ASSERT_EQ(rows_.Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows_.Rows[1].DHDebut, kLundi + 21);
    // The second row is dropped once its start is checked, so the rest of the test looks at the 50
    // h week alone.
    rows_.Rows.pop_back();
    ASSERT_EQ(rows_.Rows.size(), 1u);
    const TLigneResultat& r = rows_.Rows[0];
    EXPECT_EQ(r.Code, 21);
    // No points are given for code 21 here, even though a points function is set.
    EXPECT_EQ(r.Points, 0);
    EXPECT_DOUBLE_EQ(r.DHDebut, kLundi);
    EXPECT_DOUBLE_EQ(r.DHFin, kLundi + 7 - kOneMilliSecond);
    EXPECT_NEAR(r.Duree, Hours(50), 1e-12);
    EXPECT_NEAR(r.Norme, Hours(48), 1e-12);
    EXPECT_TRUE(r.Equipage);
    EXPECT_EQ(r.Valeur1, 1);
    EXPECT_EQ(r.Valeur2, 1);
    EXPECT_FALSE(r.NonInfraction);
    EXPECT_TRUE(r.HorsPeriode);  // mode 0 passes its flag
}

// With DepassementFinal a week the period ends in is checked too; one ending before the period
// still is not.
TEST_F(ControlesHebdoTest, AWeeklyServiceExcessIsFinalWhenAsked) {
    AjouteSemaine(semaines_, kLundi - 7).Service = Hours(60);
    AjouteSemaine(semaines_, kLundi + 21).Service = Hours(60);
    // Thursday 25 January, three days into the week that starts on the 22nd. That week ends after
    // the period and is reported because of DepassementFinal.
    p_.FinPeriode = kLundi + 24;
    p_.DepassementFinal = true;
    Run();
    ASSERT_EQ(rows_.Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows_.Rows[0].DHDebut, kLundi + 21);
}

TEST_F(ControlesHebdoTest, AvailabilityLeavesTheServiceWhenNotCountedIn) {
    TSemaine& w = AjouteSemaine(semaines_, kLundi);
    w.Service = Hours(50);
    w.Dispo = Hours(3);
    // The 3 h of availability come off the service: 50 - 3 = 47 h, which is under the norm of 48
    // h.
    p_.DispoDansS = false;
    Run();
    EXPECT_TRUE(rows_.Rows.empty());
}

// Runs the same 57 h week through several modes. In mode 1 it exceeds the 56 h OTR1 norm and,
// under "UE", the 48 h of NormeHebdo; in mode 2 it stays under NormeMode2 at 60 h. Genre decides
// separately whether the driving check is called.
TEST_F(ControlesHebdoTest, ModesChooseTheNormAndTheChecks) {
    struct Case {
        int mode;
        int genre;
        const char* reglementation;
        int typeConducteurIndep;
        int weeklyRows;
        // Compared only when a row is expected, so its value has no effect in the cases with
        // weeklyRows at 0.
        bool horsPeriode;
        std::size_t drivingChecks;
    };
    const Case cases[] = {
        {1, 0, "OTR1", 0, 1, false, 1},  // norm 56 h from the OTR rule: 57 h exceeds it
        {1, 0, "OTR1", 1, 0, false, 1},  // independent driver under OTR1: no service check
        {0, 0, "OTR2", 1, 0, true, 1},
        {1, 1, "UE", 0, 1, false, 0},  // genre 1: no weekly driving check
        {2, 0, "UE", 0, 0, false, 1},  // mode 2 uses NormeMode2 (60 h)
        {2, 3, "UE", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The fixture is built once for the whole loop. Parameters are put back by SetUp and the
        // lists are cleared here; otherwise weeks and rows of the previous case would be counted
        // again.
        SetUp();
        semaines_.Clear();
        rows_.Rows.clear();
        drivingChecks_.clear();
        AjouteSemaine(semaines_, kLundi).Service = Hours(57);
        p_.Mode = c.mode;
        p_.Genre = c.genre;
        p_.Reglementation = c.reglementation;
        p_.TypeConducteurIndep = c.typeConducteurIndep;
        p_.NormeMode2 = Hours(60);
        Run();
        const auto weekly = rows_.RowsOfCode(21);
        ASSERT_EQ(static_cast<int>(weekly.size()), c.weeklyRows) << c.mode << c.reglementation;
        if (!weekly.empty()) {
            EXPECT_EQ(weekly[0].HorsPeriode, c.horsPeriode);
        }
        EXPECT_EQ(drivingChecks_.size(), c.drivingChecks) << c.mode << c.genre;
    }
}

// The second week has no driving at all and is still handed over, so the callback has to cope with
// a count and a duration of zero.
TEST_F(ControlesHebdoTest, TheWeeklyDrivingCheckReceivesEveryWeek) {
    TSemaine& w = AjouteSemaine(semaines_, kLundi);
    w.NbConduite = 4;
    w.Conduite = Hours(30);
    AjouteSemaine(semaines_, kLundi + 7);
    Run();
    ASSERT_EQ(drivingChecks_.size(), 2u);
    EXPECT_EQ(drivingChecks_[0].nb, 4);
    EXPECT_DOUBLE_EQ(drivingChecks_[0].debut, kLundi);
    EXPECT_DOUBLE_EQ(drivingChecks_[0].fin, kLundi + 7 - kOneMilliSecond);
    EXPECT_NEAR(drivingChecks_[0].conduite, Hours(30), 1e-12);
}

// Three days exceed the limit of two and give a row; the second week, with exactly two, gives
// none. For this code Duree and Norme hold numbers of days, not times.
TEST_F(ControlesHebdoTest, MoreThanTwoExtendedDrivingDaysGiveCode3) {
    AjouteSemaine(semaines_, kLundi).CompteurRepos = 3;
    AjouteSemaine(semaines_, kLundi + 7).CompteurRepos = 2;
    p_.CompteJours = true;
    Run();
    const auto rows = rows_.RowsOfCode(3);
    ASSERT_EQ(rows.size(), 1u);
    // The expected points come from the same function, so this checks which arguments are passed
    // (the count, ValeurCond, then NormeCond) rather than the scale itself.
    EXPECT_EQ(rows[0].Points, CalculNbPoint(3, Hours(10), Hours(9)));
    EXPECT_DOUBLE_EQ(rows[0].Duree, 3);
    EXPECT_DOUBLE_EQ(rows[0].Norme, 2);
    EXPECT_EQ(rows[0].Col2, "0");
    EXPECT_FALSE(rows[0].HorsPeriode);

    // Without this the code 3 row of the first Run would still be there and the last check would
    // fail.
    rows_.Rows.clear();
    p_.CompteJours = false;  // mode 0 counts days only when asked
    Run();
    EXPECT_TRUE(rows_.RowsOfCode(3).empty());
}

// Fourteen days of 9 h make 126 h, or 63 h a week over two weeks, above the threshold of 48 h.
// semaines_ stays empty, so the row can only come from the days stored in the shared instance.
TEST_F(ControlesHebdoTest, TheNWeekAverageReadsTheWeeklyInstance) {
    for (TDateTime jour = kLundi; jour < kLundi + 14; jour += 1)
        Service26SemainesHebdo().AjouteServiceJour(jour, Hours(9));
    p_.NbSemaines = 2;
    p_.Seuil = Hours(48);
    // Noon of the fourteenth day. The row is expected to end at kLundi + 13, the midnight that
    // opens that day, not at this time.
    p_.FinPeriode = kLundi + 13.5;
    // Asks for the shared instance to be emptied after the check, which the last line of the test
    // confirms.
    p_.ViderApres = true;
    Run();
    const auto rows = rows_.RowsOfCode(23);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].DHDebut, kLundi);
    EXPECT_DOUBLE_EQ(rows[0].DHFin, kLundi + 13);
    EXPECT_NEAR(rows[0].Duree, Hours(63), 1e-9);
    EXPECT_NEAR(rows[0].Norme, Hours(48), 1e-12);
    EXPECT_EQ(Service26SemainesHebdo().Jours().Count(), 0);  // emptied after
}

// A null list is accepted and gives no rows.
TEST_F(ControlesHebdoTest, NothingWithoutAWeekList) {
    ControlesHebdo(nullptr, p_);
    EXPECT_TRUE(rows_.Rows.empty());
}

class ControlesQuatorzaineTest : public ::testing::Test {
protected:
    ControlesQuatorzaineTest() {
        p_.Mode = 0;
        p_.TypeReglementation = 1;
        p_.Reglementation = "UE";
        p_.DebutPeriode = kLundi;
        p_.FinPeriode = kLundi + 56;
        // The two norms have different spans: 90 h of driving is for the whole fortnight, while 50
        // h of service is per week and is compared with the average of the two weeks.
        p_.NormeConduite = Hours(90);
        p_.NormeService = Hours(50);
        p_.Points = CalculNbPoint;
        p_.AjouteResultat = rows_.Writer();
    }
    // Sets driving alone. Service is left at its default because the fortnight check builds it
    // from Conduite, Travail and Dispo, as the code 22 test shows.
    TSemaine& Semaine(TDateTime debut, TDateTime conduite, int periodes = 0) {
        TSemaine& s = AjouteSemaine(semaines_, debut);
        s.Conduite = conduite;
        s.NbConduite = periodes;
        return s;
    }
    void Run() { ControlesQuatorzaine(&semaines_, p_); }

    TListeSemaine semaines_;
    TParamControlesQuatorzaine p_;
    RecordingRowWriter rows_;
};

// Two weeks of 47 h make 94 h and two of 50 h make 100 h, both above 90 h. The points are written
// out as 19 and 79, so a change in the scale shows up here.
TEST_F(ControlesQuatorzaineTest, TwoConsecutiveWeeksOfDrivingAboveTheNormGiveCode4) {
    struct Case {
        TDateTime parSemaine;
        TDateTime valeur;
        int points;
    };
    const Case cases[] = {{Hours(47), Hours(94), 19}, {Hours(50), Hours(100), 79}};
    for (const Case& c : cases) {
        semaines_.Clear();
        rows_.Rows.clear();
        Semaine(kLundi, c.parSemaine, 5);
        Semaine(kLundi + 7, c.parSemaine, 6);
        Run();
        const auto rows = rows_.RowsOfCode(4);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].Duree, c.valeur, 1e-9);
        EXPECT_EQ(rows[0].Points, c.points);
        // The driving counts of the two weeks added together, 5 + 6, given as text.
        EXPECT_EQ(rows[0].Col2, "11");
        EXPECT_DOUBLE_EQ(rows[0].DHDebut, kLundi);
        EXPECT_DOUBLE_EQ(rows[0].DHFin, kLundi + 14 - kOneMilliSecond);
        EXPECT_NEAR(rows[0].Norme, Hours(90), 1e-12);
    }
}

// The first week has 30 + 20 = 50 h and the second 25 + 25 + 10 = 60 h, availability included, so
// the average is 55 h. Driving is 55 h over the fortnight, under 90 h, hence no code 4.
TEST_F(ControlesQuatorzaineTest, TwoWeeksOfServiceAboveTheNormGiveCode22WithTheAverage) {
    Semaine(kLundi, Hours(30)).Travail = Hours(20);
    TSemaine& w2 = Semaine(kLundi + 7, Hours(25));
    w2.Travail = Hours(25);
    w2.Dispo = Hours(10);
    Run();
    const auto rows = rows_.RowsOfCode(22);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].Duree, Hours(55), 1e-9);
    EXPECT_NEAR(rows[0].Norme, Hours(50), 1e-12);
    EXPECT_EQ(rows[0].Points, 0);
    EXPECT_TRUE(rows_.RowsOfCode(4).empty());
}

// The 91 h week has no neighbour and exceeds 90 h by itself, so the row ends with that week. The
// two later weeks pair up for 60 + 20 = 80 h and give nothing. Pairing by position in the list
// instead of by date would join 91 h with 60 h.
TEST_F(ControlesQuatorzaineTest, AWeekWithoutAFollowerFormsAFortnightAlone) {
    Semaine(kLundi, Hours(91));
    Semaine(kLundi + 14, Hours(60));  // a gap of one week
    Semaine(kLundi + 21, Hours(20));
    Run();
    const auto rows = rows_.RowsOfCode(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].Duree, Hours(91), 1e-9);
    EXPECT_DOUBLE_EQ(rows[0].DHDebut, kLundi);
    EXPECT_DOUBLE_EQ(rows[0].DHFin, kLundi + 7 - kOneMilliSecond);
}

TEST_F(ControlesQuatorzaineTest, AFortnightEndingAfterThePeriodIsNotChecked) {
    Semaine(kLundi, Hours(50));
    Semaine(kLundi + 7, Hours(50));
    // A period ending on the fortnight's Sunday (at 23:59:59, as the modules end it) holds it.
    const std::pair<TDateTime, std::size_t> cases[] = {
        {kLundi + 10, 0}, {kLundi + 13 + EncodeTime(23, 59, 59), 1}, {kLundi + 13, 1}};
    // The 100 h fortnight stays the same and only the period end moves. kLundi + 13 is midnight at
    // the start of the last Sunday and still gives a row, so the end counts as a whole day.
    for (const auto& [fin, lignes] : cases) {
        rows_.Rows.clear();
        p_.FinPeriode = fin;
        Run();
        EXPECT_EQ(rows_.RowsOfCode(4).size(), lignes) << fin;
    }
}

// With DepassementFinal a fortnight the period ends in is checked too: an excess there is final.
TEST_F(ControlesQuatorzaineTest, AnExcessIsFinalWhenAsked) {
    Semaine(kLundi, Hours(50)).Travail = Hours(10);
    Semaine(kLundi + 7, Hours(41)).Travail = Hours(10);
    // Thursday of the second week, so the fortnight ends after the period.
    p_.FinPeriode = kLundi + 10;
    p_.DepassementFinal = true;
    Run();
    EXPECT_EQ(rows_.RowsOfCode(4).size(), 1u);   // 91 h
    EXPECT_EQ(rows_.RowsOfCode(22).size(), 1u);  // 55 h a week
}

// A single week of 95 h forms the fortnight, above 90 h if driving is checked. In mode 0 this
// depends on TypeReglementation and the regulation name together: type 1 checks "UE" but not
// "OTR2", while type 2 checks "OTR2". The cases in modes 1 and 2 check driving with type 0.
// Service is reported in all the cases.
TEST_F(ControlesQuatorzaineTest, DrivingIsCheckedAsTheRegulationSays) {
    struct Case {
        int mode;
        int typeReglementation;
        const char* reglementation;
        bool conduite;
    };
    const Case cases[] = {{0, 1, "UE", true},  {0, 1, "OTR2", false}, {0, 2, "OTR2", true},
                          {0, 3, "UE", false}, {1, 0, "OTR2", true},  {2, 0, "", true}};
    for (const Case& c : cases) {
        semaines_.Clear();
        rows_.Rows.clear();
        Semaine(kLundi, Hours(95)).Travail = Hours(10);
        p_.Mode = c.mode;
        p_.TypeReglementation = c.typeReglementation;
        p_.Reglementation = c.reglementation;
        Run();
        EXPECT_EQ(rows_.RowsOfCode(4).size(), c.conduite ? 1u : 0u) << c.mode << c.reglementation;
        EXPECT_EQ(rows_.RowsOfCode(22).size(), 1u);  // 105 h against twice 50 h
    }
}

}  // namespace
}  // namespace karvelon::test_uZemControlesHebdo
