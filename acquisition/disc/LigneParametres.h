#pragma once
// The reading-parameter line of the disc scanner (first line of QXPARLE7.MEM and of the other
// numbered sets): fifteen fields in fixed columns, read by the main program and by the scanner
// test program, written by both.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace karvelon {

// The reading parameters, each field named by the letter under which it travels on the command
// line; at most 10 characters each, UTF-8.
struct TJeuParametresLecture {
    std::string Reserve;  // columns 3-5: read, never sent
    std::string S, P, A, K, X, Y, Z, O, U, C, M, T, D, L;
};

// The first line the disc-entry form uses when the parameter file has none of 60 characters.
inline constexpr std::string_view kLigneParametresDefaut =
    "         0    0 1.70 0.95   40   35   20    0    _    R 1200 0.75 0.40    U";

// The line's length: 15 fields of 5 columns.
inline constexpr std::size_t kLongueurLigneParametres = 75;

// The text without its leading blanks, but never without its last character: a blank-only value
// keeps one blank.
std::string TrimLeadingBlanks(const std::string& texte);

// A whole number written with optional leading blanks and sign, nothing else.
std::optional<std::int64_t> LitEntierChamp(std::string_view texte);

// The fields of a parameter line (Windows-1252), each from its fixed columns (what the line holds
// of them).
TJeuParametresLecture LitLigneParametres(std::string_view ligne);

// The line of the fields (Windows-1252, 75 characters, no line end): each field right-aligned in
// its 5 columns, padded with blanks on the left, cut to 5. A field written as it was read comes
// back the same.
std::string EcritLigneParametres(const TJeuParametresLecture& jeu);

// The first line of a text file found in any case (its first bytes at the most); nothing when it
// can't be opened.
std::optional<std::string> LitPremiereLigneFichier(const std::filesystem::path& fichier);

// Rewrites the file (found in any case) with the one line and a line end, whole or not at all;
// false when it can't be written.
bool EcritLigneFichier(const std::filesystem::path& fichier, const std::string& ligne);

// The fields of the first line of a file (found in any case); nothing when it can't be opened.
std::optional<TJeuParametresLecture> LitFichierParametres(const std::filesystem::path& fichier);

// Rewrites the file with the one line of the fields (and a line end), whole or not at all; false
// when it can't be written.
bool EcritFichierParametres(const std::filesystem::path& fichier, const TJeuParametresLecture& jeu);

// The parameter file of a set number: "QXPARLE7.MEM" for no number or a negative one,
// "QXPARLE" + n + ".MEM" for 0 to 9, "QXPARL" + n + ".MEM" from 10.
std::string NomFichierJeuParametres(const std::string& numeroJeu);

}  // namespace karvelon
