// The orders and filters of the reference lists, read from the grid's rows.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>

#include <functional>
#include <string>
#include <vector>

#include "display/controls/zemBoldGrid.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/reference/uFormInfractionType.h"
#include "forms/reference/uFormReferenceListe.h"
#include "model/reference/uPosteSession.h"

namespace karvelon::test_OrdresTest {
namespace {

class OrdresTest : public testing::ReferenceTest {
protected:
    // Returns the text of column 1 for each row, top to bottom, so one comparison checks the
    // order, the filter and the displayed text together. An empty grid gives an empty vector.
    static std::vector<std::string> Lignes(TzemBoldGrid& grille) {
        std::vector<std::string> lignes;
        for (int ligne = 0; ligne < grille.model()->rowCount(); ++ligne)
            lignes.push_back(grille.model()->index(ligne, 1).data().toString().toStdString());
        return lignes;
    }
    // The civility is the same for all, and the expected lines show it as "(M.)" after the first
    // name.
    void Controleur(const char* nom, const char* prenom) {
        TControleur& controleur = Reference().Create<TControleur>();
        controleur.SetNom(nom);
        controleur.SetPrenom(prenom);
        controleur.SetCivilite("M.");
    }
    void Departement(const char* code, const char* nom) {
        TLieuDepartement& departement = Reference().Create<TLieuDepartement>();
        departement.SetCode(code);
        departement.SetDepartement(nom);
    }
    // The short name repeats the number, and the expected lines hold that text alone.
    void Type(const char* natinf, TInfractionReglementation* reglementation) {
        TInfractionType& type = Reference().Create<TInfractionType>();
        type.SetNATINF(natinf);
        type.SetNomReduit(natinf);
        type.SetrInfractionReglementation(reglementation);
    }
};

TEST_F(OrdresTest, TheListsFollowTheirOrderWithoutCase) {
    // One form class, the function that creates its objects and the lines expected in its grid.
    // The objects of earlier cases stay in the model space, which does no harm because each case
    // lists a different class.
    struct Cas {
        const char* classe;
        std::function<void()> remplit;
        std::vector<std::string> lignes;
    };
    const std::vector<Cas> cas = {
        // "nom+prenom": the concatenated text, so "DURANDA" + "Anne" comes before "Durand" + "zoe".
        {"TFormControleur",
         [&] {
             Controleur("martin", "Paul");
             Controleur("Durand", "zoe");
             Controleur("DURANDA", "Anne");
         },
         {"DURANDA Anne (M.)", "Durand zoe (M.)", "martin Paul (M.)"}},
        {"TFormLieuDepartement",
         [&] {
             // Entered as 69, 01, 2A, so a list left in creation order would fail. Codes compare
             // as text: "01", then "2A", then "69".
             Departement("69", "Rhône");
             Departement("01", "Ain");
             Departement("2A", "Corse-du-Sud");
         },
         {"01  Ain", "2A  Corse-du-Sud", "69  Rhône"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        c.remplit();
        // The objects exist before the form opens, and the form is freed at the end of each turn,
        // before the next case fills the model.
        auto forme = Ouvre<TFormReferenceListe>(c.classe);
        EXPECT_EQ(Lignes(forme->Grille()), c.lignes);
    }
}

TEST_F(OrdresTest, TheInfringementTypesFollowTheRegulationFilterWithAndWithoutNone) {
    TInfractionReglementation& ue = Reference().Create<TInfractionReglementation>();
    ue.SetIntitule("UE");
    TInfractionReglementation& aetr = Reference().Create<TInfractionReglementation>();
    aetr.SetIntitule("AETR");
    GetPoste(Reference()).SetrInfractionReglementation(&ue);
    // Created out of order on purpose: the expected lines are sorted by number, whatever the
    // regulation.
    Type("300", &ue);
    Type("100", nullptr);
    Type("200", &aetr);
    Type("150", &ue);
    auto forme = Ouvre<TFormInfractionType>("TFormInfractionType");
    auto* sans = forme->findChild<QCheckBox*>("CheckBoxSansReglementation");
    ASSERT_NE(sans, nullptr);
    // The box starts checked, so types without a regulation are listed until the user unchecks it.
    EXPECT_TRUE(sans->isChecked());

    // A filter, whether types without a regulation are added to it, and the numbers expected.
    struct Cas {
        TInfractionReglementation* filtre;
        bool sansReglementation;
        std::vector<std::string> lignes;
    };
    // With UE and the box checked, 300 and 150 match the filter, 100 joins them for having no
    // regulation, and 200 stays out as AETR: 100, 150, 300. Unchecking the box removes only 100.
    const Cas cas[] = {
        {&ue, true, {"100", "150", "300"}},
        {&ue, false, {"150", "300"}},
        {&aetr, false, {"200"}},
        {&aetr, true, {"100", "200"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.filtre->GetIntitule() + (c.sansReglementation ? " sans" : ""));
        // The same form serves all the cases, so both settings are applied each time and nothing
        // of the previous case remains.
        sans->setChecked(c.sansReglementation);
        forme->SetFiltre(c.filtre);
        EXPECT_EQ(Lignes(forme->Grille()), c.lignes);
    }
}

}  // namespace
}  // namespace karvelon::test_OrdresTest
