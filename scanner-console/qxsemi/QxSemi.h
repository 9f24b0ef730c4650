#pragma once
// The semi-automatic disc entry: the officer turns the disc in the scanner by hand and presses
// the scanner's activity keys; the scanner library keeps the last key of each minute, and the
// program turns that day into periods written to QXMEM.DBF in its data folder.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Console.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/common/Parametres.h"
#include "scanner-console/common/Periodes.h"
#include "scanner-console/common/RapportErreur.h"

namespace karvelon::qxsemi {

// Exit codes.
inline constexpr int kSortieNormale = 0;
inline constexpr int kSortieSansTension = 1;   // reader not powered or badly connected
inline constexpr int kSortieTropDePeriodes = 2;
inline constexpr int kSortieTableImpossible = 4;

// The library's day: 2 bits a minute, 4 minutes a byte, low bits first.
using TJourLibrairie = std::array<std::uint8_t, 360>;

// The 1440 letters of the day, minute 0 first: 0 "R", 1 "D", 2 "T", 3 "C".
std::string DecodeJour(const TJourLibrairie& octets);

// The periods of a day of letters (minute 0 first): each run of a letter other than "R" and blank
// over the minutes a to b counted from 1 gives a period from a - 1 to b. The list starts with
// an "A" period at 0 that the first run replaces.
std::vector<console::TPeriodeActivite> PeriodesDuJour(const std::string& jour);

// The periods written, in order, and whether periods were left over.
struct TSelection {
    std::vector<console::TPeriodeActivite> Periodes;
    bool Reste = false;
};

// First the periods from the first one starting at or after h to the end of the list, then, when
// h > 0, those from the start of the list that start before h. Blank periods are passed over; an
// end below its start moves to the next day; day "1" for a start before h, else "0". At most 199.
TSelection Selectionne(const std::vector<console::TPeriodeActivite>& liste, std::int32_t h);

// The origin correction kept in QXSEMI7.DAT of the folder: the number after the "=" of its first
// line; 0 when the file is missing or the number unreadable.
std::int32_t LitCorrection(const std::string& dossier);
// Writes "CO=" and the correction; false when the file can't be written.
bool EcritCorrection(const std::string& dossier, std::int32_t correction);

// What the program runs on.
struct TContexte {
    console::IConsole& Console;
    console::IHorloge& Horloge;
    console::CardLinkPorts& Ports;
    bool Affichage = true;        // false: the build without display
    std::string CheminProgramme;  // for the data folder rule
};

class TQxSemi {
public:
    explicit TQxSemi(const TContexte& contexte);

    // Runs the entry with the command-line items; the exit code.
    int Execute(const std::vector<console::TItem>& items);

    const std::string& DossierDonnees() const { return dossier_; }
    const console::TMinuterie& Minuterie() const { return minuterie_; }

private:
    void Ecrit(int colonne, int ligne, const std::string& texte);
    void OuvreLiaison();
    void MetAuRepos();
    std::uint8_t LitTouches();
    bool SousTension();
    bool VerifieTension();
    void Bandeau();
    void Demarre();
    void Saisie();
    bool TraiteClavier(std::uint16_t position);
    void MontreEtat(std::uint8_t touches, int minute);
    void AvanceDisque(int minute);
    int EcritTable();

    TContexte contexte_;
    console::TMinuterie minuterie_;
    console::TRapportErreur rapport_;
    console::TParametresQxSemi parametres_;
    console::TLiaison liaison_ = console::TLiaison::Bibliotheque;
    std::int32_t interface_ = 0;
    std::string dossier_;
    std::int32_t correction_ = 0;
    std::string jour_;
    std::vector<console::TPeriodeActivite> periodes_;
};

}  // namespace karvelon::qxsemi
