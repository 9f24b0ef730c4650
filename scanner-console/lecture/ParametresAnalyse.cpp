/*
 * Copies the run's settings into two small structures, one for the analysis and one for the
 * merging, so that neither depends on the full settings. S and U go to both and must keep the same
 * meaning there.
 */
#include "scanner-console/lecture/ParametresAnalyse.h"

namespace karvelon::lecture {

namespace {

constexpr char kSeuilCommun = 'N';

}  // namespace

TParametresAnalyse ParametresAnalyse(const TReglagesLecture& reglages) {
    const console::TParametresQxLect& p = reglages.Parametres;
    TParametresAnalyse analyse;
    analyse.LargeurMin = reglages.Mode.LargeurMinBande;
    // E and P are copied unbounded; ToleranceE and Decalage apply the limits when they are used.
    analyse.E = p.E;
    analyse.P = p.P;
    analyse.S = p.S;
    analyse.T = p.T;
    analyse.D = p.D;
    analyse.K = p.K;
    analyse.U = p.U;
    analyse.QuatreKm = reglages.Mode.QuatrePixelsKm;
    analyse.Unites = reglages.Mode.Unites;
    // Any letter but "N" counts, including a lower-case "n".
    analyse.SeuilParColonne = reglages.Options.SeuilR != kSeuilCommun;
    analyse.PeintBandes = reglages.Etapes.Affichage != 0;
    analyse.MarqueTraits = reglages.Etapes.TracesCompletes();
    return analyse;
}

TParametresFusion ParametresFusion(const TReglagesLecture& reglages) {
    const console::TParametresQxLect& p = reglages.Parametres;
    TParametresFusion fusion;
    fusion.U = p.U;
    fusion.H = p.H;
    fusion.S = p.S;
    fusion.R = p.R;
    fusion.Avec4S = reglages.Avec4S();
    fusion.Prioritaire = reglages.Options.ActivitePrioritaire;
    return fusion;
}

}  // namespace karvelon::lecture
