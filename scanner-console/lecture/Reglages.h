#pragma once
// The settings of one run of the disc-reading program, as its start-up makes them: the letters of
// the command line, what the mode number M stands for, the stage flags of G, the link to the
// scanner, the data folder and QXLECT.INI.
#include <cstdint>
#include <string>
#include <vector>

#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/common/Parametres.h"

namespace karvelon::lecture {

// What the decimal digits of M stand for.
struct TModeLecture {
    std::int32_t TempsLiaison = 20;    // handed to lumo7InitLpt: thousands digit + 17, 20 below 1000
    std::int32_t LargeurMinBande = 3;  // in sensors: the hundreds digit when 1 to 4
    bool QuatrePixelsKm = false;       // tens digit 4
    std::int32_t Unites = 0;           // 0: the disc has no 4S trace; 1 to 4: its decoding

    bool operator==(const TModeLecture&) const = default;
};

// Splits m: thousands, hundreds, then the last two digits (above 50 without an E item: e becomes
// the tens digit less 5 and the tens digit is dropped), then the tens digit, then the units.
TModeLecture DecomposeM(std::int32_t m, std::int32_t& e, bool eDonne);

// The display stages of G, kept as the bits of one value.
inline constexpr int kEtapeLecture = 1;    // "I": the traces after reading
inline constexpr int kEtapeSeuillage = 2;  // "S": after thresholding
inline constexpr int kEtapeKm = 4;         // "K": full-resolution kilometre traces, shown after writing
inline constexpr int kEtapePasses = 8;     // "A": after each width pass and the classification

// The flags of G. The build without display knows none of them (only "G", without effect).
struct TEtapes {
    int Affichage = 0;          // display stage bits
    bool DeuxTours = false;     // "D": accepted; every table holds one turn
    bool ChargeImage = false;   // "L": analyse a stored disc image
    bool StockeImage = false;   // "E": store the disc image read

    bool TracesCompletes() const { return (Affichage & kEtapeKm) != 0; }
    bool operator==(const TEtapes&) const = default;
};

TEtapes LitEtapes(const std::string& g, bool affichage);

struct TReglagesLecture {
    console::TParametresQxLect Parametres;  // E as the split of M leaves it
    TModeLecture Mode;
    TEtapes Etapes;
    console::TLiaison Liaison = console::TLiaison::Bibliotheque;
    std::int32_t Interface = 0;  // handed to the library: 100 for the USB interface
    std::string DossierDonnees;  // QXMEM.DBF and the disc images; empty: the current folder
    std::string DossierProgramme;  // QXLECT.INI; empty: the current folder
    console::TOptionsQxLect Options;

    bool Avec4S() const { return Mode.Unites != 0; }
};

// The settings from the items, for the program file given (its folder holds QXLECT.INI; its name
// decides the data folder when no V item is given), in a build with or without display.
TReglagesLecture LitReglages(const std::vector<console::TItem>& items, const std::string& cheminProgramme,
                             bool affichage);

}  // namespace karvelon::lecture
