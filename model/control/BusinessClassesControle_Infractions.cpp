// Infringements and their summaries: local times, deviations, rest lengths and summary texts.
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// "-" for no deposit, else the amount with two decimals and the euro sign.
std::string TexteConsignation(bool nulle, const TCurrency& montant) {
    // A null or zero deposit counts as none, so the amount is formatted only when there is
    // something to print.
    if (nulle || montant.Units() == 0) return "-";
    return FormatFloatZem("####.00", montant.AsFloat(), CurrentZemFormatSettings()) + "€";
}

std::string TexteNATINF(const std::string& natinf) { return natinf.empty() ? std::string("<<Aucun>>") : natinf; }

// Pads 0 to 9 only: 7 gives "07", 45 gives "45", and 123 keeps its three digits, which hour totals
// above 99 need.
std::string DeuxChiffres(std::int64_t value) { return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// ---- TInfraction ----

TDateTime TInfraction::DeriveDebutLocal() { return VersLocal(GetDebut()); }
// Only the UTC start is stored. Writing the local one converts it back, and the next read derives
// it again from UTC.
void TInfraction::ReverseDeriveDebutLocal(const TDateTime& value) { SetDebut(VersUTC(value)); }
TDateTime TInfraction::DeriveFinLocal() { return VersLocal(GetFin()); }
void TInfraction::ReverseDeriveFinLocal(const TDateTime& value) { SetFin(VersUTC(value)); }
TDateTime TInfraction::DeriveDebutReposLocal() { return VersLocal(GetDebutRepos()); }
void TInfraction::ReverseDeriveDebutReposLocal(const TDateTime& value) { SetDebutRepos(VersUTC(value)); }
TDateTime TInfraction::DeriveFinReposLocal() { return VersLocal(GetFinRepos()); }
void TInfraction::ReverseDeriveFinReposLocal(const TDateTime& value) { SetFinRepos(VersUTC(value)); }

// The gap between the norm and the value, "+" when the value exceeds the norm.
std::string TInfraction::DeriveEcart() {
    const TDateTime norme = GetNormeVal();
    const TDateTime valeur = GetDureeVal();
    // The sign comes from this comparison because fabs below drops it. It goes behind the text,
    // and equal values get none.
    const int comparaison = CompareDateTime(norme, valeur);
    const std::string signe = comparaison < 0 ? "+" : comparaison > 0 ? "-" : "";
    switch (GetTypeData()) {
        case 0: return DureeToStr(1, ":", std::fabs(norme - valeur)) + signe;
        // Plain numbers, not durations: norm 56 and value 60 give "4+".
        case 1: return std::to_string(TruncToInt32(std::fabs(norme - valeur))) + signe;
        default: return {};
    }
}

std::string TInfraction::DeriveDureeReposStr() {
    const TDateTime duree = GetFinRepos() - GetDebutRepos();
    // An end equal to or before the start gives an empty text instead of a negative length.
    if (!(duree > 0)) return {};
    int heures = 0, minutes = 0, secondes = 0, millisecondes = 0;
    DecodeTime(duree, heures, minutes, secondes, millisecondes);
    // Whole days are turned into hours because DecodeTime sees only the time of day: 1.875 days is
    // 1 day and 21 hours, so "45:00". Seconds are dropped, not rounded.
    const auto jours = static_cast<std::int64_t>(DateOf(duree));
    return DeuxChiffres(jours * 24 + heures) + ":" + DeuxChiffres(minutes);
}

// An infringement without FlagOk counts as 0, so its own amount stays untouched in Montant.
std::int32_t TInfraction::DeriveMontantIfAmendeRetenue() { return GetFlagOk() ? GetMontant() : 0; }

// The chart's picture when the driver's control asks for pictures; else the value stays.
TModelBlob TInfraction::DeriveImageGraph() {
    const TConducteur* conducteur = GetrConducteur();
    const TControle* controle = conducteur != nullptr ? conducteur->GetrControle() : nullptr;
    if (controle != nullptr && controle->GetRapportAvecGraphique())
        if (std::optional<TModelBlob> image = Formes().CreateBitmapInfraction(*this)) return *image;
    // Also reached when the picture could not be made. Returning the member's present value keeps
    // the picture already held.
    return GetImageGraph();
}

// ---- summary lines ----

// The derived members of the summary lines of retained and of dropped infringements.
#define KARVELON_RECAP_LIGNE_DERIVATIONS_(Class)                                                       \
    bool Class::DeriveProcesVerbal() { return GetPVouAF() == "PV"; }                                   \
    void Class::ReverseDeriveProcesVerbal(const bool& value) { SetPVouAF(value ? "PV" : ""); }         \
    bool Class::DeriveAmendeForfaitaire() { return GetPVouAF() == "AF"; }                              \
    void Class::ReverseDeriveAmendeForfaitaire(const bool& value) { SetPVouAF(value ? "AF" : ""); }    \
    std::string Class::DeriveEd_NATINF() { return TexteNATINF(GetNATINF()); }                          \
    std::string Class::DeriveEd_Consignation() {                                                       \
        ReadsOutsideState();                                                                           \
        return TexteConsignation(IsMemberNull(miConsignation), GetConsignation());                     \
    }

// Both flags are views of the one PVouAF text: setting one to true replaces the other, and setting
// either to false empties the text.
KARVELON_RECAP_LIGNE_DERIVATIONS_(TRecapInfraction)
KARVELON_RECAP_LIGNE_DERIVATIONS_(TRecapInfractionFlagNotOk)

}  // namespace karvelon
