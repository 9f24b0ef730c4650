#pragma once
// The test program's screens over its parameter set: the editor of the reading parameters, the
// save of the open set and the choice of another set.
#include <vector>

#include "scanner-console/common/EditeurChamp.h"
#include "scanner-console/common/Fenetres.h"
#include "scanner-console/diag/JeuParametres.h"
#include "scanner-console/diag/Messages.h"

namespace karvelon::diag {

// The window types of these screens.
inline constexpr int kTypeEcran = 0;    // white on black
inline constexpr int kTypeGroupe = 3;   // light cyan on black
inline constexpr int kTypeSaisie = 10;  // the value being edited: white on blue

// The editor's fields in editing order (P, A, K, X, Y, Z, S, U, C, T, D, L, O, M, H, the
// additional parameters, the display-stage letters) with the set's values, their rows, types,
// widths, bounds, labels and help lines.
std::vector<console::TChampSaisie> ChampsParametres(const TJeuDiag& jeu, const TMessages& messages);

// The fields' values back into the set: numbers with their field's width and decimals, the
// one-character fields cut to one, the texts as typed.
void RangeChamps(const std::vector<console::TChampSaisie>& champs, TJeuDiag& jeu);

// The field editor's messages from the table.
console::TTextesSaisie TextesSaisie(const TMessages& messages);

// Shows every field under the title and the three group headings, edits them in order, then
// puts the values back into the set (the link letter also sets the link kind).
void EditeParametres(console::TFenetres& fenetres, const TMessages& messages, TJeuxParametres& jeux);

// Rewrites the set's file, says so (or that it can't) on line 23 and waits for a key on line 25.
// False when the file can't be written.
bool SauveParametres(console::TFenetres& fenetres, const TMessages& messages, const TJeuxParametres& jeux);

// The set number asked on row 20 (column 73, 0 to 99); unless the editing is cancelled, that set
// is opened. True when a set was opened.
bool ChoisitJeu(console::TFenetres& fenetres, const TMessages& messages, TJeuxParametres& jeux);

}  // namespace karvelon::diag
