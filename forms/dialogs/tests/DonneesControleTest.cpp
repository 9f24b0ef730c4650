// The control-data and deletion-comment dialogs, driven through their accessors and buttons.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include "display/controls/zemBoldMaskEdits.h"
#include "forms/dialogs/tests/DialoguesFixture.h"
#include "forms/dialogs/uFormCommentSuppression.h"
#include "forms/dialogs/uFormDonneesControle.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon::test_DonneesControle {
namespace {

// The dialog's widget of that name.
template <class Widget>
Widget& Champ(QWidget& forme, const char* nom) {
    auto* widget = forme.findChild<Widget*>(nom);
    // Throwing with the name makes a missing widget fail the test with a readable cause instead of
    // a null dereference.
    if (widget == nullptr)
        throw std::logic_error(nom);
    return *widget;
}

// Satisfies the Luhn check used for SIREN numbers: doubling every second digit from the right
// gives a sum of 40, a multiple of 10. Followed by the NIC below, the 14 digits sum to 50, so the
// SIRET is valid as well.
constexpr const char* kSirenValide = "732829320";
constexpr const char* kNicValide = "00009";

class DonneesControleTest : public testing::DialoguesTest {
protected:
    std::unique_ptr<TFormDonneesControle> Ouvre() {
        auto forme = std::make_unique<TFormDonneesControle>();
        ShowActive(*forme);
        return forme;
    }
    // Sets the text without key events or a focus change, so the tests usually call the exit
    // handler themselves afterwards.
    static void Saisit(QLineEdit& edit, const char* texte) {
        edit.setText(texte);
    }
};

TEST_F(DonneesControleTest, WrongSirenIsReportedOncePerChange) {
    Pays("CP_NumeroSirenNonBride=0");
    auto forme = Ouvre();
    QLineEdit& siren = Champ<QLineEdit>(*forme, "EditSiren");
    // Only the last digit differs from the valid number, which brings the Luhn sum to 41.
    Saisit(siren, "732829321");
    // Leaving by the focus, as the user does.
    siren.setFocus();
    Champ<QLineEdit>(*forme, "EditNic").setFocus();
    // Pending events are run before the messages and the focus are read, so that work queued by
    // the focus change is done. The focus must then be back on the wrong field.
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"SIREN incorrect"});
    EXPECT_EQ(NomFocus(), "EditSiren");
    // Leaving again with the same wrong text stays silent, which lets the user out of the field
    // after one warning.
    forme->EditSirenExit();
    EXPECT_TRUE(TakeMessages().empty());
    // Another wrong value, with a sum of 42, counts as a change and is reported anew.
    Saisit(siren, "732829322");
    forme->EditSirenExit();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"SIREN incorrect"});
    // A valid or blank SIREN says nothing.
    for (const char* texte : {kSirenValide, ""}) {
        Saisit(siren, texte);
        forme->EditSirenExit();
        EXPECT_TRUE(TakeMessages().empty()) << texte;
    }
}

TEST_F(DonneesControleTest, NicMustMakeAValidSiretWithTheSiren) {
    auto forme = Ouvre();
    Saisit(Champ<QLineEdit>(*forme, "EditSiren"), kSirenValide);
    // With this NIC the 14 digits sum to 42, so the SIRET fails although the SIREN alone is valid.
    Saisit(Champ<QLineEdit>(*forme, "EditNic"), "00001");
    forme->EditNicExit();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"NIC incorrect"});
    EXPECT_EQ(NomFocus(), "EditNic");
    // The NIC follows the same rule as the SIREN: one report for one wrong value.
    forme->EditNicExit();
    EXPECT_TRUE(TakeMessages().empty());
    Saisit(Champ<QLineEdit>(*forme, "EditNic"), kNicValide);
    forme->EditNicExit();
    EXPECT_TRUE(TakeMessages().empty());
    // A 14-digit SIRET typed in the SIREN passes too.
    Saisit(Champ<QLineEdit>(*forme, "EditSiren"), "73282932000009");
    // These are the digits of the valid SIREN and NIC joined, so the whole number passes the check
    // although it is longer than a SIREN.
    forme->EditSirenExit();
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DonneesControleTest, EditionsAndSettingsShapeTheEdits) {
    // One row gives an edition and a parameter line, then the shape expected of the SIREN edit. A
    // longueurSiren of -1 means the maximum length is not checked.
    struct Cas {
        int edition;
        const char* parametres;
        bool nicVisible;
        const char* masqueSiren;
        int longueurSiren;
        const char* frappe;
        const char* sirenObtenu;
    };
    // In the masked row the five typed digits leave four of the nine places blank, read back as
    // "_". The 15-digit setting drops letters, so "12a3b" gives "123". Of the rows that accept
    // letters, the one for edition 2 keeps their case and the others turn them to capitals.
    const Cas cas[] = {
        {0, "CP_NumeroSirenNonBride=0", true, "999999999;1;_", -1, "12345", "12345____"},
        {0, "CP_NumeroSirenNonBride=1", true, "", -1, "ab1", "AB1"},
        {0, "CP_Siren15Chiffres=1", true, "", 15, "12a3b", "123"},
        {1, "CP_Siren15Chiffres=0", false, "", 15, "ab1", "AB1"},
        {2, "CP_Siren15Chiffres=0", false, "", 15, "ab1", "ab1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.parametres) + " edition " + std::to_string(c.edition));
        // The parameters and the edition are put in place before the dialog is opened, and each
        // row gets a dialog of its own.
        Pays(c.parametres);
        Edition(c.edition);
        auto forme = Ouvre();
        QLineEdit& siren = Champ<QLineEdit>(*forme, "EditSiren");
        EXPECT_EQ(forme->IsNicVisible(), c.nicVisible);
        EXPECT_EQ(Champ<QLabel>(*forme, "LabelNic").isVisible(), c.nicVisible);
        // The table holds the mask in its original notation, so it goes through the same
        // conversion before being compared with Qt's mask.
        EXPECT_EQ(siren.inputMask(), ToQtInputMask(c.masqueSiren));
        if (c.longueurSiren > 0)
            EXPECT_EQ(siren.maxLength(), c.longueurSiren);
        siren.setFocus();
        // In a masked edit typing starts at the cursor, so it is put on the first place to make
        // the result independent of where the focus left it.
        siren.setCursorPosition(0);
        QTest::keyClicks(&siren, c.frappe);
        EXPECT_EQ(CanonicalEditText(siren), c.sirenObtenu);
        forme->close();
    }
}

TEST_F(DonneesControleTest, NicLengthAndCaseFollowTheSettings) {
    Pays("CP_NumeroSirenNonBride=1");
    auto libre = Ouvre();
    // Without the restriction the NIC has no mask and takes up to 255 characters, and letters are
    // turned to capitals.
    EXPECT_EQ(Champ<QLineEdit>(*libre, "EditNic").maxLength(), 255);
    EXPECT_TRUE(Champ<QLineEdit>(*libre, "EditNic").inputMask().isEmpty());
    Champ<QLineEdit>(*libre, "EditNic").setFocus();
    QTest::keyClicks(&Champ<QLineEdit>(*libre, "EditNic"), "ab");
    EXPECT_EQ(libre->GetNic(), "AB");
    // Both settings go in one call because Pays builds the parameter file from only the lines it
    // is given. The second one keeps the case as typed.
    Pays("CP_NumeroSirenNonBride=1\nCP_PaysSet=1");
    auto set = Ouvre();
    Champ<QLineEdit>(*set, "EditNic").setFocus();
    QTest::keyClicks(&Champ<QLineEdit>(*set, "EditNic"), "ab");
    EXPECT_EQ(set->GetNic(), "ab");
    Pays("CP_NumeroSirenNonBride=0");
    auto bride = Ouvre();
    EXPECT_FALSE(Champ<QLineEdit>(*bride, "EditNic").inputMask().isEmpty());
    Champ<QLineEdit>(*bride, "EditNic").setFocus();
    Champ<QLineEdit>(*bride, "EditNic").setCursorPosition(0);
    // Seven digits are typed and the mask keeps the first five, the length of a NIC.
    QTest::keyClicks(&Champ<QLineEdit>(*bride, "EditNic"), "1234567");
    EXPECT_EQ(bride->GetNic(), "12345");
}

TEST_F(DonneesControleTest, AccessorsGiveBackWhatWasPresetAndChosen) {
    // The regulations are created before the dialog opens, so that its combo lists them. It shows
    // the Intitule, while GetReglementation returns the SystemeID; the two differ for "CE", which
    // proves the translation.
    for (auto [code, intitule] : {std::pair{"CE", "Règlement CE"}, std::pair{"AETR", "AETR"}}) {
        auto& reglementation = module->Reference().Create<TInfractionReglementation>();
        reglementation.SetSystemeID(code);
        reglementation.SetIntitule(intitule);
    }
    auto forme = Ouvre();
    QComboBox& combo = Champ<QComboBox>(*forme, "ComboBoxReglementation");
    ASSERT_EQ(combo.count(), 2);
    // Nothing is chosen yet: an empty code, and -1 for each group of radio buttons.
    EXPECT_EQ(forme->GetReglementation(), "");
    EXPECT_EQ(forme->GetTypeActivite(), -1);
    EXPECT_EQ(forme->GetModeFonctionnement(), -1);
    EXPECT_FALSE(forme->GetMarchandiseDangereuse());

    // Only the regulation is filled in. The other fields keep their defaults, so applying this
    // preset again later also clears the radio buttons.
    TDonneesControle preset;
    preset.Reglementation = "AETR";
    forme->SetDonnees(preset);
    EXPECT_EQ(combo.currentText(), "AETR");
    EXPECT_EQ(forme->GetReglementation(), "AETR");
    const int ce = combo.findText(QString::fromUtf8("Règlement CE"));
    combo.setCurrentIndex(ce);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand.
    emit combo.activated(ce);
    Champ<QRadioButton>(*forme, "RadioButtonVoyageurs").click();
    Champ<QRadioButton>(*forme, "RadioButtonCompteAutrui").click();
    Champ<QCheckBox>(*forme, "CheckBoxMarchandiseDangereuse").click();
    Champ<QLineEdit>(*forme, "EditSiren").setText(kSirenValide);
    Champ<QLineEdit>(*forme, "EditNic").setText(kNicValide);
    const TDonneesControle lu = forme->Donnees();
    EXPECT_EQ(lu.Reglementation, "CE");
    // The passenger button reads as 1 and the hire button as 0, both distinct from the -1 of no
    // choice.
    EXPECT_EQ(lu.TypeActivite, 1);
    EXPECT_EQ(lu.ModeFonctionnement, 0);
    EXPECT_TRUE(lu.MarchandiseDangereuse);
    EXPECT_EQ(lu.SIREN, kSirenValide);
    EXPECT_EQ(lu.NIC, kNicValide);
    EXPECT_TRUE(lu.NICVisible);
    // Preset back to none.
    forme->SetDonnees(preset);
    EXPECT_EQ(forme->GetTypeActivite(), -1);
    forme->BitBtn1().click();
    EXPECT_EQ(forme->Resultat(), TFormAncetreDetail::Valide);
}

class CommentSuppressionTest : public testing::DialoguesTest {};

TEST_F(CommentSuppressionTest, BlankNameThenBlankCommentAreRefusedWithTheirFocus) {
    TFormCommentSuppression forme;
    forme.SetNomFichier("C_1.XML");
    ShowActive(forme);
    EXPECT_EQ(Champ<QLabel>(forme, "LabelFichier").text(), "C_1.XML");
    Champ<QLineEdit>(forme, "EditNom").setText("   ");
    // The focus is put on the other field first, so finding it on EditNom proves that the refusal
    // moved it.
    Champ<QPlainTextEdit>(forme, "MemoCommentaires").setFocus();
    forme.BitBtn1().click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Nom - Prénom obligatoires"});
    EXPECT_EQ(NomFocus(), "EditNom");
    Champ<QLineEdit>(forme, "EditNom").setText(" Dupont Jean ");
    // Spaces and line breaks alone count as blank.
    Champ<QPlainTextEdit>(forme, "MemoCommentaires").setPlainText(" \n ");
    forme.BitBtn1().click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Commentaire obligatoire"});
    EXPECT_EQ(NomFocus(), "MemoCommentaires");
    // Two refusals have left the dialog without a result, so it can still be completed.
    EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Aucun);
    Champ<QPlainTextEdit>(forme, "MemoCommentaires").setPlainText(QString(250, QLatin1Char('x')));
    // The comment is cut to 200 characters when read: 250 were set.
    EXPECT_EQ(forme.Commentaires().size(), 200u);
    forme.BitBtn1().click();
    EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Valide);
    // The spaces around the name are kept; they are ignored only when deciding whether it is
    // blank.
    EXPECT_EQ(forme.Utilisateur(), " Dupont Jean ");
}

}  // namespace
}  // namespace karvelon::test_DonneesControle
