#include <gtest/gtest.h>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemReglesHebdoEU.h"

namespace karvelon::test_uZemReglesHebdoEU {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

const std::string kJour = "C4:30 R0:45 C4:30 J14:15 ";
const std::string kJourSansRepos = "C4:30 R0:45 C4:30 ";

std::string Jours(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kJour;
    return s;
}

TEST(ReposHebdoType1, ReducedWeeklyRestOwesItsShortfall) {
    EURun run;
    run.Answers.Answers["TYPEREGLEMENTATION"] = TVariant(1);
    run.Script("R6:00 " + Jours(4) + kJourSansRepos + "H30:00 " + Jours(5) + "H60:00");
    run.Run(kLundi, kLundi + 13);
    EXPECT_TRUE(run.OfCode(10).empty());
    bool dette = false;
    for (const auto& f : run.OfCode(30)) dette = dette || (f.Norme == "- H" && f.Duree == "15:00");
    EXPECT_TRUE(dette);
    // The daily surpluses and the long weekly rest that follow pay it before its deadline.
    EXPECT_TRUE(run.OfCode(11).empty());
}

TEST(ReposHebdoType2, UnpaidDebtDueAfterThePeriodIsInformation) {
    EURun run;
    // The next weekly rest (50 h) leaves too little beyond 45 h + 9 h to pay 15 h.
    run.Script("R6:00 " + Jours(4) + kJourSansRepos + "H30:00 " + Jours(4) + kJourSansRepos +
               "H50:00");
    run.Run(kLundi, kLundi + 13);
    const auto onze = run.OfCode(11);
    ASSERT_EQ(onze.size(), 1u);
    EXPECT_EQ(onze[0].Infrac, "N");
    EXPECT_EQ(onze[0].Norme, "");
    EXPECT_EQ(onze[0].Duree, "15:00");
}

TEST(ReposHebdoType2, DebtPaidByALongRestBeforeTheDeadline) {
    EURun run;
    // 30 h, then a week later 45 h + 15 h + 9 h: the surplus pays the debt.
    run.Script("R6:00 " + Jours(4) + kJourSansRepos + "H30:00 " + Jours(4) + kJourSansRepos +
               "H69:00 " + Jours(3) + "H60:00");
    run.Run(kLundi, kLundi + 20);
    EXPECT_TRUE(run.OfCode(11).empty());
}

TEST(ReposHebdoType2, FortnightWindowsWhenAsked) {
    EURun run;
    run.Answers.Answers["INF_ReposHebdoPresence45Dans14j"] = TVariant(true);
    // The data go on past the fortnight from the first Monday, which is judged.
    run.Script("R6:00 " + Jours(4) + kJourSansRepos + "H20:00 " + Jours(5) + "H60:00 " + Jours(2));
    run.Run(kLundi, kLundi + 13);
    const auto rows = run.OfCode(41);
    ASSERT_FALSE(rows.empty());
    // The 60-h rest of the window is the long one; the 20-h rest is below 24 h.
    EXPECT_EQ(rows[0].Duree, "20:00");
    EXPECT_EQ(rows[0].Norme, "24:00");
}

TEST(ReposHebdoType2, NoWeeklyCutForTenDays) {
    EURun run;
    run.Script("R6:00 " + Jours(10) + "H60:00");
    run.Run(kLundi, kLundi + 11);
    const auto rows = run.OfCode(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].DHDebut, kLundi + Hours(6) + 6, kOneSecond);
    EXPECT_EQ(rows[0].Titre, "Repos hebdomadaire insuffisant");
}

TEST(ReposWeekend, ShortWeekendRestWhenTheNormIsRaised) {
    EURun run;
    run.Answers.Answers["REP_HEBDOWEEKEND"] = TVariant(Hours(36));
    run.Script("R6:00 " + Jours(4) + kJourSansRepos + "H30:00 " + Jours(2) + "H60:00");
    run.Run(kLundi, kLundi + 8);
    const auto rows = run.OfCode(40);
    ASSERT_EQ(rows.size(), 2u);  // Friday's 30 h and Sunday's 14 h 15
    EXPECT_EQ(rows[0].Duree, "30:00");
    EXPECT_EQ(rows[0].Commentaire, "Repos de fin de semaine de 30:00");
}

}  // namespace
}  // namespace karvelon::test_uZemReglesHebdoEU
