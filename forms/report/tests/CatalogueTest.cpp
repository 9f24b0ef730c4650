// The field expressions over a toy model, and the catalogue of the main window's connections:
// names, orders and counts, and every name of every expression known to the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "forms/report/uCatalogueRapport.h"
#include "forms/report/uExpressionRapport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/framework/testing/ToyModel.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_CatalogueTest {
namespace {

using toy::TDossier;
using toy::TPersonne;

// One TDossier with three persons, rebuilt for each test. rResponsable is left unset on purpose:
// it is the null link that the expressions have to cope with.
class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest() : space(toy::ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        dossier->SetTitre("Affaire");
        dossier->SetLieuType(2);
        dossier->SetOuverture(EncodeDateTime(2024, 3, 7, 14, 5, 0));
        // The two Martins are added with Paul before Anne, so a sort by nom alone and one by
        // nom+prenom give different orders. Durand is the only inactive person, which makes the
        // select test exact.
        for (const auto& [nom, prenom, actif] : {std::tuple{"Martin", "Paul", true}, std::tuple{"Durand", "Zoé", false},
                                                 std::tuple{"Martin", "Anne", true}}) {
            TPersonne& p = dossier->GetrPersonne().AddNew();
            p.SetNom(nom);
            p.SetPrenom(prenom);
            p.SetActif(actif);
            p.SetTaux(2.5);
        }
        // The three persons get one, no and two rAmende elements, so a path through all of them
        // has to add up 1 + 0 + 2 = 3.
        dossier->GetrPersonne()[0]->GetrAmende().AddNew().SetCode(7);
        dossier->GetrPersonne()[2]->GetrAmende().AddNew().SetCode(8);
        dossier->GetrPersonne()[2]->GetrAmende().AddNew().SetCode(9);
    }

    // Turns a value into a text that also shows its type: the integer 3 becomes "#3" while the
    // string "3" stays "3", so a case fails when the value is right but the type is not.
    std::string Texte(const std::string& expression) {
        const TModelValue v = TExpressionRapport(expression).Valeur(dossier, variables);
        if (const auto* t = std::get_if<std::string>(&v))
            return *t;
        if (const auto* i = std::get_if<std::int32_t>(&v))
            return "#" + std::to_string(*i);
        // at(0) throws on an empty blob, so a picture without bytes fails the test.
        if (const auto* b = std::get_if<TModelBlob>(&v))
            return "blob" + std::to_string(b->Bytes.at(0));
        if (const auto* b = std::get_if<bool>(&v))
            return *b ? "vrai" : "faux";
        // Reached when there is no value, and also for any type not tested above.
        return "<rien>";
    }
    // The cast is unchecked: the expression has to give TPersonne objects and nothing else.
    std::vector<std::string> Prenoms(const std::string& expression) {
        std::vector<std::string> prenoms;
        for (TModelObject* o : ObjetsExpression(TExpressionRapport(expression).Evalue(dossier, variables)))
            prenoms.push_back(static_cast<TPersonne*>(o)->GetPrenom());
        return prenoms;
    }

    // Declared before the space, so the default settings are in force before any object is built.
    // Expected texts such as "2.5" depend on them.
    FormatSettingsGuard formats{TZemFormatSettings{}};
    TModelSpace space;
    TDossier* dossier = nullptr;
    // Each picture is a single distinct byte, so Texte shows which branch was taken as blob1 or
    // blob2. The cases also write these names in other letter cases, because variables are found
    // without regard to case.
    TVariablesExpression variables = {{"varBmpChecked", TModelBlob{{1}}},
                                      {"varBmpUnchecked", TModelBlob{{2}}},
                                      {"varVoyageurs", std::string("Voyageurs")}};
};

TEST_F(ExpressionTest, ValuesOfTheOperationsAndTheirNulls) {
    struct Cas {
        const char* expression;
        const char* texte;
    };
    // Through the unset rResponsable, nom differs from 'X' but equals '', size is 0 and a
    // formatted date is empty: a null link gives a default, not an error. In the third case
    // lieuType is 2, so "lieuType <> 2" is false, its "not" is true, and the result is blob1.
    const Cas cas[] = {
        {"if (lieuType>1) then rPersonne->first.AsString else '' endif", "Martin  Paul"},
        {"if (lieuType=0) then 'x' else if (lieuType = 2) then 'deux' else 'autre' endif endif", "deux"},
        {"if (titre = 'Affaire') and not (lieuType <> 2) then varBmpChecked else varBMPUnchecked endif", "blob1"},
        {"if ((lieuType = 5) or (titre<>'')) then varBmpChecked else varBmpUnchecked endif", "blob1"},
        {"varbmpunchecked", "blob2"},
        {"if (rResponsable.nom = 'X') then varBmpChecked else varBmpUnchecked endif", "blob2"},  // no responsable
        {"if (rResponsable.nom = '') then 'vide' else 'autre' endif", "vide"},
        {"rPersonne->size", "#3"},
        {"rPersonne.rAmende->size", "#3"},  // through every person
        {"rResponsable->size", "#0"},
        {"rPersonne->first.taux.asString", "2.5"},
        {"lieuType.asString + ' / ' + titre", "2 / Affaire"},
        {"lieuType + 3", "#5"},
        {"ouverture.formatDateTime('dd/mm/yyyy hh:nn')", "07/03/2024 14:05"},
        {"rResponsable.ouverture.formatDateTime('dd/mm/yyyy')", ""},
        {"rPersonne", "<rien>"},  // a list where one value is asked
        {"if (rPersonne->size<>0) then varVoyageurs else '' endif", "Voyageurs"},
    };
    // EXPECT lets the remaining cases run after a failure, and the streamed expression tells which
    // one failed.
    for (const Cas& c : cas)
        EXPECT_EQ(Texte(c.expression), c.texte) << c.expression;
}

TEST_F(ExpressionTest, ListsAreOrderedSelectedAndCut) {
    // The keys are DurandZoé, MartinAnne and MartinPaul, so Anne comes before Paul here, unlike in
    // the sort by nom alone below, where the equal keys keep the order of creation.
    EXPECT_EQ(Prenoms("rPersonne->orderby(nom+prenom)"), (std::vector<std::string>{"Zoé", "Anne", "Paul"}));
    EXPECT_EQ(Prenoms("rPersonne->orderdescending(prenom)"), (std::vector<std::string>{"Zoé", "Paul", "Anne"}));
    EXPECT_EQ(Prenoms("rPersonne->orderby(nom)"), (std::vector<std::string>{"Zoé", "Paul", "Anne"}));  // stable
    EXPECT_EQ(Prenoms("rPersonne->select(not actif)"), std::vector<std::string>{"Zoé"});
    EXPECT_EQ(Prenoms("rPersonne->first"), std::vector<std::string>{"Paul"});
    EXPECT_EQ(Prenoms("rResponsable"), std::vector<std::string>{});
    // Works on the instances of the class, not on a member of the dossier; sorted by prenom, Anne
    // comes before Paul and Zoé.
    EXPECT_EQ(Prenoms("Personne.allInstances->orderby(prenom)->first"), std::vector<std::string>{"Anne"});
    // With no element to start from, the space has to be passed for allInstances to find its
    // objects.
    EXPECT_EQ(ObjetsExpression(TExpressionRapport("Personne.allInstances").Evalue(nullptr, {}, &space)).size(), 3u);
    EXPECT_TRUE(ObjetsExpression(TExpressionRapport("self").Evalue(dossier, {})) == std::vector<TModelObject*>{dossier});
}

TEST_F(ExpressionTest, UnknownNamesAndMalformedTextsAreRefused) {
    // Refused by the constructor, before any object is involved: a missing else, an open quote, an
    // open parenthesis, two names without an operator, and an arrow with no operation.
    for (const char* texte : {"if (a) then b endif", "nom = 'ouvert", "(titre", "titre titre", "rPersonne->"})
        EXPECT_THROW(TExpressionRapport{texte}, EZEMException) << texte;
    // An unknown variable or member, an unknown class and an unknown list operation. The whole
    // statement is watched, so the error may come from the parse or from the evaluation.
    for (const char* texte : {"inconnu", "rPersonne->first.inconnu", "Inconnue.allInstances", "rPersonne->tri(nom)"})
        EXPECT_THROW(TExpressionRapport(texte).Evalue(dossier, variables), EZEMException) << texte;
    const TModelClassInfo& classe = TDossier::StaticClassInfo();
    // Checks names against the class description, without an object. nomm is not a member and varX
    // is not in the list of allowed variables; both are reported, in the order they appear, from
    // the condition as well as from a branch.
    EXPECT_EQ(TExpressionRapport("if (rPersonne.nomm = '') then varX else varBmpChecked endif")
                  .NomsInconnus(classe, toy::ToyModel(), {"varBmpChecked"}),
              (std::vector<std::string>{"nomm", "varX"}));
    // Names inside orderby are looked up in the class of the list's elements, and the path goes on
    // from that class after first.
    EXPECT_TRUE(TExpressionRapport("rPersonne->orderby(nom+prenom)->first.rAmende->size")
                    .NomsInconnus(classe, toy::ToyModel(), {})
                    .empty());
}

TEST(CheminSimple, OnlyMemberPathsReadDirectly) {
    // Digits and underscores are accepted inside a name, and a path may have several steps.
    for (const char* texte : {"nom", "rConducteur.nom", "rRecapInfractionEU.nbB10", "commentModifications_TXT"})
        EXPECT_TRUE(EstCheminSimple(texte)) << texte;
    // Conversions, operators, list operations and empty steps are refused, and so are "self" and
    // "Poste.allInstances", although they look like plain names.
    for (const char* texte : {"", "a.", ".a", "a..b", "mDQuantite.AsString", "rInfraction->size", "a+b", "1a",
                              "Poste.allInstances", "self"})
        EXPECT_FALSE(EstCheminSimple(texte)) << texte;
}

// ---- the catalogue ----

std::vector<std::string> Noms(const std::string& connexion) {
    TRvBoldConnection c;
    // The fields go into a real connection, so the names are those it will publish. The pointer is
    // used unchecked: connexion has to be a name of the catalogue.
    AjouteChamps(c, *TrouveConnexionCatalogue(connexion));
    std::vector<std::string> noms;
    for (const auto& champ : c.BoldFieldDefs())
        noms.push_back(champ->FieldName());
    return noms;
}

// The name after the given one.
std::string Suivant(const std::vector<std::string>& noms, const std::string& nom) {
    const auto it = std::find(noms.begin(), noms.end(), nom);
    // Gives "<absent>" both when the name is missing and when it is the last one.
    return it != noms.end() && it + 1 != noms.end() ? *(it + 1) : std::string("<absent>");
}

TEST(Catalogue, TheConnectionsWithTheirFieldCountsInOrder) {
    const std::vector<std::pair<std::string, int>> attendus = {
        {"RvBoldConnectionControle", 160},
        {"RvBoldConnectionConducteurs", 128},
        {"RvBoldConnectionConducteursIsEntrepriseFalse", 126},
        {"RvBoldConnectionConducteurUnique", 45},
        {"RvBoldConnectionVehicule", 229},
        {"RvBoldConnectionVehicule_2", 229},
        {"RvBoldConnection9", 225},
        {"RvBoldConnectionEntreprise", 51},
        {"RvBoldConnectionInfraction", 17},
        {"RvBoldConnection1", 13},
        {"RvBoldConnectionRecapInfractionFlagNotOk", 13},
        {"RvBoldConnection2", 9},
        {"RvBoldConnection4", 10},
        {"RvBoldConnection3", 26},
        {"RvBoldConnectionRapportVehiculeSemaine", 8},
        {"RvBoldConnectionRapportVehiculeJour", 8},
        {"RvBoldConnectionRapportKilometrageEcart", 7},
        {"RvBoldConnectionRapportKilometrage", 6},
        {"RvBoldConnectionModifications", 4},
        {"RvBoldConnection5", 6},
        {"RvBoldConnection6", 4},
    };
    const auto& catalogue = CatalogueConnexions();
    // An ASSERT, because the loop below indexes the catalogue by the expected list and would read
    // past the end of a shorter one.
    ASSERT_EQ(catalogue.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        EXPECT_EQ(catalogue[i].Nom, attendus[i].first);
        EXPECT_EQ(static_cast<int>(catalogue[i].Champs.size()), attendus[i].second) << attendus[i].first;
        const std::vector<std::string> noms = Noms(catalogue[i].Nom);
        // A set drops repeated names, so the sizes are equal only when each name is unique. The
        // connection looks up its texts by field name, so two fields must not share one.
        EXPECT_EQ(std::set<std::string>(noms.begin(), noms.end()).size(), noms.size()) << "names twice in " << catalogue[i].Nom;
    }
}

TEST(Catalogue, TheGeneratedFamiliesAtTheirSeams) {
    const std::vector<std::string> controle = Noms("RvBoldConnectionControle");
    EXPECT_EQ(Suivant(controle, "AvecArchiveVehiculeImage"), "RRecapInfractionEU_nbC1");
    // The numbers are not continuous: the expected order is that of the catalogue, here from L2
    // straight to L5.
    EXPECT_EQ(Suivant(controle, "RRecapInfractionEU_nbL2"), "RRecapInfractionEU_nbL5");
    EXPECT_EQ(Suivant(controle, "RRecapInfractionEU_nbH2"), "RRecapInfractionEU_nbH3");
    EXPECT_EQ(Suivant(controle, "RRecapInfractionEU_nbTOTAL"), "MarchandiseDangereuse");
    EXPECT_EQ(controle.back(), "TypeTachygraphe_String");
    const std::vector<std::string> conducteurs = Noms("RvBoldConnectionConducteurs");
    std::string ordre;
    // Follows the fields one by one up to H7, which is left out. The prefix
    // "RRecapInfractionEU_nb" has 21 characters, so substr(21, 2) gives "H1" for the first name.
    // If the chain breaks, substr throws on the short "<absent>", so the loop can't run forever.
    for (std::string nom = "RRecapInfractionEU_nbH1_TXT"; nom != "RRecapInfractionEU_nbH7_TXT"; nom = Suivant(conducteurs, nom))
        ordre += nom.substr(21, 2) + " ";
    // H3 comes after H5 here, whereas in the Controle connection it directly follows H2.
    EXPECT_EQ(ordre, "H1 H2 H4 H5 H3 H6 ");
    EXPECT_EQ(Suivant(conducteurs, "RRecapInfractionEU_nbTOTAL_TXT"), "commentModifications_TXT");
    // Index 38 is the 39th of the 45 fields, so a field added or removed before it breaks this
    // check.
    EXPECT_EQ(Noms("RvBoldConnectionConducteurUnique")[38], "Image_REG3");
    EXPECT_EQ(Noms("RvBoldConnectionConducteursIsEntrepriseFalse").back(), "commentModifications_TXT");
    const std::vector<std::string> vehicule = Noms("RvBoldConnectionVehicule");
    EXPECT_EQ(Suivant(vehicule, "Remorque3Pays"), "ImageCT_010");
    EXPECT_EQ(Suivant(vehicule, "ImageCT_012"), "ImageCT_020");
    EXPECT_EQ(Suivant(vehicule, "ImageCT_122"), "ImageMD_010");
    // ImageMD_182 stands between 160 and 161, out of number order; the next two checks fix where
    // the sequence resumes and where it ends.
    EXPECT_EQ(Suivant(vehicule, "ImageMD_160"), "ImageMD_182");
    EXPECT_EQ(Suivant(vehicule, "ImageMD_182"), "ImageMD_161");
    EXPECT_EQ(Suivant(vehicule, "ImageMD_181"), "ImageMD_190");
    EXPECT_EQ(Suivant(vehicule, "ImageMD_202"), "Image_SemiRemorque");
    EXPECT_EQ(Suivant(vehicule, "MDDestinatairePays"), "ModeTransport0");
    EXPECT_EQ(Suivant(vehicule, "ModeTransport6"), "Img_TVBG1");
    EXPECT_EQ(Suivant(vehicule, "Img_TVBG8"), "CT1");
    EXPECT_EQ(Suivant(vehicule, "CT13"), "Img_TMd");
    EXPECT_EQ(Noms("RvBoldConnection9").back(), "remorque1pays_ID");
    const TConnexionCatalogue& v = *TrouveConnexionCatalogue("RvBoldConnectionVehicule");
    // Finds a field by its catalogue name and returns a copy. The result of the search is used
    // unchecked, so the name has to exist.
    const auto champ = [&](const std::string& nom) {
        return *std::find_if(v.Champs.begin(), v.Champs.end(), [&](const TChampCatalogue& c) { return c.Nom == nom; });
    };
    EXPECT_EQ(champ("ImageMD_121").Expression, "if (mDCirculationONU = 'NCO') then varBmpChecked else varBmpUnchecked endif");
    // Three codes are tested in turn: COK gives varCh2, NCT varCh3, NCO varCh4, and any other
    // value falls through to varCh1. Each nested if needs its own endif, hence three at the end.
    EXPECT_EQ(champ("CT13").Expression,
              "if (cTTransparenceFenetres = 'COK') then varCh2 else if (cTTransparenceFenetres = 'NCT') then varCh3 "
              "else if (cTTransparenceFenetres = 'NCO') then varCh4 else varCh1 endif endif endif");
    EXPECT_EQ(champ("CT13").Variables, jvCases);
    EXPECT_EQ(champ("Img_TVBG3").Expression, "if (categorieVehicule = 'TVBG3') then varBmpChecked else varBmpUnchecked endif");
}

TEST(Catalogue, EveryNameOfEveryExpressionIsKnownToTheModel) {
    for (const TConnexionCatalogue& connexion : CatalogueConnexions()) {
        const TModel& modele = ModeleConnexion(connexion);
        const TModelClassInfo* classe = modele.FindClass(connexion.Classe);
        ASSERT_NE(classe, nullptr) << connexion.Nom;
        for (const TChampCatalogue& champ : connexion.Champs) {
            // The check reads every branch of an expression, whereas evaluating it on one object
            // would reach only the branches that object takes.
            const std::vector<std::string> inconnus =
                TExpressionRapport(champ.Expression).NomsInconnus(*classe, modele, NomsVariables());
            // front() is evaluated only when the expectation fails, and the list then holds at
            // least one name.
            EXPECT_TRUE(inconnus.empty()) << connexion.Nom << " " << champ.Expression << ": " << inconnus.front();
        }
    }
}

TEST(Catalogue, TheListsStartFromTheirRootsClass) {
    // A new kind of root needs an entry here, or at() throws in the loop below; rcReference is the
    // one kind skipped.
    const std::map<TRacineConnexion, std::string> racines = {
        {rcControle, "Controle"}, {rcConducteurs, "Conducteur"},     {rcSemainesConducteur, "RapportActiviteSemaine"},
        {rcVehicule, "Vehicule"}, {rcSemainesVehicule, "RapportActiviteVehiculeSemaine"},
        {rcEcarts, "RapportKilometrageVehiculeEcart"},              {rcConducteurNonEntreprise, "Conducteur"}};
    for (const TConnexionCatalogue& connexion : CatalogueConnexions()) {
        if (connexion.Racine == rcReference)
            continue;
        const TModelClassInfo* racine = ModelControle().FindClass(racines.at(connexion.Racine));
        // No variable is allowed here, so a list expression may use only names that the model
        // knows, starting from its root's class.
        EXPECT_TRUE(TExpressionRapport(connexion.Liste).NomsInconnus(*racine, ModelControle(), {}).empty()) << connexion.Nom;
    }
}

}  // namespace
}  // namespace karvelon::test_CatalogueTest
