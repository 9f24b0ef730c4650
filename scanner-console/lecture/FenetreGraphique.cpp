/*
 * Draws into a memory picture of palette indices and writes it to a file as a grey image when a
 * refresh is due. Every drawing operation ends in Trace, which drops points outside the picture
 * and sets the modified flag. TFenetrePgm reads that flag before it waits or polls for a key, so
 * the file is rewritten only when something changed. Ouvre must succeed before anything is
 * written, and Ferme writes what is still pending.
 */
#include "scanner-console/lecture/FenetreGraphique.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/FileOps.h"

namespace karvelon::lecture {

namespace {

constexpr int kEntreesGraphique = 16;
constexpr int kErreurOuverture = -1;

std::uint8_t Composante(int valeur) { return static_cast<std::uint8_t>(std::clamp(valeur, 0, 255)); }

}  // namespace

// Sizes below 1 become 1, so the picture has at least one pixel. The buffer is sized from the
// corrected members, which relies on their being declared before indices_.
TFenetreTrame::TFenetreTrame(int largeur, int hauteur)
    : largeur_(std::max(largeur, 1)),
      hauteur_(std::max(hauteur, 1)),
      indices_(static_cast<std::size_t>(largeur_) * static_cast<std::size_t>(hauteur_), 0) {}

std::uint8_t TFenetreTrame::Entree(int entree) { return static_cast<std::uint8_t>(std::clamp(entree, 0, kEntreesGraphique - 1)); }

// An entry out of range is ignored here, whereas the drawing operations clamp theirs to 0 to 15.
// The change marks the window modified because pixels already drawn show the new grey.
void TFenetreTrame::Palette(int entree, int rouge, int vert, int bleu) {
    if (entree < 0 || entree >= kEntreesGraphique)
        return;
    palette_[static_cast<std::size_t>(entree)] = {Composante(rouge), Composante(vert), Composante(bleu)};
    modifiee_ = true;
}

void TFenetreTrame::EffaceFenetre() {
    std::fill(indices_.begin(), indices_.end(), 0);
    x_ = y_ = 0;
    modifiee_ = true;
}

void TFenetreTrame::Trace(int x, int y, std::uint8_t entree) {
    if (x < 0 || y < 0 || x >= largeur_ || y >= hauteur_)
        return;
    indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur_) + static_cast<std::size_t>(x)] = entree;
    modifiee_ = true;
}

void TFenetreTrame::Deplace(int x, int y) {
    x_ = x;
    y_ = y;
}

void TFenetreTrame::LigneVers(int x, int y) {
    Ligne(x_, y_, x, y);
    Deplace(x, y);
}

// Bresenham's line, both ends included; the pen position stays as it was. dy is held negative so
// that one error term serves both axes.
void TFenetreTrame::Ligne(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int erreur = dx + dy;
    for (;;) {
        Trace(x1, y1, couleur_);
        if (x1 == x2 && y1 == y2)
            return;
        // Both tests use the error from before either update, which allows a diagonal step. From
        // (0,0) to (2,1) the points are (0,0), (1,1) and (2,1).
        const int double_ = 2 * erreur;
        if (double_ >= dy) {
            erreur += dy;
            x1 += sx;
        }
        if (double_ <= dx) {
            erreur += dx;
            y1 += sy;
        }
    }
}

void TFenetreTrame::Point(int x, int y, int entree) { Trace(x, y, Entree(entree)); }

void TFenetreTrame::Rectangle(int x1, int y1, int x2, int y2) {
    Ligne(x1, y1, x2, y1);
    Ligne(x2, y1, x2, y2);
    Ligne(x2, y2, x1, y2);
    Ligne(x1, y2, x1, y1);
}

void TFenetreTrame::Remplissage(int motif, int entree) { remplissage_ = motif == 0 ? 0 : Entree(entree); }

// Fills with the Remplissage entry, not the line colour. The corners may come in any order and
// both belong to the bar.
void TFenetreTrame::Barre(int x1, int y1, int x2, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            Trace(x, y, remplissage_);
}

std::uint8_t TFenetreTrame::Indice(int x, int y) const {
    if (x < 0 || y < 0 || x >= largeur_ || y >= hauteur_)
        return 0;
    return indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur_) + static_cast<std::size_t>(x)];
}

std::uint8_t TFenetreTrame::Gris(int entree) const {
    const auto& rgb = palette_[Entree(entree)];
    // The weights add up to 100, so white stays 255; pure red gives 7650 / 100 = 76.
    return static_cast<std::uint8_t>((30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2]) / 100);
}

std::string TFenetreTrame::Pgm() const {
    std::string octets = "P5\n" + std::to_string(largeur_) + " " + std::to_string(hauteur_) + "\n255\n";
    octets.reserve(octets.size() + indices_.size());
    for (const std::uint8_t indice : indices_)
        octets += static_cast<char>(Gris(indice));
    return octets;
}

TFenetrePgm::TFenetrePgm(console::IConsole& console, std::string fichier, int largeur, int hauteur)
    : TFenetreTrame(largeur, hauteur), console_(console), fichier_(std::move(fichier)) {}

void TFenetrePgm::Ouvre() {
    // Montre does nothing on a closed window, so the flag is set before the first write and taken
    // back if that write failed.
    ouverte_ = true;
    Montre(true);
    if (resultat_ != 0)
        ouverte_ = false;
}

int TFenetrePgm::Resultat() {
    const int resultat = resultat_;
    resultat_ = 0;
    return resultat;
}

void TFenetrePgm::Montre(bool toujours) {
    if (!ouverte_ || (!toujours && !Modifiee()))
        return;
    try {
        platform::WriteFileAtomic(fichier_, Pgm());
        // Reached only after a successful write. After a failure the picture stays marked as
        // modified, so the next refresh tries again, and the error waits for Resultat.
        MarqueAffichee();
        ++ecritures_;
    } catch (const std::exception&) {
        resultat_ = kErreurOuverture;
    }
}

void TFenetrePgm::Rafraichissement(TRafraichissement mode) {
    // Maintenant is a single request and leaves the current mode unchanged.
    if (mode == TRafraichissement::Maintenant)
        Montre(false);
    else
        mode_ = mode;
}

void TFenetrePgm::Attend(int millisecondes) {
    if (mode_ == TRafraichissement::Marche)
        Montre(false);
    console_.Delay(millisecondes);
}

bool TFenetrePgm::ToucheEnAttente() {
    if (mode_ == TRafraichissement::Marche)
        Montre(false);
    return console_.KeyPressed();
}

console::TTouche TFenetrePgm::LitTouche() {
    if (mode_ == TRafraichissement::Marche)
        Montre(false);
    return console_.ReadKey();
}

void TFenetrePgm::Ferme() {
    Montre(false);
    ouverte_ = false;
}

}  // namespace karvelon::lecture
