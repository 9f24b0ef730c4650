/*
 * Holds the vehicle details of a hand-entered activity and reports edits through one callback. The
 * setters go through a shared compare-and-store helper; the two copying methods write the fields
 * directly and then notify. The const queries derive a label, a grouping key and completeness
 * tests from the same fields.
 */
#include "display/entry/zemActiviteTypes.h"

#include "tacho/model/zemNations.h"

namespace karvelon {

template <class T>
void TContexteVehicule::Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Notifie();
}

void TContexteVehicule::SetAucuneInfo(bool value) { Change(aucuneInfo_, value); }
void TContexteVehicule::SetPays(std::uint8_t value) { Change(pays_, value); }
void TContexteVehicule::SetImmatriculation(const std::string& value) {
    Change(immatriculation_, value);
}
void TContexteVehicule::SetKmDebut(std::int32_t value) { Change(kmDebut_, value); }
void TContexteVehicule::SetKmFin(std::int32_t value) { Change(kmFin_, value); }
void TContexteVehicule::SetLieuDebut(const std::string& value) { Change(lieuDebut_, value); }
void TContexteVehicule::SetLieuFin(const std::string& value) { Change(lieuFin_, value); }

std::string TContexteVehicule::GetLibelle() const {
    if (aucuneInfo_) return TextePasDeVehicule;
    if (immatriculation_.empty() && pays_ == 0) return TextePasDInformation;
    std::string code = NationToAlpha(pays_, 3, '_');
    // Adds a separator unless the third character is one already: "GBR" becomes "GBR_", "F__"
    // stays.
    if (code.size() < 3 || code[2] != '_') code += '_';
    return code + immatriculation_;
}

void TContexteVehicule::AssignVehicule(const TContexteVehicule& other) {
    aucuneInfo_ = other.aucuneInfo_;
    pays_ = other.pays_;
    immatriculation_ = other.immatriculation_;
    kmDebut_ = other.kmDebut_;
    kmFin_ = other.kmFin_;
    Notifie();
}

// With a listener set, OnChange runs twice: first with the new vehicle and the old places, then
// with both updated.
void TContexteVehicule::Assign(const TContexteVehicule& other) {
    AssignVehicule(other);
    lieuDebut_ = other.lieuDebut_;
    lieuFin_ = other.lieuFin_;
    Notifie();
}

// Places take no part in the key: nation 17, "AB", 100 and 250 give "17AB100250".
std::string TContexteVehicule::GetCleVehicule() const {
    if (aucuneInfo_) return {};
    return std::to_string(pays_) + immatriculation_ + std::to_string(kmDebut_) +
           std::to_string(kmFin_);
}

bool TContexteVehicule::EstLieuxRenseignes() const {
    return !lieuDebut_.empty() || !lieuFin_.empty();
}

bool TContexteVehicule::EstVehiculeComplet() const {
    // An odometer of -1 counts as missing; 0, the initial value, counts as filled in.
    return !immatriculation_.empty() && kmDebut_ != -1 && kmFin_ != -1;
}

std::string NettoieLieu(const std::string& lieu) {
    std::string result;
    for (const char c : lieu)
        if (c != '&' && c != '<') result += c;
    return result;
}

}  // namespace karvelon
