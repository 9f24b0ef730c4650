#pragma once
// The rules of the driver form's "Activités" tab that need no widget: which panel a reading's
// source shows, the manual chart's days, and the re-editing of manual and disc entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// The panel of the selected reading.
enum class TPanneauLecture { Aucun, Carte, Manuel };
// "C…" the card panel; "4…", "D…", "I…", "M…" the manual panel; anything else neither.
TPanneauLecture PanneauLecture(std::string_view sourceType);

// The manual chart: from the day of the first activity, that many days (both ends counted).
struct TFenetreSaisie {
    TDateTime Jour = 0;
    int Jours = 1;
};
TFenetreSaisie FenetreSaisie(TDateTime premiereLocale, TDateTime derniereLocale);

// The entry code a double click runs again on a reading ("DI2" for a disc image), any case; none
// for a reading that is no manual or disc entry.
std::optional<std::string> CodeResaisie(std::string_view sourceType);
// A card file ("CF", any case): the readings grid's context menu is offered.
bool EstFichierCarte(std::string_view sourceType);

// The disc-count warning: on, and more than 49 readings already.
bool AlerteNombreDisques(bool alerte, int nombreLectures);

// ---- the activity export (debug mode) ----

struct TActiviteAExporter {
    TActiviteType Type = atInconnu;
    TDateTime DebutLocal = 0;
    TDateTime FinLocal = 0;
    std::int32_t Km = 0;
};
// One disc-table period per activity: "C" driving, "T" work, "D" availability, "4" rest, "X"
// anything else; the local start and end in minutes of their day (seconds dropped); the distance.
std::vector<TPeriodeExport> PeriodesExport(const std::vector<TActiviteAExporter>& activites);
// "HH-NN a HH-NN - C=HH-NN S=HH-NN.DBF": the first start, the last end, the driving total and the
// total of driving, work and availability (hours past 24 kept); empty without activities.
std::string NomFichierExport(const std::vector<TActiviteAExporter>& activites);

}  // namespace karvelon
