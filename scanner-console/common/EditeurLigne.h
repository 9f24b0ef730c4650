#pragma once
// The line editor of the test program's fields: keys in; the text, the cursor, the insert mode
// and, once the editing ends, its exit code out. The first printable key replaces the whole
// text, unless a key that moves the cursor or edits came before it; later ones overwrite (or are
// inserted) at the cursor, never past the maximum length.
// Each field type accepts its own characters and some upper-case letters as they are typed.
#include <string>
#include <string_view>

#include "scanner-console/common/Console.h"

namespace karvelon::console {

// Exit codes of the line editor.
inline constexpr int kSortieEntree = 0;      // Enter: the text kept
inline constexpr int kSortieEchap = 27;      // Escape or F2 to F12: the text as it was
inline constexpr int kSortiePrecedent = -1;  // up arrow: the text kept, previous field
inline constexpr int kSortieSuivant = 1;     // down arrow: the text kept, next field
inline constexpr int kSortiePage = 10;       // page up or down: the text as it was

// The longest text the editor gives back.
inline constexpr std::size_t kLongueurTexteEdite = 40;

// The character a field of that type takes for a typed one: upper-cased for the types C, E, L,
// N, T, U, Y and Z; nothing (0) when the type refuses it. "A" and "C": letters, digits and
// punctuation; "D": digits and "/"; "E": digits, "+" and "-"; "N": digits, "+", "-", "." and
// "E"; "S": "+" and "-"; "L": "O" and "N"; "Z": "X", "P" and "S"; any other type: any character.
char32_t CaractereAccepte(char type, char32_t caractere);

class TEditeurLigne {
public:
    TEditeurLigne(char type, int longueurMax, std::string_view texte);

    // Takes a key; true when it ends the editing (later keys are ignored).
    bool Touche(const TTouche& touche);

    // The text as it stands (UTF-8); once ended, the text given back.
    std::string Texte() const;
    // The cursor's place in the text, 0 before its first character.
    int Curseur() const { return curseur_; }
    bool Insertion() const { return insertion_; }
    bool Termine() const { return termine_; }
    int Code() const { return code_; }
    int LongueurMax() const { return longueurMax_; }

private:
    void Caractere(char32_t caractere);
    bool ToucheEtendue(int code);
    void Fin(int code, bool garde);

    char type_;
    int longueurMax_;
    std::u32string initial_;
    std::u32string texte_;
    int curseur_ = 0;
    bool insertion_ = false;
    bool premier_ = true;  // the next printable key replaces the whole text
    bool termine_ = false;
    int code_ = kSortieEntree;
};

// What an editing gives back.
struct TEdition {
    std::string Texte;
    int Code = kSortieEntree;
};

// Edits the text in place on the console (column and line in the current window), in the
// current colours: the text is drawn over the maximum length, the cursor follows the editing.
TEdition EditeLigne(IConsole& console, char type, int colonne, int ligne, int longueurMax, std::string_view texte);

}  // namespace karvelon::console
