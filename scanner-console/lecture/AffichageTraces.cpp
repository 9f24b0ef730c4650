/*
 * Draws one turn of 1440 columns as three strips in a graphic window, then lets the keyboard
 * recolour it or move a cursor whose column is shown as a profile. Montre opens the window when
 * needed, has Dessine paint strips, scale and profile, then hands over to Touches until a key it
 * does not use ends the stage. Strips and profile both take their values from Valeur, so the row
 * layout is decided there. Prepare has to run before the first Montre, because the window is built
 * once, from the folder it stores.
 */
#include "scanner-console/lecture/AffichageTraces.h"

#include <algorithm>

#include "scanner-console/common/Dossiers.h"
#include "scanner-console/lecture/Saisie.h"

namespace karvelon::lecture {

namespace {

constexpr int kEntrees = 16;
constexpr int kEntreeBlanche = kEntrees - 1;
constexpr int kFond = 0;
// Values 0 to 255 divided by 16 give 0 to 15, and the drawing subtracts that from entry 15: value
// 0 is drawn in the lightest entry, 255 in entry 0, black.
constexpr int kGrisParEntree = 16;
constexpr int kGrisMax = 255;
constexpr int kTic = 60;
constexpr int kPoint = 15;
constexpr int kHauteurTic = 4;
// The cursor takes rows 96 to 98 of a strip, below the scale ticks (down to row 94) and inside the
// 100-row pitch, so erasing it touches neither the scale nor the next strip.
constexpr int kLigneCurseur = kLigneEchelle + 6;
constexpr int kPasRapide = 15;
constexpr int kEcartTraces = 2;
constexpr int kColonnesEntreTouches = 60;
constexpr int kLongueurLigne = 80;
constexpr int kLigneMessage = console::kLignes - 1;
constexpr std::string_view kTexteErreurGraphique = "Erreur d'initialisation du graphique";

int Bande(int colonne) { return (colonne - 1) / kColonnesBande; }
int X(int colonne) { return kGaucheBande + (colonne - 1) % kColonnesBande; }
int Haut(int bande) { return kHautBande + bande * kPasBandes; }

// Wraps a column into 1 to 1440 for moves of less than a turn: 0 becomes 1440, 1441 becomes 1, and
// 15 back from column 1 gives 1426.
int Enroule(int colonne) { return (colonne - 1 + kColonnes) % kColonnes + 1; }

}  // namespace

std::unique_ptr<IGraphWindow> FenetreFichier(console::IConsole& console, const std::string& dossierDonnees) {
    return std::make_unique<TFenetrePgm>(console, console::FichierDans(dossierDonnees, std::string(kFichierTraces)),
                                         kLargeurFenetre, kHauteurFenetre);
}

void TAffichageTraces::Prepare(const std::string& dossierDonnees, bool avec4S, int seuilAffichage) {
    dossier_ = dossierDonnees;
    avec4S_ = avec4S;
    seuil_ = seuilAffichage;
}

int TAffichageTraces::Valeur(const TTablesLecture& tables, int ligne, int colonne) const {
    if (ligne >= 0 && ligne < kCapteurs)
        return tables.Activite.At(colonne, static_cast<std::size_t>(ligne));
    // Rows 24 and 25 are a gap: ligneKm is negative there, fails the range tests below and ends at
    // -1.
    int ligneKm = ligne - kLigneKm;
    // Trace1 alone decides for both full-resolution tables, so Trace2 must be present whenever
    // Trace1 is. Their rows replace the kilometre pixels and push the 4S rows further down.
    if (tables.Trace1) {
        if (ligneKm >= 0 && ligneKm < 2 * kPixelsTrace) {
            const TTraceKm& trace = ligneKm < kPixelsTrace ? *tables.Trace1 : *tables.Trace2;
            const int v = trace.At(colonne, static_cast<std::size_t>(ligneKm % kPixelsTrace));
            return seuil_ < 0 ? v : (v > seuil_ ? kGrisMax : 0);
        }
        ligneKm -= 2 * kPixelsTrace;
    } else {
        // Byte 0 of a kilometre column holds the mark bits, not a grey, so the first row shows
        // byte 1.
        if (ligneKm >= 0 && ligneKm < kPixelsKm)
            return tables.Km.At(colonne, static_cast<std::size_t>(ligneKm + 1));
        ligneKm -= kPixelsKm;
    }
    const int ligne4S = ligneKm - kEcartTraces;
    if (avec4S_ && ligne4S >= 0 && ligne4S < kPixels4S)
        return tables.QuatreS.At(colonne, static_cast<std::size_t>(ligne4S));
    return -1;
}

// Has to add up the same blocks as Valeur: a row missing here would appear neither in the strips
// nor in the profile.
int TAffichageTraces::Lignes(const TTablesLecture& tables) const {
    const int km = tables.Trace1 ? 2 * kPixelsTrace : kPixelsKm;
    return kLigneKm + km + (avec4S_ ? kEcartTraces + kPixels4S : 0);
}

void TAffichageTraces::MetPalette() {
    for (int j = 0; j < kEntrees; ++j) {
        // Step 16 gives greys 0 to 240; step 40 reaches white at entry 7 (280 cut to 255), and
        // step 0 makes all entries black.
        const int gris = std::min(j * pas_, kGrisMax);
        fenetre_->Palette(j, gris, gris, gris);
    }
}

bool TAffichageTraces::Ouvre() {
    if (ouverte_)
        return true;
    // A failed opening is remembered, so the message and its wait for a line come once and later
    // stages return at once.
    if (echec_)
        return false;
    // Ferme keeps the window object, so a later stage reopens the same one; its palette step
    // starts again from the initial value.
    if (!fenetre_)
        fenetre_ = fabrique_(dossier_);
    fenetre_->Ouvre();
    if (fenetre_->Resultat() != 0) {
        echec_ = true;
        console_.GotoXY(1, kLigneMessage);
        console_.ClrEol();
        console_.Write(kTexteErreurGraphique);
        LitLigne(console_, kLongueurLigne);
        return false;
    }
    pas_ = kPasPaletteInitial;
    MetPalette();
    ouverte_ = true;
    return true;
}

void TAffichageTraces::DessineEchelle(int bande) {
    const int x0 = kGaucheBande;
    const int y = Haut(bande) + kLigneEchelle;
    fenetre_->Couleur(kEntreeBlanche);
    fenetre_->Ligne(x0, y, x0 + kColonnesBande - 1, y);
    // One column is one minute of the 1440: a dot every 15 columns, replaced by a tick on the full
    // hours.
    for (int k = 0; k < kColonnesBande; k += kPoint) {
        if (k % kTic == 0)
            fenetre_->Ligne(x0 + k, y + 1, x0 + k, y + kHauteurTic);
        else
            fenetre_->Point(x0 + k, y + 2, kEntreeBlanche);
    }
}

bool TAffichageTraces::Dessine(const TTablesLecture& tables) {
    fenetre_->Rafraichissement(TRafraichissement::Arret);
    fenetre_->EffaceFenetre();
    const int lignes = Lignes(tables);
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        // The keyboard is polled at every 60th column, and just one key is held. Escape drops the
        // drawing; another key is kept for Touches, and further keys stay unread until then.
        if (colonne % kColonnesEntreTouches == 0 && !toucheLue_ && fenetre_->ToucheEnAttente()) {
            toucheLue_ = fenetre_->LitTouche();
            if (toucheLue_->EstCaractere(console::kEchap)) {
                toucheLue_.reset();
                return false;
            }
        }
        for (int ligne = 0; ligne < lignes; ++ligne) {
            const int v = Valeur(tables, ligne, colonne);
            if (v >= 0)
                fenetre_->Point(X(colonne), Haut(Bande(colonne)) + ligne, kEntreeBlanche - v / kGrisParEntree);
        }
    }
    for (int bande = 0; bande < kColonnes / kColonnesBande; ++bande)
        DessineEchelle(bande);
    DessineProfil(tables);
    return true;
}

void TAffichageTraces::DessineProfil(const TTablesLecture& tables) {
    const int lignes = Lignes(tables);
    fenetre_->Remplissage(1, kFond);
    fenetre_->Barre(kGaucheProfil, kHautBande, kLargeurFenetre - 1, kHautBande + lignes);
    // The cursor rows are erased in all three strips, since the last move may have crossed from
    // one strip to another.
    for (int bande = 0; bande < kColonnes / kColonnesBande; ++bande)
        fenetre_->Barre(kGaucheBande, Haut(bande) + kLigneCurseur, kGaucheBande + kColonnesBande - 1,
                        Haut(bande) + kLigneCurseur + 2);
    fenetre_->Couleur(kEntreeBlanche);
    const int y = Haut(Bande(curseur_)) + kLigneCurseur;
    fenetre_->Ligne(X(curseur_), y, X(curseur_), y + 2);
    for (int ligne = 0; ligne < lignes; ++ligne) {
        const int v = Valeur(tables, ligne, curseur_);
        // Half scale keeps the longest bar, 127 for value 255, within the 640-pixel window: 500 +
        // 127 = 627.
        if (v >= 0)
            fenetre_->Ligne(kGaucheProfil, kHautBande + ligne, kGaucheProfil + v / 2, kHautBande + ligne);
    }
}

void TAffichageTraces::Touches(const TTablesLecture& tables) {
    // Dessine stopped the refresh, so the finished picture is brought out in one go before
    // refreshing resumes for the cursor moves.
    fenetre_->Rafraichissement(TRafraichissement::Maintenant);
    fenetre_->Rafraichissement(TRafraichissement::Marche);
    for (;;) {
        const console::TTouche touche = toucheLue_ ? *toucheLue_ : fenetre_->LitTouche();
        toucheLue_.reset();
        int deplacement = 0;
        if (touche.EstCaractere('+') || touche.EstCaractere('-')) {
            pas_ = std::clamp(pas_ + (touche.EstCaractere('+') ? 1 : -1), 0, kGrisMax);
            // The drawn points keep their palette entries, so a new step needs no redrawing.
            MetPalette();
            continue;
        }
        if (touche == console::ToucheEtendue(console::scan::kGauche))
            deplacement = -1;
        else if (touche == console::ToucheEtendue(console::scan::kDroite))
            deplacement = 1;
        else if (touche == console::ToucheEtendue(console::scan::kCtrlGauche))
            deplacement = -kPasRapide;
        else if (touche == console::ToucheEtendue(console::scan::kCtrlDroite))
            deplacement = kPasRapide;
        // No move means a key without a use here: it ends the stage and leaves an empty window for
        // the next one.
        if (deplacement == 0) {
            fenetre_->EffaceFenetre();
            fenetre_->Rafraichissement(TRafraichissement::Maintenant);
            return;
        }
        curseur_ = Enroule(curseur_ + deplacement);
        DessineProfil(tables);
    }
}

void TAffichageTraces::Montre(TEtapeAffichage, const TTablesLecture& tables) {
    if (!Ouvre())
        return;
    if (Dessine(tables))
        Touches(tables);
}

void TAffichageTraces::Ferme() {
    if (!ouverte_)
        return;
    fenetre_->Ferme();
    ouverte_ = false;
}

}  // namespace karvelon::lecture
