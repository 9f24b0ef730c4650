// The built-in French reference lists and the texts that can replace them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uTextesReference.h"
#include "model/reference/zemGestionSystemeIDs.h"
#include "tacho/model/zemNations.h"

namespace karvelon {
namespace {

// The pairs of an item by name.
std::map<std::string, std::string> Paires(const std::string& item) {
    std::map<std::string, std::string> paires;
    std::string texte = DecoupeItemSysteme(item).Texte;
    std::size_t debut = 0;
    // The bound includes the end of the text, so an empty last piece is visited too and then
    // dropped for lack of an equals sign. The loop ends because the last piece moves the start to
    // one past the size.
    while (debut <= texte.size()) {
        // Without a further semicolon find returns npos, and the minimum turns it into the end of
        // the text. For "Code=21;Departement=Isère" the first piece ends at 7, the next starts at
        // 8 and runs to the end.
        const std::size_t fin = std::min(texte.find(';', debut), texte.size());
        const std::string paire = texte.substr(debut, fin - debut);
        const std::size_t egal = paire.find('=');
        if (egal != std::string::npos) paires[paire.substr(0, egal)] = paire.substr(egal + 1);
        debut = fin + 1;
    }
    return paires;
}

const std::vector<std::string>& Liste(TListeReference liste) { return ListeReferenceFrancaise(liste); }

TEST(ListesReferenceTest, EachListHasItsItemsWithUniqueKeysAndMembersOfItsClass) {
    struct Case {
        TListeReference liste;
        const char* nom;
        std::size_t nombre;
        const TModelClassInfo& classe;
    };
    const Case cases[] = {
        {TListeReference::Pays, "ListBoxPays", 212, TPays::StaticClassInfo()},
        {TListeReference::CodeInfractionInterne, "ListBoxCodeInfractionInterne", 108,
         TInfractionListe::StaticClassInfo()},
        {TListeReference::Reglementation, "ListBoxReglementation", 4, TInfractionReglementation::StaticClassInfo()},
        {TListeReference::DepFrance, "ListBoxDepFrance", 101, TLieuDepartement::StaticClassInfo()},
        {TListeReference::DepBulgarie, "ListBoxDepBulgarie", 100, TLieuDepartement::StaticClassInfo()},
        {TListeReference::DepSuisse, "ListBoxDepSuisse", 27, TLieuDepartement::StaticClassInfo()},
        {TListeReference::TypeVehiculeBG, "ListBoxTypeVehiculeBG", 9, TListeGenerique::StaticClassInfo()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        EXPECT_STREQ(NomListeReference(c.liste), c.nom);
        ASSERT_EQ(Liste(c.liste).size(), c.nombre);
        std::set<std::string> cles;
        for (const std::string& item : Liste(c.liste)) {
            // The second member of the result is false when the key was already there. A repeated
            // key would be lost at seeding, since creation skips a known identifier.
            EXPECT_TRUE(cles.insert(DecoupeItemSysteme(item).Cle).second) << item;
            const auto paires = Paires(item);
            EXPECT_FALSE(paires.empty()) << item;
            // A name missing from the class would raise EModelError when the pairs are applied, so
            // a misspelt item is caught here.
            for (const auto& [nom, valeur] : paires) EXPECT_NE(c.classe.FindMember(nom), nullptr) << item;
        }
    }
}

TEST(ListesReferenceTest, CountriesCarryTheirNationCodesAndUniqueCodesBeyond) {
    std::set<int> codesEtendus;
    int priorites = 0;
    std::map<std::string, std::map<std::string, std::string>> pays;
    for (const std::string& item : Liste(TListeReference::Pays)) {
        const auto paires = Paires(item);
        const std::string cle = DecoupeItemSysteme(item).Cle;
        pays[cle] = paires;
        // The key repeats the country's letter code. A missing pair makes at() throw, which fails
        // the test.
        EXPECT_EQ(paires.at("CodeAlpha"), cle);
        EXPECT_FALSE(paires.at("Nationalite").empty()) << cle;
        priorites += paires.count("Priorite") != 0 ? 1 : 0;
        const int code = std::stoi(paires.at("CodeNum"));
        // Codes from 1000 up must differ from one another. Codes 1 to 52 must give the item's key
        // in the nation table, as "01" for A is read as 1 and gives "A", with GB excepted. Other
        // codes are not compared.
        if (code >= 1000) {
            EXPECT_TRUE(codesEtendus.insert(code).second) << cle;
        } else if (code >= 1 && code <= 52 && cle != "GB") {
            EXPECT_EQ(NationToAlpha(static_cast<std::uint8_t>(code)), cle);
        }
    }
    // The set holds one entry for each code from 1000 up, as repeats were refused above. The
    // remaining 57 of the 212 countries lie below.
    EXPECT_EQ(codesEtendus.size(), 155u);
    EXPECT_EQ(priorites, 35);
    EXPECT_EQ(pays.at("SCG").at("CodeNum"), "1023");
    EXPECT_EQ(pays.at("SRB").at("CodeNum"), "1058");
    EXPECT_EQ(pays.at("F").at("Priorite"), "9");
    EXPECT_EQ(pays.at("A").at("CodeNum"), "01");
    EXPECT_EQ(pays.at("UK").at("Intitule"), "Royaume-Uni, Alderney, Guernesey, Jersey, Île de Man, Gibraltar");
    EXPECT_EQ(pays.at("CI").at("Intitule"), "Code d'Ivoire");
}

TEST(ListesReferenceTest, FamiliesNameAKnownRegulation) {
    std::map<std::string, int> parReglementation;
    for (const std::string& item : Liste(TListeReference::CodeInfractionInterne)) {
        const std::string cle = DecoupeItemSysteme(item).Cle;
        // The part after the underscore names the regulation, and a key without one belongs to
        // "UE": "IL1" counts for UE and "IL1_AETR" for AETR.
        const std::size_t souligne = cle.find('_');
        const std::string reglementation = souligne == std::string::npos ? "UE" : cle.substr(souligne + 1);
        ++parReglementation[reglementation];
        const auto paires = Paires(item);
        EXPECT_EQ(paires.at("DetectionAFaire"), "Y");
        // Without an underscore substr takes the whole key, so one expression serves both forms.
        // The internal code in the pairs must agree with the number in the key.
        EXPECT_EQ("IL" + paires.at("CodeInfractionInterne"), cle.substr(0, souligne)) << item;
    }
    const std::map<std::string, int> attendu = {{"UE", 24}, {"AETR", 20}, {"OTR1", 42}, {"OTR2", 22}};
    // Comparing whole maps also refuses an unexpected fifth regulation. The four counts add up to
    // the 108 items of the list.
    EXPECT_EQ(parReglementation, attendu);
}

TEST(ListesReferenceTest, AStoredDepartmentNameTakesTodaysSpelling) {
    // A doubled apostrophe in a stored name becomes a single one. Names already written that way,
    // or without an apostrophe, come back unchanged.
    EXPECT_EQ(NomDepartementActuel("Côte d''Or"), "Côte d'Or");
    EXPECT_EQ(NomDepartementActuel("Côtes d''Armor"), "Côtes d'Armor");
    EXPECT_EQ(NomDepartementActuel("Côte d'Or"), "Côte d'Or");
    EXPECT_EQ(NomDepartementActuel("Isère"), "Isère");
}

TEST(ListesReferenceTest, DepartmentsKeepTheirWrittenNames) {
    std::map<std::string, std::string> france;
    for (const std::string& item : Liste(TListeReference::DepFrance)) france[DecoupeItemSysteme(item).Cle] = item;
    EXPECT_EQ(france.at("21"), "21=Code=21;Departement=Côte d'Or");
    EXPECT_EQ(france.at("95"), "95=Code=95;Departement=Val d'Oise");
    EXPECT_EQ(france.at("13"), "13=Code=13;Departement=Bouches du Rhône");
    EXPECT_EQ(france.at("52"), "52=Code=52;Departement=Haute-Marne");
    // Corsica appears under codes with a letter such as 20A, so the plain 20 must be absent.
    EXPECT_EQ(france.count("20"), 0u);
    EXPECT_EQ(france.at("20A"), "20A=Code=20A;Departement=Corse du Sud");

    // The Bulgarian list is the French one without Mayotte and with "Marne" for 52.
    std::vector<std::string> bulgarie = Liste(TListeReference::DepFrance);
    // This relies on Mayotte being the last French item. The comparison below covers order as well
    // as content, so a new department must keep its place in both lists.
    bulgarie.pop_back();
    for (std::string& item : bulgarie)
        if (item.starts_with("52=")) item = "52=Code=52;Departement=Marne";
    EXPECT_EQ(Liste(TListeReference::DepBulgarie), bulgarie);
    // The index fixes the position in the Swiss list too.
    EXPECT_EQ(Liste(TListeReference::DepSuisse)[24], "VS=Code=VS;Departement=Vallais");
}

// Replaces a single list and passes the other requests to the base class, so a partial translation
// still offers the built-in lists.
struct TTextesTraduits : ITextesReference {
    std::vector<std::string> ListeReference(TListeReference liste) const override {
        if (liste == TListeReference::Reglementation) return {"UE=Intitule=EU"};
        return ITextesReference::ListeReference(liste);
    }
};

TEST(ListesReferenceTest, InstalledTextsReplaceTheBuiltInLists) {
    const TTextesTraduits traduits;
    // The texts are installed for the whole program by address, so the object must live until they
    // are replaced.
    SetTextesReference(&traduits);
    EXPECT_EQ(GetTextesReference().ListeReference(TListeReference::Reglementation), std::vector<std::string>{"UE=Intitule=EU"});
    EXPECT_EQ(GetTextesReference().ListeReference(TListeReference::Pays).size(), 212u);
    // Null brings the built-in lists back. It must be set before the local object ends, and later
    // tests count on the French lists.
    SetTextesReference(nullptr);
    EXPECT_EQ(GetTextesReference().ListeReference(TListeReference::Reglementation).size(), 4u);
}

}  // namespace
}  // namespace karvelon
