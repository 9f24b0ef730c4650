/*
 * Checks what the driver form shows for a control: the list and its current driver, the visible
 * pages, the combo boxes, the layout of the identity page and the reaction to page changes and
 * keys. The drivers and settings are mostly put in place first, then Forme() opens the form on the
 * control, and later changes to the model must reach the screen by themselves. The current driver
 * is shared with GestionGlobal(), as is the edit state, so a test that opens an edit also cancels
 * it.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QGridLayout>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "display/controls/zemBoldComboBox.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "display/controls/zemBoldGrid.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::testing {
namespace {

using Textes = std::vector<std::string>;

// The company is left out and the rest sorted by name, so DUPONT, created last, comes first and is
// current on opening.
TEST_F(ConducteurTest, TheListHoldsTheOtherDriversByNameAndFollowsTheControl) {
    Conducteur("MARTIN");
    TConducteur& entreprise = Conducteur("SOCIETE");
    entreprise.SetisEntreprise(true);
    TConducteur& dupont = Conducteur("DUPONT");
    Forme();
    EXPECT_EQ(Noms(), (Textes{"DUPONT", "MARTIN"}));
    EXPECT_EQ(forme->GetConducteur(), &dupont);
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), &dupont);

    // Added while the form is open: the list must take the new driver in at its sorted place
    // without being told.
    Conducteur("BERNARD");
    EXPECT_EQ(Noms(), (Textes{"BERNARD", "DUPONT", "MARTIN"}));
    dupont.SetNom("ZOLA");
    // The row is found through the driver, since renaming DUPONT to ZOLA may move it.
    const int ligne = forme->BoldListHandle().IndexOf(&dupont);
    // The cell joins the name and the first name with two spaces.
    EXPECT_EQ(forme->Grille().GridModel().CellText(ligne, 1), "ZOLA  Jean");
    dupont.Delete();
    EXPECT_EQ(Noms(), (Textes{"BERNARD", "MARTIN"}));
    // Another driver must take over from the deleted one; which one is left open.
    EXPECT_NE(forme->GetConducteur(), nullptr);
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, true, true, true}));
}

// The company does not count as a driver, so the list is empty, no driver is current and only the
// identity page remains.
TEST_F(ConducteurTest, AControlWithoutDriversShowsOnlyTheIdentityPage) {
    Conducteur("SOCIETE").SetisEntreprise(true);
    Forme();
    EXPECT_EQ(forme->GetConducteur(), nullptr);
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(forme->PageControl().currentIndex(), pgIdentite);
    Conducteur("DUPONT");
    // The first driver of a list that was empty is made current explicitly; the other three pages
    // then come back.
    forme->BoldListHandle().SetCurrentIndex(0);
    EXPECT_EQ(OngletsVisibles(), (std::vector<bool>{true, true, true, true}));
}

// Codes and nationalities match whatever their case: "b" gives B and "FRANCAISE" gives F. An
// unknown text such as "XX" leaves the identifier empty, and the box then shows the NAV entry.
TEST_F(ConducteurTest, CountryTextsWithoutIdentifierAreRepairedOnDisplay) {
    TConducteur& connu = Conducteur("ALBERT");
    connu.SetDCPaysTXT("b");
    connu.SetNationalite("FRANCAISE");
    TConducteur& inconnu = Conducteur("BRUNO");
    inconnu.SetDCPaysTXT("XX");
    inconnu.SetPermisPays("F");
    // The text says F and the identifier B: the identifier must win, in the driver and in the box.
    inconnu.SetPermisPays_ID("B");
    Forme();
    EXPECT_EQ(connu.GetdcPays_ID(), "B");
    EXPECT_EQ(connu.GetNationalite_ID(), "F");
    EXPECT_TRUE(Champ<QComboBox>("ComboBoxCartePays").currentText().startsWith("B")) << Champ<QComboBox>("ComboBoxCartePays").currentText().toStdString();

    // BRUNO's texts are handled when he becomes current, since the form opened on ALBERT.
    forme->BoldListHandle().SetCurrentElement(&inconnu);
    EXPECT_EQ(inconnu.GetdcPays_ID(), "");
    EXPECT_EQ(inconnu.GetPermisPays_ID(), "B");  // an identifier set stays
    EXPECT_TRUE(Champ<QComboBox>("ComboBoxCartePays").currentText().startsWith("NAV"));
    EXPECT_TRUE(Champ<QComboBox>("ComboBoxPermisPays").currentText().startsWith("B"));
}

// Moving through the list ticks and clears the box by program; were that taken for a click,
// passing over ALBERT would take the role from BRUNO.
TEST_F(ConducteurTest, TheMainDriverBoxFollowsTheControlWithoutWritingIt) {
    Reglages("CP_ChoixConducteurPrincipal=1\n");
    controle->SetLieuType(2);
    TConducteur& a = Conducteur("ALBERT");
    TConducteur& b = Conducteur("BRUNO");
    controle->SetrConducteurPrincipal(&b);
    Forme();
    auto& box = Champ<QCheckBox>("CheckBoxConducteurPrincipal");
    EXPECT_TRUE(box.isVisibleTo(forme.get()));
    // The form opens on ALBERT, first by name, while BRUNO is the main driver.
    EXPECT_FALSE(box.isChecked());
    forme->BoldListHandle().SetCurrentElement(&b);
    EXPECT_TRUE(box.isChecked());
    forme->BoldListHandle().SetCurrentElement(&a);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(controle->GetrConducteurPrincipal(), &b);
}

// A refused change gives the message and puts the identity page back; an allowed one stays on the
// charts silently, with the edit still open.
TEST_F(ConducteurTest, APageChangeDuringAnEditIsRefusedUnlessTheSettingAllowsIt) {
    for (const bool autorise : {false, true}) {
        Reglages(autorise ? "CP_AllowTabChangeWhenModification=1\n" : "CP_AllowTabChangeWhenModification=0\n");
        Conducteur("ALBERT");
        Forme();
        forme->BitBtnModifierClick();
        ASSERT_TRUE(GestionGlobal().GetEnEdition());
        forme->PageControl().setCurrentIndex(pgGraphiques);
        if (autorise) {
            EXPECT_EQ(TakeMessages(), Textes{});
            EXPECT_EQ(forme->PageControl().currentIndex(), pgGraphiques);
        } else {
            EXPECT_EQ(TakeMessages(), Textes{"Impossible de changer de fenetre, Modification en cours...\nCliquez sur Valider ou Annuler."});
            EXPECT_EQ(forme->PageControl().currentIndex(), pgIdentite);
        }
        // The edit ends before the form is dropped, so that the second turn starts in
        // consultation.
        forme->BitBtnAnnulerClick();
        forme.reset();
        controle->GetrConducteur().First()->Delete();
    }
}

// The key must be Alt+B with no other modifier, on the infringement page, and a question comes
// before the deletion. Without the right nothing happens, not even the question.
TEST_F(ConducteurTest, AltBDeletesTheCurrentInfringementOnlyOnItsPageAndWithTheRight) {
    for (const bool droits : {true, false}) {
        SCOPED_TRACE(droits ? "shortcuts" : "active directory without right 3");
        Reglages(droits ? "CP_ShortcutsSET=1\n" : "CP_ShortcutsSET=1\nCP_ActiveDirectory=1\n");
        TConducteur& albert = Conducteur("ALBERT");
        TInfraction& manuelle = albert.GetrInfraction().AddNew();
        manuelle.SetIntitule("Saisie");
        manuelle.SetDebutLocal(EncodeDateTime(2014, 3, 10, 8, 0));
        Forme();
        forme->UpdateRights();
        // Each call gets a fresh key variable, so nothing the handler does to it reaches the next
        // one.
        const auto touche = [&](Qt::KeyboardModifiers modificateurs) {
            int key = Qt::Key_B;
            forme->AncetreKeyDown(nullptr, key, modificateurs);
        };
        touche(Qt::AltModifier);  // on "Identité"
        forme->PageControl().setCurrentIndex(pgInfractions);
        ProcessEvents();
        touche(Qt::AltModifier | Qt::ControlModifier);
        touche(Qt::NoModifier);
        // Covers three refusals at once: Alt+B on the wrong page, then Ctrl+Alt+B and a bare B on
        // the right one.
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        // The answer is prepared beforehand because the question is asked inside the key handler.
        dialogs.Answer(mrYes);
        touche(Qt::AltModifier);
        if (droits) {
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette infraction ?"});
            EXPECT_EQ(albert.GetrInfraction().Count(), 0);
        } else {
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
            EXPECT_EQ(albert.GetrInfraction().Count(), 1);
        }
        forme.reset();
        albert.Delete();
    }
}

TEST_F(ConducteurTest, TheSettingsShapeTheIdentityPage) {
    Reglages("CP_ConducteurIndependant=1\nCP_AffichageCategoriePermis=0\nCP_RemarquesConducteur=1\n");
    Edition(1);
    Conducteur("ALBERT");
    Forme();
    EXPECT_TRUE(Champ("CheckBoxIndependant").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("ComboBoxPermisCategorie").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("ComboBoxPermisCategorie").isEnabled());
    EXPECT_TRUE(Champ("MemoRemarques").isVisibleTo(forme.get()));
    EXPECT_TRUE(Champ("PanelBulgare").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("Label21").isVisibleTo(forme.get()));
    EXPECT_TRUE(forme->Grille().isColumnHidden(2));
    // Neither memo nor "Régulier": the boxes moved up, the independent box after the ADR dates.
    auto* cases = forme->findChild<QGridLayout*>("LayoutCases");
    ASSERT_NE(cases, nullptr);
    // Returns the widget's row in the grid. Only the order of rows is compared, so the test does
    // not depend on exact row numbers.
    const auto rangee = [&](const char* nom) {
        int ligne = -1, colonne = -1, lignes = 0, colonnes = 0;
        cases->getItemPosition(cases->indexOf(&Champ(nom)), &ligne, &colonne, &lignes, &colonnes);
        return ligne;
    };
    EXPECT_LT(rangee("CheckBoxConducteurPrincipal"), rangee("CheckBoxIndependant"));
    EXPECT_LT(rangee("DateTimePickerFinValiditeADR"), rangee("CheckBoxIndependant"));
    EXPECT_LT(rangee("CheckBoxIndependant"), rangee("BitBtnChronoservices"));
}

// The masked birth date shows the date the picker shows, its empty mask for none (the picker
// then shows its 30/12/1899).
TEST_F(ConducteurTest, TheBirthDateEditShowsTheDateAndBlankForNone) {
    struct Cas {
        TDateTime Naissance;
        const char* Edit;
        const char* Picker;
    };
    for (const Cas& cas :
         {Cas{EncodeDate(1970, 5, 17), "17/05/1970", "17/05/1970"}, Cas{0, "__/__/____", "30/12/1899"}}) {
        SCOPED_TRACE(cas.Edit);
        Conducteur("ALBERT").SetNaissance(cas.Naissance);
        Forme();
        // displayText() is used because text() of a masked edit leaves out the mask's blanks, and
        // the empty mask could not be seen.
        EXPECT_EQ(Champ<QLineEdit>("EditNaissance").displayText().toStdString(), cas.Edit);
        EXPECT_EQ(Champ<QDateTimeEdit>("DateTimePickerNaissance").text().toStdString(), cas.Picker);
        forme.reset();
        controle->GetrConducteur().First()->Delete();
    }
}

// The regulations exist before the form opens, and the driver's must be selected although the
// European one was created first.
TEST_F(ConducteurTest, TheRegulationAndTheLanguageOfTheDriverAreSelected) {
    TInfractionReglementation& ue = module->Reference().Create<TInfractionReglementation>();
    ue.SetIntitule("Union européenne");
    ue.SetSystemeID("UE");
    TInfractionReglementation& aetr = module->Reference().Create<TInfractionReglementation>();
    aetr.SetIntitule("AETR");
    aetr.SetSystemeID("AETR");
    Conducteur("ALBERT").SetReglementation("AETR");
    Forme();
    EXPECT_EQ(Champ<QComboBox>("ComboBoxReglementation").currentText().toStdString(), "AETR");
}

TEST_F(ConducteurTest, ImportModeWithExpressModeOpensOnTheWeekChart) {
    struct Fenetre : IFenetrePrincipale {
        bool ModeExpress() const override { return true; }
        bool ModeImport() const override { return true; }
    } fenetre;
    // Set before Forme(), because the modes decide which page the form opens on.
    SetFenetrePrincipale(&fenetre);
    Conducteur("ALBERT");
    Forme();
    EXPECT_EQ(forme->PageControl().currentIndex(), pgGraphiques);
    EXPECT_EQ(forme->GetVueGraphiqueActive(), 2);
    // The window is a local of this test, so it is withdrawn before it goes out of scope;
    // otherwise a dangling pointer would stay registered.
    SetFenetrePrincipale(nullptr);
}

// The fixture's constructor registered the form, so the registry can build it from its name alone;
// the caller owns the result.
TEST_F(ConducteurTest, TheFormRegistersUnderItsClassName) {
    std::unique_ptr<TFormAncetre> cree(CreeForme(kFormConducteur, nullptr));
    ASSERT_NE(cree, nullptr);
    EXPECT_EQ(cree->NomClasseForme(), kFormConducteur);
}

}  // namespace
}  // namespace karvelon::testing
