#pragma once
// The graphic window of the trace display: an 8-bit picture of palette indices with 16 palette
// entries, drawn with the usual operations of a graphic window kit. The back end of the console
// programs writes the window as one grey picture file (binary PGM), rewritten at each refresh, and
// takes its keys from the console.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scanner-console/common/Console.h"

namespace karvelon::lecture {

enum class TRafraichissement {
    Arret,      // nothing is shown until a refresh is asked
    Marche,     // what was drawn is shown whenever the program waits
    Maintenant  // shown at once
};

class IGraphWindow {
public:
    virtual ~IGraphWindow() = default;
    // Opens the window; the result code tells whether it could (0) or not.
    virtual void Ouvre() = 0;
    // The last result code, cleared.
    virtual int Resultat() = 0;
    virtual void Rafraichissement(TRafraichissement mode) = 0;
    // Palette entry 0 to 15; components 0 to 255.
    virtual void Palette(int entree, int rouge, int vert, int bleu) = 0;
    virtual void EffaceFenetre() = 0;
    virtual void EffaceDessin() = 0;
    virtual void Couleur(int entree) = 0;
    virtual void Deplace(int x, int y) = 0;
    virtual void LigneVers(int x, int y) = 0;
    virtual void Ligne(int x1, int y1, int x2, int y2) = 0;
    virtual void Point(int x, int y, int entree) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Pattern 0: the background (entry 0); any other: solid.
    virtual void Remplissage(int motif, int entree) = 0;
    virtual void Barre(int x1, int y1, int x2, int y2) = 0;
    virtual void Attend(int millisecondes) = 0;
    virtual bool ToucheEnAttente() = 0;
    virtual console::TTouche LitTouche() = 0;
    virtual void Ferme() = 0;
};

// The drawing: a picture of palette indices, points outside it ignored.
class TFenetreTrame : public IGraphWindow {
public:
    TFenetreTrame(int largeur, int hauteur);

    void Palette(int entree, int rouge, int vert, int bleu) override;
    void EffaceFenetre() override;
    void EffaceDessin() override { EffaceFenetre(); }
    void Couleur(int entree) override { couleur_ = Entree(entree); }
    void Deplace(int x, int y) override;
    void LigneVers(int x, int y) override;
    void Ligne(int x1, int y1, int x2, int y2) override;
    void Point(int x, int y, int entree) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Remplissage(int motif, int entree) override;
    void Barre(int x1, int y1, int x2, int y2) override;

    int Largeur() const { return largeur_; }
    int Hauteur() const { return hauteur_; }
    // The palette index at a point (0 outside).
    std::uint8_t Indice(int x, int y) const;
    // The grey a palette entry shows.
    std::uint8_t Gris(int entree) const;
    // The picture as a binary PGM file.
    std::string Pgm() const;

protected:
    bool Modifiee() const { return modifiee_; }
    void MarqueAffichee() { modifiee_ = false; }

private:
    static std::uint8_t Entree(int entree);
    void Trace(int x, int y, std::uint8_t entree);

    int largeur_;
    int hauteur_;
    std::vector<std::uint8_t> indices_;
    std::array<std::array<std::uint8_t, 3>, 16> palette_{};
    std::uint8_t couleur_ = 15;
    std::uint8_t remplissage_ = 15;
    int x_ = 0;
    int y_ = 0;
    bool modifiee_ = true;
};

// The back end of the console programs: the picture file, the console's keys and pauses.
class TFenetrePgm : public TFenetreTrame {
public:
    TFenetrePgm(console::IConsole& console, std::string fichier, int largeur, int hauteur);

    void Ouvre() override;
    int Resultat() override;
    void Rafraichissement(TRafraichissement mode) override;
    void Attend(int millisecondes) override;
    bool ToucheEnAttente() override;
    console::TTouche LitTouche() override;
    void Ferme() override;
    // The times the file was written.
    int Ecritures() const { return ecritures_; }

private:
    void Montre(bool toujours);

    console::IConsole& console_;
    std::string fichier_;
    TRafraichissement mode_ = TRafraichissement::Marche;
    int resultat_ = 0;
    bool ouverte_ = false;
    int ecritures_ = 0;
};

}  // namespace karvelon::lecture
