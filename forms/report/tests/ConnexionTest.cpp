// The connection over a toy model's lists: rows, fields, value rules, naming and the list's state.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "forms/report/rvBoldCon.h"
#include "model/framework/testing/ToyModel.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_ConnexionTest {
namespace {

// The thousands mark is set here because the money case expects a comma in "$1,234.50"; the other
// settings keep their defaults.
TZemFormatSettings Anglais() {
    TZemFormatSettings s;
    s.ThousandSeparator = ",";
    return s;
}

using toy::TDossier;
using toy::TPersonne;

class ConnexionTest : public ::testing::Test {
protected:
    // The space is activated before anything is created in it. The two rows get a "nom" and
    // nothing else, and the chain runs from the root object to the list of its rPersonne to the
    // connection.
    ConnexionTest() : space(toy::ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        for (const char* nom : {"Martin", "Durand"}) {
            TPersonne& p = dossier->GetrPersonne().AddNew();
            p.SetNom(nom);
        }
        racine.SetValue(dossier);
        liste.SetRoot(&racine, "rPersonne");
        connexion.SetExternalBoldHandle(&liste);
    }

    // The texts of a field, row by row.
    std::vector<std::string> Colonne(const std::string& champ) {
        std::vector<std::string> textes;
        // An exception in this walk skips Restore below, so a test that expects one calls Restore
        // itself.
        connexion.Open();
        for (connexion.First(); !connexion.Eof(); connexion.Next())
            textes.push_back(connexion.DisplayText(champ));
        connexion.Restore();
        return textes;
    }

    // Declaration order matters: members are destroyed in reverse, so the connection goes before
    // the list it reads, the list before its root handle, and the space last.
    TModelSpace space;
    TDossier* dossier = nullptr;
    TModelReferenceHandle racine;
    TModelListHandle liste;
    TRvBoldConnection connexion;
    FormatSettingsGuard formats{Anglais()};
};

TEST_F(ConnexionTest, RowsFollowTheListAndEnabledStates) {
    TrvBoldField& nom = connexion.BoldFieldDefs().Add("nom");
    TrvBoldField& cache = connexion.BoldFieldDefs().Add("prenom");
    // A disabled field stays in the definitions but is left out of Fields(), hence the single
    // entry expected below.
    cache.Enabled = false;
    EXPECT_EQ(Colonne("Nom"), (std::vector<std::string>{"Martin", "Durand"}));
    const auto champs = connexion.Fields();
    ASSERT_EQ(champs.size(), 1u);
    EXPECT_EQ(champs[0].Nom, "Nom");
    // No length was set on the field, so 100 is the default width.
    EXPECT_EQ(champs[0].Largeur, 100);
    connexion.Enabled = false;
    EXPECT_TRUE(Colonne("Nom").empty());
    connexion.Enabled = true;
    // Emptying the role after earlier walks shows that the rows are read again at each opening.
    dossier->GetrPersonne().Clear();
    EXPECT_TRUE(Colonne("Nom").empty());
    EXPECT_EQ(nom.FieldName(), "Nom");
}

TEST_F(ConnexionTest, ValuesPrintByTheirTypeAndDefaults) {
    TPersonne& p = *dossier->GetrPersonne().First();
    p.SetTaux(2.5);
    p.SetSolde(TCurrency::FromFloat(1234.5));
    p.SetActif(true);
    p.SetDebut(EncodeDateTime(2024, 3, 7, 14, 5, 9));
    // Only Martin's row is kept, so each column below is a single text.
    dossier->GetrPersonne().Remove(dossier->GetrPersonne()[1]);
    auto& defs = connexion.BoldFieldDefs();
    defs.Add("taux", bftFloat);
    // A second field on the same expression takes the same name at first; renaming it at once lets
    // FindField and DisplayText tell the two apart.
    defs.Add("taux", bftFloat).SetFieldName("TauxFormat");
    defs.FindField("TauxFormat")->FloatFieldProperties.FormatString = "0.00";
    defs.Add("solde", bftCurrency);
    defs.Add("actif", bftBoolean).BooleanFieldProperties.TrueText = "Oui";
    defs.Add("debut", bftDateTime);
    defs.Add("debut", bftDateTime).SetFieldName("DebutCourt");
    defs.FindField("DebutCourt")->DateTimeFieldProperties.FormatString = "dd/mm/yyyy";
    // The opening date is never set, so the field prints its text for an invalid date.
    defs.Add("rDossier.ouverture", bftDateTime).DateTimeFieldProperties.DefaultWith = rvdInvalidDateString;
    defs.Add("").SetFieldName("Vide");
    defs.FindField("Vide")->StringFieldProperties.DefaultValue = "rien";
    // rResponsable is left unset: a path that breaks off midway gives the default value instead of
    // an error.
    defs.Add("rDossier.rResponsable.nom").StringFieldProperties.DefaultValue = "personne";
    defs.Add("rDossier");  // an object as a text: its default text
    dossier->SetTitre("Affaire");
    struct Cas {
        const char* champ;
        const char* texte;
    };
    // Debut shows 14:05:09 on 7 March in the general settings, month first with a 12-hour clock,
    // while DebutCourt follows its own day-first format. Likewise 2.5 gains a second decimal only
    // through "0.00".
    for (const Cas& c : {Cas{"Taux", "2.5"}, Cas{"TauxFormat", "2.50"}, Cas{"Solde", "$1,234.50"}, Cas{"Actif", "Oui"},
                         Cas{"Debut", "03/07/2024 2:05:09 PM"}, Cas{"DebutCourt", "07/03/2024"},
                         Cas{"RDossier_ouverture", "Invalid Date"}, Cas{"Vide", "rien"},
                         Cas{"RDossier_rResponsable_nom", "personne"}, Cas{"RDossier", "Affaire"}})
        EXPECT_EQ(Colonne(c.champ), std::vector<std::string>{c.texte}) << c.champ;
}

TEST_F(ConnexionTest, NamingAndDisplayName) {
    struct Cas {
        const char* expression;
        const char* nom;
    };
    // The first letter is raised and each character that cannot stand in a name becomes one
    // underscore, so "->" gives two and "f(x)" ends with one.
    for (const Cas& c : {Cas{"rConducteur.nom", "RConducteur_nom"}, Cas{"rInfraction->size", "RInfraction__size"},
                         Cas{"tXT_Kms", "TXT_Kms"}, Cas{"f(x)", "F_x_"}})
        EXPECT_EQ(NomChampDeExpression(c.expression), c.nom);
    TrvBoldField& champ = connexion.BoldFieldDefs().Add();
    // The name is set before the expression on purpose: a name given by hand must survive
    // SetExpression, which otherwise derives one.
    champ.SetFieldName("Garde");
    champ.SetExpression("rConducteur.nom");
    EXPECT_EQ(champ.FieldName(), "Garde");
    champ.StringFieldProperties.Length = 255;
    EXPECT_EQ(champ.DisplayName(), "Garde [bftString: 255] = rConducteur.nom");
    // The length appears in the display name for a string field and disappears once the type is
    // integer, though it is still set.
    champ.SetFieldType(bftInteger);
    EXPECT_EQ(champ.DisplayName(), "Garde [bftInteger] = rConducteur.nom");
    // The cast makes a value outside the expected list sources, which must be refused with an
    // exception.
    EXPECT_THROW(connexion.SetListSource(static_cast<TrvListSource>(7)), EZEMException);
}

TEST_F(ConnexionTest, AValueOfAnotherTypeIsRefused) {
    // Declaring the wrong type raises nothing here; the mismatch shows only when the rows are
    // read, and the message names the type found, not the one asked for.
    connexion.BoldFieldDefs().Add("nom", bftInteger);
    try {
        Colonne("Nom");
        FAIL();
    } catch (const EZEMException& e) {
        EXPECT_STREQ(e.what(), "SelectBoldAttribute cannot return selected type of String");
    }
}

TEST_F(ConnexionTest, TheCurrentElementComesBackAfterARunEvenAFailingOne) {
    connexion.BoldFieldDefs().Add("nom");
    // Index 1 differs from where a walk starts, so a position that was merely reset to the first
    // row would be noticed.
    liste.SetCurrentIndex(1);
    Colonne("Nom");
    EXPECT_EQ(liste.CurrentIndex(), 1);
    // Only "Nom" is asked for below, yet the walk throws: one enabled field of the wrong type
    // fails the run for the others too.
    connexion.BoldFieldDefs().Add("nom", bftFloat).SetFieldName("Faux");
    EXPECT_ANY_THROW(Colonne("Nom"));
    // The exception left Colonne before its own Restore, so the current element is put back here.
    connexion.Restore();
    EXPECT_EQ(liste.CurrentIndex(), 1);
}

TEST_F(ConnexionTest, AFailingPictureIsReportedAndTheRowsGoOn) {
    std::vector<std::string> messages;
    SetNotificationRapport([&](const std::string& m) { messages.push_back(m); });
    connexion.BoldFieldDefs().Add("nom");
    TrvBoldField& image = connexion.BoldFieldDefs().Add("", bftImageBMP);
    image.SetFieldName("Photo");
    // The function supplies the value; the expression text goes with it but is not what fails
    // here. Martin's row throws and Durand's returns three bytes.
    image.SetCalcul("if actif then varBmpChecked else varBmpUnchecked endif",
                    [](TModelObject* element, const TAbstractRvBoldConnection&) -> TValeurCalculee {
                        if (static_cast<TPersonne*>(element)->GetNom() == "Martin")
                            throw std::runtime_error("image illisible");
                        return TModelBlob{{1, 2, 3}};
                    });
    std::vector<std::vector<std::uint8_t>> images;
    connexion.Open();
    for (connexion.First(); !connexion.Eof(); connexion.Next())
        images.push_back(connexion.ImageBytes("Photo"));
    connexion.Restore();
    // The callback holds a reference to the local messages, so it must be removed before the test
    // ends.
    SetNotificationRapport({});
    // The report is the field name, a hyphen and the exception's text. The failing row keeps its
    // place with empty bytes, so later rows do not shift.
    EXPECT_EQ(messages, std::vector<std::string>{"Photo-image illisible"});
    EXPECT_EQ(images, (std::vector<std::vector<std::uint8_t>>{{}, {1, 2, 3}}));
}

TEST_F(ConnexionTest, ADestroyedListIsForgotten) {
    connexion.BoldFieldDefs().Add("nom");
    {
        // The inner scope destroys this list while the connection still points to it.
        TListeRapport temporaire(&racine, [](TModelObject& r) { return static_cast<TDossier&>(r).GetrPersonne().Objects(); });
        connexion.SetListe(&temporaire);
        EXPECT_EQ(Colonne("Nom").size(), 2u);
    }
    // The list's destruction must clear the connection's pointer; a walk then finds no rows and
    // does not fall back to the fixture's list.
    EXPECT_EQ(connexion.Liste(), nullptr);
    EXPECT_TRUE(Colonne("Nom").empty());
}

}  // namespace
}  // namespace karvelon::test_ConnexionTest
