// The rows of the activity and mileage reports: texts of their durations, dates and distances.
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"

namespace karvelon {

namespace {

bool MemeInstant(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

// A distance of zero prints as "-", in the day rows as in the week totals.
std::string TexteKms(std::int64_t kms) { return kms == 0 ? std::string("-") : std::to_string(kms); }

// The sum over the days of a week row.
template <class Jour, class Valeur>
auto Somme(const TModelList<Jour>& jours, Valeur valeur) {
    // First() stands inside decltype and is not evaluated, so an empty list is fine: the total
    // then stays at its zero start. The type is the one valeur returns, so the caller's lambda
    // also decides how wide the sum is.
    decltype(valeur(*jours.First())) total{};
    for (const Jour* jour : jours) total += valeur(*jour);
    return total;
}

}  // namespace

// Days of the same Monday-to-Sunday week share the key: their Monday's day number over 7.
std::int32_t CleSemaine(TDateTime date) {
    // Wednesday 25 March 2009 is day 39897, its Monday 39895, and 39895 / 7 floors to 5699. Sunday
    // the 29th goes back to the same Monday; Monday the 30th gives 5700.
    const TDateTime jour = DateOf(date);
    const TDateTime lundi = jour - (DayOfWeekIso(jour) - 1);
    // Floor, not truncation, keeps weeks apart around day zero: Mondays -5 and 2 give -1 and 0,
    // where truncation would give 0 for both.
    return TruncToInt32(std::floor(lundi / 7));
}

// ---- driver's day ----

std::string TRapportActiviteJour::DeriveTXT_DateDebut() { return TexteDateOuEspace(GetDD()); }
std::string TRapportActiviteJour::DeriveTXT_HeureDebut() {
    // Equal start and end mean a day without a span. Both hours and the end date then print "-",
    // while the start date is still shown.
    return MemeInstant(GetDD(), GetDF()) ? std::string("-") : TexteHeure(GetDD());
}
std::string TRapportActiviteJour::DeriveTXT_HeureFin() {
    return MemeInstant(GetDD(), GetDF()) ? std::string("-") : TexteHeure(GetDF());
}
std::string TRapportActiviteJour::DeriveTXT_DateFin() {
    return MemeInstant(GetDD(), GetDF()) ? std::string("-") : TexteDateOuEspace(GetDF());
}
std::string TRapportActiviteJour::DeriveTXT_Travail() { return DureeText(GetTravail()); }
std::string TRapportActiviteJour::DeriveTXT_Dispo() { return DureeText(GetDispo()); }
std::string TRapportActiviteJour::DeriveTXT_Conduite() { return DureeText(GetConduite()); }
// Reads the derived amplitude, so the text follows the start and end of the day.
std::string TRapportActiviteJour::DeriveTXT_Amplitude() { return DureeText(GetAmplitude()); }
std::string TRapportActiviteJour::DeriveTXT_Dispo2() { return DureeText(GetDispo2()); }
std::string TRapportActiviteJour::DeriveTXT_ReposJournalier() { return DureeText(GetRJ()); }
std::string TRapportActiviteJour::DeriveTXT_ReposJournalier24() { return DureeText(GetRJ24()); }
std::string TRapportActiviteJour::DeriveTXT_HeuresNuit() { return DureeText(GetHeuresNuit()); }
std::string TRapportActiviteJour::DeriveTXT_Kms() { return TexteKms(GetKms()); }
// The start decides the week: a day begun on Sunday evening and ended on Monday belongs to the
// week of that Sunday.
std::int32_t TRapportActiviteJour::DeriveNumeroSemaine() { return CleSemaine(GetDD()); }
// An end of 0 means none is set. Without this test the result would be the negated start date.
TDateTime TRapportActiviteJour::DeriveAmplitude() { return GetDF() != 0 ? GetDF() - GetDD() : 0; }

// "-" for a day without driving, availability or work, whatever its second availability.
std::string TRapportActiviteJour::DeriveTXT_Service() {
    // The second availability is left out of the test but added to the result: 1 hour of work and
    // 2 hours of Dispo2 give 3 hours, the 2 hours alone give "-".
    const TDateTime service = GetConduite() + GetDispo() + GetTravail();
    return MemeInstant(service, 0) ? std::string("-") : DureeText(service + GetDispo2());
}

// ---- driver's week ----

TDateTime TRapportActiviteSemaine::DeriveConduite() {
    // The week's driving is a derived member of its own, and the text below reads it. The other
    // totals are summed inside their text methods.
    return Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetConduite(); });
}
std::string TRapportActiviteSemaine::DeriveTXT_Conduite() { return DureeText(GetConduite()); }
std::string TRapportActiviteSemaine::DeriveTXT_Dispo() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetDispo(); }));
}
std::string TRapportActiviteSemaine::DeriveTXT_Travail() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetTravail(); }));
}
std::string TRapportActiviteSemaine::DeriveTXT_Dispo2() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetDispo2(); }));
}
std::string TRapportActiviteSemaine::DeriveTXT_Amplitude() {
    // Adds up the days' amplitudes; it is not the time from the week's first start to its last
    // end. A day without an end adds 0.
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetAmplitude(); }));
}
std::string TRapportActiviteSemaine::DeriveTXT_HeuresNuit() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return jour.GetHeuresNuit(); }));
}
std::string TRapportActiviteSemaine::DeriveTXT_Service() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteJour& jour) {
        // Sums the durations, not the days' texts, so Dispo2 counts here even for a day whose own
        // service prints "-".
        return jour.GetConduite() + jour.GetTravail() + jour.GetDispo() + jour.GetDispo2();
    }));
}
std::string TRapportActiviteSemaine::DeriveTXT_Kms() {
    // The lambda widens each day's distance to 64 bits, which makes Somme add in 64 bits too.
    return TexteKms(Somme(GetrJour(), [](const TRapportActiviteJour& jour) { return std::int64_t{jour.GetKms()}; }));
}
// Taken from the row's own member, since a second week cannot be summed from the days of this one.
std::string TRapportActiviteSemaine::DeriveTXT_ConduiteSur2Semaines() { return DureeText(GetConduiteSur2Semaines()); }

// ---- vehicle's day ----

std::string TRapportActiviteVehiculeJour::DeriveTXT_DateJour() { return TexteDateOuEspace(GetDateJour()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_Travail() { return DureeText(GetTravail()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_Dispo() { return DureeText(GetDispo()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_Conduite() { return DureeText(GetConduite()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_DispoEquipier() { return DureeText(GetDispoEquipier()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_TravailEquipier() { return DureeText(GetTravailEquipier()); }
std::string TRapportActiviteVehiculeJour::DeriveTXT_Kms() { return TexteKms(GetKms()); }
// Uses the same key as the driver's day, so driver and vehicle rows of one calendar week get the
// same number.
std::int32_t TRapportActiviteVehiculeJour::DeriveNumeroSemaine() { return CleSemaine(GetDateJour()); }

// ---- vehicle's week ----

TDateTime TRapportActiviteVehiculeSemaine::DeriveConduite() {
    // Same scheme as the driver's week: a derived total for driving, sums inside the text methods
    // for the rest. A week without days gives 0.
    return Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return jour.GetConduite(); });
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_Conduite() { return DureeText(GetConduite()); }
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_Dispo() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return jour.GetDispo(); }));
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_Travail() {
    return DureeText(Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return jour.GetTravail(); }));
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_DispoEquipier() {
    // The crew member's availability is summed apart from Dispo and enters no other total here.
    return DureeText(
        Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return jour.GetDispoEquipier(); }));
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_TravailEquipier() {
    return DureeText(
        Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return jour.GetTravailEquipier(); }));
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_Kms() {
    return TexteKms(
        Somme(GetrJour(), [](const TRapportActiviteVehiculeJour& jour) { return std::int64_t{jour.GetKms()}; }));
}
std::string TRapportActiviteVehiculeSemaine::DeriveTXT_ConduiteSur2Semaines() {
    return DureeText(GetConduiteSur2Semaines());
}

// ---- mileage ----

TDateTime TRapportKilometrageVehicule::DeriveStartDateLocal() { return VersLocal(GetStartDateGMT()); }
TDateTime TRapportKilometrageVehicule::DeriveEndDateLocal() { return VersLocal(GetEndDateGMT()); }
// Built on the derived local date, not on the GMT one, so the printed time follows the same
// conversion as the local member.
std::string TRapportKilometrageVehicule::DeriveStartDateTXT() { return TexteDateHeure(GetStartDateLocal()); }
std::string TRapportKilometrageVehicule::DeriveEndDateTXT() { return TexteDateHeure(GetEndDateLocal()); }

TDateTime TRapportKilometrageVehiculeEcart::DeriveStartDateLocal() { return VersLocal(GetStartDateGMT()); }
TDateTime TRapportKilometrageVehiculeEcart::DeriveEndDateLocal() { return VersLocal(GetEndDateGMT()); }
std::string TRapportKilometrageVehiculeEcart::DeriveStartDateTXT() { return TexteDateHeure(GetStartDateLocal()); }
std::string TRapportKilometrageVehiculeEcart::DeriveEndDateTXT() { return TexteDateHeure(GetEndDateLocal()); }
// The only duration of the mileage rows; it passes through the same DureeText as the activity
// reports.
std::string TRapportKilometrageVehiculeEcart::DeriveConduiteSC_TXT() { return DureeText(GetConduiteSC()); }

}  // namespace karvelon
