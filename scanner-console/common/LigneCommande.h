#pragma once
// The command line of the scanner programs: the arguments joined into one tail (the main program
// passes its whole tail as one argument), split as the Windows runtime splits a command line, and
// read as items "letter" + one skipped character + value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon::console {

// argv[1..argc-1] joined with blanks.
std::string JoinArguments(int argc, const char* const* argv);

// The words of a command tail as the Windows runtime finds them: blanks and tabs separate; double
// quotes group (and are dropped); 2n backslashes before a quote give n and the quote groups,
// 2n + 1 give n and a literal quote; "" inside quotes is a literal quote; other backslashes stay.
std::vector<std::string> SplitCommandLine(std::string_view ligne);

// One item: the first character upper-cased is the letter, the second is skipped, the rest is
// the value.
struct TItem {
    char Lettre = '\0';
    std::string Valeur;  // upper-cased (ASCII letters)
    std::string Brut;    // as written, for the file and folder names
};

// The items of the words, in order (an empty word gives none).
std::vector<TItem> LitItems(const std::vector<std::string>& mots);
// The items of the program's arguments: joined, split, read.
std::vector<TItem> ItemsDesArguments(int argc, const char* const* argv);

// Conversions of a value; false (the target unchanged) when it is not one.
// A whole number once trimmed of blanks: optional sign, decimal digits, 32 bits.
bool LitEntier(std::string_view valeur, std::int32_t& cible);
// A real once trimmed of blanks, with "." or "," as its decimal separator.
bool LitReel(std::string_view valeur, double& cible);
// The value's first character, the zero character for an empty value.
char PremierCaractere(std::string_view valeur);

std::string Majuscules(std::string texte);
std::string SansBlancs(std::string_view texte);  // leading and trailing blanks and tabs removed

}  // namespace karvelon::console
