// The family of reference-table forms: the required fields of "Valider" in order, the focus after
// Créer and Modifier, the forms that never leave consultation, and the registry's classes.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <string>
#include <vector>

#include "forms/reference/tests/ReferenceFixture.h"
#include "display/controls/zemBoldGrid.h"
#include "forms/reference/uFormLieuDepartement.h"
#include "forms/reference/uFormReferenceListe.h"
#include "forms/reference/uMembresReference.h"

namespace karvelon::test_FormesReferenceTest {
namespace {

using testing::ReferenceTest;

// The message shared by the forms that don't name the missing field; the commune and controller
// forms have their own text for each.
constexpr const char* kVide = "Saisie d'un champs vide impossible";

// One required field: the message of its check, the editor it focuses, and its value.
struct Etape {
    const char* message;
    const char* editeur;
    // The model's name for the member, looked up at run time; it can differ from the editor's, as
    // with \"ComboBoxrLieuDepartement\" and \"rLieuDepartement\".
    const char* membre;
    const char* valeur;  // nullptr: a new object of the role's class
};

class FormesReferenceTest : public ReferenceTest {
protected:
    // Gives the member a value: a text, or a new object of the role's class.
    void Remplit(TModelObject& objet, const Etape& etape) {
        TModelMember* membre = objet.FindMemberByName(etape.membre);
        // A fatal assertion leaves this helper alone and not the calling test, which goes on to
        // its next check with the field still empty.
        ASSERT_NE(membre, nullptr) << etape.membre;
        if (etape.valeur != nullptr) {
            membre->SetAsText(etape.valeur);
            return;
        }
        // Without a text the member has to be a single role; another kind gives a null cast and
        // stops here.
        auto* role = dynamic_cast<TModelSingleRole*>(membre);
        ASSERT_NE(role, nullptr) << etape.membre;
        // The role's own description tells which class to create, so the tables below don't have
        // to name it.
        role->Set(&Reference().CreateObject(membre->Info().Target()));
    }
};

TEST_F(FormesReferenceTest, ValiderChecksTheRequiredFieldsInOrderFocusingEachAndSavingNothing) {
    struct Cas {
        const char* classe;
        const char* pays;  // country settings
        std::vector<Etape> etapes;
    };
    // The steps of a case stand in the order in which the form checks its fields. The controller's
    // form comes twice because the country setting decides whether the card number is required:
    // four steps with 1, three with 0.
    const std::vector<Cas> cas = {
        {"TFormLieuAire", "",
         {{kVide, "EditCode", "Code", "A1"}, {kVide, "EditLieuType", "LieuType", "Aire"},
          {kVide, "EditIntitule", "Intitule", "Aire du lac"}}},
        {"TFormFET", "", {{kVide, "EditCode", "Code", "GEN"}, {kVide, "EditIntitule", "Intitule", "Gendarmerie"}}},
        {"TFormLieuCommune", "",
         {{"Intitule obligatoire", "EditCommune", "Commune", "Lyon"},
          {"Departement obligatoire", "ComboBoxrLieuDepartement", "rLieuDepartement", nullptr}}},
        {"TFormControleur", "CP_AfficherNumeroCarteControleur=1\n",
         {{"Nom obligatoire", "EditNom", "Nom", "MARTIN"},
          {"Prenom obligatoire", "EditPrenom", "Prenom", "Paul"},
          {"Fonction obligatoire", "ComboBoxrControleurGrade", "rControleurGrade", nullptr},
          {"Numéro de carte obligatoire", "EditCarteNumero", "CarteNumero", "1234"}}},
        {"TFormControleur", "CP_AfficherNumeroCarteControleur=0\n",
         {{"Nom obligatoire", "EditNom", "Nom", "MARTIN"},
          {"Prenom obligatoire", "EditPrenom", "Prenom", "Paul"},
          {"Fonction obligatoire", "ComboBoxrControleurGrade", "rControleurGrade", nullptr}}},
        {"TFormControleurGrade", "", {{kVide, "EditIntitule", "Intitule", "Brigadier"}}},
        {"TFormFDC", "", {{kVide, "EditIntitule", "Intitule", "Police"}}},
        {"TFormCategoriePermis", "", {{kVide, "EditIntitule", "Intitule", "C1"}}},
        {"TFormLieuVoie", "", {{kVide, "EditIntitule", "Intitule", "A6"}}},
        {"TFormMarque", "", {{kVide, "EditIntitule", "Intitule", "Iveco"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.classe) + " " + c.pays);
        // The country settings are put in place before the form is opened, so that it is built
        // under them; the first line hides the title field in each case.
        Pays(std::string("CP_HideCiviliteOnFormSession=1\n") + c.pays);
        const TMembreReference& membre = MembreReference(c.classe);
        // The object is created blank, so the required fields are missing at the start and each
        // refusal can be provoked in turn.
        TModelObject& objet = Reference().CreateObject(membre.ClasseModele());
        module->SaveReference();
        auto forme = Ouvre<TFormReferenceListe>(c.classe);
        ASSERT_NE(forme, nullptr);
        forme->BoldListHandle().SetCurrentElement(&objet);
        forme->BitBtnModifierClick();
        // Each round expects the refusal for the first field still missing, then fills that field
        // so that the next round reaches the following one. For TFormLieuAire the clicks stop at
        // EditCode, EditLieuType and EditIntitule, and the fourth, after the loop, succeeds.
        for (const Etape& etape : c.etapes) {
            forme->BitBtnValiderClick();
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{etape.message});
            // The focus goes to the field at fault, which also tells apart steps that share the
            // same message.
            EXPECT_EQ(NomFocus(), etape.editeur);
            EXPECT_TRUE(GestionGlobal().GetEnEdition());
            // A refused validation saves nothing and leaves the edition open, so the same form can
            // be tried again.
            EXPECT_TRUE(validations.ordre.empty());
            Remplit(objet, etape);
        }
        forme->BitBtnValiderClick();
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_FALSE(GestionGlobal().GetEnEdition());
        // The accepted validation saves the control first and the reference second; the comparison
        // covers the order as well as the number.
        EXPECT_EQ(validations.ordre, (std::vector<std::string>{"controle", "referentiel"}));
        // The record is shared by the cases, and the next one expects it to be empty at its first
        // refusal.
        validations.ordre.clear();
    }
}

TEST_F(FormesReferenceTest, APermitCategoryIsCheckedOnlyWhenOneIsCurrent) {
    auto forme = Ouvre<TFormReferenceListe>("TFormCategoriePermis");
    // With no current category there is nothing to check, so the entry counts as valid and no
    // message is given.
    EXPECT_TRUE(forme->SaisieValide());
    Reference().Create<TPermisCategorie>();
    // The new category has no label; making it current is what turns the same call into a refusal.
    forme->BoldListHandle().SetCurrentIndex(0);
    EXPECT_FALSE(forme->SaisieValide());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kVide});
}

TEST_F(FormesReferenceTest, CreerAndModifierFocusTheFirstFieldOfTheDetail) {
    struct Cas {
        const char* classe;
        const char* pays;
        const char* creation;
        const char* modification;
    };
    // The last two rows open the same form under different settings: with the title hidden, Créer
    // goes to the name but Modifier to the first name, hence a separate column for each button.
    const Cas cas[] = {
        {"TFormLieuAire", "", "EditCode", "EditCode"},
        {"TFormFET", "", "EditCode", "EditCode"},
        {"TFormLieuCommune", "", "EditCommune", "EditCommune"},
        {"TFormLieuVoie", "", "EditIntitule", "EditIntitule"},
        {"TFormControleur", "", "ComboBoxCivilite", "ComboBoxCivilite"},
        {"TFormControleur", "CP_HideCiviliteOnFormSession=1\n", "EditNom", "EditPrenom"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.classe) + " " + c.pays);
        Pays(c.pays);
        auto forme = Ouvre<TFormReferenceListe>(c.classe);
        // A real mouse click needs an enabled button and may move the focus by itself, so the
        // check covers what the user finds after it, unlike a direct call of the handler.
        QTest::mouseClick(&forme->BitBtnCreer(), Qt::LeftButton);
        EXPECT_EQ(NomFocus(), c.creation);
        QTest::mouseClick(&forme->BitBtnValider(), Qt::LeftButton);  // refused: the fields are empty
        // Empties the messages of the refusal, whose text doesn't matter in this test.
        TakeMessages();
        // Leaves the creation, so that Modifier starts from consultation.
        QTest::mouseClick(&forme->BitBtnAnnuler(), Qt::LeftButton);
        forme->BitBtnModifierClick();
        EXPECT_EQ(NomFocus(), c.modification);
        forme->BitBtnAnnulerClick();
    }
}

TEST_F(FormesReferenceTest, CreerMakesOneObjectOfTheClassAndAnnulerRemovesIt) {
    for (const TMembreReference& membre : MembresReference()) {
        // Forms limited to consultation have no creation to test.
        if (membre.ConsultationSeule || membre.Classe == "TFormInfractionType")
            continue;
        SCOPED_TRACE(membre.Classe);
        // Counted beforehand, since the reference may already hold objects of the class; the test
        // relies on the difference and not on a fixed number.
        const std::size_t avant = Nombre(Reference(), membre.ClasseModele());
        auto forme = Ouvre<TFormReferenceListe>(membre.Classe);
        forme->BitBtnCreerClick();
        EXPECT_EQ(Nombre(Reference(), membre.ClasseModele()), avant + 1);
        ASSERT_NE(forme->BoldListHandle().CurrentElement(), nullptr);
        // The descriptions are compared by address, so an object of a derived class would not pass
        // for the expected one.
        EXPECT_EQ(&forme->BoldListHandle().CurrentElement()->ClassInfo(), &membre.ClasseModele());
        forme->BitBtnAnnulerClick();
        // Annuler removes the object itself, and the empty record below shows that neither step
        // saved anything.
        EXPECT_EQ(Nombre(Reference(), membre.ClasseModele()), avant);
        EXPECT_TRUE(validations.ordre.empty());
    }
}

TEST_F(FormesReferenceTest, CountriesAndDepartmentsNeverEnterEdition) {
    // Each form gets one object to show, so the buttons are not disabled merely because the list
    // is empty.
    Reference().Create<TPays>().SetIntitule("France");
    Reference().Create<TLieuDepartement>().SetCode("69");
    for (const char* classe : {"TFormPays", "TFormLieuDepartement"}) {
        SCOPED_TRACE(classe);
        auto forme = Ouvre<TFormReferenceListe>(classe);
        ASSERT_EQ(forme->BoldListHandle().Count(), 1);
        // The buttons are examined after the list has changed under the open form, because a
        // refresh could enable again what the opening had disabled.
        Reference().Create<TPays>();  // a change of the list refreshes the buttons
        for (QPushButton* bouton : {&forme->BitBtnCreer(), &forme->BitBtnModifier(), &forme->BitBtnSupprimer(),
                                    &forme->BitBtnValider(), &forme->BitBtnAnnuler()})
            EXPECT_FALSE(bouton->isEnabled()) << bouton->text().toStdString();
        EXPECT_TRUE(forme->BitBtnFermer().isEnabled());
        EXPECT_FALSE(GestionGlobal().GetEnEdition());
    }
}

TEST_F(FormesReferenceTest, TheDepartmentsPageListsTheCurrentDepartmentsCommunes) {
    TLieuDepartement& rhone = Reference().Create<TLieuDepartement>();
    TLieuDepartement& ain = Reference().Create<TLieuDepartement>();
    // Two communes for one department and one for the other, so the counts of 2 and 1 tell a
    // filtered list from the full one of 3.
    for (auto [nom, departement] : {std::pair{"Lyon", &rhone}, std::pair{"Bron", &rhone}, std::pair{"Bourg", &ain}}) {
        TLieuCommune& commune = Reference().Create<TLieuCommune>();
        commune.SetCommune(nom);
        commune.SetrLieuDepartement(departement);
    }
    auto forme = Ouvre<TFormLieuDepartement>("TFormLieuDepartement");
    forme->BoldListHandle().SetCurrentElement(&rhone);
    EXPECT_EQ(forme->GrilleCommunes().model()->rowCount(), 2);
    // The form stays open while the current department changes, so the page has to follow the list
    // and not just be filled at the opening.
    forme->BoldListHandle().SetCurrentElement(&ain);
    ASSERT_EQ(forme->Communes().Count(), 1);
    EXPECT_EQ(forme->Communes().DisplayText(0), "Bourg ()");
}

TEST_F(FormesReferenceTest, EveryFormOfTheTableIsRegisteredUnderItsClassName) {
    for (const TMembreReference& membre : MembresReference()) {
        // Opened by its registered name alone, without a form type, so a missing registration
        // shows up as a null form.
        auto forme = Ouvre(membre.Classe);
        ASSERT_NE(forme, nullptr) << membre.Classe;
        // The form's own idea of its class name must agree with the key, or a form registered
        // under another's name would go unnoticed.
        EXPECT_EQ(forme->NomClasseForme(), membre.Classe);
        EXPECT_EQ(forme->windowTitle().toStdString(), membre.Caption);
    }
    // The workstation's dialog is looked up in the registry without being opened.
    EXPECT_TRUE(FormeEnregistree("TFormForcesDeControle"));
}

TEST_F(FormesReferenceTest, TheHiddenButtonsStayHidden) {
    auto categories = Ouvre<TFormReferenceListe>("TFormCategoriePermis");
    auto communes = Ouvre<TFormReferenceListe>("TFormLieuCommune");
    auto controleurs = Ouvre<TFormReferenceListe>("TFormControleur");
    auto aires = Ouvre<TFormReferenceListe>("TFormLieuAire");
    // Qt counts a widget as visible only when its parents are shown too, so the two positive
    // checks at the end also confirm that those forms are really on screen.
    EXPECT_FALSE(categories->Bouton("rPays")->isVisible());
    EXPECT_FALSE(categories->Editeur("rPays")->isVisible());
    // The same kind of button is hidden on one form and shown on another, so the choice belongs to
    // each form and not to the common base.
    EXPECT_FALSE(communes->Bouton("rLieuDepartement")->isVisible());
    EXPECT_TRUE(controleurs->Bouton("rControleurGrade")->isVisible());
    EXPECT_TRUE(aires->Bouton("rLieuCommune")->isVisible());
}

}  // namespace
}  // namespace karvelon::test_FormesReferenceTest
