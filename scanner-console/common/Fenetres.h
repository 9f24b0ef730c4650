#pragma once
// The text-window layer of the test program's screens: windows opened over the 80 x 25 screen
// and restored, colour schemes chosen by a window-type number, the centred title bar, numbers
// cut to their width and the error tone.
#include <cstdint>
#include <string>
#include <string_view>

#include "scanner-console/common/Console.h"

namespace karvelon::console {

// Foreground and background of a window type.
struct TSchema {
    int Texte = kGrisClair;
    int Fond = kNoir;

    bool operator==(const TSchema&) const = default;
};

// The scheme of a window type; light grey on black for a type that has none.
TSchema SchemaFenetre(int type);

// The type whose scheme a title bar is drawn in.
inline constexpr int kTypeBarreTitre = 15;

class TFenetres {
public:
    explicit TFenetres(IConsole& console) : console_(console) {}

    IConsole& Console() { return console_; }

    // Makes the rectangle the current window and returns the one it replaces (bounds outside the
    // screen leave the window as it was).
    TRectangle Ouvre(const TRectangle& bornes);
    TRectangle Ouvre(int gauche, int haut, int droite, int bas) { return Ouvre(TRectangle{gauche, haut, droite, bas}); }
    void Restaure(const TRectangle& bornes) { console_.Window(bornes); }

    // Applies the type's scheme to what is written next and remembers the type.
    void Type(int type);
    int TypeCourant() const { return type_; }

    // A one-line window across the screen on that line, in the title bar's scheme and cleared,
    // with the text centred (column (79 - length) / 2 + 1) or from the given column (1 to 80);
    // then the previous window comes back and typeApres is applied.
    void BarreTitre(int ligne, std::string_view texte, int typeApres, int colonne = 0);

private:
    IConsole& console_;
    int type_ = 0;
};

// The column where a title bar's text of that many characters starts: (79 - length) / 2 + 1,
// at least 1.
int ColonneCentree(std::size_t longueur);

// Whether a position (column and line of the current window) lies in that window.
bool DansFenetre(const IConsole& console, int colonne, int ligne);

// The error tone: 300 Hz for 200 ms (the console's beep, then 200 ms).
void TonaliteErreur(IConsole& console);

// A real right-aligned in a width with a number of decimals ("." separator), an integer
// right-aligned in a width; each cut to the width.
std::string FormateReel(double valeur, int largeur, int decimales);
std::string FormateEntier(std::int64_t valeur, int largeur);
// The text's first 30 characters without their leading blanks.
std::string SansBlancsDevant(std::string_view texte);

}  // namespace karvelon::console
