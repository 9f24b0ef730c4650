/*
 * Keeps the texts of a manual activity summary consistent and turns them into a list of events.
 * Setting a field runs its change handler, which recomputes a dependent field from whichever
 * others are valid, then fires the callback. Times are fractions of a day, and an end before the
 * start belongs to the next day. Saving requires a valid period and valid totals; it lays the
 * activities end to end and may add a vehicle use covering them.
 */
#include "display/entry/zemResumeModel.h"

#include <vector>

#include "display/entry/zemActiviteEvents.h"
#include "display/entry/zemActiviteUtils.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

namespace {
// Fractions of a day: 4.5 / 24 is 0.1875 and 45 / 1440 is 0.03125.
constexpr TDateTime kQuatreHeures30 = 0.1875;
constexpr TDateTime kQuaranteCinq = 0.03125;

std::size_t Index(TChampResume champ) { return static_cast<std::size_t>(champ); }
}  // namespace

// The blank mask is not a valid time, so the period stays incomplete until it is filled in, while
// the totals start out valid at zero.
TzemResumeModel::TzemResumeModel() {
    for (auto champ : {TChampResume::Debut, TChampResume::Fin, TChampResume::Duree})
        textes_[Index(champ)] = std::string(kHeureVide);
    for (auto champ : {TChampResume::Conduite, TChampResume::Travail, TChampResume::Dispo})
        textes_[Index(champ)] = "00:00";
}

const std::string& TzemResumeModel::Texte(TChampResume champ) const {
    return textes_[Index(champ)];
}

void TzemResumeModel::SetTexte(TChampResume champ, const std::string& texte) {
    // An unchanged text stops here, without recomputation or callback. The handlers below write
    // through Ecrit, which bypasses this method, so one edit cannot set off a chain and OnChange
    // fires once.
    if (textes_[Index(champ)] == texte) return;
    textes_[Index(champ)] = texte;
    switch (champ) {
    case TChampResume::Debut: DebutChange(); break;
    case TChampResume::Fin: FinChange(); break;
    case TChampResume::Duree: DureeChange(); break;
    default: TotalChange(); break;
    }
    if (OnChange) OnChange();
}

void TzemResumeModel::Ecrit(TChampResume champ, TDateTime valeur) {
    // Brings a time on the next day back into range: 1.25 becomes 0.25, written 06:00.
    textes_[Index(champ)] = TempsVersHeureTexte(valeur > 1 ? valeur - 1 : valeur);
}

bool TzemResumeModel::EstValide(TChampResume champ) const {
    return EstHeureValide(textes_[Index(champ)]);
}

TDateTime TzemResumeModel::GetDebut() const { return HeureTexteVersTemps(Texte(TChampResume::Debut)); }
TDateTime TzemResumeModel::GetDuree() const { return HeureTexteVersTemps(Texte(TChampResume::Duree)); }
TDateTime TzemResumeModel::GetConduite() const {
    return HeureTexteVersTemps(Texte(TChampResume::Conduite));
}
TDateTime TzemResumeModel::GetTravail() const {
    return HeureTexteVersTemps(Texte(TChampResume::Travail));
}
TDateTime TzemResumeModel::GetDispo() const { return HeureTexteVersTemps(Texte(TChampResume::Dispo)); }

TDateTime TzemResumeModel::GetFin() const {
    TDateTime fin = HeureTexteVersTemps(Texte(TChampResume::Fin));
    // From 22:00 to 06:00 the end is 1.25, so the difference is 8 hours. Equal times are not
    // shifted and give an empty period.
    if (EstValide(TChampResume::Debut) && GetDebut() > fin) fin += 1;
    return fin;
}

void TzemResumeModel::DebutChange() {
    // With both ends valid the duration follows them. If they are equal, or the end is missing, a
    // valid duration sets the end instead.
    if (EstValide(TChampResume::Debut) && EstValide(TChampResume::Fin) && GetFin() > GetDebut())
        Ecrit(TChampResume::Duree, GetFin() - GetDebut());
    else if (EstValide(TChampResume::Debut) && EstValide(TChampResume::Duree))
        Ecrit(TChampResume::Fin, GetDebut() + GetDuree());
}

void TzemResumeModel::FinChange() {
    if (EstValide(TChampResume::Fin) && EstValide(TChampResume::Debut)) {
        if (GetFin() > GetDebut()) Ecrit(TChampResume::Duree, GetFin() - GetDebut());
    } else if (EstValide(TChampResume::Fin) && EstValide(TChampResume::Duree)) {
        // The added day keeps the start from going negative: 06:00 less 8 hours is -0.0833, plus 1
        // is 0.9167, written 22:00. Ecrit removes the day when it was not needed.
        Ecrit(TChampResume::Debut, GetFin() - GetDuree() + 1);
    }
}

void TzemResumeModel::DureeChange() {
    // A valid start is the anchor and the end moves; the start is derived only when it is missing.
    if (EstValide(TChampResume::Debut) && EstValide(TChampResume::Duree))
        Ecrit(TChampResume::Fin, GetDebut() + GetDuree());
    else if (EstValide(TChampResume::Fin) && EstValide(TChampResume::Duree))
        Ecrit(TChampResume::Debut, GetFin() - GetDuree() + 1);
}

void TzemResumeModel::TotalChange() {
    if (!EstTotauxValides()) return;
    const TDateTime somme = GetConduite() + GetTravail() + GetDispo();
    // The duration grows to fit the totals but never shrinks to them. Totals of 4, 3 and 2 hours
    // raise 8 hours to 9, and a start at 08:00 then moves the end to 17:00. The tolerance absorbs
    // rounding in the sum.
    if (GetDuree() + 1e-9 >= somme) return;
    Ecrit(TChampResume::Duree, somme);
    DureeChange();
}

bool TzemResumeModel::EstPeriodeValide() const {
    return EstValide(TChampResume::Debut) && EstValide(TChampResume::Fin) &&
           GetDebut() < GetFin() - 1e-9;
}

bool TzemResumeModel::EstTotauxValides() const {
    for (auto champ : {TChampResume::Duree, TChampResume::Conduite, TChampResume::Travail,
                       TChampResume::Dispo})
        if (!EstValide(champ)) return false;
    return true;
}

bool TzemResumeModel::IsSaisieValide() const {
    return EstValide(TChampResume::Debut) && EstValide(TChampResume::Fin) && EstPeriodeValide() &&
           EstTotauxValides();
}

bool TzemResumeModel::EstErreur(TChampResume champ) const {
    const bool bornesValides = EstValide(TChampResume::Debut) && EstValide(TChampResume::Fin);
    switch (champ) {
    case TChampResume::Debut:
    // Two readable times that form no period mark both ends, since either could be the wrong one.
    case TChampResume::Fin: return !EstValide(champ) || (bornesValides && !EstPeriodeValide());
    case TChampResume::Duree: return !EstTotauxValides();
    default: return !EstValide(champ);
    }
}

void TzemResumeModel::SaveToEventList(TEventList& list, double decalageHeures) const {
    // Cleared before the check, so invalid input leaves an empty list rather than earlier events.
    list.Clear();
    if (!IsSaisieValide()) return;
    TDateTime p = GetDebut();
    TDateTime c = GetConduite();
    const TDateTime t = GetTravail();
    const TDateTime d = GetDispo();
    // Rest is not typed; it is whatever the totals leave of the duration.
    TDateTime r = GetDuree() - (c + t + d);
    TDateTime a = 0;
    TDateTime b = 0;
    // Long driving is split by a 45-minute rest if enough rest remains. With 10 hours in all, 6 of
    // driving and 1 of work, 4.5 hours and the break come first, leaving 1.5 hours of driving and
    // 2.25 of rest.
    if (c > kQuatreHeures30 + 1e-9 && r > kQuaranteCinq + 1e-9) {
        a = kQuatreHeures30;
        b = kQuaranteCinq;
        c -= a;
        r -= b;
    }
    // What remains is halved and mirrored around the main rest, so the whole adds up to the
    // duration.
    const std::vector<std::pair<TActiviteType, TDateTime>> suite = {
        {atConduite, a}, {atRepos, b},  {atConduite, c / 2}, {atTravail, t / 2}, {atDispo, d / 2},
        {atRepos, r},    {atDispo, d / 2}, {atTravail, t / 2}, {atConduite, c / 2}};
    TEventActivite* premiere = nullptr;
    TEventActivite* derniere = nullptr;
    for (const auto& [type, duree] : suite) {
        // Empty slots, such as an unused break, produce no event. The others start where the
        // previous one ended, because p advances by the duration.
        if (duree <= 1e-9) continue;
        derniere = list.Add(NouvelleActiviteSaisie(type, p + DecalageDate, duree, false));
        if (!premiere) premiere = derniere;
        p += duree;
    }
    // The vehicle use spans the first to the last activity, so it needs at least one.
    if (Contexte.GetAucuneInfo() || !premiere) return;
    list.Add(NouvelleUtilisationVehicule(Contexte, premiere->GetstartDateLocal(),
                                         derniere->GetendDateLocal() + decalageHeures / 24.0,
                                         ModeUTC));
}

}  // namespace karvelon
