/*
 * Reports an error in steps, stopping early without display, when quiet or when no key is wanted;
 * the code is stored before the first of these exits.
 */
#include "scanner-console/common/RapportErreur.h"

namespace karvelon::console {

namespace {

constexpr int kBips = 3;
constexpr int kSon = 70;     // ms, times the beep's rank
constexpr int kSilence = 40;  // ms, times the beep's rank

}  // namespace

// Sound and silence grow with the rank: 70 and 40 ms, then 140 and 80, then 210 and 120.
void TRapportErreur::TroisBips() {
    for (int i = 1; i <= kBips; ++i) {
        console_.Beep();
        console_.Delay(kSon * i);
        console_.Delay(kSilence * i);
    }
}

void TRapportErreur::Montre(std::string_view ligne24, std::string_view ligne25) {
    const TRectangle fenetre = console_.WindowBounds();
    console_.Window(TRectangle{});
    console_.GotoXY(1, kLignes - 1);
    console_.ClrEol();
    console_.Write(ligne24);
    console_.ClrEol();
    console_.GotoXY(1, kLignes);
    console_.Write(ligne25);
    console_.ClrEol();
    console_.Window(fenetre);
    console_.Flush();
}

std::optional<TTouche> TRapportErreur::Signale(int code, std::string_view ligne24, std::string_view ligne25,
                                                bool attend) {
    code_ = code;
    if (FermeAffichage)
        FermeAffichage();
    if (!affichage_)
        return std::nullopt;
    TroisBips();
    if (Silencieux)
        return std::nullopt;
    Montre(ligne24, ligne25);
    if (!attend)
        return std::nullopt;
    return console_.ReadKey();
}

}  // namespace karvelon::console
