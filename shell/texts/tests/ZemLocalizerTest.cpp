/*
 * Checks the readings vocabulary: how codes and numbers become labels, which defaults it holds,
 * and how setters and a linked catalogue change it. Lists hold "key=label" items, and most lookups
 * search them by key; an unknown key gives an empty text, a row of question marks or the caller's
 * own text, depending on the lookup. The main window instance carries filled lists, whereas a
 * default-constructed one has empty lists and some different texts. The last tests cover the
 * labels for event lists and the use through the IZemVocabulaire interface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {
namespace {

TEST(ZemLocalizer, LookupsOfTheMainWindowsVocabulary) {
    const TZemLocalizer v = TZemLocalizer::FenetrePrincipale();
    // Each row delays its lookup in a lambda, so a wrong result is reported under the row's own
    // name. The lambdas refer to v, which must outlive the table. Rows with a second argument show
    // the fallback: crew 2 has a label and ignores "x", crew 7 has none and returns "avant". For
    // thresholds the last argument picks the unit, true for m/s² and false for Km/h/s, and kind C
    // returns the caller's text unchanged.
    const struct {
        const char* cas;
        std::function<std::string()> lecture;
        const char* attendu;
    } cas[] = {
        {"source CC", [&] { return v.GetLibelleTypeSource("CC"); }, "Lecture de carte : Carte"},
        {"source DI", [&] { return v.GetLibelleTypeSource("DI"); }, "Image disque"},
        {"source in lower case", [&] { return v.GetLibelleTypeSource("cf"); }, "???"},
        {"source empty", [&] { return v.GetLibelleTypeSource(""); }, "???"},
        {"event type 10 is key A", [&] { return v.GetLibelleEventFaultType(10); },
         "Conflit concernant le mouvement du véhicule"},
        {"event type 0x10 is key 10", [&] { return v.GetLibelleEventFaultType(0x10); },
         "Absence d'informations complémentaires"},
        {"event type 0xC8", [&] { return v.GetLibelleEventFaultType(0xC8); }, "Absence de lieu"},
        {"complete text of 0x35", [&] { return v.GetLibelleEventFaultTypeComplet(0x35); },
         "(35) - Anomalie affectant le capteur de mouvement (Appareil de contrôle)"},
        {"complete text of 0x07", [&] { return v.GetLibelleEventFaultTypeComplet(0x07); },
         "(07) - Excès de vitesse (Général)"},
        {"complete text without category", [&] { return v.GetLibelleEventFaultTypeComplet(0x99); }, "(99) -  "},
        {"nation 17", [&] { return v.GetLibellePays(17); }, "France"},
        {"nation 10", [&] { return v.GetLibellePays(10); }, "Confédération suisse"},
        {"nation 254", [&] { return v.GetLibellePays(254); }, "Reste de l'Europe"},
        {"nation 99", [&] { return v.GetLibellePays(99); }, ""},
        {"region 9", [&] { return v.GetLibelleRegion(9); }, "Estrémadure"},
        {"region 18", [&] { return v.GetLibelleRegion(18); }, ""},
        {"crew 2", [&] { return v.GetLibelleEquipage(2, "x"); }, "Simple equipage"},
        {"crew 1", [&] { return v.GetLibelleEquipage(1); }, "Aucune donnee"},
        {"crew 7 keeps the caller's text", [&] { return v.GetLibelleEquipage(7, "avant"); }, "avant"},
        {"file 0504", [&] { return v.GetLibelleFichier("0504"); }, "Activites"},
        {"file c100 in any case", [&] { return v.GetLibelleFichier("c100"); }, "Certificat Carte"},
        {"card type", [&] { return v.GetLibelleTypeCarte("03"); }, "Controleur"},
        {"language sv", [&] { return v.GetLibellePreferredLanguage("sv"); }, "suedois"},
        {"language zz", [&] { return v.GetLibellePreferredLanguage("zz"); }, ""},
        {"calibration 4", [&] { return v.GetLibelleCalibrationPurpose(4); }, "Inspection periodique"},
        {"category 2", [&] { return v.GetLibelleCategory(2); }, "Avertissement"},
        {"entry type 5", [&] { return v.GetLibelleEntryType(5); }, "Fin VUAssumed"},
        {"specific condition 3", [&] { return v.GetLibelleSpecificConditionType(3); }, "Trajet en ferry/train"},
        {"alarm v", [&] { return v.GetLibelleAlarme("v", "x"); }, "Accélération/Décélération"},
        {"alarm C", [&] { return v.GetLibelleAlarme("C"); }, "Interruption de l'alimentation"},
        {"alarm S", [&] { return v.GetLibelleAlarme("S"); }, "Session terminée incorrectement"},
        {"alarm I", [&] { return v.GetLibelleAlarme("I"); }, "Anomalie générateur impulsion"},
        {"alarm X keeps the caller's text", [&] { return v.GetLibelleAlarme("X", "avant"); }, "avant"},
        {"threshold in m/s2", [&] { return v.GetTexteSeuilAlarme("V", "2,5", "avant", true); }, "2,5 m/s²"},
        {"threshold in km/h/s", [&] { return v.GetTexteSeuilAlarme("V", "9", "avant", false); }, "9 Km/h/s"},
        {"threshold of another kind", [&] { return v.GetTexteSeuilAlarme("C", "9", "avant", true); }, "avant"},
        {"main window value Vehicule", [&] { return v.Lang_Vehicule(); }, "Vehicule"},
        {"main window value Deverrouillage", [&] { return v.Lang_Deverrouillage(); }, "Déverrouillage"},
        {"company lock list kind as stored", [&] { return v.Lang_TypeZEMListe()[4]; },
         "4=Verrouillage d''entreprise"},
    };
    for (const auto& c : cas) EXPECT_EQ(c.lecture(), c.attendu) << c.cas;
}

// Without its lists the vocabulary still labels source 4S, because source labels are single texts
// and not list items, whereas nation 17 has nothing to be found in. Lang_Vehicule has an accent
// here and none in the main window's instance.
TEST(ZemLocalizer, ConstructorDefaultsAndEmptyLists) {
    const TZemLocalizer v;
    EXPECT_EQ(v.Lang_Vehicule(), "Véhicule");
    EXPECT_EQ(v.Lang_A(), "à");
    EXPECT_EQ(v.Lang_Affichage(), "");
    EXPECT_EQ(v.Lang_Semaine(), "Semaine %d");
    EXPECT_EQ(v.lang_R(), "R");
    EXPECT_EQ(v.Lang_NonSpecifie(), "(Non spécifié)");
    EXPECT_TRUE(v.Lang_Pays().empty());
    EXPECT_EQ(v.GetLibellePays(17), "");
    EXPECT_EQ(v.GetLibelleTypeSource("4S"), "Lecture Lumo 7 - Semi-Automatique");
    // These totals, like the item counts in the next test, have to be changed along with the
    // vocabulary when a text or list is added or removed.
    EXPECT_EQ(TZemLocalizer::NomsTextes().size(), 90u);
    EXPECT_EQ(TZemLocalizer::NomsListes().size(), 11u);
}

TEST(ZemLocalizer, MainWindowListsHaveTheirItems) {
    const TZemLocalizer v = TZemLocalizer::FenetrePrincipale();
    // The eleven rows match the eleven names NomsListes is expected to return, so a new list needs
    // a row here too.
    const struct {
        const char* nom;
        std::size_t nombre;
    } cas[] = {{"Lang_TypeCarte", 4},           {"Lang_Fichier", 23},
               {"Lang_Pays", 54},               {"Lang_Region", 18},
               {"Lang_PreferredLanguage", 140}, {"Lang_TypeZEMListe", 10},
               {"Lang_CalibrationPurpose", 5},  {"Lang_EventFaultTypeString", 43},
               {"Lang_CategoryString", 3},      {"Lang_SpecificConditionType", 3},
               {"Lang_EntryType", 6}};
    for (const auto& c : cas) {
        const auto* liste = v.Liste(c.nom);
        // A fatal check, since the next line dereferences the pointer that Liste returns as null
        // for an unknown name.
        ASSERT_NE(liste, nullptr) << c.nom;
        EXPECT_EQ(liste->size(), c.nombre) << c.nom;
    }
    // First and last items are compared as well as the counts, so a list of the right length with
    // shifted ends is still caught.
    EXPECT_EQ(v.Lang_PreferredLanguage().front(), "aa=afar");
    EXPECT_EQ(v.Lang_PreferredLanguage().back(), "zu=zoulou");
    EXPECT_EQ(v.Lang_Pays().front(), "1=Autriche");
    EXPECT_EQ(v.Lang_Pays().back(), "255=Reste du monde");
    EXPECT_EQ(v.Liste("Lang_Inconnue"), nullptr);
}

TEST(ZemLocalizer, SettersCopyTheGivenList) {
    TZemLocalizer v;
    std::vector<std::string> liste = {"17=France"};
    // The local list is altered after the call. Nation 17 must still read France, which shows that
    // the vocabulary keeps its own copy.
    v.SetLang_Pays(liste);
    liste[0] = "17=Frankreich";
    EXPECT_EQ(v.GetLibellePays(17), "France");
    EXPECT_TRUE(v.SetListe("Lang_Region", {"1=Andalucia"}));
    EXPECT_EQ(v.GetLibelleRegion(1), "Andalucia");
    // An unknown name is refused with false, and reading an unknown text gives no value, which
    // differs from a known text that is empty.
    EXPECT_FALSE(v.SetListe("Lang_Inconnue", {}));
    EXPECT_TRUE(v.SetTexte("Lang_Au", "to"));
    EXPECT_EQ(v.Lang_Au(), "to");
    EXPECT_EQ(v.Texte("Lang_Au"), "to");
    EXPECT_FALSE(v.SetTexte("Lang_Inconnu2", "x"));
    EXPECT_FALSE(v.Texte("Lang_Inconnu2").has_value());
}

TEST(ZemLocalizer, ListKindByTheClassOfItsEvents) {
    const TZemLocalizer v = TZemLocalizer::FenetrePrincipale();
    // Wraps a single event in a list and asks for the list's label. The list takes over the event,
    // so each call needs a fresh one.
    const auto kind = [&](std::unique_ptr<TEventZEM> evenement) {
        TEventList liste;
        liste.Add(std::move(evenement));
        return v.GetLibelleTypeListe(liste);
    };
    EXPECT_EQ(kind(std::make_unique<TEventPlaceRecord>(0, 0.0, "F", 0, TentryTypeDailyWorkPeriod{})), "Lieux");
    EXPECT_EQ(kind(std::make_unique<TEventSpecificCondition>(1, 0.0)), "Conditions specifiques");
    EXPECT_EQ(kind(std::make_unique<TEventCompanyLock>("E", 0.0, 1.0, "", "", 0)), "Verrouillage d''entreprise");
    EXPECT_EQ(kind(std::make_unique<TEventZEMControlActivityRecord>(0.0, 0.0)), "Activité contrôleur");
    EXPECT_EQ(kind(std::make_unique<TEventZEMCompanyActivityRecord>(0.0, 0.0)), "Activité entreprise");
    EXPECT_EQ(kind(std::make_unique<TEventZEMVuControlActivityRecord>(0.0, 0.0)), "Contrôle");
    EXPECT_EQ(kind(std::make_unique<TEventZEMActivityCardRecord>(0.0, 0.0)), "??????");
    EXPECT_EQ(v.GetLibelleTypeListe(TEventList()), "??????");
    // The cast selects the form that takes an event pointer.
    EXPECT_EQ(v.GetLibelleTypeListe(static_cast<const TEventZEM*>(nullptr)), "??????");
}

TEST(ZemLocalizer, ItIsTheReadingsVocabulary) {
    TZemLocalizer v = TZemLocalizer::FenetrePrincipale();
    // Reading through the base interface shows that the readings code, which knows only
    // IZemVocabulaire, gets the shell's texts.
    const IZemVocabulaire& vocabulaire = v;
    // No catalogue is linked yet, so the text must equal the interface's own default; once
    // SetFormTextes is called, the translated "Misc" replaces it.
    EXPECT_EQ(vocabulaire.GetSDivers(), IZemVocabulaire().GetSDivers());
    TFormLocalisationConst textes;
    textes.TraduitLibelle("LabelSDivers", "Misc");
    v.SetFormTextes(&textes);
    EXPECT_EQ(vocabulaire.GetSDivers(), "Misc");
    v.SetLang_NonSpecifie("(unspecified)");
    EXPECT_EQ(vocabulaire.Lang_NonSpecifie(), "(unspecified)");
}

}  // namespace
}  // namespace karvelon
