// Walk of the Swiss rule module over the activity table: segments, days, crew state, week list,
// and the calls of the rule families in their fixed order.

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon {

namespace {

constexpr TDateTime kReposVirtuel = 3.625;  // 87 h

// ReposJ and ReposH cut a day or a week where they start with 'A'; an empty mark cuts nothing.
bool CommenceParA(const std::string& s) { return !s.empty() && s[0] == 'A'; }

bool EstOTR(const std::string& r) { return r == "OTR1" || r == "OTR2"; }

// A row that decides the crew state under Option 1.
bool LigneEquipageSignificative(const TLigneActivite& l, char lettre) {
    // The hour runs from the start rounded to the minute, the five minutes from the raw start.
    // Both limits are strict: a row from 08:00 to 09:00 decides nothing.
    const TDateTime debutMinute = RoundToMinute(l.DHDebut);
    return lettre != 'R' && CompareDateTime(l.DHFin - debutMinute, kOneHour) > 0 &&
           CompareDateTime(l.DHFin - l.DHDebut, 5 * kOneMinute) > 0;
}

}  // namespace

// Expects curseur_ on an existing row. ConstruitSegment moves it on by at least one row, which is
// what ends the loop. Only the start is held against finPeriode_, so a segment that begins within
// the period is analysed to its full length.
int TZemModuleInfractionSuisse::ParcoursActivites() {
    DebutParcours();
    const int n = activites_->Count();
    while (curseur_ < n && (*activites_)[curseur_].DHDebut <= finPeriode_) {
        // -1 means undecided. The state has to be looked for before the day's segments are
        // counted, because it changes which codes are service.
        if (e_.Equipage == -1) EtatEquipageJournee();
        seg_ = ConstruitSegment(curseur_, n, true);
        // Has to precede the counting below, or the day's first segment would be wiped from its
        // own totals.
        if (e_.NouveauJour) NouvelleJournee();
        ControleWeekEnd();
        ComptabiliseSemaine();
        TraiteCoupures();
        if (seg_.Code == 1) ComptabiliseConduite();
        DecisionConduiteContinue();
        if (!EstOTR(p_.Reglementation)) ControlePausesService();
        if (seg_.Code == 1) {
            e_.ConduiteDepuisRH += seg_.Duree;
            ++e_.NbSegDepuisRH;
        }
        if (seg_.Code == 4)
            EnregistreRepos();
        else
            CompteServiceSegment();
        if (p_.Reglementation == "OTR1")
            ControleServiceOTR1();
        else if (p_.Reglementation == "OTR2" && seg_.Code == 4 && seg_.MarqueFin != 0 &&
                 CompareDateTime(seg_.Duree, kOneHour) >= 0)
            ControleServiceOTR2();
        ControleDimanche();
        // Stays last: it drops the crew state and the day's rests, which the steps above fill or
        // use.
        if (seg_.MarqueFin != 0) FinDeJournee();
    }
    FinParcours();
    return 1;
}

void TZemModuleInfractionSuisse::DebutParcours() {
    reposDuJour_.clear();
    reposJournees_.clear();
    reposFinJour_.clear();
    reposHebdo_.clear();
    semaines_ = std::make_unique<TListeSemaine>();
    listeRecup_.Clear();
    listeAdd_.Clear();
    listeSup_.Clear();
    listeRH_.Clear();
    // Must come before the reference period is worked out, which reads ServiceGestionPeriode.
    InitParametres(0);
    e_.DebutJourneePrecedente = debutPeriode_;

    const TLigneActivite& premiere = (*activites_)[curseur_];
    const TDateTime t0 = premiere.DHDebut;
    // An invented weekly rest (mark 2) ends exactly at the first activity, so the three lists have
    // a preceding rest from the first day on. They share one object.
    auto virtuel = std::make_shared<TPGRepos>(t0 - kReposVirtuel, t0, 2, 0);
    reposJournees_.push_back(virtuel);
    reposFinJour_.push_back(virtuel);
    reposHebdo_.push_back(virtuel);

    e_.FinDernierReposHebdo = t0;
    e_.FinDerniereCoupureHebdo = CommenceParA(premiere.ReposH) ? premiere.DHFin : t0;
    e_.DebutJournee = t0;

    int annee = 0, mois = 0, jour = 0;
    DecodeDate(t0, annee, mois, jour);
    TDateTime debutRef = EncodeDate(annee, mois, 1);
    const int n = p_.ServiceGestionPeriode;
    // Steps back to the first month of an n-month block. With n = 3 and May, 5 % 3 is 2, so it
    // moves to April, where 4 % 3 is 1; the period runs from 1 April to 30 June 23:59:59. The test
    // n > 1 avoids a division by zero for 0 and an endless loop for 1.
    while (n > 1 && mois % n != 1) {
        debutRef = IncMonth(debutRef, -1);
        mois = mois == 1 ? 12 : mois - 1;
    }
    e_.DebutPeriodeRef = debutRef;
    e_.FinPeriodeRef = IncMonth(debutRef, n) - kOneSecond;
    e_.ServicePeriodeRef = 0;
}

// Merges rows from Index on and leaves Index on the first row not taken. Index must be below
// Limite, which is exclusive. Equipier and Regulier come from the first row, Lieu from the last
// row with a non-empty SI4.
TZemModuleInfractionSuisse::TSegment TZemModuleInfractionSuisse::ConstruitSegment(
    int& Index, int Limite, bool AvecMarques) const {
    const TLigneActivite& premiere = (*activites_)[Index];
    TSegment s;
    s.Lettre = Lettre(Index);
    s.Code = CharToActivite(s.Lettre);
    // Under ConduiteSeule whatever is not driving becomes rest, and the loop below joins such rows
    // whatever their letters.
    if (p_.ConduiteSeule && s.Code != 1) s.Code = 4;
    s.Equipier = !premiere.CodeEquipier.empty();
    s.Regulier = premiere.Regulier == "O";
    // Bounds are whole minutes and the duration is their integer difference, so merging many rows
    // adds no rounding error: 480 to 900 gives 420 / 1440, or 7 h.
    const std::int64_t debut = MinutesDe(premiere.DHDebut);
    TDateTime fin = premiere.DHFin;
    int i = Index;
    for (;;) {
        const TLigneActivite& l = (*activites_)[i];
        // The weekly mark is tested second, so a row with both yields 2. Across several rows the
        // last marked one decides.
        if (AvecMarques && CommenceParA(l.ReposJ)) s.MarqueFin = 1;
        if (AvecMarques && CommenceParA(l.ReposH)) s.MarqueFin = 2;
        if (!l.SI4.empty()) s.Lieu = l.Lieu();
        fin = l.DHFin;
        if (s.Lettre == 'C' && l.Kms > 0) s.Distance += l.Kms;
        if (++i >= Limite) break;
        const char suivante = Lettre(i);
        const bool memeSegment =
            p_.ConduiteSeule && s.Lettre != 'C' ? suivante != 'C' : suivante == s.Lettre;
        if (!memeSegment) break;
    }
    // Reaching the end of the table closes both day and week, unless UseDecoupEnreg is set; then
    // only the marks in the rows count.
    if (AvecMarques && i >= activites_->Count() && !p_.UseDecoupEnreg) s.MarqueFin = 2;
    const std::int64_t finMinute = MinutesDe(fin);
    s.Debut = static_cast<double>(debut) / 1440.0;
    s.Fin = static_cast<double>(finMinute) / 1440.0;
    s.Duree = static_cast<double>(finMinute - debut) / 1440.0;
    Index = i;
    return s;
}

// Looks ahead with its own index, leaving curseur_ alone, up to but not including the row whose
// daily mark closes the day. For OTR2 it also sums the service to come into ServiceAnnonce, before
// the walk reaches it.
void TZemModuleInfractionSuisse::EtatEquipageJournee() {
    e_.ServiceAnnonce = 0;
    e_.CodeOTR = 0;
    ControleCumulServiceOTR();
    const int n = activites_->Count();
    int arret = curseur_;
    while (arret < n && (*activites_)[arret].DHDebut <= finPeriode_ &&
           !CommenceParA((*activites_)[arret].ReposJ))
        ++arret;
    for (int i = curseur_; i < arret;) {
        const int debut = i;
        const TSegment s = ConstruitSegment(i, arret, false);
        if (option1_) {
            // A crew day needs a co-driver on each significant row: one row without sets 0, and
            // nothing here turns 0 back into 1. Codes present, absent, present give 1, 0, 0.
            for (int k = debut; k < i; ++k) {
                const TLigneActivite& l = (*activites_)[k];
                if (!LigneEquipageSignificative(l, Lettre(k))) continue;
                if (e_.Equipage == -1)
                    e_.Equipage = l.CodeEquipier.empty() ? 0 : 1;
                else if (e_.Equipage == 1 && l.CodeEquipier.empty())
                    e_.Equipage = 0;
            }
        }
        if (p_.Reglementation != "OTR2") continue;
        bool ajoute = s.Code == 1;
        if (!ajoute && p_.TypeConducteurIndep != 1)
            ajoute = e_.Equipage == 1 ? s.Code == 2 || (s.Code == 3 && p_.DDDansService)
                                      : s.Code == 2 || s.Code == 3;
        if (!ajoute && s.Code == 4 && p_.TransformationReposTravail &&
            CompareDateTime(s.Duree, p_.Inter15) < 0)
            ajoute = true;
        if (ajoute) e_.ServiceAnnonce += s.Duree;
    }
    // Without Option 1 the closing mark decides: "A2" is a crew, "A" or "A1" a single driver. If
    // the scan stopped on an unmarked row, the state stays -1.
    if (!option1_ && e_.Equipage == -1 && arret < n) {
        const std::string& marque = (*activites_)[arret].ReposJ;
        if (CommenceParA(marque)) e_.Equipage = marque.size() > 1 && marque[1] == '2' ? 1 : 0;
    }
}

// Needs seg_ to hold the day's first segment already, since its Regulier flag is read here.
// LigneReguliere is only raised, not cleared, by this reset.
void TZemModuleInfractionSuisse::NouvelleJournee() {
    e_.ConduiteJour = 0;
    e_.NbSegConduiteJour = 0;
    e_.ServiceJour = 0;
    e_.PlusLongReposIntermediaire = 0;
    RazTabSommeCoup();
    reposJournalier_ = {};
    reposService_ = {};
    reposAvecService_->Clear();
    e_.NouveauJour = false;
    if (seg_.Regulier) e_.LigneReguliere = true;
}

void TZemModuleInfractionSuisse::ControleWeekEnd() {
    const int jour = DayOfWeekIso(seg_.Debut);
    // Both bounds are inclusive and only the start day counts: with ISO numbering, Friday to
    // Sunday. A segment that starts on Thursday and runs into the weekend is not reported.
    if (jour < 5 || CompareDateTime(seg_.Duree, p_.RepJour11) < 0 ||
        CompareDateTime(seg_.Duree, p_.RepHebdoWeekend) > 0)
        return;
    AjouteResultat(Ligne(40, 0, seg_.Debut, seg_.Fin, seg_.Duree, p_.RepHebdoWeekend));
}

void TZemModuleInfractionSuisse::ComptabiliseSemaine() {
    // Weeks are filled in local time. The end is the local start plus the duration, so a clock
    // change inside the segment does not alter its length.
    const TDateTime debut = CalculateDateUtcToLocal(seg_.Debut);
    const TDateTime fin = debut + seg_.Duree;
    const bool salarie = p_.TypeConducteurIndep != 1;
    switch (seg_.Code) {
        case 1:
            ControleVitesse();
            e_.ConduiteJour += seg_.Duree;
            ++e_.NbSegConduiteJour;
            AjouteConduite(*semaines_, debut, fin);
            break;
        case 2:
        case 3:
            // For TypeConducteurIndep 1, codes 2 and 3 and transformed rests stay out of the
            // week's figures.
            if (!salarie) break;
            (seg_.Code == 2 ? AjouteTravail : AjouteDispo)(*semaines_, debut, fin);
            AjouteService(*semaines_, debut, fin);
            break;
        case 4:
            if (salarie && p_.TransformationReposTravail &&
                CompareDateTime(seg_.Duree, p_.Inter15) < 0) {
                AjouteTravail(*semaines_, debut, fin);
                AjouteService(*semaines_, debut, fin);
            }
            // Counts a crew day once, at the rest that closes it. It relies on Equipage still
            // being set, as FinDeJournee resets it later in the same pass.
            if (!option1_ && seg_.MarqueFin != 0 && e_.Equipage == 1)
                IncrementeCompteurSemaine(*semaines_, seg_.Debut);
            break;
        default:
            break;
    }
}

void TZemModuleInfractionSuisse::TraiteCoupures() {
    const bool coupure = EstCoupure(seg_.Code, seg_.Equipier);
    const bool enregistre =
        (p_.TypeReglementation == 1 || p_.TypeReglementation == 2 || p_.Reglementation == "OTR2") &&
        coupure;
    if (enregistre) {
        EnregistreCoupure();
    } else {
        // A segment that is not recorded as a break zeroes both amounts, so no pending break is
        // carried across it.
        e_.CoupureEnAttente = 0;
        e_.CoupureComptee = 0;
    }
}

// The TypeConducteurIndep test comes first and overrides the crew state. An undecided state (-1)
// is treated like a single driver.
bool TZemModuleInfractionSuisse::CompteCommeService(int Code) const {
    if (p_.TypeConducteurIndep == 1) return Code == 1;
    if (e_.Equipage == 1) return Code == 1 || Code == 2 || (Code == 3 && p_.DDDansService);
    return Code >= 1 && Code <= 3;
}

// One shared object goes into up to three lists: the day's rests, the rests that end a day and,
// for mark 2, the weekly rests. A weekly rest is thus also in the list of day ends.
void TZemModuleInfractionSuisse::EnregistreRepos() {
    auto repos = std::make_shared<TPGRepos>(seg_.Debut, seg_.Fin, seg_.MarqueFin, seg_.Lieu);
    reposDuJour_.push_back(repos);
    if (seg_.MarqueFin != 0) reposFinJour_.push_back(repos);
    if (seg_.MarqueFin == 2) reposHebdo_.push_back(repos);
    ClasseRepos(reposJournalier_, false, seg_.MarqueFin, seg_.Debut, seg_.Fin, seg_.Duree);
    ClasseRepos(reposService_, true, seg_.MarqueFin, seg_.Debut, seg_.Fin, seg_.Duree);
    if (seg_.MarqueFin == 0) AjouteReposAndService();
    // A rest below Inter15 counts as service and still stays in the rest lists; one of exactly
    // Inter15 is rest only.
    if (p_.TransformationReposTravail && CompareDateTime(seg_.Duree, p_.Inter15) < 0)
        AjouteServiceJour();
}

void TZemModuleInfractionSuisse::CompteServiceSegment() {
    e_.FinDerniereActivite = seg_.Fin;
    if (CompteCommeService(seg_.Code)) AjouteServiceJour();
}

// The segment that carries the mark closes the day, and the next day starts at its end.
// FinDeService runs first, while DebutJournee and Equipage still describe the day being closed.
void TZemModuleInfractionSuisse::FinDeJournee() {
    e_.DebutReposJour = seg_.Debut;
    e_.FinReposJour = seg_.Fin;
    FinDeService(seg_.MarqueFin);
    // Called before FinDerniereCoupureHebdo moves, so that field still holds the previous weekly
    // cut.
    if (p_.UseDecoupEnreg && seg_.MarqueFin == 2 && (p_.Mode56h == 1 || p_.Mode56h == 2))
        ControlesCoupureHebdo(seg_.Fin, seg_.Debut);
    if (seg_.MarqueFin == 2) e_.FinDerniereCoupureHebdo = seg_.Fin;
    ControleCumulServiceOTR();
    e_.DebutJournee = seg_.Debut + seg_.Duree;
    e_.NouveauJour = true;

    // The strict comparison keeps the earliest of equally long rests: 30 min, 11 h, 11 h gives the
    // second entry. A day without a rest adds nothing to reposJournees_.
    TRepos plusLong;
    for (const TRepos& r : reposDuJour_)
        if (!plusLong || CompareDateTime(r->Fin - r->Debut, plusLong->Fin - plusLong->Debut) > 0)
            plusLong = r;
    if (plusLong) reposJournees_.push_back(plusLong);
    reposDuJour_.clear();
    // Makes the walk look up the crew state again for the next day.
    e_.Equipage = -1;
}

// Settles what can only be judged once the last segment is in: a pending Sunday, the reference
// period, then weekly rests, compensations and the week list.
void TZemModuleInfractionSuisse::FinParcours() {
    if (e_.DimancheEnAttente) EcritDimanche();
    if (p_.DouzeSemaines == 0 &&
        CompareDateTime(e_.ServicePeriodeRef, p_.ServicePeriodeDureeMaxi) > 0)
        AjouteResultat(Ligne(25, 0, e_.DebutPeriodeRef, e_.FinPeriodeRef, e_.ServicePeriodeRef,
                             p_.ServicePeriodeDureeMaxi));
    reposDuJour_.clear();
    EvaluationHebdo();
    ControleReposHebdo();
    TraiteRecup();

    const bool equipage = e_.Equipage == 1;
    // Both check routines below report through this function, so their findings take the same way
    // as those of the walk.
    const auto ecrit = [this](const TLigneResultat& l) { AjouteResultat(l); };
    TParamControlesHebdo h;
    h.Genre = p_.Mode56h;
    h.Equipage = equipage;
    h.DispoDansS = true;
    h.ViderApres = true;
    h.Seuil = p_.Service48h;
    h.NbSemaines = p_.DouzeSemaines;
    h.CompteJours = true;
    h.TypeConducteurIndep = p_.TypeConducteurIndep;
    h.TypeConducteurOTR2 = p_.TypeConducteurOTR2;
    h.TypeControle = p_.TypeControle;
    h.Reglementation = p_.Reglementation;
    h.NormeHebdo = p_.Service52h;
    h.Mode = kModeModule;
    h.ControleConduite = [this](int nb, TDateTime debut, TDateTime fin, TDateTime conduite) {
        ControleConduite56H(nb, debut, fin, conduite);
    };
    h.Points = &CalculNbPoint;
    h.AjouteResultat = ecrit;
    h.NormeCond = p_.Cond9;
    h.ValeurCond = e_.ConduiteJour;
    h.FinPeriode = finPeriode_;
    h.DebutPeriode = debutPeriode_;
    h.NormeMode2 = 0;
    ControlesHebdo(semaines_.get(), h);

    TParamControlesQuatorzaine q;
    q.Equipage = equipage;
    q.Mode = kModeModule;
    q.DebutPeriode = debutPeriode_;
    q.FinPeriode = finPeriode_;
    q.NormeConduite = p_.Cond90;
    q.NormeService = p_.Service50h;
    q.AjouteResultat = ecrit;
    q.Points = &CalculNbPoint;
    q.TypeReglementation = p_.TypeReglementation;
    q.Reglementation = p_.Reglementation;
    ControlesQuatorzaine(semaines_.get(), q);

    reposJournees_.clear();
    reposFinJour_.clear();
    reposHebdo_.clear();
    // Released only after both check routines have had the list. The pointer is null from here on,
    // so DebutParcours must create a new list before another walk.
    semaines_.reset();
    listeRecup_.Clear();
    listeAdd_.Clear();
    listeSup_.Clear();
    listeRH_.Clear();
}

}  // namespace karvelon
