// The end-time and company-card dialogs, driven through their accessors and buttons.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>

#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/tests/DialoguesFixture.h"
#include "forms/dialogs/uFormDonneesCarteEntreprise.h"
#include "forms/dialogs/uFormHeureFinControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::test_Saisie {
namespace {

// Throws with the name of a missing edit, so the failure says which one was expected.
QLineEdit& Edit(QWidget& forme, const char* nom) {
    auto* edit = forme.findChild<QLineEdit*>(nom);
    if (edit == nullptr)
        throw std::logic_error(nom);
    return *edit;
}

class SaisieTest : public testing::DialoguesTest {};

TEST_F(SaisieTest, EndTimeIsReadWithoutItsDateWhateverTheResult) {
    const TDateTime maintenant = EncodeDateTime(2024, 3, 13, 17, 45);
    // The time must read the same after "OK" and after a plain close, which leaves the result at
    // Aucun.
    for (const bool valide : {true, false}) {
        TFormHeureFinControle forme;
        forme.SetHeureFin(maintenant);
        // The form is never shown here, so isVisible would be false anyway. isVisibleTo tells
        // whether the button itself is hidden.
        EXPECT_FALSE(forme.BitBtn2().isVisibleTo(&forme));
        forme.TimePicker().setTime(QTime(18, 5));
        if (valide)
            forme.BitBtn1().click();
        else
            forme.close();
        EXPECT_EQ(forme.Resultat(), valide ? TFormAncetreDetail::Valide : TFormAncetreDetail::Aucun);
        // 30 December 1899 is day zero of TDateTime, so the value is only the fraction of a day:
        // 18:05 is 1085 of 1440 minutes, about 0.7535.
        EXPECT_DOUBLE_EQ(forme.GetHeureFin(), EncodeDateTime(1899, 12, 30, 18, 5));
    }
    TFormHeureFinControle forme;
    forme.SetHeureFin(maintenant);
    // 17:45 is about 0.7396. Subtracting the large day number loses some low digits, hence the
    // tolerance instead of an exact comparison.
    EXPECT_NEAR(forme.GetHeureFin(), maintenant - EncodeDate(2024, 3, 13), 1e-9);
}

TEST_F(SaisieTest, CompanyCardNeedsANameThenANumber) {
    TFormDonneesCarteEntreprise forme;
    // Only the serial number is preset. Its edit is disabled, yet the value must come back
    // unchanged with the typed ones.
    forme.SetDonneesCarte({"", "", "SER42"});
    ShowActive(forme);
    EXPECT_FALSE(Edit(forme, "EditNumeroSerie").isEnabled());
    EXPECT_EQ(Edit(forme, "EditNumeroCarte").maxLength(), 16);
    const struct {
        const char* nom;
        const char* numero;
        const char* message;
        const char* focus;
    } cas[] = {
        {" ", "1234", "Raison Sociale obligatoire", "EditNom"},
        {"TRANSEXPRESS", "  ", "Numéro de carte obligatoire", "EditNumeroCarte"},
    };
    // Each row leaves one field blank and the other filled, so the message and the focus point to
    // that field alone.
    for (const auto& c : cas) {
        Edit(forme, "EditNom").setText(c.nom);
        Edit(forme, "EditNumeroCarte").setText(c.numero);
        forme.BitBtn1().click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(NomFocus(), c.focus);
        EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Aucun);
    }
    // The name still holds the text of the last row, so the number is all that was missing.
    Edit(forme, "EditNumeroCarte").setText("1234");
    forme.BitBtn1().click();
    EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Valide);
    const TDonneesCarteEntreprise lu = forme.DonneesCarte();
    EXPECT_EQ(lu.RaisonSociale, "TRANSEXPRESS");
    EXPECT_EQ(lu.NumeroCarte, "1234");
    EXPECT_EQ(lu.NumeroSerie, "SER42");
}

TEST_F(SaisieTest, EscapeCancelsTheCompanyCard) {
    TFormDonneesCarteEntreprise forme;
    ShowActive(forme);
    Edit(forme, "EditNom").setFocus();
    // The key goes to the focused edit rather than to the form, as it does when a user presses
    // Escape while typing.
    QTest::keyClick(&Edit(forme, "EditNom"), Qt::Key_Escape);
    EXPECT_EQ(forme.Resultat(), TFormAncetreDetail::Annule);
    EXPECT_FALSE(forme.isVisible());
}

TEST_F(SaisieTest, TheRegistryMakesEachDialogBehindItsInterface) {
    QWidget owner;
    // Declared after the owner, the dialogs are destroyed before it. In the other order a parent
    // would delete its children while these pointers still own them.
    std::unique_ptr<TFormAncetre> carte(CreeForme(kFormDonneesCarteEntreprise, &owner));
    std::unique_ptr<TFormAncetre> heure(CreeForme(kFormHeureFinControle, &owner));
    EXPECT_NE(dynamic_cast<IFormeDonneesCarteEntreprise*>(carte.get()), nullptr);
    EXPECT_NE(dynamic_cast<IFormeHeureFinControle*>(heure.get()), nullptr);
}

}  // namespace
}  // namespace karvelon::test_Saisie
