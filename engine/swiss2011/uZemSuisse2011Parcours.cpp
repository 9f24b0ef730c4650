/*
 * Walks the activity table from a start row, merges rows into blocks and passes each block through
 * the per-block checks in a fixed order. The counters live in the shared TEtatSuisse2011, so each
 * step works on what earlier steps and earlier blocks left there. A block with a cut closes the
 * service, and the next block then resets the service counters. After the walk, the weekly-rest
 * analysis runs first, then the week and fortnight checks, then the optional 26-week check.
 */
#include "engine/swiss2011/uZemSuisse2011Parcours.h"

#include "engine/frame/uZemService26Semaines.h"
#include "engine/swiss2011/uZemSuisse2011ConduiteContinue.h"
#include "engine/swiss2011/uZemSuisse2011FinService.h"
#include "engine/swiss2011/uZemSuisse2011Pauses.h"
#include "engine/swiss2011/uZemSuisse2011ReposHebdo.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

namespace karvelon::suisse2011 {

namespace {

// Seconds are ignored: 21:59:59 gives 1319 minutes and counts as before, 22:00:00 gives 1320 and
// does not.
bool Avant22h(TDateTime t) {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    return h * 60 + m < 22 * 60;
}

class TParcours {
public:
    TParcours(TEtatSuisse2011& e, const TTableActivites& t, int position, bool option)
        : E(e), T(t), pos_(position), option_(option) {}

    void Execute() {
        Prepare();
        const TDateTime limite = E.FinPeriode + 8;
        while (pos_ < T.Count() && InfEg(T[pos_].DHDebut, limite)) {
            DetermineEquipage();
            int suivante = pos_;
            const TBloc b = LitBloc(E, T, pos_, suivante);
            TraiteBloc(b);
            // LitBloc sets suivante to at least pos_ + 1, so the loop always advances.
            pos_ = suivante;
        }
        Termine();
    }

private:
    TEtatSuisse2011& E;
    const TTableActivites& T;
    int pos_;
    bool option_;
    bool dimancheEnAttente_ = false;
    TDateTime dimancheDebut_ = 0;
    TDateTime dimancheFin_ = 0;

    const TParametresSuisse2011& P() const { return E.P; }
    TDateTime Local(TDateTime t) const { return E.Local(t); }

    // Seeds both rest lists with an artificial weekly rest that ends where the first activity
    // starts. ParFenetres and Espacement measure their first seven days from the end of that
    // entry, so it has to be the first one in each list.
    void Prepare() {
        const TLigneActivite& premiere = T[pos_];
        const TDateTime debut = premiere.DHDebut;
        E.ReposJournaliers.Emplace(debut - kReposLong, debut, 2, 0);
        E.ReposHebdo.Emplace(debut - kReposLong, debut, 2, 0);
        // EstCinquiemeClasse grades results only under "UE", so this has to be set before the
        // first result is produced.
        E.P.REGLEMENTATION = "UE";
        E.DebutService = debut;
        E.PremierNonRepos = E.DernierNonRepos = kNonDefini;
        E.FinReposHebdoConduite = debut;
        // If the first row is itself a weekly rest, its end is the reference. A first row of
        // ordinary rest leaves the reference at 0, and any other activity uses its own start.
        if (premiere.CoupureHebdomadaire())
            E.FinDernierReposHebdo = premiere.DHFin;
        else
            E.FinDernierReposHebdo = premiere.Activite == 'R' ? 0 : debut;
    }

    // Crew mode of a service, when unknown.
    void DetermineEquipage() {
        // -1 stands for unknown. FinDeBlocCoupure puts it back at each cut, so every service is
        // examined afresh, and again at each block until a value is found.
        if (E.ModeEquipage != -1) return;
        const TDateTime limite = E.FinPeriode + 7;
        const TDateTime debut = RoundToMinute(T[pos_].DHDebut);
        int i = pos_;
        for (; i < T.Count(); ++i) {
            const TLigneActivite& l = T[i];
            if (Sup(l.DHDebut, limite) || l.CoupureJournaliere()) break;
            // Rows count only when they are not rest, last more than five minutes and end more
            // than an hour after the scan start. Starting at 06:00, a row from 06:10 to 06:50 is
            // passed over, while one from 06:50 to 07:10 is considered.
            if (option_ && Sup(l.DHFin, debut + kOneHour) && T.Lettre(i) != 'R' &&
                Sup(l.DHFin - l.DHDebut, 5 * kOneMinute)) {
                // The first row that counts sets the mode. One later row without a co-driver code
                // turns 1 into 0, and nothing in this scan turns 0 back into 1.
                if (E.ModeEquipage == -1)
                    E.ModeEquipage = l.CodeEquipier.empty() ? 0 : 1;
                else if (E.ModeEquipage == 1 && l.CodeEquipier.empty())
                    E.ModeEquipage = 0;
            }
        }
        // Without the option, the second character of ReposJ on the cut that stopped the scan
        // decides: '2' gives 1, anything else or a shorter text gives 0. If no cut was reached in
        // time, the mode stays unknown.
        if (!option_ && E.ModeEquipage == -1 && i < T.Count() && T[i].CoupureJournaliere() &&
            InfEg(T[i].DHDebut, limite))
            E.ModeEquipage = T[i].ReposJ.size() > 1 && T[i].ReposJ[1] == '2' ? 1 : 0;
    }

    // The order matters. AjouteSequence comes before the continuous-driving check so that
    // E.Sequence already holds this block, and EnregistreRepos comes before FinDeBlocCoupure
    // because GardeLePlusLongRepos chooses among the rests recorded so far, this one included.
    void TraiteBloc(const TBloc& b) {
        NouveauServiceSiBesoin();
        BlocWeekEnd(b);
        if (b.Type != aRepos) BlocNonRepos(b);
        ComptesParType(b);
        if ((P().TYPEREGLEMENTATION == 1 || P().TYPEREGLEMENTATION == 2) &&
            EstCoupure(b.Type, P().DISPO_NON_COUPURE))
            EnregistreCoupure(E, b);
        if (b.Type == aConduite) AjouteSequence(b);
        GestionConduiteContinueSuisse2011(E, b);
        ControlePausesService(E, b);
        if (b.Type == aConduite) {
            E.ConduiteHebdo += b.Duree;
            ++E.NbBlocsHebdo;
        }
        if (b.Type == aRepos) EnregistreRepos(b);
        ControleDimanche(b);
        // Only a block without a cut moves FinDernierBlocSansCoupure. The weekly-rest analysis
        // compares it with a deadline to tell an infraction from a notice.
        if (b.Coupure == 1 || b.Coupure == 2)
            FinDeBlocCoupure(b);
        else
            E.FinDernierBlocSansCoupure = b.Fin;
    }

    void NouveauServiceSiBesoin() {
        // The reset waits for the first block of the new service. After the last block it
        // therefore does not run, and ParametresHebdo reads ConduiteService without it. Execute
        // moves pos_ only after TraiteBloc, so T[pos_] is still the first row of this block.
        if (!E.NouveauService) return;
        E.ConduiteService = 0;
        E.NbBlocsJour = 0;
        RazTabSommeCoup(E);
        E.Slots = {};
        E.ServiceRegulier = T[pos_].Regulier == "O";
        E.NouveauService = false;
    }

    void BlocWeekEnd(const TBloc& b) {
        const int jour = DayOfWeekIso(b.Debut);
        // ISO days 5 to 7 are Friday to Sunday, taken from the start of the block alone. Both
        // length bounds are inclusive.
        if (jour >= 5 && SupEg(b.Duree, P().REP_JOUR_11) && InfEg(b.Duree, P().REP_HEBDOWEEKEND))
            E.AjouteResultat(
                Ligne(40, 0, b.Debut, b.Fin, b.Duree, P().REP_HEBDOWEEKEND, E.Equipage()));
    }

    void BlocNonRepos(const TBloc& b) {
        if (E.PremierNonRepos == kNonDefini) E.PremierNonRepos = b.Debut;
        E.DernierNonRepos = b.Fin;
        if (P().SERVICE26SEM_ACTIF) {
            // The end is the local start plus the duration, not the converted end, so a clock
            // change inside the block cannot alter its length. ComptesParType does the same.
            const TDateTime debut = Local(b.Debut);
            Service26Semaines().AjoutePeriodeService(debut, debut + b.Duree);
        }
    }

    // Books the block in the day, service and week accounts. With TYPECONDUCTEURINDEP equal to 1,
    // only driving reaches the weeks; work, availability and converted short rests are left out.
    void ComptesParType(const TBloc& b) {
        const TDateTime debut = Local(b.Debut);
        const TDateTime fin = debut + b.Duree;
        const bool salarie = P().TYPECONDUCTEURINDEP != 1;
        switch (b.Type) {
            case aConduite:
                ControleVitesse(b);
                E.ConduiteService += b.Duree;
                E.ConduiteJour += b.Duree;
                ++E.NbBlocsJour;
                AjouteConduite(E.Semaines, debut, fin);
                break;
            case aTravail:
                if (salarie) AjouteTravailEtService(debut, fin);
                break;
            case aDispo:
                if (salarie) AjouteDispo(E.Semaines, debut, fin);
                break;
            case aRepos:
                ReposIninterrompu(b);
                if (salarie && P().TRANSFORMATIONREPOSTRAVAIL && Inf(b.Duree, P().INTER_15))
                    AjouteTravailEtService(debut, fin);
                break;
            default: break;
        }
    }

    void AjouteTravailEtService(TDateTime debut, TDateTime fin) {
        AjouteTravail(E.Semaines, debut, fin);
        AjouteService(E.Semaines, debut, fin);
    }

    void ControleVitesse(const TBloc& b) {
        // Durations are in days, so times 24 gives hours: 45 km in 30 minutes is 45 / 0.5 = 90. A
        // block of zero length counts as speed 0, which avoids a division by zero.
        const int vitesse =
            b.Duree == 0 ? 0 : static_cast<int>(DelphiRound(b.Distance / (b.Duree * 24)));
        if (vitesse > P().VITESSE_MAXIMUM)
            E.AjouteResultat(
                Ligne(50, 0, b.Debut, b.Fin, vitesse, P().VITESSE_MAXIMUM, E.Equipage(), true));
    }

    // A long uninterrupted rest without a cut ends the driving day.
    void ReposIninterrompu(const TBloc& b) {
        if (!P().COND_J_ININT_ACTIF || b.Coupure != 0 || Inf(b.Duree, P().COND_J_ININT_VALUE))
            return;
        // The check has to read the driving total and the two bounds before they are reset below.
        // With PremierNonRepos undefined again, the next non-rest block sets a new start.
        ControleConduiteJournaliere(E, E.ConduiteJour, E.PremierNonRepos, E.DernierNonRepos);
        E.ConduiteJour = 0;
        E.NbBlocsJour = 0;
        E.PremierNonRepos = E.DernierNonRepos = kNonDefini;
    }

    void AjouteSequence(const TBloc& b) {
        TSequenceConduite& s = E.Sequence;
        // A total of 0 marks a new sequence, so whatever ends a sequence must zero Total or the
        // old start is kept.
        if (s.Total == 0) s.Debut = b.Debut;
        s.FinConduite = b.Fin;
        s.Total += b.Duree;
        ++s.NbBlocs;
    }

    void EnregistreRepos(const TBloc& b) {
        E.ReposService.Emplace(b.Debut, b.Fin, b.Coupure, b.Lieu);
        // ReposService is emptied at the end of each service, so the weekly-rest list receives its
        // own copy.
        if (b.Coupure == 2) E.ReposHebdo.Add(E.ReposService.Last().Copie());
        ClasseRepos(E, b.Debut, b.Fin, b.Duree, b.Coupure);
    }

    // Joins the driving blocks of one Sunday into a single result. Driving from 08:00 to 10:00,
    // rest, then driving from 11:00 to 12:00 gives one span from 08:00 to 12:00, reported when a
    // block falls outside the window or when the walk ends.
    void ControleDimanche(const TBloc& b) {
        if (P().TYPEACTIVITE != "00" && P().TYPEACTIVITE != "03") return;
        if (DansFenetreDimanche(E, b.Debut, b.Fin)) {
            if (b.Type != aConduite) return;
            if (!dimancheEnAttente_) {
                dimancheDebut_ = b.Debut;
                dimancheEnAttente_ = true;
            }
            dimancheFin_ = b.Fin;
        } else if (dimancheEnAttente_) {
            RapporteDimanche();
        }
    }

    void RapporteDimanche() {
        E.AjouteResultat(Ligne(12, 0, dimancheDebut_, dimancheFin_, -1, -1, E.Equipage()));
        dimancheEnAttente_ = false;
    }

    void FinDeBlocCoupure(const TBloc& b) {
        E.DebutReposFin = b.Debut;
        E.FinReposFin = b.Fin;
        FinDeService(E, b.Coupure);
        if (b.Coupure == 2 && P().USE_DECOUP_ENREG && (P().MODE56H == 1 || P().MODE56H == 2))
            ConduiteEntreReposHebdo(b);
        if (b.Coupure == 2) E.FinDernierReposHebdo = b.Fin;
        // Moved only now, because the pause check earlier in this block still compared its windows
        // with the start of the service being closed.
        E.DebutService = b.Fin;
        // As this is a defined value, BlocNonRepos leaves it alone, and the new day is counted
        // from the end of the cut.
        E.PremierNonRepos = E.DebutService;
        E.NouveauService = true;
        GardeLePlusLongRepos();
        E.ModeEquipage = -1;
    }

    void ConduiteEntreReposHebdo(const TBloc& b) {
        const TDateTime debut = E.FinReposHebdoConduite;
        // When the rest lasts more than seven days, the span judged stops seven days after the
        // previous weekly rest instead of running to the end of this one.
        const TDateTime fin = Sup(b.Duree, 7) ? debut + 7 : b.Fin;
        ControleConduite56H(E, E.NbBlocsHebdo, debut, fin, E.ConduiteHebdo);
        // Two extended days pass; a third gives code 3 with value 3 against 2. The counters are
        // cleared afterwards for the next interval.
        if (E.NbJoursEtendus > 2) {
            TLigneResultat l = Ligne(3, 1, debut, fin, E.NbJoursEtendus, 2, E.Equipage());
            l.Col2 = "0";
            E.AjouteResultat(l);
        }
        E.ConduiteHebdo = 0;
        E.NbBlocsHebdo = 0;
        E.NbJoursEtendus = 0;
        E.FinReposHebdoConduite = b.Fin;
        E.FinDernierReposHebdo = b.Fin;
    }

    // The longest rest of the service (the first of equal ones) goes to the daily-rest list.
    void GardeLePlusLongRepos() {
        int meilleur = -1;
        for (int i = 0; i < E.ReposService.Count(); ++i) {
            const TPGRepos& r = E.ReposService[i];
            if (meilleur < 0 ||
                Sup(r.Fin - r.Debut, E.ReposService[meilleur].Fin - E.ReposService[meilleur].Debut))
                meilleur = i;
        }
        // Extract takes the chosen rest out of the list first, so the Clear that follows does not
        // drop it.
        if (meilleur >= 0) E.ReposJournaliers.Add(E.ReposService.Extract(meilleur));
        E.ReposService.Clear();
    }

    void Termine() {
        if (dimancheEnAttente_) RapporteDimanche();
        // The walk can stop at the limit row in the middle of a service; the rests of that open
        // service are not judged.
        E.ReposService.Clear();
        AnalyseReposHebdo(E);
        ControlesHebdo(&E.Semaines, ParametresHebdo());
        ControlesQuatorzaine(&E.Semaines, ParametresQuatorzaine());
        if (P().SERVICE26SEM_ACTIF) Controle26Semaines();
    }

    TParamControlesHebdo ParametresHebdo() {
        TParamControlesHebdo h;
        h.Genre = P().MODE56H;
        h.Equipage = E.Equipage();
        h.DispoDansS = true;
        // E.Semaines is needed again by ControlesQuatorzaine straight after the weekly checks.
        h.ViderApres = false;
        h.Seuil = P().SERVICE_48h;
        h.NbSemaines = P().DOUZE_SEMAINES;
        h.CompteJours = true;
        h.TypeConducteurIndep = P().TYPECONDUCTEURINDEP;
        h.TypeConducteurOTR2 = P().TYPECONDUCTEUROTR2;
        h.TypeControle = P().TYPECONTROLE;
        h.Reglementation = P().REGLEMENTATION;
        h.NormeHebdo = P().SERVICE_52h;
        h.Mode = 2;
        // The lambda holds this, so the parameters must not outlive the TParcours object. Termine
        // uses them only as a temporary.
        h.ControleConduite = [this](int n, TDateTime debut, TDateTime fin, TDateTime conduite) {
            ControleConduite56H(E, n, debut, fin, conduite);
        };
        h.Points = CalculPoints;
        h.AjouteResultat = E.AjouteResultat;
        h.NormeCond = P().COND_9;
        h.ValeurCond = E.ConduiteService;
        h.FinPeriode = E.FinPeriode;
        h.DebutPeriode = E.DebutPeriode;
        h.NormeMode2 = P().SERVICE_60h;
        return h;
    }

    TParamControlesQuatorzaine ParametresQuatorzaine() {
        TParamControlesQuatorzaine q;
        q.Equipage = E.Equipage();
        q.Mode = 2;
        q.DebutPeriode = E.DebutPeriode;
        q.FinPeriode = E.FinPeriode;
        q.NormeConduite = P().COND_90;
        q.NormeService = P().SERVICE_50h;
        q.AjouteResultat = E.AjouteResultat;
        q.Points = CalculPoints;
        q.TypeReglementation = P().TYPEREGLEMENTATION;
        q.Reglementation = P().REGLEMENTATION;
        return q;
    }

    void Controle26Semaines() {
        TZemInfractionService26Semaines& instance = Service26Semaines();
        instance.Calcule26Semaines(26, P().SERVICE26SEM_VALUE, E.FinPeriode);
        // The periods were added by BlocNonRepos during the walk. The results are read before
        // Vider, which empties the instance so that the next run does not inherit them.
        for (const auto& r : instance.Resultats())
            E.AjouteResultat(
                Ligne(24, 0, r->Debut, r->Fin, r->Moyenne, P().SERVICE26SEM_VALUE, false, true));
        instance.Vider();
    }
};

}  // namespace

TBloc LitBloc(const TEtatSuisse2011& E, const TTableActivites& T, int Position, int& Suivante) {
    const char lettre = T.Lettre(Position);
    // Under CONDUITE_SEULE all rows between two driving rows form one block, which is typed as
    // rest below: the letters C T R C give driving, one rest, driving.
    const bool conduiteSeule = E.P.CONDUITE_SEULE && lettre != 'C';
    int fin = Position;
    while (fin + 1 < T.Count() &&
           (conduiteSeule ? T.Lettre(fin + 1) != 'C' : T.Lettre(fin + 1) == lettre))
        ++fin;
    TBloc b;
    b.Lettre = lettre;
    for (int i = Position; i <= fin; ++i) {
        const TLigneActivite& l = T[i];
        // A later row with a cut replaces the value of an earlier one, so the last cut in the
        // block decides.
        if (l.CoupureHebdomadaire())
            b.Coupure = 2;
        else if (l.CoupureJournaliere())
            b.Coupure = 1;
        if (!l.SI4.empty()) b.Lieu = l.Lieu();
        if (lettre == 'C' && l.Kms > 0) b.Distance += l.Kms;
    }
    // The block that reaches the end of the table is treated as a weekly cut, so the last service
    // is closed and judged.
    if (fin + 1 == T.Count()) b.Coupure = 2;
    b.Debut = RoundToMinute(T[Position].DHDebut);
    b.Fin = RoundToMinute(T[fin].DHFin);
    // Taken from the rounded ends, so the duration always agrees with the stored start and end.
    b.Duree = b.Fin - b.Debut;
    b.Type = CharToActivite(lettre);
    if (E.P.CONDUITE_SEULE && b.Type != aConduite) b.Type = aRepos;
    Suivante = fin + 1;
    return b;
}

bool DansFenetreDimanche(const TEtatSuisse2011& E, TDateTime Debut, TDateTime Fin) {
    const TDateTime debut = E.Local(Debut);
    const TDateTime fin = E.Local(Fin);
    // The 30 seconds keep a block that ends exactly at Sunday 00:00 on Saturday.
    return (DayOfWeekIso(debut) == 7 && Avant22h(debut)) ||
           (DayOfWeekIso(fin - 30 * kOneSecond) == 7 && Avant22h(fin));
}

void ParcoursActivites(TEtatSuisse2011& E, const TTableActivites& T, int Position,
                       bool OptionDetection) {
    // Prepare reads the start row at once, so a position outside the table returns before any
    // state is changed.
    if (Position < 0 || Position >= T.Count()) return;
    TParcours(E, T, Position, OptionDetection).Execute();
}

}  // namespace karvelon::suisse2011
