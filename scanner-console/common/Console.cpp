/*
 * Draws text into a grid of cells instead of on a terminal, and converts between UTF-8 and code
 * points. Write decodes its text, handles returns and line feeds itself and hands printable
 * characters to Place, which fills the cell under the cursor. The cursor is kept relative to the
 * window and turned into a screen position only when cells are touched. Filling the last column
 * merely sets ligneSuivante_; the move down, and any scroll, waits for the next character, so a
 * full bottom line can be shown without scrolling.
 */
#include "scanner-console/common/Console.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace karvelon::console {

namespace {

constexpr char32_t kRemplacement = 0xFFFD;

bool DansEcran(const TRectangle& r) {
    return r.Gauche >= 1 && r.Haut >= 1 && r.Droite <= kColonnes && r.Bas <= kLignes && r.Gauche <= r.Droite &&
           r.Haut <= r.Bas;
}

// The length of the UTF-8 sequence a lead byte opens, 0 for a byte that opens none.
int LongueurSequence(unsigned char octet) {
    if (octet < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only open overlong forms, and bytes above 0xF4 only codes past U+10FFFF,
    // so they fall through to 0, as do continuation bytes.
    if (octet >= 0xC2 && octet <= 0xDF)
        return 2;
    if (octet >= 0xE0 && octet <= 0xEF)
        return 3;
    if (octet >= 0xF0 && octet <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

TTouche ToucheFonction(int n) {
    if (n == 11)
        return ToucheEtendue(scan::kF11);
    if (n == 12)
        return ToucheEtendue(scan::kF12);
    // F1 to F10 have consecutive codes: n = 10 gives 59 + 10 - 1 = 68. The number is not checked,
    // so the caller keeps it within 1 to 12.
    return ToucheEtendue(scan::kF1 + n - 1);
}

std::u32string DecodeUtf8(std::string_view texte) {
    std::u32string resultat;
    for (std::size_t i = 0; i < texte.size();) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        const int longueur = LongueurSequence(octet);
        if (longueur == 1) {
            resultat += octet;
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for length 3 the mask is 0x0F, so 0xE2 gives 2.
        char32_t code = longueur == 0 ? 0 : octet & (0x7F >> longueur);
        int lus = 1;
        while (longueur > 0 && lus < longueur && i + lus < texte.size() &&
               (static_cast<unsigned char>(texte[i + lus]) & 0xC0) == 0x80)
            code = (code << 6) | (static_cast<unsigned char>(texte[i + lus++]) & 0x3F);
        // The minimum per length refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
        // Surrogates are refused as well.
        const bool valide = longueur > 0 && lus == longueur && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) &&
                            code >= (longueur == 3 ? 0x800u : longueur == 4 ? 0x10000u : 0x80u);
        resultat += valide ? code : kRemplacement;
        // After a bad sequence only one byte is skipped, so a good character behind it survives:
        // E2 41 gives U+FFFD, then "A".
        i += valide ? static_cast<std::size_t>(lus) : 1;
    }
    return resultat;
}

std::string EncodeUtf8(char32_t c) {
    std::string texte;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kRemplacement;
    if (c < 0x80) {
        texte += static_cast<char>(c);
    } else if (c < 0x800) {
        texte += static_cast<char>(0xC0 | (c >> 6));
        texte += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        texte += static_cast<char>(0xE0 | (c >> 12));
        texte += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        texte += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        texte += static_cast<char>(0xF0 | (c >> 18));
        texte += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        texte += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        texte += static_cast<char>(0x80 | (c & 0x3F));
    }
    return texte;
}

TConsoleCellules::TConsoleCellules() = default;

TCellule& TConsoleCellules::At(int colonne, int ligne) {
    // Cells are stored line by line: (1, 1) is index 0 and (80, 25) is 24 * 80 + 79 = 1999.
    // Nothing is checked here; callers pass positions inside the window.
    return cellules_[static_cast<std::size_t>((ligne - 1) * kColonnes + colonne - 1)];
}

TCellule TConsoleCellules::Cellule(int colonne, int ligne) const {
    if (colonne < 1 || colonne > kColonnes || ligne < 1 || ligne > kLignes)
        return TCellule{};
    return cellules_[static_cast<std::size_t>((ligne - 1) * kColonnes + colonne - 1)];
}

std::string TConsoleCellules::Ligne(int ligne) const {
    std::string texte;
    for (int colonne = 1; colonne <= kColonnes; ++colonne)
        texte += EncodeUtf8(Cellule(colonne, ligne).Caractere);
    return texte;
}

void TConsoleCellules::Window(const TRectangle& fenetre) {
    if (!DansEcran(fenetre))
        return;
    fenetre_ = fenetre;
    x_ = y_ = 1;
    ligneSuivante_ = false;
}

void TConsoleCellules::GotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > fenetre_.Largeur() || y > fenetre_.Hauteur())
        return;
    x_ = x;
    y_ = y;
    ligneSuivante_ = false;
}

// Only the low four bits count, so 17 selects colour 1.
void TConsoleCellules::TextColor(int couleur) { texte_ = static_cast<std::uint8_t>(couleur & 0x0F); }

void TConsoleCellules::TextBackground(int couleur) { fond_ = static_cast<std::uint8_t>(couleur & 0x0F); }

void TConsoleCellules::Efface(int gauche, int droite, int ligne) {
    for (int colonne = gauche; colonne <= droite; ++colonne)
        At(colonne, ligne) = TCellule{U' ', texte_, fond_};
    modifiee_ = true;
}

// The cursor to the first column of the next line; past the last line the window scrolls up.
void TConsoleCellules::NouvelleLigne() {
    x_ = 1;
    ligneSuivante_ = false;
    if (y_ < fenetre_.Hauteur()) {
        ++y_;
        return;
    }
    // Lines are copied from the top down, so each is read before it is overwritten. Cells beside
    // the window do not move.
    for (int ligne = fenetre_.Haut; ligne < fenetre_.Bas; ++ligne)
        for (int colonne = fenetre_.Gauche; colonne <= fenetre_.Droite; ++colonne)
            At(colonne, ligne) = At(colonne, ligne + 1);
    // The freed line takes the current colours; this call also marks the screen as changed for the
    // copied cells.
    Efface(fenetre_.Gauche, fenetre_.Droite, fenetre_.Bas);
}

void TConsoleCellules::Place(char32_t caractere) {
    if (ligneSuivante_)
        NouvelleLigne();
    At(CurseurColonne(), CurseurLigne()) = TCellule{caractere, texte_, fond_};
    modifiee_ = true;
    if (x_ < fenetre_.Largeur())
        ++x_;
    else
        ligneSuivante_ = true;
}

void TConsoleCellules::Write(std::string_view texte) {
    for (char32_t caractere : DecodeUtf8(texte)) {
        if (caractere == U'\r') {
            x_ = 1;
            ligneSuivante_ = false;
        } else if (caractere == U'\n') {
            // This also clears a pending wrap, so a full line followed by "\n" moves down one
            // line, not two.
            NouvelleLigne();
        } else if (caractere >= 0x20 && caractere != 0x7F) {
            Place(caractere);
        }
    }
}

void TConsoleCellules::ClrEol() {
    // With a wrap pending, the cursor still stands on the character just written in the last
    // column, and clearing from there would erase it.
    if (!ligneSuivante_)
        Efface(CurseurColonne(), fenetre_.Droite, CurseurLigne());
}

void TConsoleCellules::ClrScr() {
    for (int ligne = fenetre_.Haut; ligne <= fenetre_.Bas; ++ligne)
        Efface(fenetre_.Gauche, fenetre_.Droite, ligne);
    x_ = y_ = 1;
    ligneSuivante_ = false;
}

void TConsoleNulle::Delay(int millisecondes) {
    if (millisecondes > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(millisecondes));
}

}  // namespace karvelon::console
