/*
 * Measures service time and breaks block by block and reports services with too little break.
 * Three counters in the shared state grow together, but a long enough rest adds to the breaks of
 * two of them and ends the stretch held in the third. An ended stretch that is too long is stored
 * as a window, and a block with a cut turns windows and counters into results and empties them.
 */
#include "engine/swiss2011/uZemSuisse2011Pauses.h"

#include "engine/swiss2011/uZemSuisse2011Resultats.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011 {

namespace {

void AjoutePauseService(TEtatSuisse2011& E, const TBloc& B) {
    for (TCompteurPause* c : {&E.Pause6h, &E.Pause9h, &E.Troncon}) {
        // A Service of 0 marks a fresh counter, so the start is taken from the first block added
        // to it.
        if (c->Service == 0) c->Debut = B.Debut;
        c->Fin = B.Fin;
        c->Service += B.Duree;
    }
}

void TraitePauseService(TEtatSuisse2011& E, const TBloc& B) {
    switch (B.Type) {
        case aRepos:
            if (Inf(B.Duree, E.P.INTER_15)) {
                AjoutePauseService(E, B);  // a short rest counts as work
                return;
            }
            // A rest before any service has been counted is not a break, hence the test on
            // Service.
            if (Sup(E.Pause6h.Service, 0)) E.Pause6h.Pauses += B.Duree;
            if (Sup(E.Pause9h.Service, 0)) E.Pause9h.Pauses += B.Duree;
            // Zeroing Service is enough to end the stretch, since the next block added renews
            // Debut and Fin.
            E.Troncon.Service = 0;
            return;
        // Availability is neither service nor break, and it does not end the stretch.
        case aDispo: return;
        default: AjoutePauseService(E, B);
    }
}

void ChoisitPauseService(TEtatSuisse2011& E, const TBloc& B) {
    if (B.Type == aConduite)
        AjoutePauseService(E, B);
    else
        TraitePauseService(E, B);
}

void ChoisitPauseServiceSalarie(TEtatSuisse2011& E, const TBloc& B) {
    // A block with a cut ends the service, so its rest is not counted as a break within it.
    if (B.Coupure != 0) return;
    if (B.Type == aConduite || B.Type == aTravail)
        AjoutePauseService(E, B);
    else if (B.Type == aDispo || B.Type == aRepos)
        TraitePauseService(E, B);
}

bool DansPeriode(const TEtatSuisse2011& E, const TCompteurPause& c) {
    return InfEg(c.Debut, E.FinPeriode) && SupEg(c.Fin, E.DebutPeriode);
}

// The first break window starting at or after the date; -1 when none.
int ChercheFenetrePause(const TEtatSuisse2011& E, TDateTime Date) {
    for (int i = 0; i < E.FenetresPause.Count(); ++i)
        if (SupEg(E.FenetresPause[i].Debut, Date)) return i;
    return -1;
}

std::string TexteHeureLongue(TDateTime d) {
    if (d == 0) return {};
    const TZemFormatSettings f = CurrentZemFormatSettings();
    return FormatDateTimeZem(f.LongTimeFormat, d, f);
}

// Service above Limite with breaks below Pause: code 31 or 32.
bool ControleCompteur(TEtatSuisse2011& E, const TCompteurPause& c, int Code, TDateTime Limite,
                      TDateTime Pause) {
    if (!Sup(c.Service, Limite) || !Inf(c.Pauses, Pause) || !DansPeriode(E, c) || Limite == 0)
        return false;
    TLigneResultat l = Ligne(Code, 0, c.Debut, c.Fin, c.Service, Limite, E.Equipage());
    l.Col2 = TexteHeureLongue(c.Pauses);
    E.AjouteResultat(l);
    return true;
}

void FenetresSansPause(TEtatSuisse2011& E) {
    for (int i = 0; i < E.FenetresPause.Count();) {
        const TRep_J& f = E.FenetresPause[i];
        // The index moves on only when an entry is kept, because Delete shifts the following ones
        // down.
        if (!SupEg(f.Debut, E.DebutService)) {
            ++i;
            continue;
        }
        E.AjouteResultat(
            Ligne(36, 0, f.Debut, f.Fin, f.Duree, E.P.LIMITE_SERVICE_6H, E.Equipage()));
        E.FenetresPause.Delete(i);
    }
}

void FinDeServicePauses(TEtatSuisse2011& E) {
    const TParametresSuisse2011& p = E.P;
    // The 9 h check goes first, and code 31 is tried only if it found nothing, so a service
    // failing both is reported once.
    const bool code32 =
        ControleCompteur(E, E.Pause9h, 32, p.LIMITE_SERVICE_9H, p.LIMITE_REPOS_45MN);
    E.Pause9h = {};
    FenetresSansPause(E);
    E.Troncon.Service = 0;
    E.FenetresPause.Clear();
    if (!code32) ControleCompteur(E, E.Pause6h, 31, p.LIMITE_SERVICE_6H, p.LIMITE_REPOS_20MN);
    E.Pause6h = {};
}

}  // namespace

void ControlePausesService(TEtatSuisse2011& E, const TBloc& B) {
    // Copied before the block is counted, because a rest may zero E.Troncon and the length of the
    // ended stretch would be lost.
    const TCompteurPause troncon = E.Troncon;
    if (E.P.TYPECONDUCTEURINDEP == 1)
        ChoisitPauseService(E, B);
    else
        ChoisitPauseServiceSalarie(E, B);
    const bool coupure = B.Coupure != 0;
    const bool fini = Sup(troncon.Service, 0) && E.Troncon.Service == 0;
    const TDateTime limite = E.P.LIMITE_SERVICE_6H;
    // A window that already starts at or after this stretch prevents a second entry for it. The
    // stretch must be stored before FinDeServicePauses, which reports the windows and clears them.
    if ((fini || coupure) && Sup(troncon.Service, limite) && DansPeriode(E, troncon) &&
        limite != 0 && ChercheFenetrePause(E, troncon.Debut) < 0)
        E.FenetresPause.Emplace(troncon.Debut, troncon.Fin, troncon.Service);
    if (coupure) FinDeServicePauses(E);
}

}  // namespace karvelon::suisse2011
