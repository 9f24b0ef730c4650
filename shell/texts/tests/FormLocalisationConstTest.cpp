/*
 * Checks the French texts of the program: getters, default wording, the table of labels, the
 * lists, and the effect of translations and of another vocabulary. Expected texts are written out
 * here or read from a file of quoted texts, so a change of wording or of a count must be made on
 * both sides. The debug sink and the source of seed lists are set by free functions, outside the
 * object under test, so the tests that set them put nullptr back before their local objects go
 * away.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shell/texts/uFormLocalisationConst.h"
#include "model/reference/uListesReference.h"
#include "shell/texts/uListesTextes.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {
namespace {

using TGetter = std::string (TFormLocalisationConst::*)() const;

// Each row ties a getter to the label it must read. The wording is compared character for
// character, accents and double spaces included, but only where the row gives one; nullptr leaves
// just the agreement with Texte and the text not being empty.
TEST(FormLocalisationConst, GettersGiveTheCaptionsOfTheirLabels) {
    const TFormLocalisationConst textes;
    const struct {
        TGetter getter;
        const char* label;
        const char* francais;
    } cas[] = {
        {&TFormLocalisationConst::GetSLeFichierSuivantEstInvalide, "LabelSLeFichierSuivantEstInvalide",
         "Le fichier suivant est invalide"},
        {&TFormLocalisationConst::GetSModeMiseAuPoint, "Label_SModeMiseAuPoint", "Mode Mise Au Point"},
        {&TFormLocalisationConst::GetSRepControleModif, "SRepControleModif",
         "La modification du répertoire contrôle ne sera effective qu'aprés le redémarrage de "
         "l'application"},
        {&TFormLocalisationConst::GetSAucunFichierControle, "SAucunFichierControle", nullptr},
        {&TFormLocalisationConst::GetSSupprimer, "LabelSSupprimer", "Supprimer \"\""},
        {&TFormLocalisationConst::GetSMaximum255car, "LabelSMaximum255car",
         "La taille maximum de 255 caractères a été atteinte !  meci de limiter le commentaire."},
        {&TFormLocalisationConst::GetSEspaceCDInsuffisant, "LabelSEspaceCDInsuffisant",
         "Espace disponible sur le cd : %s MB.%sCe support ne suffit pas pour graver les données : %s MB"},
        {&TFormLocalisationConst::GetRaveStatusFormatPrinter, "Label_RaveStatusFormatPrinter",
         "Impression page %p"},
        {&TFormLocalisationConst::Getjusquau, "Labeljusquau", "jusqu'au"},
        {&TFormLocalisationConst::GetSAucun, "LabelSAucun", "<<Aucun>>"},
        {&TFormLocalisationConst::GetRapport_Conducteur, "LabelRapport_Conducteur", nullptr},
        {&TFormLocalisationConst::GetFiltreArchivesEntreprise, "LabelFiltreArchivesEntreprise",
         "Fichiers Entreprise (*.E1B)|*.E1B|Tous les fichiers (*.*)|*.*"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.label);
        // Calls the getter through its member pointer; one wired to a label with another text
        // fails here even when the row gives no wording.
        EXPECT_EQ((textes.*c.getter)(), textes.Texte(c.label));
        EXPECT_FALSE((textes.*c.getter)().empty());
        if (c.francais != nullptr) {
            EXPECT_EQ((textes.*c.getter)(), c.francais);
        }
    }
}

struct TTexteCite {
    std::string label;
    std::string texte;
};

// The table of quoted texts: label, a tab, the text between double quotes.
std::vector<TTexteCite> TextesCites() {
    // The path is a macro, to be defined by the build. If the file can't be opened the loop
    // doesn't run and the list comes back empty, which the size check of the calling test catches.
    std::ifstream fichier(KARVELON_TEXTES_CITES);
    std::vector<TTexteCite> textes;
    for (std::string ligne; std::getline(fichier, ligne);) {
        if (ligne.empty() || ligne.front() == '#') continue;
        const auto tab = ligne.find('\t');
        // The shortest row is a label, the tab and two quotes, hence tab + 3. Without that length
        // test a lone quote would count as both the opening and the closing one, and the length
        // given to substr below would wrap around.
        if (tab == std::string::npos || ligne.size() < tab + 3 || ligne[tab + 1] != '"' || ligne.back() != '"') {
            // Marks the test as failed but goes on, so one run reports every malformed row.
            ADD_FAILURE() << "malformed row: " << ligne;
            continue;
        }
        // For the row A, tab, "b" the tab is at 1 and the size is 5: the text starts at 3 and has
        // 5 - 1 - 3 = 1 character, the b without its quotes.
        textes.push_back({ligne.substr(0, tab), ligne.substr(tab + 2, ligne.size() - tab - 3)});
    }
    return textes;
}

// A default cut short, glued to its neighbour or rebuilt from the label's name differs from the
// wording the texts are quoted with.
TEST(FormLocalisationConst, DefaultsAreTheQuotedTextsWordForWord) {
    const TFormLocalisationConst textes;
    const std::vector<TTexteCite> cites = TextesCites();
    // Without this an unreadable or shortened file would let the loop pass with little or nothing
    // compared.
    ASSERT_GT(cites.size(), 300u);
    std::set<std::string> vus;
    for (const TTexteCite& cite : cites) {
        EXPECT_TRUE(vus.insert(cite.label).second) << "listed twice: " << cite.label;
        // Stops at an unknown label, for which Texte would merely give an empty text.
        ASSERT_TRUE(TFormLocalisationConst::ExisteLibelle(cite.label)) << cite.label;
        EXPECT_EQ(textes.Texte(cite.label), cite.texte) << cite.label;
    }
}

TEST(FormLocalisationConst, TheTableHoldsEveryLabelOnceWithItsAccess) {
    std::set<std::string_view> noms;
    int getters = 0;
    for (const auto& libelle : TFormLocalisationConst::Libelles()) {
        EXPECT_TRUE(noms.insert(libelle.Nom).second) << libelle.Nom;
        EXPECT_FALSE(libelle.Francais.empty()) << libelle.Nom;
        getters += libelle.AGetter ? 1 : 0;
    }
    // Exact counts: adding a label means raising 612, and 356 too when it has a getter.
    EXPECT_EQ(noms.size(), 612u);
    EXPECT_EQ(getters, 356);
    // Samples of both kinds, so that a flag moved from one label to another is noticed even though
    // the total stays at 356.
    const struct {
        const char* nom;
        bool getter;
    } acces[] = {{"LabelRapport_Intitule", false}, {"LabelRapport_DebutLocal", false},
                 {"LabelSConducteurInconnu", false}, {"Label2", false}, {"SLabelDep", false},
                 {"LabelSLigne81AKT", true}, {"LabelSdtRUXFLASH_CARTE", true},
                 {"LabelTpsService17Semaines", false}, {"SAucunFichierControle", true}};
    for (const auto& a : acces) {
        // Held in a local so that begin and end come from the same result and the iterator found
        // stays usable below.
        const auto libelles = TFormLocalisationConst::Libelles();
        const auto trouve = std::find_if(libelles.begin(), libelles.end(),
                                         [&](const auto& l) { return l.Nom == a.nom; });
        // Must be an ASSERT: the next line reads through the iterator, which can't be done at the
        // end.
        ASSERT_NE(trouve, libelles.end()) << a.nom;
        EXPECT_EQ(trouve->AGetter, a.getter) << a.nom;
    }
}

TEST(FormLocalisationConst, DirectReadsAndUnknownNames) {
    const TFormLocalisationConst textes;
    EXPECT_EQ(textes.Texte("LabelSConducteurInconnu"), "Conducteur inconnu");
    EXPECT_EQ(textes.Texte("LabelDevise"), "€");
    EXPECT_EQ(textes.Texte("SLabelCommune"), "Commune :");
    std::string trace;
    // The sink writes to the local trace by reference, so it has to be removed before the test
    // ends. It keeps only the last line received.
    SetZemDebugSink([&](const std::string& ligne) { trace = ligne; });
    // An unknown label doesn't throw: it gives an empty text and leaves its name in the debug
    // trace.
    EXPECT_EQ(textes.Texte("LabelQuiNExistePas"), "");
    SetZemDebugSink(nullptr);
    EXPECT_NE(trace.find("LabelQuiNExistePas"), std::string::npos);
    EXPECT_FALSE(TFormLocalisationConst::ExisteLibelle("labelsfichierintrouvable"));  // names are exact
}

TEST(FormLocalisationConst, MembersThatDifferFromTheFamily) {
    TFormLocalisationConst textes;
    EXPECT_EQ(TFormLocalisationConst::GetSErreur(), "Erreur");
    EXPECT_EQ(textes.GetLibelleTypeLieu(0), "Bureau");
    EXPECT_EQ(textes.GetLibelleTypeLieu(2), "Aire : ");
    EXPECT_EQ(textes.GetLibelleTypeLieu(3), "Autre lieu : ");
    // The places are numbered 0 to 3, so 4 and -1 are the nearest values outside. The 27 titles
    // below are tried the same way, 26 being the last.
    EXPECT_THROW(textes.GetLibelleTypeLieu(4), EListError);
    EXPECT_THROW(textes.GetLibelleTypeLieu(-1), EListError);
    EXPECT_EQ(textes.GetInfracTitreResume(0), "Autres");
    EXPECT_EQ(textes.GetInfracTitreResume(26), "Infraction SFS 2004:865");
    EXPECT_THROW(textes.GetInfracTitreResume(27), EListError);
    EXPECT_EQ(textes.GetTexteActivitesDu(), "Activités du");
    EXPECT_EQ(textes.GetTexteAu(), "au");
    EXPECT_EQ(textes.GetLibelleTypeSourceLocalise("DI"), "Image disque");
    EXPECT_EQ(textes.GetLibelleTypeSourceLocalise("MR"), "Saisie manuelle - Resume");  // main window's value
    EXPECT_EQ(textes.GetLibelleTypeSourceLocalise("di"), "???");

    TZemLocalizer vocabulaire = TZemLocalizer::FenetrePrincipale();
    vocabulaire.SetLang_Au("to");
    vocabulaire.SetLang_SourceType_DI("Disc image");
    // Until here the object answered "au" and "Image disque"; from now on the same calls give the
    // words of this vocabulary.
    textes.SetZemLocalizer(&vocabulaire);
    EXPECT_EQ(textes.GetTexteAu(), "to");
    EXPECT_EQ(textes.GetLibelleTypeSourceLocalise("DI"), "Disc image");
}

// Compares the size and both ends of each list, enough to notice a lost, added or displaced item
// at either end; the items between are not compared.
TEST(FormLocalisationConst, ListsTheShellBuilds) {
    const TFormLocalisationConst textes;
    const struct {
        const char* nom;
        std::size_t nombre;
        const char* premier;
        const char* dernier;
    } cas[] = {
        {"ListBoxTypeLieu", 4, "Bureau", "Autre lieu : "},
        {"ListBoxTypeRemorque", 2, "semi-remorque(s)", "remorque(s)"},
        {"ListBoxColRAC", 12, "Date", "Nuit"},
        {"ListBoxColRAV", 7, "Date", "Km"},
        {"ListBoxColRKV", 5, "Date début", "Conducteur"},
        {"ListBoxInfracTitresResume", 27, "Autres", "Infraction SFS 2004:865"},
        {"ListBoxCTRLEntreprise", 44, "SOK=OK", "STypVehic=Type de véhicule"},
        {"ListBoxBDCCE", 72, "Roadside Check Form", "1. City, Area, Road"},
        {"ListBoxMDCT", 63, "Bulletin de contrôle n°", "Signature de l'agent"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto items = textes.Liste(c.nom);
        // Must stop the test on a wrong size, because front and back can't be called on an empty
        // list.
        ASSERT_EQ(items.size(), c.nombre);
        EXPECT_EQ(items.front(), c.premier);
        EXPECT_EQ(items.back(), c.dernier);
    }
    // The value keeps its trailing space: the item's text after the equals sign isn't trimmed.
    EXPECT_EQ(ValeurDeCle(textes.Liste("ListBoxCTRLEntreprise"), "SD"), "Durée : ");
    EXPECT_TRUE(textes.Liste("ListBoxInconnue").empty());
    EXPECT_EQ(NomsListesTextes().size(), 16u);
}

// A source of seed lists that knows one list and counts how often it is asked. The counter is
// mutable because the overridden method is const.
class TGrainesTest : public IListesGrainesFrancaises {
public:
    std::vector<std::string> ListeFrancaise(std::string_view nomListe) const override {
        ++appels;
        if (nomListe == "ListBoxDepSuisse") return {"VS=Code=VS;Departement=Vallais"};
        return {};
    }
    mutable int appels = 0;
};

TEST(FormLocalisationConst, SeedListsAreTheReferenceModelsOwn) {
    TFormLocalisationConst textes;
    for (TListeReference liste : kListesReference)  // by default, the reference model's own lists
        EXPECT_EQ(textes.Liste(NomListeReference(liste)), ListeReferenceFrancaise(liste)) << NomListeReference(liste);
    EXPECT_EQ(textes.Liste("ListBoxPays").size(), 212u);
    TGrainesTest graines;
    // Registered by address, so graines has to stay alive until the nullptr below takes it out
    // again.
    SetListesGrainesFrancaises(&graines);
    EXPECT_EQ(textes.LigneListe("ListBoxDepSuisse", 0), "VS=Code=VS;Departement=Vallais");
    // The count is still 1: reading the Swiss list asked the source once, and the list of places
    // didn't ask it at all.
    EXPECT_TRUE(textes.Liste("ListBoxTypeLieu").size() == 4 && graines.appels == 1);  // shell lists stay local
    // A translated list takes precedence over the seed source, which would still answer "Vallais".
    textes.TraduitListe("ListBoxDepSuisse", {"VS=Code=VS;Departement=Wallis"});
    EXPECT_EQ(textes.LigneListe("ListBoxDepSuisse", 0), "VS=Code=VS;Departement=Wallis");
    SetListesGrainesFrancaises(nullptr);
    // A new object is needed, as textes still holds its translation; with no source set, the
    // reference model's list is back.
    EXPECT_EQ(TFormLocalisationConst().Liste("ListBoxDepSuisse"), ListeReferenceFrancaise(TListeReference::DepSuisse));
    for (const char* nom : {"ListBoxPays", "ListBoxCodeInfractionInterne", "ListBoxReglementation",
                            "ListBoxTypeVehiculeBG", "ListBoxDepFrance", "ListBoxDepSuisse", "ListBoxDepBulgarie"})
        EXPECT_TRUE(EstListeDeGraines(nom)) << nom;
    EXPECT_FALSE(EstListeDeGraines("ListBoxMDCT"));
}

// A translation is accepted only for a known label or list; the return value tells.
// RetablitFrancais then brings back the French default of the label translated above.
TEST(FormLocalisationConst, TranslationReplacesAndFrenchComesBack) {
    TFormLocalisationConst textes;
    EXPECT_TRUE(textes.TraduitLibelle("LabelSFichierIntrouvable", "File not found"));
    EXPECT_FALSE(textes.TraduitLibelle("LabelInconnu", "x"));
    EXPECT_FALSE(textes.TraduitListe("ListBoxInconnue", {"x"}));
    EXPECT_EQ(textes.GetSFichierIntrouvable(), "File not found");
    EXPECT_EQ(TFormLocalisationConst::GetSErreur(), "Erreur");
    textes.RetablitFrancais();
    EXPECT_EQ(textes.GetSFichierIntrouvable(), "Fichier introuvable");
}

TEST(ListesTextes, ItemsSplitAtSemicolonThenAtTheFirstEquals) {
    // The item is cut at its first equals sign: IL4 is the key and all the rest the value. That
    // value is cut at the semicolons, then each piece at its own first equals sign, so
    // "Intitule=a=b" keeps "a=b". The empty piece between two semicolons is dropped, and "Seul"
    // gets an empty value.
    const TElementListe element = DecoupeElement("IL4=CodeInfractionInterne=4;Intitule=a=b;;Norme=3,75;Seul");
    EXPECT_EQ(element.Cle, "IL4");
    const auto paires = DecoupePaires(element.Valeur);
    const std::vector<std::pair<std::string, std::string>> attendu = {
        {"CodeInfractionInterne", "4"}, {"Intitule", "a=b"}, {"Norme", "3,75"}, {"Seul", ""}};
    EXPECT_EQ(paires, attendu);
    EXPECT_EQ(DecoupeElement("Bureau").Cle, "Bureau");
    EXPECT_TRUE(DecoupePaires("").empty());
    // Keys are compared without regard to case and the first match wins: "b" stops at "B=2" and
    // never reaches "b=3".
    EXPECT_EQ(ValeurDeCle({"a=1", "B=2", "b=3"}, "b"), "2");
    EXPECT_EQ(ValeurDeCle({"a=1"}, "z"), "");
}

}  // namespace
}  // namespace karvelon
