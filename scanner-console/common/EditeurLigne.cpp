/*
 * Runs the editing of one field as a small state machine. EditeLigne draws the text, then passes
 * each key to TEditeurLigne::Touche until that returns true, redrawing after each one. Touche
 * sends extended keys to ToucheEtendue and printable ones to Caractere, which filters them through
 * CaractereAccepte; whatever ends the editing goes through Fin. The text is held as UTF-32, so the
 * cursor, the lengths and the erasures count characters; it becomes UTF-8 only on the way out.
 */
#include "scanner-console/common/EditeurLigne.h"

#include <algorithm>
#include <string_view>

#include "scanner-console/common/Fenetres.h"

namespace karvelon::console {

namespace {

// Zero can stand for a refusal because Imprimable lets no code below the blank reach the filter.
constexpr char32_t kRefuse = 0;

bool Chiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// The letters of the Windows-1252 code page.
bool Lettre(char32_t c) {
    const bool ascii = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1
    // letters.
    const bool latin1 = c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
    return ascii || latin1 || std::u32string_view(U"ŠšŒœŽžŸ").find(c) != std::u32string_view::npos;
}

// The range starts at the blank, so the types A and C accept blanks too.
bool Ponctuation(char32_t c) { return c >= U' ' && c <= U'~' && !Chiffre(c) && !Lettre(c); }

bool Imprimable(const TTouche& touche) {
    const auto c = static_cast<char32_t>(touche.Code);
    // A negative code turns into a huge unsigned value here and fails the upper bound.
    return !touche.Etendue && c >= U' ' && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF;
}

char32_t Majuscule(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - (U'a' - U'A');
    // Latin-1 capitals sit 0x20 below their small letters: 0xE9 gives 0xC9. 0xFF is left out
    // because its capital lies outside Latin-1; the table below handles it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    // The two strings run in parallel: the place found in the first is the index into the second,
    // so they must keep the same length and order.
    constexpr std::u32string_view minuscules = U"šœžÿ";
    constexpr std::u32string_view majuscules = U"ŠŒŽŸ";
    const std::size_t place = minuscules.find(c);
    return place == std::u32string_view::npos ? c : majuscules[place];
}

bool MetEnMajuscules(char type) { return std::string_view("CELNTUYZ").find(type) != std::string_view::npos; }

bool Parmi(char32_t c, std::u32string_view autorises) { return autorises.find(c) != std::u32string_view::npos; }

// Expects a character already upper-cased for its type: the sets for N, L and Z hold capitals
// only.
bool Accepte(char type, char32_t c) {
    switch (type) {
    case 'A':
    case 'C':
        return Lettre(c) || Chiffre(c) || Ponctuation(c);
    case 'D':
        return Chiffre(c) || c == U'/';
    case 'E':
        return Chiffre(c) || Parmi(c, U"+-");
    case 'N':
        return Chiffre(c) || Parmi(c, U"+-.E");
    case 'S':
        return Parmi(c, U"+-");
    case 'L':
        return Parmi(c, U"ON");
    case 'Z':
        return Parmi(c, U"XPS");
    default:
        return true;
    }
}

std::string Utf8(std::u32string_view texte) {
    std::string resultat;
    for (char32_t c : texte)
        resultat += EncodeUtf8(c);
    return resultat;
}

}  // namespace

char32_t CaractereAccepte(char type, char32_t caractere) {
    // Upper-casing comes before the test, so a typed "o" is accepted as "O" by type L.
    const char32_t c = MetEnMajuscules(type) ? Majuscule(caractere) : caractere;
    return Accepte(type, c) ? c : kRefuse;
}

TEditeurLigne::TEditeurLigne(char type, int longueurMax, std::string_view texte)
    : type_(type), longueurMax_(std::max(longueurMax, 0)), initial_(DecodeUtf8(texte)), texte_(initial_) {}

bool TEditeurLigne::Touche(const TTouche& touche) {
    if (termine_)
        return true;
    // Extended keys carry scan codes, not characters, so they must leave before the switch below
    // compares codes with characters.
    if (touche.Etendue)
        return ToucheEtendue(touche.Code);
    switch (touche.Code) {
    case kEntree:
        Fin(kSortieEntree, true);
        break;
    case kEchap:
        Fin(kSortieEchap, false);
        break;
    case kRetourArriere:
        // Backspace counts as editing even at the start of the text, so the next character no
        // longer replaces everything.
        premier_ = false;
        if (curseur_ > 0)
            texte_.erase(static_cast<std::size_t>(--curseur_), 1);
        break;
    default:
        if (Imprimable(touche))
            Caractere(static_cast<char32_t>(touche.Code));
        break;
    }
    return termine_;
}

void TEditeurLigne::Caractere(char32_t caractere) {
    const char32_t c = CaractereAccepte(type_, caractere);
    // A refused character returns before premier_ is cleared, so the next accepted one still
    // replaces the whole text.
    if (c == kRefuse)
        return;
    const auto max = static_cast<std::size_t>(longueurMax_);
    if (premier_) {
        premier_ = false;
        if (max == 0)
            return;
        texte_.assign(1, c);
        curseur_ = 1;
        return;
    }
    const auto place = static_cast<std::size_t>(curseur_);
    // Overwriting has nothing to replace at the end of the text, so it appends there. With a
    // maximum of 3 and "AB", typing "C" at cursor 2 gives "ABC"; a further character is dropped.
    // Overwriting in the middle keeps the length, so it needs no check.
    if (insertion_ || place >= texte_.size()) {
        if (texte_.size() >= max)
            return;
        texte_.insert(place, 1, c);
    } else {
        texte_[place] = c;
    }
    ++curseur_;
}

bool TEditeurLigne::ToucheEtendue(int code) {
    const int longueur = static_cast<int>(texte_.size());
    // The range test relies on F1 to F10 having consecutive scan codes; F11 and F12 are tested
    // apart.
    if ((code > scan::kF1 && code <= scan::kF10) || code == scan::kF11 || code == scan::kF12) {
        Fin(kSortieEchap, false);
        return true;
    }
    switch (code) {
    case scan::kHaut:
        Fin(kSortiePrecedent, true);
        return true;
    case scan::kBas:
        Fin(kSortieSuivant, true);
        return true;
    case scan::kPagePrecedente:
    case scan::kPageSuivante:
        Fin(kSortiePage, false);
        return true;
    case scan::kGauche:
        curseur_ = std::max(curseur_ - 1, 0);
        break;
    case scan::kDroite:
        curseur_ = std::min(curseur_ + 1, longueur);
        break;
    case scan::kDebut:
        curseur_ = 0;
        break;
    case scan::kFin:
        curseur_ = longueur;
        break;
    case scan::kInsertion:
        insertion_ = !insertion_;
        break;
    case scan::kSuppression:
        // Delete removes the character under the cursor and leaves the cursor in place; after the
        // last character there is none to remove.
        if (curseur_ < longueur)
            texte_.erase(static_cast<std::size_t>(curseur_), 1);
        break;
    default:
        return false;  // F1 and the other keys change nothing
    }
    // Reached only by the keys that move, delete or switch the insert mode; the others have
    // returned above and leave premier_ as it was.
    premier_ = false;
    return false;
}

void TEditeurLigne::Fin(int code, bool garde) {
    if (garde)
        texte_.resize(std::min(texte_.size(), kLongueurTexteEdite));
    else
        texte_ = initial_;
    // Cutting or restoring the text can leave it shorter than the cursor's place: a kept text of
    // 45 characters with the cursor at 45 ends with both at 40.
    curseur_ = std::min(curseur_, static_cast<int>(texte_.size()));
    code_ = code;
    termine_ = true;
}

std::string TEditeurLigne::Texte() const { return Utf8(texte_); }

namespace {

// The text over the editor's length (and over what the screen showed before), then the cursor.
void Dessine(IConsole& console, const TEditeurLigne& editeur, int colonne, int ligne, std::size_t largeur) {
    // This also ensures that at least one cell is left on the line for the computation of place.
    if (!DansFenetre(console, colonne, ligne))
        return;
    const std::u32string texte = DecodeUtf8(editeur.Texte());
    // Cells from the column to the window's right edge: column 71 in a window 80 wide leaves 10.
    const int place = console.WindowBounds().Largeur() - colonne + 1;
    std::u32string champ = texte;
    champ.resize(std::max(largeur, texte.size()), U' ');
    champ.resize(std::min(champ.size(), static_cast<std::size_t>(place)));
    console.GotoXY(colonne, ligne);
    console.Write(Utf8(champ));
    // The cursor stops at the window's last column when its place in the text lies further right.
    console.GotoXY(std::min(colonne + editeur.Curseur(), colonne + place - 1), ligne);
}

}  // namespace

TEdition EditeLigne(IConsole& console, char type, int colonne, int ligne, int longueurMax, std::string_view texte) {
    TEditeurLigne editeur(type, longueurMax, texte);
    // Fixed before the first key: a starting text longer than the maximum must still have all its
    // cells blanked once it gets shorter.
    const std::size_t largeur = std::max(static_cast<std::size_t>(editeur.LongueurMax()), DecodeUtf8(texte).size());
    Dessine(console, editeur, colonne, ligne, largeur);
    while (!editeur.Touche(console.ReadKey()))
        Dessine(console, editeur, colonne, ligne, largeur);
    // The key that ends the editing leaves the loop undrawn, and Fin may have cut or restored the
    // text, so it is drawn once more.
    Dessine(console, editeur, colonne, ligne, largeur);
    return TEdition{editeur.Texte(), editeur.Code()};
}

}  // namespace karvelon::console
