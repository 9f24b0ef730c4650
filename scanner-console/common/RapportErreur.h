#pragma once
// The one error report of a console program: the error's number becomes the exit code, a display
// window still open is closed, three beeps sound and the message is shown on lines 24 and 25,
// then a key is awaited when the caller asks. Without display only the exit code is kept.
#include <functional>
#include <optional>
#include <string_view>

#include "scanner-console/common/Console.h"

namespace karvelon::console {

class TRapportErreur {
public:
    // affichage: false for the programs built without display (no sound, no text, no wait).
    TRapportErreur(IConsole& console, bool affichage) : console_(console), affichage_(affichage) {}

    // Q: beeps and exit code only.
    bool Silencieux = false;
    // Closes a display window still open (none when empty).
    std::function<void()> FermeAffichage;

    // Reports error code with its two lines (an empty second text leaves line 25 blank); when
    // attend, waits for a key and returns it. Nothing is shown or awaited without display or when
    // quiet.
    std::optional<TTouche> Signale(int code, std::string_view ligne24, std::string_view ligne25, bool attend);

    // The number of the last error reported, 0 when none.
    int CodeSortie() const { return code_; }
    bool Affichage() const { return affichage_; }

private:
    void TroisBips();
    void Montre(std::string_view ligne24, std::string_view ligne25);

    IConsole& console_;
    bool affichage_;
    int code_ = 0;
};

// Texts the programs share: the table can't be written; more periods than the table takes.
inline constexpr std::string_view kTexteErreurDisque = "Erreur Disque !!! Impossible d'enregistrer le résultat !!!";
inline constexpr std::string_view kTexteTropDeSecteurs = "Plus de 199 secteurs d'activité ont été trouvés.";
inline constexpr std::string_view kTexteSeulsLesPremiers =
    "Seuls les 199 premiers seront enregistrés les autres seront perdus.";

}  // namespace karvelon::console
