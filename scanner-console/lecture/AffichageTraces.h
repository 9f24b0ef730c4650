#pragma once
// The trace display of qxlect7: the turn drawn in a graphic window as three strips of 480 columns
// (the 24 activity sensors, the kilometre trace, the 4S pixels, a time scale), in 16 greys; then
// "+" and "-" change the palette's step, the arrows move a cursor whose column is drawn as a
// profile, any other key ends the stage.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scanner-console/common/Console.h"
#include "scanner-console/lecture/Affichage.h"
#include "scanner-console/lecture/FenetreGraphique.h"

namespace karvelon::lecture {

// Where things are drawn.
inline constexpr int kLargeurFenetre = 640;
inline constexpr int kHauteurFenetre = 320;
inline constexpr int kColonnesBande = 480;
inline constexpr int kGaucheBande = 8;
inline constexpr int kHautBande = 10;
inline constexpr int kPasBandes = 100;  // between the tops of two strips
inline constexpr int kLigneKm = 26;     // first kilometre row, from the strip's top
inline constexpr int kLigneEchelle = 90;
inline constexpr int kGaucheProfil = 500;
inline constexpr int kPasPaletteInitial = 16;

// The window's file in the data folder.
inline constexpr std::string_view kFichierTraces = "QXTRACE.PGM";

class TAffichageTraces : public IAffichageTraces {
public:
    using TFabrique = std::function<std::unique_ptr<IGraphWindow>(const std::string& dossierDonnees)>;

    TAffichageTraces(console::IConsole& console, TFabrique fabrique)
        : console_(console), fabrique_(std::move(fabrique)) {}

    void Prepare(const std::string& dossierDonnees, bool avec4S, int seuilAffichage) override;
    void Montre(TEtapeAffichage etape, const TTablesLecture& tables) override;
    void Ferme() override;

    int PasPalette() const { return pas_; }
    int Curseur() const { return curseur_; }
    // The row of the strip's layout and the value drawn there for a column (-1: no such row).
    int Valeur(const TTablesLecture& tables, int ligne, int colonne) const;

private:
    bool Ouvre();
    void MetPalette();
    // False when Escape ended the drawing.
    bool Dessine(const TTablesLecture& tables);
    void DessineEchelle(int bande);
    void DessineProfil(const TTablesLecture& tables);
    void Touches(const TTablesLecture& tables);
    int Lignes(const TTablesLecture& tables) const;

    console::IConsole& console_;
    TFabrique fabrique_;
    std::unique_ptr<IGraphWindow> fenetre_;
    std::string dossier_;
    bool avec4S_ = false;
    int seuil_ = -1;
    bool ouverte_ = false;
    bool echec_ = false;
    int pas_ = kPasPaletteInitial;
    int curseur_ = 1;
    std::optional<console::TTouche> toucheLue_;  // typed during the drawing, for the keys after it
};

// The display of qxlect7: a window written as QXTRACE.PGM in the data folder.
std::unique_ptr<IGraphWindow> FenetreFichier(console::IConsole& console, const std::string& dossierDonnees);

}  // namespace karvelon::lecture
