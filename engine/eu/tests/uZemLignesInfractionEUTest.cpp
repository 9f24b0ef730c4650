/*
 * Checks how one computed result line becomes a row of the infraction table: which lines are let
 * in, and which code, title, comment and fifth-class mark the row receives. A test sets parameters
 * and period state on the fixture, builds a line with Ligne and passes it to Ajoute or Ecrit. A
 * new writer is made for every write over the same fixture members, so a changed parameter or
 * period counts from the next write, while the table and the line counter carry on through the
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/eu/uZemLignesInfractionEU.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemLignesInfractionEU {
namespace {

using testing::Hours;

const TDateTime kJour = EncodeDate(2024, 3, 4);

// The writer over the project's rule text file, for a run over kJour .. kJour + 6.
class EcritureTest : public ::testing::Test {
protected:
    // etat_ is built from p_, so p_ must stay declared above it: members are constructed in
    // declaration order.
    EcritureTest() : etat_(p_) {
        LoadFichierTexte(0, std::string(KARVELON_ENGINE_DATA) + "/", kNomFichierTexte, 300, 0,
                         textes_, kNomSectionTexte);
        etat_.DebutPeriode = kJour;
        // The last second of the seventh day, so a line starting at 23:00 on that day is still
        // inside the period.
        etat_.FinPeriode = kJour + 6 + EncodeTime(23, 59, 59);
        ChargeParametresModule(p_, 0, dico_, false);
    }

    void Ajoute(const TLigneResultat& l) {
        TEcritureInfractionEU(p_, textes_, table_, etat_, lignes_).Ajoute(l);
    }
    // Writes and returns the new row (valid until the next write).
    const TLigneInfraction& Ecrit(const TLigneResultat& l) {
        const int avant = table_.Count();
        Ajoute(l);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. If no row was
        // added, the failure is recorded and the previous last row is returned.
        EXPECT_EQ(table_.Count(), avant + 1);
        return table_[table_.Count() - 1];
    }
    TLigneResultat Ligne(int code, TDateTime debut, TDateTime duree, TDateTime norme) const {
        // The end is one hour after the start whatever duree says, so a test cannot derive the
        // duration from the two dates.
        return etat_.Ligne(code, 0, debut, debut + Hours(1), duree, norme);
    }

    TZemDictionnaireDonnee dico_;
    TParametresEU p_;
    TFIArray textes_;
    TEtatEU etat_;
    TTableInfractions table_;
    int lignes_ = 0;
};

TEST_F(EcritureTest, EveryTextTheModuleUsesIsInTheRuleFile) {
    for (int n : {42,  130, 131, 132, 133, 134, 135, 136, 139, 140, 141, 142, 143, 144,
                  145, 146, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 206,
                  214, 226, 227, 228, 229, 230, 231, 236, 238, 241, 249, 251})
        EXPECT_FALSE(textes_[static_cast<std::size_t>(n)].empty()) << n;
}

TEST_F(EcritureTest, PeriodGateOnTheStart) {
    Ajoute(Ligne(1, kJour + Hours(6), Hours(5), Hours(4, 30)));
    EXPECT_EQ(table_.Count(), 1);
    Ajoute(Ligne(6, kJour + 7 + Hours(1), Hours(5), Hours(9)));  // a day after the period
    EXPECT_EQ(table_.Count(), 1);
    Ajoute(Ligne(1, kJour - Hours(1), Hours(5), Hours(4, 30)));
    EXPECT_EQ(table_.Count(), 1);
    // Starts three days before the period, yet is written: HorsPeriode lifts the gate that stopped
    // the line one hour early.
    TLigneResultat hors = Ligne(21, kJour - 3, Hours(60), Hours(48));
    hors.HorsPeriode = true;
    Ajoute(hors);
    EXPECT_EQ(table_.Count(), 2);
    p_.MODE_SUISSE = true;
    Ajoute(Ligne(6, kJour + 6 + Hours(23), Hours(5), Hours(9)));  // starts within the period
    EXPECT_EQ(table_.Count(), 3);
}

TEST_F(EcritureTest, SplitRestOfACrewDayUnderOldRulesIsDropped) {
    TLigneResultat l = Ligne(5, kJour + Hours(6), Hours(10), Hours(12));
    l.Equipage = true;
    // The start lies on the first day of the period, so the date is not what keeps this line out.
    Ajoute(l);
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(EcritureTest, CrewDailyRestBecomesCode17WithTheTextsOf6) {
    p_.ReplaceCodInf6_17 = true;
    TLigneResultat l = Ligne(6, kJour + Hours(6), Hours(7, 30), Hours(9));
    l.Equipage = true;
    const TLigneInfraction& r = Ecrit(l);
    EXPECT_EQ(r.InR_CodeInf, 17);
    EXPECT_EQ(r.InR_CodeInf_EU, "");
    EXPECT_EQ(r.InR_Titre, textes_[139]);
}

TEST_F(EcritureTest, TextsAndFieldsByCode) {
    etat_.FinFenetreHebdo = kJour + 2;
    const TLigneInfraction& r13 = Ecrit(Ligne(13, kJour, Hours(30), Hours(45)));
    EXPECT_EQ(r13.InR_CodeInf, 13);
    EXPECT_EQ(r13.InR_Titre, textes_[143]);
    // 48:00 is the two days from the row's start to FinFenetreHebdo, not the 45 h norm; 30:00 is
    // the duration.
    EXPECT_EQ(r13.InR_Comment, textes_[144] + "30:00" + textes_[145] + "48:00" + textes_[146]);

    TLigneResultat l30 = Ligne(30, kJour + 1, Hours(15), 1);
    l30.Col2 = "H";
    l30.DateFinRepos = kJour + 20 + Hours(23, 59);
    const TLigneInfraction& r30 = Ecrit(l30);
    // The norm passed in is 1, but the text is built from Col2.
    EXPECT_EQ(r30.InR_NormeTXT, "- H");
    EXPECT_EQ(r30.InR_TypeData, -1);
    EXPECT_EQ(r30.InR_Comment, "-> 24/03/2024 23:59");

    // Six 24-hour periods passed by 2 h: durations, so that the excess shows.
    const TLigneInfraction& r8 = Ecrit(Ligne(8, kJour + 2, Hours(146), 6));
    EXPECT_EQ(r8.InR_DureeTXT, "146:00");
    // The norm goes in as 6 days: 6 x 24 = 144 hours.
    EXPECT_EQ(r8.InR_NormeTXT, "144:00");
    EXPECT_EQ(r8.InR_TypeData, 0);

    const TLigneInfraction& r7 = Ecrit(Ligne(7, kJour + 3, Hours(9, 30), Hours(11)));
    EXPECT_EQ(r7.InR_Comment.find("XX"), std::string::npos);
    EXPECT_EQ(r7.InR_TypeData, -1);

    const TLigneInfraction& r25 = Ecrit(Ligne(25, kJour + 4, Hours(700), Hours(689)));
    EXPECT_EQ(r25.InR_Titre, textes_[226]);
    // The line ends at 01:00 and the row at 00:59:59, one second earlier.
    EXPECT_NEAR(r25.InR_DateFinDT, kJour + 4 + Hours(1) - kOneSecond, 1e-9);
}

TEST_F(EcritureTest, FifthClassFollowsTheGravityAfterJuly2010) {
    p_.CLASS5_2010855 = 1;
    // The period moves to 2010 as well, or the gate on the start would drop the three lines below.
    etat_.DebutPeriode = EncodeDate(2010, 7, 20);
    etat_.FinPeriode = EncodeDate(2010, 7, 26);
    // 6 h 30 of continuous driving: above 4 h 30 + 20 % and ITG.
    const TDateTime avant = EncodeDate(2010, 7, 22) + Hours(6);
    // 4 h 30 plus 20 % is 5 h 24, so 5 h 30 is over it.
    EXPECT_EQ(Ecrit(Ligne(1, avant, Hours(5, 30), Hours(4, 30))).InR_CinqCL, "O");  // duration rule
    const TDateTime apres = EncodeDate(2010, 7, 24) + Hours(6);
    EXPECT_EQ(Ecrit(Ligne(1, apres, Hours(5, 30), Hours(4, 30))).InR_CinqCL, "N");      // IG
    EXPECT_EQ(Ecrit(Ligne(1, apres + 1, Hours(6, 30), Hours(4, 30))).InR_CinqCL, "O");  // ITG
}

}  // namespace
}  // namespace karvelon::test_uZemLignesInfractionEU
