/*
 * Checks how one raw finding becomes a finished result row. The fixture supplies the state the
 * writer needs, that is texts, result table, row counter, period and a few limits, and the tests
 * push single findings through AjouteResultat. They cover which findings the period filter keeps,
 * and how the texts, norm, comment, data type and fifth-class mark depend on the code.
 */
#include <gtest/gtest.h>

#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011::essai::test_uZemSuisse2011Resultats {
namespace {

// A writer over the week of Lundi(), with texts "T<n>" for every entry.
class Ecrivain : public ::testing::Test {
protected:
    Ecrivain() {
        // Each text names its own index, so an expected value such as T153 proves which entry the
        // writer picked.
        for (int i = 0; i < kTailleFIArray; ++i) textes_[i] = "T" + std::to_string(i);
        // The state only points at the fixture's members, so a test can read the table directly
        // after a write.
        E.Textes = &textes_;
        E.Resultats = &table_;
        E.CompteurLignes = &compteur_;
        E.DebutPeriode = Jour(0);
        // The last second of Sunday, the same kind of bound that CalculPeriode sets for a real
        // run.
        E.FinPeriode = Jour(6, 23, 59) + 59 * kOneSecond;
        E.P.COND_CC = Hours(4, 30);
        E.P.INTER_45 = Hours(0, 45);
    }

    // Writes one finding and returns the row just added. The reference points into the table, so
    // tests finish reading it before they write the next row.
    const TLigneInfraction& Ecrit(const TLigneResultat& l) {
        const std::size_t avant = table_.Lignes().size();
        AjouteResultat(E, l);
        EXPECT_EQ(table_.Lignes().size(), avant + 1) << "row dropped";
        return table_.Lignes().back();
    }
    // Tells by the row count whether the period filter let the finding through.
    bool Garde(const TLigneResultat& l) {
        const std::size_t avant = table_.Lignes().size();
        AjouteResultat(E, l);
        return table_.Lignes().size() > avant;
    }

    FormatSettingsGuard format_{TZemFormatSettings{}};
    TEtatSuisse2011 E;
    TFIArray textes_;
    TTableResultats table_;
    int compteur_ = 0;
};

TEST_F(Ecrivain, PeriodFilterKeepsA26WeekRowEndingInsideThePeriod) {
    struct Cas {
        int code;
        TDateTime debut, fin;
        bool garde;
    };
    // Code 24 is judged by its end and the other codes here by their start. Both ends of the first
    // range matter: a start at the very first instant is kept, a start on the following Monday is
    // not.
    const Cas cas[] = {
        {24, Jour(-100), Jour(3), true},   // starts long before, ends inside
        {24, Jour(2), Jour(8), false},     // ends after the period
        {24, Jour(-10), Jour(-1), false},  // ends before
        {1, Jour(-1), Jour(1), false},     // any other code starting before
        {1, Jour(6, 23), Jour(8), true},   // starts inside, ends after
        {1, Jour(7), Jour(7, 5), false},   // starts after
        {12, Jour(0), Jour(0), true},      // the first instant
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Garde(Ligne(c.code, 0, c.debut, c.fin, Hours(5), Hours(4), false)), c.garde)
            << c.code << " " << c.debut;
}

TEST_F(Ecrivain, RecoveryNoticeShowsItsSignOrTheNinetyHourCap) {
    // The norm argument carries the mark of the entry: 1 gives a minus sign for a deficit, 0 a
    // plus sign for a surplus. The letter after the sign comes from Col2.
    TLigneResultat deficit = Ligne(30, 0, Jour(1), Jour(2), Hours(5), 1, false, true);
    deficit.Col2 = "H";
    const TLigneInfraction& a = Ecrit(deficit);
    EXPECT_EQ(a.InR_NormeTXT, "- H");
    EXPECT_EQ(a.InR_NormeVAL, 0);
    EXPECT_EQ(a.InR_TypeData, -1);
    EXPECT_EQ(a.InR_DureeTXT, "05:00");
    EXPECT_EQ(a.InR_Infrac, "N");
    EXPECT_EQ(a.InR_Titre, "T153");

    // For this 91 h row, text 158 takes the place of the sign, the norm value becomes 90 h and the
    // data type turns from -1 to 0.
    TLigneResultat grand = Ligne(30, 0, Jour(1), Jour(5), Hours(91), 0, false, true);
    grand.Col2 = "H";
    const TLigneInfraction& b = Ecrit(grand);
    EXPECT_EQ(b.InR_NormeTXT, "T158");
    EXPECT_DOUBLE_EQ(b.InR_NormeVAL, Hours(90));
    EXPECT_EQ(b.InR_TypeData, 0);

    TLigneResultat surplus = Ligne(30, 0, Jour(1), Jour(2), Hours(2), 0, false, true);
    surplus.Col2 = "R";
    EXPECT_EQ(Ecrit(surplus).InR_NormeTXT, "+ R");
}

TEST_F(Ecrivain, ContinuousDrivingCommentListsTheShortBreaksUnderRuleVariant2) {
    // Breaks: 9 min (too short), 15 min, 20 min, 45 min (a full break), 10 min ending after DHFin.
    const TDateTime longueurs[] = {Hours(0, 9), Hours(0, 15), Hours(0, 20), Hours(0, 45),
                                   Hours(0, 10)};
    const TDateTime fins[] = {Jour(1, 8), Jour(1, 9), Jour(1, 10), Jour(1, 11), Jour(1, 13)};
    for (int i = 0; i < 5; ++i)
        E.TabSommeCoup[i + 1] = TReposCoup{longueurs[i], fins[i], i + 1, 0, 0};
    const TLigneResultat l =
        Ligne(1, 2, Jour(1, 6), Jour(1, 12), Hours(5, 10), Hours(4, 30), false);

    // Variant 1 writes the bare text, so the same finding serves as the reference for the list
    // that variant 2 appends.
    E.P.TYPEREGLEMENTATION = 1;
    EXPECT_EQ(Ecrit(l).InR_Comment, "T214");
    E.P.TYPEREGLEMENTATION = 2;
    const TLigneInfraction& r = Ecrit(l);
    EXPECT_EQ(r.InR_Comment, "T2140:15 - 0:20");
    EXPECT_EQ(r.InR_Titre, "T132");
    EXPECT_EQ(r.InR_Point, 2);
    EXPECT_EQ(r.InR_NormeTXT, "04:30");
    // Second row written in this test, and the numbering starts at 0.
    EXPECT_EQ(r.InR_CodeLigne, 1);
}

TEST_F(Ecrivain, FifthClassFollowsTheCodesRule) {
    // With 20 %, the limit for codes 1, 2 and 4 is 1.2 times the norm and must be exceeded: 4 h 30
    // gives 5 h 24, so 5 h 25 is marked and 5 h 24 is not. Likewise, 108 h is exactly 1.2 times 90
    // h and stays unmarked. Code 6 works downwards: below 6 h of a 9 h norm is marked, 6 h itself
    // is not.
    E.P.CC5CLPOURCENTAGE = 0.2;
    struct Cas {
        int code;
        TDateTime duree, norme;
        bool cinquieme;
    };
    const Cas cas[] = {
        {1, Hours(5, 25), Hours(4, 30), true},
        {1, Hours(5, 24), Hours(4, 30), false},
        {2, Hours(12, 1), Hours(10), true},
        {4, Hours(108), Hours(90), false},
        {3, 3, 2, true},
        {6, Hours(5, 59), Hours(9), true},
        {6, Hours(6), Hours(9), false},
        {10, Hours(150), Hours(144), false},
        {12, -1, -1, false},
    };
    for (const Cas& c : cas) {
        const TLigneInfraction& r =
            Ecrit(Ligne(c.code, 0, Jour(1), Jour(2), c.duree, c.norme, false));
        EXPECT_EQ(r.InR_CinqCL, c.cinquieme ? "T159" : "") << c.code << " " << c.duree;
    }
    // The same code 3 finding that was marked in the table above loses its mark under this
    // regulation.
    E.P.REGLEMENTATION = "AETR";
    EXPECT_EQ(Ecrit(Ligne(3, 0, Jour(1), Jour(2), 3, 2, false)).InR_CinqCL, "");
}

TEST_F(Ecrivain, PerCodeValuesAndComments) {
    // Code 3 holds a count, so 3.7 is cut to 3 in both the text and the stored value, not rounded
    // to 4.
    TLigneResultat trois = Ligne(3, 1, Jour(1), Jour(2), 3.7, 2, false);
    trois.Col2 = "0";
    const TLigneInfraction& a = Ecrit(trois);
    EXPECT_EQ(a.InR_DureeTXT, "3");
    EXPECT_EQ(a.InR_NormeTXT, "2");
    EXPECT_DOUBLE_EQ(a.InR_DureeVAL, 3);
    EXPECT_EQ(a.InR_TypeData, 1);
    EXPECT_EQ(a.InR_Comment, "T134");
    EXPECT_EQ(a.InR_Col2, "0");

    // Code 50 is cut in the same way: 92.5 shows as 92.
    const TLigneInfraction& b = Ecrit(Ligne(50, 0, Jour(1), Jour(1, 2), 92.5, 90, false, true));
    EXPECT_EQ(b.InR_DureeTXT, "92");
    EXPECT_EQ(b.InR_NormeTXT, "90");
    EXPECT_EQ(b.InR_Titre, "T231");

    // Code 15 is delivered as code 11 with texts of its own. Its norm argument is a deadline,
    // which moves into the comment as day and month and leaves the norm text empty.
    const TLigneInfraction& c =
        Ecrit(Ligne(15, 0, Jour(1), Jour(2), Hours(2), Jour(13, 23, 59), false));
    EXPECT_EQ(c.InR_CodeInf, 11);
    EXPECT_EQ(c.InR_Comment, "T13117/03");
    EXPECT_EQ(c.InR_Titre, "T150");
    EXPECT_EQ(c.InR_NormeTXT, "");
    EXPECT_EQ(c.InR_TypeData, -1);
    // The last argument selects the wording for code 11: text 230 when it is true, text 130 when
    // it is left out.
    EXPECT_EQ(Ecrit(Ligne(11, 0, Jour(1), Jour(2), Hours(2), Jour(13), false, true)).InR_Comment,
              "T23017/03");
    EXPECT_EQ(Ecrit(Ligne(11, 0, Jour(1), Jour(2), Hours(2), Jour(13), false)).InR_Comment,
              "T13017/03");

    const TLigneInfraction& d =
        Ecrit(Ligne(40, 0, Jour(4, 20), Jour(5, 8), Hours(12), Hours(13), false));
    EXPECT_EQ(d.InR_Comment, "T20612:00");
    EXPECT_DOUBLE_EQ(d.InR_DateFinDT, Jour(5, 8));
    const TLigneInfraction& e =
        Ecrit(Ligne(10, 0, Jour(1), Jour(8), Hours(150), Hours(144), false));
    // For code 10 the end is start plus duration, not the end passed in: 150 h after day 1 is day
    // 7 at 06:00, whereas the finding said day 8.
    EXPECT_DOUBLE_EQ(e.InR_DateFinDT, Jour(1) + Hours(150));
    EXPECT_EQ(e.InR_NormeTXT, "144:00");

    TLigneResultat trenteEtUn = Ligne(31, 0, Jour(1), Jour(1, 7), Hours(7), Hours(6), false);
    trenteEtUn.Col2 = "00:15:00";
    EXPECT_EQ(Ecrit(trenteEtUn).InR_Comment, "00:15:00");

    TLigneResultat dixNeuf = Ligne(19, 0, Jour(1), Jour(6), 5, 3, false, true);
    dixNeuf.DateDebutRepos = Jour(1);
    // Without a text table the row must still be written, just with an empty title.
    E.Textes = nullptr;
    const TLigneInfraction& f = Ecrit(dixNeuf);
    EXPECT_EQ(f.InR_DureeTXT, "5");
    EXPECT_EQ(f.InR_Titre, "");
    EXPECT_DOUBLE_EQ(f.InR_DateDebutRepos, Jour(1));
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemSuisse2011Resultats
