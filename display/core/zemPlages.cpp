/*
 * Moves a time window over the charts and derives its start, scroll steps and title from one
 * stored position and the current mode. Whatever moves the position ends in the same setter, which
 * corrects, clamps, notifies the observers and then calls the event. The width is measured from
 * the containers among the observers while it is 0, so they must be attached before it is needed.
 * Dates are day counts, so hours and minutes are fractions of 1.
 */
#include "display/core/zemPlages.h"

#include <cmath>

#include "display/core/zemLocalizer.h"
#include "display/core/zemChartsFormat.h"

namespace karvelon {

namespace {

std::string FormatDate(const std::string& format, TDateTime date) { return FormatDateCharts(format, date); }

bool IsPremierDuMois(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return d == 1;
}

bool IsMinuit(TDateTime date) { return TimeOf(date) == 0; }

}  // namespace

int MoisIndex(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Months become consecutive numbers, so stepping over a year end is plain addition: March 2024
    // is 2024 × 12 + 2 = 24290, and 24290 / 12 gives back 2024 with remainder 2.
    return y * 12 + m - 1;
}

TDateTime DebutMoisIndex(int index) {
    if (index < 12) index = 12;  // year 1 at the earliest
    // December 9999 at the latest, so stepping past either end stays on the last valid month.
    if (index > 9999 * 12 + 11) index = 9999 * 12 + 11;
    return EncodeDate(index / 12, index % 12 + 1, 1);
}

TDateTime TzemPlage::CorrectionSemaine(TDateTime date) const {
    if (!correctionPosition_) return date;
    // Wednesday 15:00 minus 3 plus 1 is Monday 15:00; trunc then removes the time of day.
    return std::trunc(date - DayOfWeekIso(date) + 1);
}

void TzemPlage::SetPositionAffectee(TDateTime value) {
    positionAffectee_ = CorrectionAffectation ? CorrectionSemaine(value) : value;
    // Keeps the date as asked for, before week correction and clamping; the event passes this one
    // on.
    positionDemandee_ = value;
    if (!IsSansLimites()) {
        if (positionAffectee_ < positionMin_) positionAffectee_ = positionMin_;
        if (amplitudeMove_ == amMois) {
            if (positionAffectee_ > positionMax_) positionAffectee_ = positionMax_;
        } else if (positionMax_ - GetAmplitude() < positionAffectee_) {
            positionAffectee_ = positionMax_ - GetAmplitude();
        }
    }
    Notify(static_cast<TSubjectStatus*>(nullptr));
    if (OnPositionChange) OnPositionChange(*this, positionDemandee_);
}

TDateTime TzemPlage::GetDebut() const {
    switch (amplitudeMove_) {
        case amMois: {
            int y = 0, m = 0, d = 0;
            DecodeDate(positionAffectee_, y, m, d);
            TDateTime debut = CorrectionSemaine(EncodeDate(y, m, 1)) + decalageJour_;
            // The view does not start on the first of a month but a week earlier. With week
            // correction and no offset, April 2024 begins on a Monday and is shown from 25 March,
            // while May 2024 is shown from Monday 29 April.
            if (IsPremierDuMois(debut)) debut -= 7;
            return debut;
        }
        case amSemaine: {
            const TDateTime debut = positionAffectee_ + decalageJour_;
            // A negative offset could put the start before the lower bound, so it is held there.
            return !IsSansLimites() && debut < positionMin_ ? positionMin_ : debut;
        }
        default:
            return positionAffectee_;
    }
}

double TzemPlage::GetAmplitude() {
    // 0 means not measured yet; without containers it stays 0 and is measured again at the next
    // call.
    if (amplitude_ == 0) UpdateAmplitudeMax();
    return amplitude_;
}

void TzemPlage::SetAmplitude(double value) {
    amplitude_ = value;
    if (value == 0) UpdateAmplitudeMax();
}

void TzemPlage::SetDecalageJour(int value) {
    if (value == decalageJour_) return;
    decalageJour_ = value;
    Notify(static_cast<TSubjectStatus*>(nullptr));
    if (OnPositionChange) OnPositionChange(*this, positionDemandee_);
}

void TzemPlage::UpdateAmplitudeMax() {
    double decalageMin = 99999;
    double decalageMax = -99999;
    double amplitudeMax = 0;
    for (int i = 0; i < observers_.GetObserverCount(); ++i) {
        auto* conteneur = dynamic_cast<IzemPlageConteneur*>(observers_.GetObserver(i)->GetObject());
        if (conteneur == nullptr) continue;
        decalageMin = std::min(decalageMin, conteneur->GetDecalage());
        // The width comes from the container with the largest offset, the first one if several
        // share it. Offsets 0, 1 and 2 with a width of 1 give 2 - 0 + 1 = 3.
        if (conteneur->GetDecalage() > decalageMax) {
            decalageMax = conteneur->GetDecalage();
            amplitudeMax = conteneur->GetAmplitude();
        }
    }
    // Both start values untouched means that no observer was a container.
    if (decalageMin == 99999 && decalageMax == -99999) {
        amplitude_ = 0;
        return;
    }
    const double span = decalageMax - decalageMin + amplitudeMax;
    if (span != amplitude_) amplitude_ = span;
}

void TzemPlage::SetPositionMinMax(int jourMin, int jourMax) {
    // 0 and 0 clear the bounds; the included end must not turn them into [0, 1].
    const bool aucune = jourMin == 0 && jourMax == 0;
    // An included last day counts in full: days 100 to 106 give a maximum of 107.
    positionMax_ = jourMax + (finIncluse_ && !aucune ? 1 : 0);
    positionMin_ = jourMin;
    const bool valides = !IsSansLimites() && positionMin_ <= positionMax_;
    if (valides && amplitudeMove_ != amMois) {
        // Bounds narrower than the window are widened; otherwise the upper clamp would push the
        // start below the minimum.
        if (positionMax_ - positionMin_ < GetAmplitude()) positionMax_ = positionMin_ + GetAmplitude();
        if (positionAffectee_ > positionMax_) SetPositionAffectee(positionMax_);
    }
    if (valides && positionAffectee_ < positionMin_) SetPositionAffectee(positionMin_);
    Notify(static_cast<TSubjectStatus*>(nullptr));
}

// Steps are in days: an hour in day mode, five minutes in hour mode, a tenth of the window in
// automatic mode.
double TzemPlage::GetPasLigne() {
    switch (amplitudeMove_) {
        case amMois: return 7;
        case amSemaine: return 1;
        case amJour: return 1.0 / 24;
        case amHeure: return 5.0 / (24 * 60);
        case amAutomatique: return GetAmplitude() / 10;
    }
    return 0;
}

double TzemPlage::GetPasPage() {
    switch (amplitudeMove_) {
        case amMois: return 7;
        case amSemaine: return 7;
        case amJour: return 1;
        case amHeure: return 1.0 / 24;
        case amAutomatique: return GetAmplitude();
    }
    return 0;
}

TDateTime TzemPlage::MoisPrecedent(TDateTime date) { return DebutMoisIndex(MoisIndex(date) - 1); }
TDateTime TzemPlage::MoisSuivant(TDateTime date) { return DebutMoisIndex(MoisIndex(date) + 1); }

void TzemPlage::Deplace(double pas) {
    // Only the sign of the step counts here, because months differ in length: from 15 March, back
    // goes to 1 February and forward to 1 April.
    if (amplitudeMove_ == amMois) {
        SetPositionAffectee(pas < 0 ? MoisPrecedent(positionAffectee_) : MoisSuivant(positionAffectee_));
    } else {
        SetPositionAffectee(positionAffectee_ + pas);
    }
}

void TzemPlage::LignePrecedente() { Deplace(-GetPasLigne()); }
void TzemPlage::LigneSuivante() { Deplace(GetPasLigne()); }
void TzemPlage::PagePrecedente() { Deplace(-GetPasPage()); }
void TzemPlage::PageSuivante() { Deplace(GetPasPage()); }

void TzemPlage::SetPeriode(TDateTime debut, TDateTime fin) {
    if (debut > fin) return;
    BeginUpdate();
    // Searched from the end, so the container attached last gets the new width.
    for (int i = observers_.GetObserverCount() - 1; i >= 0; --i) {
        auto* conteneur = dynamic_cast<IzemPlageConteneur*>(observers_.GetObserver(i)->GetObject());
        if (conteneur == nullptr) continue;
        conteneur->SetAmplitude(fin - debut);
        break;
    }
    // OnPositionChange is called directly from here, so BeginUpdate does not hold it back as it
    // does the observers.
    SetPositionAffectee(debut);
    EndUpdate(true);
}

void TzemPlage::CalqueClick(TDateTime positionClick) {
    if (OnCalqueClick) OnCalqueClick(*this, positionClick);
}

void TzemPlage::CalqueDoubleClick(TDateTime positionClick) {
    if (OnCalqueDoubleClick) OnCalqueDoubleClick(*this, positionClick);
}

bool TzemPlage::IsDebutSemaine() const {
    // False as soon as a day offset or the lower bound has shifted the shown start away from
    // Monday.
    if (correctionPosition_) return GetDebut() == CorrectionSemaine(positionAffectee_);
    return DayOfWeekIso(positionAffectee_) == 1;
}

std::string TzemPlage::LibelleSemaine() {
    const TDateTime debut = GetDebut();
    // The window's end is exclusive, so the last day shown is one less: a week from the 1st to the
    // 8th reads 01 to 07.
    const std::string periode = FormatDate("dd/mm", debut) + " " + zemLocalizer->Lang_Au() + " " +
                                FormatDate("dd/mm", GetFin() - 1);
    if (!IsDebutSemaine()) return zemLocalizer->Lang_Du() + " " + periode;
    std::string semaine = zemLocalizer->Lang_Semaine();
    const auto at = semaine.find("%d");
    // A localized text without "%d" is used as it is, without the week number.
    if (at != std::string::npos) semaine.replace(at, 2, std::to_string(GetWeekNumber(debut)));
    return semaine + " : " + periode;
}

std::string TzemPlage::LibelleJour() {
    // A window that starts at midnight is titled with its day alone; any other start needs both
    // ends with their times.
    if (IsMinuit(positionAffectee_)) return FormatDate("dddd dd mmmm", DateOf(GetDebut()));
    const std::string format = "hh:nn dddd dd mmmm";
    return zemLocalizer->Lang_Du() + " " + FormatDate(format, GetDebut()) + " " + zemLocalizer->Lang_Au() +
           " " + FormatDate(format, GetFin());
}

std::string TzemPlage::GetLibellePeriode() {
    // The start lies in the days before the month, so 15 days are added to land inside it: 29
    // April + 15 is 14 May. This mode needs no localizer and is therefore handled before the null
    // check.
    if (amplitudeMove_ == amMois) return FormatDate("mmmm yyyy", GetDebut() + 15);
    if (zemLocalizer == nullptr) return {};
    if (amplitudeMove_ == amSemaine) return LibelleSemaine();
    if (amplitudeMove_ == amJour) return LibelleJour();
    return {};
}

}  // namespace karvelon
