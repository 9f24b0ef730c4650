// Findings rows of the Swiss module.
#include <gtest/gtest.h>

#include <optional>

#include "SwissTestSupport.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_uZemResultatsSuisse {
namespace {

using testing::At;
using testing::Hours;

const TDateTime kJour = At(2024, 3, 6);  // the period: one Wednesday

// Feeds single result lines to the module and checks the rows that come out. SetUp provides the
// texts before Prepare. t_ must stay declared after module_, because members are built in
// declaration order and t_ takes the module.
class SwissRows : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UseEngineTexts(module_, answers_);
        Prepare();
    }
    void Prepare() { t_.Prepare(kJour, kJour); }

    // Adds one line and returns its row, found by line number instead of position: the count
    // before Add is the number the new row gets. The line must pass the period and crew filters,
    // otherwise the count check fails and an empty row comes back. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    TLigneInfraction Seule(const TLigneResultat& l) {
        const std::size_t avant = t_.Rows().size();
        t_.Add(l);
        const auto rows = t_.Rows();
        EXPECT_EQ(rows.size(), avant + 1);
        for (const auto& r : rows)
            if (r.InR_CodeLigne == static_cast<int>(avant)) return r;
        return {};
    }
    TLigneResultat L(int code, TDateTime valeur, TDateTime norme) const {
        return t_.Line(code, kJour + Hours(6), kJour + Hours(18), valeur, norme);
    }

    FormatSettingsGuard format_{TZemFormatSettings{}};
    TZemModuleInfractionSuisse module_;
    testing::ParameterAnswers answers_;
    TZemModuleInfractionSuisseTest t_{module_};
};

// Codes 8, 3, 50 and 19 carry plain numbers, so their values print as whole numbers instead of
// hh:mm and their type is 1.
TEST_F(SwissRows, WholeNumberCodes) {
    const auto r8 = Seule(L(8, 7, 6));
    EXPECT_EQ(r8.InR_CodeInf, 8);
    EXPECT_EQ(r8.InR_DureeTXT, "7");
    EXPECT_EQ(r8.InR_NormeTXT, "6");
    EXPECT_EQ(r8.InR_DureeVAL, 7);
    EXPECT_EQ(r8.InR_TypeData, 1);
    EXPECT_EQ(r8.InR_Titre, "Nombre de périodes de 24 heures consécutives dépassé");

    TLigneResultat l3 = L(3, 3, 2);
    l3.Col2 = "0";
    const auto r3 = Seule(l3);
    EXPECT_EQ(r3.InR_DureeTXT, "3");
    EXPECT_EQ(r3.InR_Col2, "0");
    EXPECT_EQ(r3.InR_TypeData, 1);
    EXPECT_EQ(r3.InR_Comment, "Conduite journalière étendue plus de deux fois dans la semaine");

    const auto r50 = Seule(L(50, 99.5, 90));
    EXPECT_EQ(r50.InR_DureeTXT, "100");  // rounded, halves to even
    EXPECT_EQ(r50.InR_NormeTXT, "90");
    EXPECT_EQ(r50.InR_TypeData, 1);

    TLigneResultat l19 = L(19, 4, 3);
    l19.NonInfraction = true;
    const auto r19 = Seule(l19);
    EXPECT_EQ(r19.InR_DureeTXT, "4");
    EXPECT_EQ(r19.InR_TypeData, 1);
    EXPECT_EQ(r19.InR_Infrac, "N");
    EXPECT_EQ(r19.InR_Comment,
              "Plus de 3 repos journaliers réduits entre deux repos hebdomadaires");
}

// For code 30 the norm argument is a mark, not a duration: 0 prints + and 1 prints -, followed by
// the kind from Col2. These rows have no norm value and type -1. The 95 h of H exceed 90 h, so
// that row gets a real norm of 90 h and type 0.
TEST_F(SwissRows, CompensationRows) {
    struct Case {
        const char* kind;
        TDateTime montant;
        TDateTime norme;
        const char* normeTxt;
        TDateTime normeVal;
        int typeData;
    };
    for (const Case c :
         {Case{"H", Hours(12), 0, "+ H", 0, -1}, Case{"R", Hours(2), 1, "- R", 0, -1},
          Case{"H", Hours(95), 0, "> 90:00", Hours(90), 0}}) {
        TLigneResultat l = L(30, c.montant, c.norme);
        l.Col2 = c.kind;
        l.NonInfraction = true;
        const auto r = Seule(l);
        EXPECT_EQ(r.InR_NormeTXT, c.normeTxt);
        EXPECT_DOUBLE_EQ(r.InR_NormeVAL, c.normeVal);
        EXPECT_EQ(r.InR_TypeData, c.typeData);
        EXPECT_EQ(r.InR_Infrac, "N");
        EXPECT_EQ(r.InR_Titre, "Récupération prise ou à prendre");
    }
}

// The same 5:30 of code 1 sets the flag under UE but not under OTR1, and 5:20 is too little even
// under UE. Rests are judged the other way round, by how short they are: code 6 flags 5:59 but not
// 6:00.
TEST_F(SwissRows, FifthClassUnderUe) {
    struct Case {
        const char* reglementation;
        int code;
        TDateTime valeur;
        TDateTime norme;
        bool cinquieme;
    };
    for (const Case c :
         {Case{"UE", 1, Hours(5, 30), Hours(4, 30), true},
          Case{"UE", 1, Hours(5, 20), Hours(4, 30), false},
          Case{"OTR1", 1, Hours(5, 30), Hours(4, 30), false},
          Case{"UE", 2, Hours(12, 1), Hours(10), true}, Case{"UE", 6, Hours(5, 59), Hours(9), true},
          Case{"UE", 6, Hours(6), Hours(9), false}, Case{"UE", 13, Hours(19), Hours(24), true}}) {
        t_.Params().Reglementation = c.reglementation;
        const auto r = Seule(L(c.code, c.valeur, c.norme));
        EXPECT_EQ(r.InR_CinqCL, c.cinquieme ? "O" : "") << c.code << " " << DureeToHHMM(c.valeur);
    }
}

// A line that ends before the period is dropped. One that overlaps its start is kept with its own
// start time, here two hours before kJour.
TEST_F(SwissRows, PeriodAndCrewFilter) {
    t_.Add(t_.Line(2, kJour - 1, kJour - Hours(1), Hours(10), Hours(9)));         // ends before
    t_.Add(t_.Line(2, kJour - Hours(2), kJour + Hours(1), Hours(10), Hours(9)));  // straddles
    ASSERT_EQ(t_.Rows().size(), 1u);
    EXPECT_DOUBLE_EQ(t_.Rows()[0].InR_DateDeb, kJour - Hours(2));

    // Code 5 is dropped when a crew and regulation type 1 come together. Changing either of them
    // lets the line through, so the count goes from 1 to 2 to 3.
    t_.SetCrew(1);
    t_.Add(L(5, Hours(10), Hours(12)));
    EXPECT_EQ(t_.Rows().size(), 1u);  // code 5 of a crew under type 1
    t_.Params().TypeReglementation = 2;
    t_.Add(L(5, Hours(10), Hours(12)));
    EXPECT_EQ(t_.Rows().size(), 2u);
    t_.SetCrew(0);
    t_.Params().TypeReglementation = 1;
    t_.Add(L(5, Hours(10), Hours(12)));
    EXPECT_EQ(t_.Rows().size(), 3u);
}

TEST_F(SwissRows, CodeMappingAndComments) {
    const TDateTime echeance = At(2024, 3, 10, 23, 59);
    // For codes 15 and 11 the norm argument is a deadline date, which moves into the comment as
    // 10/03; the code 15 row shows that norm text and value stay blank. Code 15 is reported as 11
    // but keeps its own wording.
    TLigneResultat l15 = L(15, Hours(2), echeance);
    const auto r15 = Seule(l15);
    EXPECT_EQ(r15.InR_CodeInf, 11);
    EXPECT_EQ(r15.InR_Comment, "Récupération à vérifier, échéance le 10/03");
    EXPECT_EQ(r15.InR_NormeTXT, "");
    EXPECT_EQ(r15.InR_NormeVAL, 0);
    EXPECT_EQ(r15.InR_TypeData, -1);

    TLigneResultat l11 = L(11, Hours(2), echeance);
    l11.NonInfraction = true;
    EXPECT_EQ(Seule(l11).InR_Comment, "Récupération prise avant le 10/03");
    EXPECT_EQ(Seule(L(11, Hours(2), echeance)).InR_Comment,
              "Récupération à prendre avant le 10/03");

    // L starts at 06:00, so this deadline gives the 150:00 in the comments. Codes 13 and 14 are
    // both reported as 10. For 13 the end becomes start plus rest, 6 + 20 = 26 h, replacing the 18
    // h set by L.
    t_.SetWeeklyDeadline(kJour + Hours(6) + Hours(150));
    const auto r13 = Seule(L(13, Hours(20), Hours(24)));
    EXPECT_EQ(r13.InR_CodeInf, 10);
    EXPECT_EQ(r13.InR_Comment,
              "Repos de 20:00 pris dans un délai de 150:00 après le précédent repos hebdomadaire");
    EXPECT_DOUBLE_EQ(r13.InR_DateFinDT, kJour + Hours(26));
    // A rest of 1001 h is read as no rest at all and switches the wording.
    EXPECT_EQ(Seule(L(13, Hours(1001), Hours(24))).InR_Comment,
              "Aucun repos hebdomadaire pendant 150:00 heures");
    const auto r14 = Seule(L(14, Hours(20), Hours(24)));
    EXPECT_EQ(r14.InR_CodeInf, 10);
    EXPECT_EQ(r14.InR_Comment, "Repos hebdomadaire non pris dans le délai");

    // Here too the end follows from the duration: 6 + 11 = 17 h.
    const auto r40 = Seule(L(40, Hours(11), Hours(1)));
    EXPECT_EQ(r40.InR_Comment, "Repos de fin de semaine de 11:00");
    EXPECT_DOUBLE_EQ(r40.InR_DateFinDT, kJour + Hours(17));

    // The comment lists the parts by start time, not by slot: 12:00 to 14:30 comes first with
    // 2:30, then the 9 h of slot 0.
    t_.SetDailyRestSlot(0, kJour + Hours(20), kJour + Hours(29));
    t_.SetDailyRestSlot(1, kJour + Hours(12), kJour + Hours(14, 30));
    const auto r5 = Seule(L(5, Hours(11, 30), Hours(12)));
    EXPECT_EQ(r5.InR_Comment, "Repos pris en 2 parties : 02:30, 09:00");

    EXPECT_EQ(Seule(L(7, Hours(9), Hours(11))).InR_TypeData, -1);
    EXPECT_EQ(Seule(L(35, Hours(6), Hours(5, 30))).InR_Titre, "Intervalle des pauses incorrect");
}

TEST_F(SwissRows, TitlesThatCarryANumber) {
    t_.Params().DouzeSemaines = 16;
    EXPECT_EQ(Seule(L(23, Hours(50), Hours(48))).InR_Titre,
              "Temps de service moyen sur 16 semaines dépassé");
    for (const auto& [n, titre] : std::vector<std::pair<int, std::string>>{
             {3, "Temps de service sur une période de 3 mois dépassé"},
             {4, "Temps de service sur une période de 4 mois dépassé"},
             {6, "Temps de service sur une période de 6 mois dépassé"}}) {
        // The title is built when the line is added, so changing the parameter between lines is
        // enough to change the next title.
        t_.Params().ServiceGestionPeriode = n;
        EXPECT_EQ(Seule(L(25, Hours(700), Hours(689))).InR_Titre, titre);
    }
}

TEST_F(SwissRows, WithoutTextFileOnlyCode35HasATitle) {
    answers_.Answers["REPFICHIERTEXTE"] = TVariant("/nonexistent/");
    // The order matters: the new path has to be answered before this call reads it, and Prepare
    // then sets the period up again.
    module_.LoadParametres(0);  // the text file is named at the start of the module
    Prepare();
    for (const int code : {1, 2, 5, 6, 8, 10, 11, 12, 30, 35, 50}) {
        const auto r = Seule(L(code, Hours(10), Hours(9)));
        EXPECT_EQ(r.InR_Titre.empty(), code != 35) << code;
        // Codes 5 and 11 may carry a comment even without the text file; for the other codes it
        // must be empty.
        EXPECT_TRUE(r.InR_Comment.empty() || code == 5 || code == 11) << code << r.InR_Comment;
        EXPECT_EQ(r.InR_CinqCL, "");
    }
}

}  // namespace
}  // namespace karvelon::test_uZemResultatsSuisse
