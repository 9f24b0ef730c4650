#pragma once
// The vehicle-unit download form's settings file and trace rules, apart from its widgets.
#include <filesystem>
#include <optional>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

// Section Interface of "VideTachy.INI".
struct TReglagesTachy {
    bool Activites = false;         // File2
    bool Evenements = false;        // File3
    bool Vitesse = false;           // File4
    bool DonneesTechniques = false;  // File5
    int ComPort = -1;               // index in the port list
    TDateTime DateDebut = 0;        // DD
    TDateTime DateFin = 0;          // DF

    // A missing file or key takes its default (dates: today).
    static TReglagesTachy Lit(const std::filesystem::path& fichier, TDateTime aujourdhui);
    // Writes the six keys (the file's other sections stay); atomic.
    void Ecrit(const std::filesystem::path& fichier) const;
};

// Information levels: 0 "Général", 1 "Détaillé", 2 "Système".
// The trace line of a progress text, none when the level hides it; with the time, the long time
// of maintenant and " : " come first.
std::optional<std::string> LigneTrace(const std::string& texte, int niveauMessage,
                                      int niveauChoisi, bool avecHeure, TDateTime maintenant);

}  // namespace karvelon::acquisition
