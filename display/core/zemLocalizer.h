/*
 * Turns two tables of names into a class of overridable getters, and adds lookups that change
 * codes into words. Each table row is expanded once as a declaration in the class and once as a
 * body, so a new word needs only a new row. The lookups are not virtual: they read through the
 * getters, and a derived class changes their answers by overriding texts or lists alone. Display
 * code asks GetZemLocalizer for the object in force and calls it. Texts come back by value, but
 * lists come back by reference and so must be stored somewhere lasting.
 */
#pragma once
// The words of the reading display: the vocabulary component of the shell as the display reads
// it. Every text and list is virtual with the built-in French default; the shell installs its
// translated implementation at start-up, the built-in one serves when none is installed (tests).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemLocalisation.h"

namespace karvelon {

// The texts, each with its built-in default: X(name, default).
#define KARVELON_LOCALIZER_TEXTS(X)                                                       \
    X(Lang_Semaine, "Semaine %d")                                                         \
    X(Lang_Du, "Du")                                                                      \
    X(Lang_Au, "au")                                                                      \
    X(Lang_ReglageHeureEnAtelier, "Réglage de l'heure (en atelier)")                      \
    X(Lang_Vehicule, "Véhicule")                                                          \
    X(Lang_Conducteur, "Conducteur")                                                      \
    X(Lang_Equipier, "Equipier")                                                          \
    X(Lang_Source, "Source")                                                              \
    X(Lang_KmsInsertion, "Km insertion")                                                  \
    X(Lang_Aucun, "Aucun")                                                                \
    X(Lang_De, "De")                                                                      \
    X(Lang_A, "à")                                                                        \
    X(Lang_SelectionMultiple, "Sélection multiple")                                       \
    X(Lang_AucuneDonnee, "Aucune donnée")                                                 \
    X(Lang_PasDeConducteur, "Pas de conducteur")                                          \
    X(Lang_PasDeVehicule, "Pas de véhicule")                                              \
    X(Lang_Conduite, "Conduite")                                                          \
    X(Lang_Travail, "Travail")                                                            \
    X(Lang_Dispo, "Dispo")                                                                \
    X(Lang_Repos, "Repos")                                                                \
    X(Lang_Equipage, "Equipage")                                                          \
    X(Lang_ReposJ, "Repos J")                                                             \
    X(Lang_ReposHDomicile, "Repos H (Domicile)")                                          \
    X(Lang_ReposHDeplacement, "Repos H (Déplacement)")                                    \
    X(Lang_ReposEquipage, "Repos en double équipage")                                     \
    X(Lang_TransfoHorsChampsEnDispo, "Transformer Hors-champs en Dispo")                  \
    X(Lang_TransfoHorsChampsEnTravail, "Transformer Hors-champs en Travail")              \
    X(Lang_Export, "Exportation")                                                         \
    X(Lang_CardUsed, "Cartes utilisées")                                                  \
    X(Lang_hcInconnu, "Aucun")                                                            \
    X(Lang_hcHorsChamps, "Hors-champs")                                                   \
    X(Lang_hcFerryTrain, "Ferry/Train")                                                   \
    X(Lang_hcActiviteFerryTrain, "Activite Ferry/Train")                                  \
    X(Lang_hcTrajetPrive, "Trajet privé")                                                 \
    X(Lang_SourceType_C_, "Lecture de carte")                                             \
    X(Lang_SourceType_CF, "Lecture de carte : Fichier")                                   \
    X(Lang_SourceType_CC, "Lecture de carte : Carte")                                     \
    X(Lang_SourceType_T_, "Lecture du Tachygraphe")                                       \
    X(Lang_SourceType_TF, "Lecture du Tachygraphe : Fichier")                             \
    X(Lang_SourceType_TT, "Lecture du Tachygraphe : Vidage")                              \
    X(Lang_SourceType_MR, "Saisie manuelle - Résumé")                                     \
    X(Lang_SourceType_MV, "Saisie manuelle - Réel")                                       \
    X(Lang_SourceType_IR, "Importation véhicule - Réel")                                  \
    X(Lang_SourceType_4A, "Lecture Lumo 7 - Automatique")                                 \
    X(Lang_SourceType_4S, "Lecture Lumo 7 - Semi-Automatique")                            \
    X(Lang_SourceType_DI, "Image disque")                                                 \
    X(Lang_Inconnu, "Inconnu")                                                            \
    X(Lang_SimpleEquipage, "Simple équipage")                                             \
    X(Lang_DoubleEquipage, "Double équipage")                                             \
    X(Lang_SlotConducteur, "Slot Conducteur")                                             \
    X(Lang_SlotConvoyeur, "Slot Convoyeur")                                               \
    X(Lang_SlotInconnu, "Slot inconnu")                                                   \
    X(Lang_Nonsigne, "Non signé")                                                         \
    X(Lang_NonSignes, "Non signés")                                                       \
    X(Lang_Erreur, "Erreur")                                                              \
    X(Lang_Erreurs, "Erreurs")                                                            \
    X(Lang_OK, "OK")                                                                      \
    X(Lang_CleTest, "Clé Test")                                                           \
    X(Lang_Certificat, "certificat")                                                      \
    X(Lang_Odometre, "Odometre")                                                          \
    X(Lang_Av, "Av")                                                                      \
    X(Lang_Ap, "Ap")                                                                      \
    X(Lang_PasDeCarte, "Pas de carte")                                                    \
    X(Lang_Vitesse, "Vitesse")                                                            \
    X(Lang_Min, "Min")                                                                    \
    X(Lang_Moy, "Moy")                                                                    \
    X(Lang_Max, "Max")                                                                    \
    X(Lang_Kms, "Km")                                                                     \
    X(Lang_C, "C")                                                                        \
    X(lang_R, "R")                                                                        \
    X(Lang_KmsPH, "Km/h")                                                                 \
    X(Lang_Km, "Km")                                                                      \
    X(Lang_m, "m")                                                                        \
    X(Lang_mPS, "m/s")                                                                    \
    X(Lang_mPS2, "m/s²")                                                                  \
    X(Lang_Affichage, "")                                                                 \
    X(Lang_Impression, "")                                                                \
    X(Lang_Verrouillage, "")                                                              \
    X(Lang_Deverrouillage, "")                                                            \
    X(Lang_Lock, "")                                                                      \
    X(Lang_DL, "")                                                                        \
    X(Lang_Carte, "")                                                                     \
    X(Lang_Tachy, "")                                                                     \
    X(Lang_AccelerationDeceleration, "Accélération/Décélération")                         \
    X(Lang_CoupuresCourant, "Interruption de l'alimentation")                             \
    X(Lang_SessionsTermineesIncorrectement, "Session terminée incorrectement")            \
    X(Lang_AnomalieGenerateurImpulsion, "Anomalie générateur impulsion")                  \
    X(Lang_Marqueur, "Marqueur")                                                          \
    X(Lang_Ecart, "Ecart")

// The key=value lists (empty by default): keys compared without regard to case.
#define KARVELON_LOCALIZER_LISTS(X)                                                       \
    X(Lang_Fichier)                                                                       \
    X(Lang_TypeCarte)                                                                     \
    X(Lang_Pays)                                                                          \
    X(Lang_Region)                                                                        \
    X(Lang_PreferredLanguage)                                                             \
    X(Lang_TypeZEMListe)                                                                  \
    X(Lang_CalibrationPurpose)                                                            \
    X(Lang_EventFaultTypeString)                                                          \
    X(Lang_CategoryString)                                                                \
    X(Lang_SpecificConditionType)                                                         \
    X(Lang_EntryType)

using TZemStringList = std::vector<std::string>;

// Lang_NonSpecifie comes from the readings vocabulary.
class IZemLocalizer : public IZemVocabulaire {
public:
// Default is not used in the declaration, but the parameter has to be there because each row of
// the text table passes two arguments. The default text goes into the body when the same table is
// expanded for the definitions. The semicolon belongs to the macro, since the rows have none.
#define KARVELON_LOCALIZER_TEXT_DECL_(Name, Default) virtual std::string Name() const;
// An override must return a list that outlives the call, such as a member filled beforehand or a
// static one. A list built inside the getter would be gone before LocalizerValue walks through it.
// The list must also stay unchanged while a caller is still reading it.
#define KARVELON_LOCALIZER_LIST_DECL_(Name) virtual const TZemStringList& Name() const;
    // These expansions stand in the public section, so each row becomes a public virtual member.
    // Adding, removing or moving a row changes the set or order of the virtual functions, and
    // everything that derives from this class or calls it must be rebuilt together. A derived
    // class should mark its getters override, so that a renamed row fails to build instead of
    // silently bringing back the default.
    KARVELON_LOCALIZER_TEXTS(KARVELON_LOCALIZER_TEXT_DECL_)
    KARVELON_LOCALIZER_LISTS(KARVELON_LOCALIZER_LIST_DECL_)
#undef KARVELON_LOCALIZER_TEXT_DECL_
#undef KARVELON_LOCALIZER_LIST_DECL_

    // ---- lookups over the texts and lists ----
    // The text of a source-type code ("CC", "DI" ...; case matters), "???" for another.
    std::string GetLibelleTypeSource(std::string_view code) const;
    // The crew state 0 to 3 in result; another value leaves result as it is (false).
    bool GetLibelleEquipage(std::uint8_t state, std::string& result) const;
    // The key goes to the list as given, without trimming: "abc" finds a row "ABC=text", but "abc
    // " with a trailing blank does not. An empty result can mean a missing key or a row with
    // nothing after its '='.
    std::string GetLibelleFichier(std::string_view key) const;
    // The list is fetched again at each call and nothing is cached, so a localizer that changes
    // its rows is followed from the next call on. The result is a copy and stays valid after such
    // a change.
    std::string GetLibelleTypeCarte(std::string_view key) const;
    std::string GetLibellePreferredLanguage(std::string_view key) const;
    // The number is written in decimal without leading zeros, and a minus sign is kept: 3 looks
    // for the key "3" and -1 for "-1". Rows of the list must be written in the same way to be
    // found.
    std::string GetLibelleCalibrationPurpose(std::int32_t code) const;
    // The whole key has to match, not just its beginning: 1 does not pick up a row "10=...". The
    // rows can therefore stand in any order, as long as no key is repeated; of two equal keys the
    // first row is used.
    std::string GetLibelleCategory(std::int32_t code) const;
    // The parameter holds 0 to 255. A wider value is cut down on the way in, so 257 would look up
    // the key "1" and return a wrong text rather than none. Check the range before calling when
    // the source is wider.
    std::string GetLibelleEntryType(std::uint8_t code) const;
    // Decimal keys here, unlike the event and fault types, which take the same kind of integer but
    // look it up in hexadecimal: 16 is searched as "16" here and as "10" there. Rows cannot be
    // copied from one list to the other unchanged.
    std::string GetLibelleSpecificConditionType(std::int32_t code) const;
    // Zero has no special meaning in the lookup: it is searched as the key "0" and gives a text
    // only if the list has that row. The same holds for 255, the highest number the parameter can
    // carry.
    std::string GetLibellePays(std::uint8_t nation) const;
    // The region is looked up by its number alone, in a list separate from the nations: 5 here and
    // 5 in GetLibellePays read different rows. No nation is passed, so one region number gives the
    // same text whatever nation it is shown with.
    std::string GetLibelleRegion(std::uint8_t region) const;
    // The type's value under its upper-case hexadecimal code (one digit below 16).
    std::string GetLibelleEventFaultType(std::int32_t code) const;
    // "(" + two hexadecimal digits + ") - " + the type's text + " " + its group's text.
    std::string GetLibelleEventFaultTypeComplet(std::int32_t code) const;
    // Alarm kinds "V", "C", "S", "I" (any case) in result; another leaves result (false).
    bool GetLibelleAlarme(std::string_view kind, std::string& result) const;
    // For the kind "V" only (case matters here): the value followed by its unit.
    bool GetTexteSeuilAlarme(std::string_view kind, const std::string& value, std::string& result,
                             bool inMps2) const;
};

// The value of a key in a key=value list (keys without regard to case), "" when absent.
std::string LocalizerValue(const TZemStringList& list, std::string_view key);

// The installed localizer, or the built-in one when none is installed.
const IZemLocalizer& GetZemLocalizer();
// Installs the shell's localizer (not owned: the shell keeps it alive until it installs nullptr,
// which restores the built-in one).
void SetZemLocalizer(const IZemLocalizer* localizer);

}  // namespace karvelon
