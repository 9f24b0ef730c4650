// The fines calculator: durations, hours steps and the window's computing.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "display/testing/GuiTest.h"
#include "engine/results/fines/uMontantInfraction.h"
#include "infringement-tools/amendes/CalculAmendes.h"
#include "infringement-tools/amendes/FormAmendes.h"

namespace karvelon::testing {
namespace {

// Hours and minutes fail separately: "1x0:30" loses its hours but keeps 30 minutes, and "010:3x"
// keeps only its 10 hours. A text without a colon is all hours. Blanks around a number are
// ignored, so "  2: 5" is 2 * 60 + 5 = 125 minutes. The parser accepts a minus sign, although the
// window's mask takes only digits.
TEST(CalculAmendes, DurationTextsInDays) {
    const struct {
        const char* texte;
        double jours;
    } cas[] = {
        {" 10:30", 0.4375}, {"010:30", 0.4375}, {"  1:00", 1.0 / 24}, {"   :  ", 0}, {"000:00", 0},
        {"999:59", (999 * 60 + 59) / 1440.0}, {"1x0:30", 30 / 1440.0}, {"010:3x", 10 / 24.0},
        {"", 0}, {"10", 10 / 24.0}, {"-01:00", -1 / 24.0}, {"  2: 5", 125 / 1440.0},
    };
    for (const auto& c : cas) EXPECT_DOUBLE_EQ(DureeEnJours(c.texte), c.jours) << '"' << c.texte << '"';
}

// Both limits are tried from the limit itself and, at the top, from one step below it. Hours that
// cannot be read count as 0 before the step, so "ab :12" moved by -1 is clamped to "000:12". Blank
// hours follow the same rule, and the result always has leading zeros, as " 10:30" to "011:30"
// shows.
TEST(CalculAmendes, HoursStepsKeepTheMinutesWithinBounds) {
    const struct {
        const char* texte;
        int delta;
        const char* attendu;
    } cas[] = {
        {"000:00", -1, "000:00"}, {"000:45", 1, "001:45"}, {" 10:30", 1, "011:30"},
        {" 10:30", -1, "009:30"}, {"999:15", 1, "999:15"}, {"998:15", 1, "999:15"},
        {"   :  ", 1, "001:  "}, {"ab :12", -1, "000:12"},
    };
    for (const auto& c : cas) EXPECT_EQ(DecaleHeures(c.texte, c.delta), c.attendu) << c.texte << ' ' << c.delta;
}

TEST(CalculAmendes, CodesAreTheTextBeforeTheFirstDash) {
    EXPECT_EQ(CodeElement("B10-Conduite 2 semaines 90h"), "B10");
    EXPECT_EQ(CodeElement("NOT-Norvège Transport"), "NOT");
    EXPECT_EQ(CodeElement("sans tiret"), "sans tiret");
}

// Each test gets a new window, already shown when its body starts. The focus test needs this,
// because Qt gives the keyboard focus only within an active window.
class FormAmendesTest : public GuiTest {
protected:
    FormAmendesTest() { ShowActive(fenetre); }
    // findText returns -1 for an unknown label, so a misspelled type would leave the list without
    // a choice and nothing would be computed.
    void Choisit(const char* type) { fenetre.Types()->setCurrentIndex(fenetre.Types()->findText(QString::fromUtf8(type))); }
    static void Saisit(QLineEdit* champ, const char* texte) { champ->setText(QString::fromUtf8(texte)); }
    // Goes through the window's own reader, so the tests see the same six characters that Calculer
    // parses.
    std::string Texte(const QLineEdit* champ) { return TFormAmendes::TexteChamp(*champ); }

    TFormAmendes fenetre;
};

TEST_F(FormAmendesTest, StartsWithNoTypeBelgiumAndZeroDurations) {
    EXPECT_EQ(fenetre.windowTitle(), "Calcul des Veveziz");
    EXPECT_EQ(fenetre.Types()->currentIndex(), -1);
    EXPECT_EQ(fenetre.Types()->count(), 33);
    EXPECT_EQ(fenetre.Pays()->currentText(), "BE-Belgique");
    EXPECT_EQ(Texte(fenetre.Duree()), "000:00");
    EXPECT_EQ(Texte(fenetre.Repos()), "000:00");
    // The version label has no accessor, so it is looked for among all the labels of the window.
    bool version = false;
    for (const QLabel* label : fenetre.findChildren<QLabel*>()) version |= label->text() == "ZEM-Merovant V1.0";
    EXPECT_TRUE(version);
}

TEST_F(FormAmendesTest, ABlankLeadingHourReadsAsTheTypedHours) {
    QLineEdit* duree = fenetre.Duree();
    Saisit(duree, " 10:30");
    // Only the colon and minutes are compared, not the place of the blank. DureeEnJours trims the
    // hours on both sides, so the value is 630 / 1440 = 0.4375 either way.
    EXPECT_EQ(Texte(duree).substr(3), ":30");  // the field keeps the blank among the hours
    EXPECT_DOUBLE_EQ(DureeEnJours(Texte(duree)), 0.4375);
}

// The minutes 20 have to survive both the step that is clamped and the one that is not. The last
// click also shows that the buttons of one field leave the other alone: the observed duration
// still starts from 000:00.
TEST_F(FormAmendesTest, PlusAndMinusStayWithinZeroAnd999) {
    fenetre.Moins(fenetre.Duree())->click();
    EXPECT_EQ(Texte(fenetre.Duree()), "000:00");
    Saisit(fenetre.Repos(), "999:20");
    fenetre.Plus(fenetre.Repos())->click();
    EXPECT_EQ(Texte(fenetre.Repos()), "999:20");
    fenetre.Moins(fenetre.Repos())->click();
    EXPECT_EQ(Texte(fenetre.Repos()), "998:20");
    fenetre.Plus(fenetre.Duree())->click();
    EXPECT_EQ(Texte(fenetre.Duree()), "001:00");
}

// 60 hours is above the 56 of the weekly types, so only the missing type holds the result back. An
// amount of "0" would mean that the computation had run; the label has to be empty.
TEST_F(FormAmendesTest, NoTypeChosenComputesNothing) {
    Saisit(fenetre.Duree(), "060:00");
    fenetre.BoutonCalculer()->click();
    EXPECT_EQ(fenetre.CodeType()->text(), "");
    EXPECT_EQ(fenetre.CodePays()->text(), "");
    EXPECT_EQ(fenetre.Montant()->text(), "");
}

TEST_F(FormAmendesTest, BelgiumGivesTheFineOfTheRoutineAndAnotherCountryNone) {
    Choisit("B7-Conduite hebdomadaire 56h");
    Saisit(fenetre.Duree(), "060:00");
    fenetre.BoutonCalculer()->click();
    // The expected fine comes from the routine itself, with 60 hours as 60 / 24 = 2.5 days and no
    // rest. The check below that it is above 0 keeps two zeros from passing as a match.
    const int attendu = GetMontantInfraction("BE", "B7", 60 / 24.0, 0);
    ASSERT_GT(attendu, 0);
    EXPECT_EQ(fenetre.CodeType()->text(), "B7");
    EXPECT_EQ(fenetre.CodePays()->text(), "BE");
    EXPECT_EQ(fenetre.Montant()->text(), QString::number(attendu));

    // Type and durations stay as they were, so the fall to 0 comes from the country alone.
    fenetre.Pays()->setCurrentIndex(fenetre.Pays()->findText("NL-Pays bas"));
    fenetre.BoutonCalculer()->click();
    EXPECT_EQ(fenetre.CodePays()->text(), "NL");
    EXPECT_EQ(fenetre.Montant()->text(), "0");
}

// The rest entered picks the column of the table: the same excess costs less after a longer
// break or rest.
TEST_F(FormAmendesTest, TheRestTakenChangesTheFine) {
    // Within each pair only the rest differs. 4:45 is 15 minutes over 4h30, and a break of 20
    // minutes lowers the fine from 40 to 30. 12:00 is 2 hours over 10h, and 6 hours of rest lower
    // it from 180 to 130.
    const struct {
        const char* type;
        const char* duree;
        const char* repos;
        const char* montant;
    } cas[] = {
        {"C1-Conduite sans interruptions 4h30", "004:45", "000:00", "40"},
        {"C1-Conduite sans interruptions 4h30", "004:45", "000:20", "30"},
        {"B4-Conduite journalière 10h", "012:00", "000:00", "180"},
        {"B4-Conduite journalière 10h", "012:00", "006:00", "130"},
    };
    for (const auto& c : cas) {
        Choisit(c.type);
        Saisit(fenetre.Duree(), c.duree);
        Saisit(fenetre.Repos(), c.repos);
        fenetre.BoutonCalculer()->click();
        EXPECT_EQ(fenetre.Montant()->text().toStdString(), c.montant) << c.type << " " << c.repos;
    }
}

TEST_F(FormAmendesTest, LeavingTheObservedDurationRecomputes) {
    Choisit("B7-Conduite hebdomadaire 56h");
    fenetre.Duree()->setFocus();
    ProcessEvents();
    EXPECT_EQ(fenetre.Montant()->text(), "0");  // entering the field computed
    // Setting the text sends no focus event, so the amount is still the old one until the focus
    // moves. That move sends FocusOut to this field and FocusIn to the other, and both run
    // Calculer.
    Saisit(fenetre.Duree(), "060:00");
    fenetre.Repos()->setFocus();
    ProcessEvents();
    EXPECT_EQ(fenetre.Montant()->text(), QString::number(GetMontantInfraction("BE", "B7", 60 / 24.0, 0)));
}

}  // namespace
}  // namespace karvelon::testing
