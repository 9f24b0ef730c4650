#pragma once
// The rules of the vehicle form's readings page that need no widget: the pages of the reading
// panel, the key table of its print buttons, the fallback name of a reading's source file and
// the period of the day cutting after an export of activities to a driver.
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The pages of the reading panel, in tab order.
enum TPageLecture : int {
    plIdentification = 0,
    plCaracteristiques = 1,
    plEvenements = 2,
    plListes = 3,
    plAnomalies = 4,
    plDetail = 5,
};

// ---- keys ----

struct TRaccourciLecture {
    int Page = plIdentification;  // of the reading panel
    char Lettre = 0;              // upper case
    std::string Bouton;           // object name of the button pressed
};

// Ctrl+H on "Evénements - Anomalies", Ctrl+O on "Listes": that list's print button.
const std::vector<TRaccourciLecture>& RaccourcisLecturesVehicule();
// The button the key presses: the row of the page and letter, with the Ctrl key alone and the
// shortcuts on; empty otherwise.
std::string BoutonRaccourciLecture(int page, char lettre, bool ctrl, bool alt, bool shift, bool avecRaccourcis);

// ---- source file ----

// The name a reading without file name is written under: the registration cut or padded with "_"
// to 16 characters (blanks made "_"), the number's text, ".V1B".
std::string NomFichierSourceVehicule(const std::string& immatriculation, const std::string& nombre);

// ---- export of activities to a driver ----

struct TPeriodeDecoupage {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};
// The driver's day cutting after the export: from the reading's activity start - 30 days to its
// activity end + 2 days.
TPeriodeDecoupage PeriodeDecoupageExport(TDateTime debutActivite, TDateTime finActivite);

}  // namespace karvelon
