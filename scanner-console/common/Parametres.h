#pragma once
// The command-line letters of the disc-reading program and of the semi-automatic entry program,
// with their defaults. Items are taken in order: a later item of a letter replaces an earlier
// one, a value that does not convert leaves what the letter held, unknown letters are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scanner-console/common/LigneCommande.h"

namespace karvelon::console {

// How the program reaches the scanner.
enum class TLiaison {
    Carte,         // the ISA interface card (any letter but "I" and "U")
    Bibliotheque,  // the scanner library ("I")
    Usb,           // the scanner library through the USB interface ("U")
};

TLiaison LiaisonDe(char lettre);
// The interface number handed to the library: 100 for the USB interface, else o.
std::int32_t NumeroInterface(TLiaison liaison, std::int32_t o);

// The disc-reading program's letters.
struct TParametresQxLect {
    std::int32_t M = 0;   // mode number
    double K = 0.95;      // kilometre and 4S trace sensitivity
    double A = 1.7;       // divisor of the calibration midpoint
    std::int32_t P = 0;   // columns between the scan and minute 0
    std::int32_t S = 2;   // minimum period length
    double T = 0.75;      // work ratio of the driving width
    double D = 0.4;       // availability ratio of the driving width
    std::int32_t H = 0;   // start minute of the day; above 2880: found on the disc
    std::int32_t O = 0;   // interface number
    char U = '_';         // disc type; "_" none
    std::string G;        // stage flags (I, S, K, A, D, L, E, G), upper-cased
    char L = 'I';         // link letter
    std::int32_t E = 0;   // extra tolerance of the activity band
    bool EDonne = false;  // an E item was read
    bool F = false;       // no table
    char C = 'R';         // lamp colour; "V" is kept as "R" and asks for the clockless mode
    bool SansHorloge = false;
    std::int32_t X = 50;  // pixel phases, never negative
    std::int32_t Y = 35;
    std::int32_t Z = 60;
    std::string R = "_____";  // recoding, 5 characters
    bool Q = false;           // quiet
    std::optional<std::string> V;  // data folder given, as DossierDeV makes it
    std::string I;                 // one-bit image file name, at most 80 characters
};

TParametresQxLect LitParametresQxLect(const std::vector<TItem>& items);

// The semi-automatic entry program's letters.
struct TParametresQxSemi {
    std::optional<std::string> V;
    std::int32_t H = 0;  // start minute; negative: nothing is read; above 2880: found
    std::int32_t O = 0;
    char L = 'I';
};

TParametresQxSemi LitParametresQxSemi(const std::vector<TItem>& items);

}  // namespace karvelon::console
