#pragma once
// Activity kinds, holder kinds, infringement kinds and their plain conversions.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tacho/model/zemBitSet.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemLocalisation.h"

namespace karvelon {

// Activity kind of a reading event.
enum TActiviteType : std::uint8_t {
    atInconnu = 0,
    atConduite = 1,
    atRepos = 2,  // rest and break
    atTravail = 3,
    atDispo = 4,
    atMultiple = 5,  // several kinds (display selections)
};
using TActiviteTypes = TByteSet<TActiviteType>;
static_assert(sizeof(TActiviteTypes) == 1);

// Activity code of the infringement engine (its own order).
enum TActivite : std::uint8_t {
    aInconnue = 0,
    aConduite = 1,
    aTravail = 2,
    aDispo = 3,
    aRepos = 4,
    aMultiple = 5,
    aInactif = 6,
};

// Kind of data holder a reading belongs to.
enum TTypeProprietaire : std::uint8_t {
    tpInconnu = 0,
    tpConducteur = 1,
    tpVehicule = 2,
    tpEntreprise = 3,
    tpControleur = 4,
};

// Time-order state of a reading's activities.
enum TEtatActivite : std::uint8_t {
    eaInconnu = 0,         // not computed
    eaOk = 1,
    eaChevauchement = 2,   // a manual entry with the card withdrawn overlaps recorded activities
    eaErreurIntegrite = 3, // any other disorder
};

// Infringement kinds of the engine.
enum TzemInfractionType : std::uint8_t {
    itInconnu = 0,
    itConduiteContinue,
    itConduiteJournaliere1,
    itConduiteJournaliere2,
    itConduiteQuatorzaine,
    itFractionnementInsuffisant,
    itCoupure8hMiniJournee,
    itReposReduit,
    itPlus6JoursConsecutifs,
    itReposHebdomadaire1,
    itReposHebdomadaire2,
    itRecuperationInsuffisante,
    itConduiteDimanche,
    itRecuperationInsuffisanteAVoir,
    itAmplitudeJournaliereTropImportante,
    itRecuperationPrisEtAPrendre,
    itTempsServiceJournee,
    itTempsServiceSemaine,
    itTempsServiceQuatorzaine,
    itTempsService12Semaines,
    itTempsPausesOTR1,
    itTempsPausesOTR2,
    itConduite56H,
    itPlus12JoursConsecutifs,
    itTempsPausesOTR2Plus,
    itTempsService26Semaines,
    itNbReposReduit,
    itTempsServiceXMois,
    itConduiteContinuePause,
};
constexpr int kInfractionTypeCount = 29;
static_assert(itConduiteContinuePause == kInfractionTypeCount - 1);

// Specific-condition mark of an activity (field TypeHorsChamps).
constexpr std::uint8_t kHorsChampsAucun = 0;
constexpr std::uint8_t kHorsChampsHC = 1;   // out of scope
constexpr std::uint8_t kHorsChampsFT = 2;   // rest taken on a ferry or train
constexpr std::uint8_t kHorsChampsTP = 3;
constexpr std::uint8_t kHorsChampsAFT = 4;  // accepted interruption of a ferry/train rest

// Rest kind of an activity (field ReposType); the engine writes them as X, J and H.
constexpr std::uint8_t kReposTypeAucun = 0;
constexpr std::uint8_t kReposTypeJournalier = 1;
constexpr std::uint8_t kReposTypeHebdomadaire = 2;

// Value of a numeric field that was never given (odometer fields).
constexpr std::int32_t kNumeroNonSpecifie = 0xFFFFFF;

// Kind of a chart of the display.
enum TTypeGraph : std::uint8_t {
    tgNone = 0,
    tgCond1 = 1,
    tgCond2 = 2,
    tgVehi1 = 3,
    tgVehi2 = 4,
    tgVitesse = 5,
    tgBrutes = 6,
};
// Raised when a chart needs its list of entries (the handler fills List).
using TOnNeedList = std::function<void(TTypeGraph TypeGraph, std::vector<std::string>& List)>;
// Raised when the selected entry of a chart list changes.
using TOnListChange = std::function<void(std::int32_t ItemIndex)>;

// Colour in the platform layout: low byte red, then green, then blue.
using TColor = std::int32_t;

// Identifiers of the holder kinds by ordinal, as their published enumeration shows them.
const std::vector<std::string>& TypeProprietaireNames();

std::string ActiviteTypeToStr(TActiviteType value);
char ActiviteTypeToChar(TActiviteType value);
std::string ActiviteTypeToLettre(TActiviteType value);
TActiviteType LettreToActiviteType(const std::string& lettre);
char ActiviteToChar(TActivite value);
TActivite CharToActivite(char c);
char ReposHToChar(std::uint8_t value);
std::string TypeHorsChampsToStr(std::uint8_t mark);
std::uint8_t StrToTypeHorsChamps(const std::string& text);

// The number in decimal, or the vocabulary's "not specified" text for kNumeroNonSpecifie.
std::string NumeroToStr(std::int32_t numero, const IZemVocabulaire& vocabulaire);
std::string NumeroToStr(std::int32_t numero);  // with the installed vocabulary

TColor ActiviteTypeToColor(TActiviteType value);
TColor GetInfractionColor();

// Fraction of the bar height drawn for an activity of the given kind and duration (days).
double ActiviteTypeToHauteur(TActiviteType value, bool force, TDateTime duree);
// Activity kind under pixel row y of a band of the given height, counted from the top.
TActiviteType ActiviteTypeFromHauteur(std::int32_t y, std::int32_t hauteur);

std::int32_t InfractionTypeToCode(TzemInfractionType value);
TzemInfractionType CodeToInfractionType(std::int32_t code);
// Display group of an infringement kind: 3 unknown, 1 service over months, 2 any other.
std::int32_t InfractionTypeToFamille(TzemInfractionType value);

}  // namespace karvelon
