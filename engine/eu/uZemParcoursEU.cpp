/*
 * Walks the activity table from a given row and feeds the rule checks. Execute reads one segment
 * at a time, made of neighbouring rows with the same letter, updates the day, week and
 * continuous-driving counters in the shared state e_, and calls the checks that depend on them. A
 * segment that carries a daily or weekly cut closes the day through FinDeJour, which sets the
 * flags that make the next turn open a new one. The order of the calls in the loop matters because
 * the steps communicate only through e_. Checks that need the whole period run after the loop.
 */
#include "engine/eu/uZemParcoursEU.h"

#include "engine/eu/uZemReglesConduiteEU.h"
#include "engine/eu/uZemReglesHebdoEU.h"
#include "engine/eu/uZemReglesReposEU.h"
#include "engine/eu/uZemReglesServiceEU.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/frame/uZemService26Semaines.h"

namespace karvelon {

void TParcoursEU::Prepare(int debut) {
    const TLigneActivite& premiere = t_[debut];
    e_.ReposSecondePasse.Clear();
    e_.ReposJours.Clear();
    e_.ReposHebdoCoupes.Clear();
    // An artificial 16-day rest marked as a weekly cut precedes the first row, so the rest lists
    // are never empty when the walk begins.
    e_.ReposJours.Emplace(premiere.DHDebut - 16, premiere.DHDebut, 2, 0);
    e_.ReposHebdoCoupes.Emplace(premiere.DHDebut - 16, premiere.DHDebut, 2, 0);
    e_.DebutPremiereSemaine = LundiDeLaSemaine(premiere.DHDebut);
    e_.DebutJour = premiere.DHDebut;
    e_.DebutActivite = e_.FinActivite = -1;
    e_.FinDernierReposHebdo = e_.DebutJour;
    const int mois = e_.P.SERVICEGESTIONPERIODE;
    e_.DebutPeriodeService = DebutPeriodeService(mois, e_.DebutJour);
    e_.FinPeriodeService = FinPeriodeService(mois, e_.DebutPeriodeService);
    e_.TotalPeriodeService = 0;
    // A first row that is a real weekly rest moves the reference to its end; otherwise the
    // reference is the start of that row.
    if (premiere.CoupureHebdomadaire() && !OuvreSansRepos(debut))
        e_.FinDernierReposHebdo = premiere.DHFin;
    else if (Lettre(premiere) != 'R')
        e_.FinDernierReposHebdo = premiere.DHDebut;
    // Both slot tables are sized from NbCreneaux, so the parameters must be loaded before the walk
    // starts.
    e_.ReposTous.N = e_.ReposNonCoupe.N = e_.P.NbCreneaux;
    e_.NouveauJour = true;
    // -1 means the crew is not known yet and makes Execute call OuvreJour.
    e_.Equipage = -1;
}

// Looks ahead from pos to the next daily cut, without moving the walk, to settle facts needed from
// the first segment on: crew or single driver, and under OTR2 the service total of the day. If no
// row decides the crew, Equipage stays -1 and Execute calls this again at the next segment.
void TParcoursEU::OuvreJour(int pos) {
    const TParametresEU& p = e_.P;
    OuvertureJourOTR(e_);
    const TDateTime premier = t_[pos].DHDebut;
    const TDateTime limite = e_.FinPeriode + 7;
    int coupe = -1;
    TDateTime serviceOTR = 0;
    for (int j = pos; j < t_.Count() && !Avant(limite, t_[j].DHDebut); ++j) {
        const TLigneActivite& l = t_[j];
        const char c = Lettre(l);
        const TDateTime d = l.DHFin - l.DHDebut;
        // With Option 1 only activities other than rest count, longer than 5 minutes and ending
        // more than an hour after the start. For a day opened at 06:00, driving from 06:00 to
        // 06:40 is ignored and 06:40 to 08:00 is judged. One judged row without a co-driver code
        // makes the whole day single.
        if (e_.Option == 1 && Avant(premier + kOneHour, l.DHFin) && c != 'R' &&
            d > 5 * kOneMinute) {
            if (e_.Equipage == -1)
                e_.Equipage = l.CodeEquipier.empty() ? 0 : 1;
            else if (e_.Equipage == 1 && l.CodeEquipier.empty())
                e_.Equipage = 0;
        }
        if (p.REGLEMENTATION == "OTR2") {
            const bool compte =
                p.TYPECONDUCTEURINDEP == 1
                    ? c == 'C'
                    : (c == 'C' || c == 'T' ||
                       (c == 'D' && (e_.Equipage != 1 || p.DD_DANS_SERVICE)) ||
                       (c == 'R' && d < p.INTER_15 && p.TRANSFORMATIONREPOSTRAVAIL));
            if (compte) serviceOTR += d;
        }
        if (l.CoupureJournaliere()) {
            coupe = j;
            break;
        }
    }
    e_.OTRServiceJour = serviceOTR;
    // Outside Option 1 the crew comes from the second character of ReposJ on the cut row; a text
    // shorter than two characters gives a single driver.
    if (e_.Option != 1 && coupe >= 0) {
        const std::string& r = t_[coupe].ReposJ;
        e_.Equipage = r.size() > 1 && r[1] == '2' ? 1 : 0;
    }
}

// Merges rows into e_.Seg and leaves pos on the first row not consumed. Under CONDUITE_SEULE
// different letters merge too, as long as none of them is driving.
void TParcoursEU::LitSegment(int& pos) {
    const TParametresEU& p = e_.P;
    TSegmentEU& s = e_.Seg;
    const char lettre = Lettre(t_[pos]);
    s = TSegmentEU();
    s.Debut = t_[pos].DHDebut;
    s.Regulier = t_[pos].Regulier;
    TDateTime fin = s.Debut;
    // Must be evaluated before the loop moves pos.
    const bool ouvre = OuvreSansRepos(pos);
    const int reposAvant = e_.ReposSecondePasse.Count();
    for (;;) {
        const TLigneActivite& l = t_[pos];
        if (l.CoupureJournaliere()) s.Coupure = 1;
        // Tested after the daily cut, so a row with both marks yields 2.
        if (l.CoupureHebdomadaire()) s.Coupure = 2;
        if (!l.SI4.empty()) s.Lieu = l.Lieu();
        fin = l.DHFin;
        // A distance that wrapped to a negative value adds nothing: 40000 is stored as -25536 and
        // is skipped.
        if (lettre == 'C' && l.Kms > 0) s.Km += l.Kms;
        if (e_.SecondePasse && Lettre(l) == 'R')
            e_.ReposSecondePasse.Emplace(l.DHDebut, l.DHFin, s.Coupure, s.Lieu);
        if (++pos >= t_.Count()) {
            // The end of the data closes the last day, not a week.
            if (s.Coupure == 0) s.Coupure = 1;
            s.FinDonnees = true;
            break;
        }
        const char suivante = Lettre(t_[pos]);
        if (suivante != lettre && !(p.CONDUITE_SEULE && lettre != 'C' && suivante != 'C')) break;
    }
    // A segment that opens without rest does not close a day, except at the end of the data, where
    // the cut set above has to survive.
    if (ouvre && !s.FinDonnees) s.Coupure = 0;
    if (e_.SecondePasse) FusionneRepos(e_.ReposSecondePasse, reposAvant);
    s.Debut = RoundToMinute(s.Debut);
    s.Fin = RoundToMinute(fin);
    // Computed from the rounded ends, so that the duration always agrees with the bounds the
    // checks see.
    s.Duree = s.Fin - s.Debut;
    s.Activite = CharToActivite(lettre);
    if (p.CONDUITE_SEULE && s.Activite != aConduite) s.Activite = aRepos;
}

// Marks the day as night work as soon as one segment other than rest touches the night window. The
// counter is reset for each segment, so only the current one is measured, and the mark holds until
// FinDeJour clears it.
void TParcoursEU::NuitDeTravail() {
    if (e_.Seg.EstRepos() || e_.ConducteurDeNuit) return;
    if (e_.P.INF_SERVICENUIT_DEBUTPLAGE == e_.P.INF_SERVICENUIT_FINPLAGE) return;
    RemiseAZero(&e_.Nuits);
    AjouteNuit(&e_.Nuits, e_.Seg.Debut, e_.Seg.Fin);
    if (e_.Nuits.Nuit > 0) e_.ConducteurDeNuit = true;
}

// Clears the day's counters once the first segment has been read, since Regulier is taken from
// that segment. Continuous-driving totals are left alone, so a day change by itself does not end
// them.
void TParcoursEU::NouvelleJournee() {
    e_.ConduiteJour = e_.ConduiteJourTotale = 0;
    e_.NbConduite = 0;
    e_.TablePauses.Vide();
    e_.Pauses.Clear();
    e_.ReposOTR.Clear();
    e_.ServiceJour = 0;
    e_.ReposTous.Vide();
    e_.ReposNonCoupe.Vide();
    e_.Regulier = e_.Seg.Regulier == "O";
    e_.NouveauJour = false;
}

void TParcoursEU::AjouteService26() {
    const TParametresEU& p = e_.P;
    const TSegmentEU& s = e_.Seg;
    const bool independant = p.TYPECONDUCTEURINDEP == 1;
    bool compte = s.Activite == aConduite;
    // For an independent driver only driving counts. Otherwise work and availability count as
    // well, and so do rests shorter than INTER_15 when TRANSFORMATIONREPOSTRAVAIL is on.
    if (!independant)
        compte = compte || s.Activite == aTravail || s.Activite == aDispo ||
                 (s.EstRepos() && p.TRANSFORMATIONREPOSTRAVAIL && Avant(s.Duree, p.INTER_15));
    if (compte) Service26SemainesHebdo().AjoutePeriodeService(e_.Local(s.Debut), e_.Local(s.Fin));
}

// Weekly counters receive the local times dl and fl, while daily counters and checks use the
// segment's own times.
void TParcoursEU::ParActivite(TDateTime dl, TDateTime fl) {
    const TParametresEU& p = e_.P;
    const TSegmentEU& s = e_.Seg;
    const bool independant = p.TYPECONDUCTEURINDEP == 1;
    switch (s.Activite) {
        case aConduite:
            ControleVitesse(e_);
            e_.ConduiteJour += s.Duree;
            e_.ConduiteJourTotale += s.Duree;
            ++e_.NbConduite;
            AjouteConduite(e_.Semaines, dl, fl);
            break;
        case aTravail:
            if (!independant) {
                AjouteTravail(e_.Semaines, dl, fl);
                AjouteService(e_.Semaines, dl, fl);
            }
            break;
        case aDispo:
            if (!independant) {
                AjouteDispo(e_.Semaines, dl, fl);
                AjouteService(e_.Semaines, dl, fl);
            }
            break;
        case aRepos:
            // A long enough uncut rest closes the driving total as a day end would. Setting
            // DebutActivite to -1 also keeps this rest out of the Pauses list tested next;
            // ConduiteJourTotale is not reset.
            if (p.COND_J_ININT_ACTIF && s.Coupure == 0 && AuMoins(s.Duree, p.COND_J_ININT_VALUE)) {
                ControleConduiteJournaliere(e_, s.Debut, s.Fin);
                e_.NbConduite = 0;
                e_.ConduiteJour = 0;
                e_.DebutActivite = e_.FinActivite = -1;
            }
            if (e_.DebutActivite >= 0 && Avant(e_.DebutActivite, s.Debut) && s.Coupure == 0) {
                e_.Pauses.Emplace(s.Debut, s.Fin, s.Duree);
                TrieParDureeDecroissante(e_.Pauses);
            }
            if (!independant && Avant(s.Duree, p.INTER_15) && p.TRANSFORMATIONREPOSTRAVAIL) {
                AjouteTravail(e_.Semaines, dl, fl);
                AjouteService(e_.Semaines, dl, fl);
            }
            if (e_.Equipe() && e_.Option != 1 && s.Coupure != 0)
                IncrementeCompteurSemaine(e_.Semaines, dl);
            break;
        default:
            break;
    }
}

// Adds up breaks that follow each other and credits them once their sum reaches INTER_15. With a
// limit of 15 minutes, 10 of rest credit nothing, 8 of availability bring the sum to 18 and credit
// 18, and 5 more of rest credit just those 5.
void TParcoursEU::CollectePauses() {
    const TParametresEU& p = e_.P;
    if (p.TYPEREGLEMENTATION != 1 && p.TYPEREGLEMENTATION != 2 && p.REGLEMENTATION != "OTR2")
        return;
    const TSegmentEU& s = e_.Seg;
    if (!(s.EstRepos() || (s.Activite == aDispo && !p.DISPO_NON_COUPURE))) {
        e_.PauseEnCours = e_.PauseCreditee = 0;
        return;
    }
    e_.PauseEnCours += s.Duree;
    if (AuMoins(e_.PauseEnCours, p.INTER_15)) {
        e_.PauseCollectee += e_.PauseEnCours - e_.PauseCreditee;
        e_.PauseCreditee = e_.PauseEnCours;
    }
    e_.TablePauses.Ajoute(s.Duree, s.Fin);
    // Breaks taken before any continuous driving has been counted are dropped, as they cannot
    // interrupt it.
    if (e_.CCTotal == 0) {
        e_.PauseCollectee = 0;
        e_.TablePauses.Vide();
    }
}

void TParcoursEU::EtireConduite() {
    const TSegmentEU& s = e_.Seg;
    if (s.Activite != aConduite) return;
    // The start is taken only from the first driving segment of a block; later ones move the end
    // and the total.
    if (e_.CCNbSeg == 0 && e_.CCTotal == 0) e_.CCDebut = s.Debut;
    e_.CCFin = s.Fin;
    e_.CCTotal += s.Duree;
    ++e_.CCNbSeg;
    AjoutePartNuit(e_);
}

// Offers a rest to the ReposTous slots, cut off at the reference end. With a reference at 06:00, a
// rest from 20:00 to 08:00 enters as 10 h, provided this still reaches REP_MINI_1.
void TParcoursEU::InsereReposTous() {
    const TParametresEU& p = e_.P;
    const TSegmentEU& s = e_.Seg;
    if (Avant(s.Duree, p.REP_MINI_1)) return;
    const TDateTime ref = e_.FinReference();
    TDateTime debut = s.Debut;
    TDateTime fin = s.Fin;
    if (Avant(ref, fin)) {
        debut = MinDate(debut, ref);
        fin = ref;
        if (Avant(fin - debut, p.REP_MINI_1)) return;
    }
    e_.ReposTous.Insere(debut, fin, fin - debut);
}

// Files a rest into the lists read by the rest checks, or adds an activity to the service totals.
// ReposDuJour receives the closing rest too, so this has to run before FinDeJour.
void TParcoursEU::ReposOuService() {
    const TParametresEU& p = e_.P;
    const TSegmentEU& s = e_.Seg;
    if (s.EstRepos()) {
        e_.ReposDuJour.Emplace(s.Debut, s.Fin, s.Coupure, s.Lieu);
        if (s.Coupure == 2) e_.ReposHebdoCoupes.Emplace(s.Debut, s.Fin, s.Coupure, s.Lieu);
        InsereReposTous();
        if (s.Coupure == 0) {
            e_.ReposNonCoupe.Insere(s.Debut, s.Fin, s.Duree);
            e_.ReposOTR.Emplace(s.Debut, s.Fin, s.Duree);
            TrieParDureeDecroissante(e_.ReposOTR);
        }
        if (Avant(s.Duree, p.INTER_15) && p.TRANSFORMATIONREPOSTRAVAIL) e_.ServiceJour += s.Duree;
        return;
    }
    const bool service =
        p.TYPECONDUCTEURINDEP == 1
            ? s.Activite == aConduite
            : IsActiviteDansService(s.Activite, e_.Equipe(), p.DispoDansS, p.DD_DANS_SERVICE);
    if (!service) return;
    e_.ServiceJour += s.Duree;
    // A zero total marks the start of a new OTR service span, so OTRDebut is taken before the
    // duration is added.
    if (e_.OTRService == 0) e_.OTRDebut = s.Debut;
    e_.OTRService += s.Duree;
    e_.OTRFin = s.Fin;
}

// Runs the end-of-day checks on the closing segment, then prepares the state for the next day. The
// checks come first because they need the old DebutJour and the day's lists.
void TParcoursEU::FinDeJour() {
    const TSegmentEU& s = e_.Seg;
    e_.DebutReposJ = s.Debut;
    e_.FinReposJ = s.Fin;
    ControleConduiteJournaliere(e_, s.Debut, s.Fin);
    ControleJoursConsecutifs(e_);
    ControleReposJournalier(e_);
    ControlesFinJourService(e_);
    // Updated after the checks above, which therefore still see the end of the previous weekly
    // rest.
    if (s.Coupure == 2) e_.FinDernierReposHebdo = s.Fin;
    SignaleCodeOTR(e_);
    e_.DebutJour = s.Fin;
    e_.DebutActivite = e_.DebutJour;
    e_.NouveauJour = true;
    int plusLong = -1;
    for (int i = 0; i < e_.ReposDuJour.Count(); ++i) {
        const TPGRepos& r = e_.ReposDuJour[i];
        // Keeps only the longest rest of the day in ReposJours: of 45 min, 3 h and 11 h, the 11 h
        // one is moved there and the others are discarded. On equal lengths the earlier rest wins.
        if (plusLong < 0 ||
            r.Fin - r.Debut > e_.ReposDuJour[plusLong].Fin - e_.ReposDuJour[plusLong].Debut)
            plusLong = i;
    }
    if (plusLong >= 0) e_.ReposJours.Add(e_.ReposDuJour.Extract(plusLong));
    e_.ReposDuJour.Clear();
    e_.Equipage = -1;
    e_.ConducteurDeNuit = false;
}

void TParcoursEU::Execute(int Debut) {
    Prepare(Debut);
    int pos = Debut;
    // The walk goes 8 days past the period, the same margin that the activity fetch adds.
    const TDateTime limite = e_.FinPeriode + 8;
    while (pos < t_.Count() && !Avant(limite, t_[pos].DHDebut)) {
        // Has to precede LitSegment, which moves pos beyond the rows this look-ahead starts from.
        if (e_.Equipage == -1) OuvreJour(pos);
        LitSegment(pos);
        e_.FinDonnees = e_.Seg.Fin;
        NuitDeTravail();
        if (e_.NouveauJour) NouvelleJournee();
        ControleReposWeekend(e_);
        if (!e_.Seg.EstRepos()) {
            // Negative at the start of the walk and after a rest that closed the driving total;
            // FinDeJour sets it to the new day's start instead.
            if (e_.DebutActivite < 0) e_.DebutActivite = e_.Seg.Debut;
            e_.FinActivite = e_.Seg.Fin;
        }
        AjouteService26();
        ParActivite(e_.Local(e_.Seg.Debut), e_.Local(e_.Seg.Fin));
        CollectePauses();
        EtireConduite();
        // Comes after the break and driving totals have both taken in the segment, since it judges
        // one against the other.
        EvalueConduiteContinue(e_);
        if (!e_.P.EstOTR()) ControlePausesTravail(e_);
        ReposOuService();
        ControlesOTR(e_);
        ControleConduiteDimanche(e_);
        if (e_.Seg.Coupure != 0)
            FinDeJour();
        else
            e_.FinDernierSegmentOuvert = e_.Seg.Fin;
    }
    // Checks that wait for the whole walk: they close what is still open at the end of the data,
    // then judge weekly rests and weeks once the segments have all been entered.
    ClotureConduiteDimanche(e_);
    ClotureReposReduits(e_);
    CloturePeriodeService(e_);
    ControlesReposHebdo(e_);
    ControlesSemaines(e_);
}

}  // namespace karvelon
