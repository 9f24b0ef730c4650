/*
 * Sets colours, position and text for the pieces the test program's screens share, and formats
 * minutes as times.
 */
#include "scanner-console/diag/EcranDiag.h"

#include <cstdio>

namespace karvelon::diag {

void EcritEn(console::IConsole& ecran, int colonne, int ligne, const std::string& texte, int couleur, int fond) {
    ecran.TextColor(couleur);
    ecran.TextBackground(fond);
    ecran.GotoXY(colonne, ligne);
    ecran.Write(texte);
}

void EffaceEcran(console::IConsole& ecran) {
    ecran.Window(console::TRectangle{});
    ecran.TextColor(console::kBlanc);
    ecran.TextBackground(console::kNoir);
    ecran.ClrScr();
}

void EcranTitre(console::TFenetres& fenetres, const std::string& titre) {
    EffaceEcran(fenetres.Console());
    fenetres.BarreTitre(1, titre, 0);
}

void AttendTouche(console::IConsole& ecran, const std::string& texte) {
    // The empty text sets the colours and puts the cursor in column 1 before ClrEol.
    EcritEn(ecran, 1, console::kLignes, "");
    ecran.ClrEol();
    ecran.Write(texte);
    ecran.ReadKey();
}

std::string HeureMinute(int minutes) {
    char texte[24];
    // 1470 gives 24:30, as hours don't wrap at midnight; 6000 gives 00:00.
    std::snprintf(texte, sizeof texte, "%02d:%02d", (minutes / 60) % 100, minutes % 60);
    return texte;
}

}  // namespace karvelon::diag
