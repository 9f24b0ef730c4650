/*
 * Accumulates service time per calendar day and reports when the weekly average over the last N
 * full weeks exceeds a threshold. Periods are split into days, stored in jours_ and found again
 * through index_; Calcule26Semaines then reads jours_ from its end. Days must first be added in
 * chronological order, because that calculation takes the first entry as the oldest and stops at
 * the first one outside the window.
 */
#include "engine/frame/uZemService26Semaines.h"

#include <algorithm>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

void TZemInfractionService26Semaines::Vider() {
    jours_.Clear();
    resultats_.Clear();
    // index_ points into jours_, so the two must be emptied together.
    index_.clear();
}

TZemServiceParJour* TZemInfractionService26Semaines::ChercheJour(TDateTime Date) {
    // Days are whole numbers: equal within 1 ms means the same day number.
    const auto trouve = index_.find(DelphiRound(DateOf(Date)));
    return trouve != index_.end() ? trouve->second : nullptr;
}

void TZemInfractionService26Semaines::AjouteServiceJour(TDateTime Date, TDateTime Duree) {
    // A negative span is ignored, but a zero one still creates the day, which then counts as
    // history.
    if (Duree < 0) return;
    if (TZemServiceParJour* entree = ChercheJour(Date)) {
        entree->Service += Duree;
        return;
    }
    TZemServiceParJour& entree = jours_.Emplace();
    entree.Jour = DateOf(Date);
    entree.Service = Duree;
    index_[DelphiRound(entree.Jour)] = &entree;
}

void TZemInfractionService26Semaines::AjoutePeriodeService(TDateTime Debut, TDateTime Fin) {
    const TDateTime dernierJour = DateOf(Fin);
    TDateTime debut = Debut;
    for (TDateTime jour = DateOf(Debut); jour <= dernierJour; jour += 1) {
        // Cuts at midnight: 22:00 to 06:00 adds 2 h to the first day and 6 h to the next.
        const TDateTime fin = std::min(jour + 1, Fin);
        AjouteServiceJour(debut, fin - debut);
        debut = fin;
    }
}

void TZemInfractionService26Semaines::Calcule26Semaines(int N, TDateTime Seuil, TDateTime Fin) {
    if (jours_.Empty() || N <= 0) return;
    const TDateTime premier = DateOf(jours_[0].Jour);
    const TDateTime dimanche = JourSemaineAvant(DateOf(Fin), 7);
    const TDateTime fenetre = 7.0 * N;
    // With N = 26 the Sunday must be more than 175 days after the first recorded day.
    if (dimanche - premier <= fenetre - 7) return;  // not enough history

    int i = jours_.Count() - 1;
    while (i >= 0 && DateOf(jours_[i].Jour) > dimanche) --i;
    TDateTime somme = 0;
    for (; i >= 0 && dimanche - DateOf(jours_[i].Jour) < fenetre; --i) somme += jours_[i].Service;

    // Divides by N even when days in the window have no entry, so those weigh as zero.
    const TDateTime moyenne = somme / N;
    if (CompareDateTime(moyenne, Seuil) <= 0) return;
    TInfractionService26& resultat = resultats_.Emplace();
    // Both ends are included: 182 days for N = 26.
    resultat.Debut = dimanche - fenetre + 1;
    resultat.Fin = dimanche;
    resultat.Moyenne = moyenne;
}

TZemInfractionService26Semaines& Service26Semaines() { return EngineState().Service26Semaines; }

TZemInfractionService26Semaines& Service26SemainesHebdo() {
    return EngineState().Service26SemainesHebdo;
}

}  // namespace karvelon
