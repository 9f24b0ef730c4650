/*
 * Builds the identities of drivers and vehicles and keeps them in a list searched by key. A key
 * joins a nation prefix to the card number or the registration number, and is computed from the
 * fields on each call, so changing those fields on a listed identity changes what it matches.
 * FindOrAdd relies on FindShared, which compares class and key, to hand back the object already
 * listed instead of adding an equal one. The published tables give access to the fields by name,
 * each chained to the table of its base class.
 */
#include "tacho/model/zemID1B.h"

#include <algorithm>
#include <typeinfo>

#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemNations.h"

namespace karvelon {

namespace {

// Nation code padded to four characters with underscores, the prefix of every key.
std::string NationPrefix(std::uint8_t nation) { return NationToAlpha(nation, 3, '_'); }

// Bytes 0 and 255 mark unwritten card data; 255 may also come decoded as U+00FF.
bool HasUnwrittenByte(const std::string& text) {
    // The zero byte must be searched as a char: a "\0" literal would be taken as an empty string
    // and be found at position 0 of any text.
    return text.find('\0') != std::string::npos || text.find('\xFF') != std::string::npos ||
           text.find("\xC3\xBF") != std::string::npos;
}

bool IsInvalidIdentifier(std::uint8_t nation, const std::string& identifier) {
    return identifier.empty() || nation == 0 || nation == 0xFF || HasUnwrittenByte(identifier);
}

}  // namespace

std::string TID1B::ClassName() const { return "TID1B"; }

const TPublishedInfo& TID1B::PublishedInfo() {
    // Built once, on the first call. The base table is passed by address and is fetched before
    // this one is built.
    static const TPublishedInfo info =
        TPublishedTable<TID1B>(&TObjectSerializable::PublishedInfo())
            .Prop("IdOption7", TPropKind::pkInteger, &TID1B::IdOption7, &TID1B::SetIdOption7)
            .Build();
    return info;
}

// ---- TID1BConducteur ----

TID1BConducteur::TID1BConducteur(std::uint8_t nation, const std::string& prenom,
                                 const std::string& nom, const std::string& cardNumber)
    : cardIssuingMemberState_(nation), driverNom_(nom), driverPrenom_(prenom) {
    // Trimmed before the setter cuts it, so removed characters do not count towards the length.
    // The setter alone does not trim.
    SetCardNumberConducteur(TrimControls(cardNumber));
}

std::string TID1BConducteur::ClassName() const { return "TID1BConducteur"; }

const TPublishedInfo& TID1BConducteur::PublishedInfo() {
    using T = TID1BConducteur;
    // DriverName has no setter: it is derived from DriverNom and DriverPrenom, which are published
    // on their own.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TID1B::PublishedInfo())
            .Prop("CardIssuingMemberState", TPropKind::pkInteger, &T::CardIssuingMemberState,
                  &T::SetCardIssuingMemberState)
            .Prop("CardNumberConducteur", TPropKind::pkString, &T::CardNumberConducteur,
                  &T::SetCardNumberConducteur)
            .Prop("DriverNom", TPropKind::pkString, &T::DriverNom, &T::SetDriverNom)
            .Prop("DriverPrenom", TPropKind::pkString, &T::DriverPrenom, &T::SetDriverPrenom)
            .Prop("DriverName", TPropKind::pkString, &T::DriverName)
            .Prop("BirthDate", TPropKind::pkDateTime, &T::BirthDate, &T::SetBirthDate)
            .Build();
    return info;
}

void TID1BConducteur::SetCardNumberConducteur(const std::string& value) {
    cardNumberConducteur_ = Utf8Left(value, kCardNumberConducteurLength);
}

std::string TID1BConducteur::GetDriverName() const { return driverNom_ + " " + driverPrenom_; }

std::string TID1BConducteur::GetIdentifiant() const {
    // Card numbers that differ only after the first kCardNumberKeyLength characters give the same
    // key, so the list treats them as one driver.
    return NationPrefix(cardIssuingMemberState_) +
           Utf8Left(cardNumberConducteur_, kCardNumberKeyLength);
}

std::string TID1BConducteur::GetIdentifiantComplet() const {
    return NationPrefix(cardIssuingMemberState_) +
           Utf8Left(cardNumberConducteur_, kCardNumberConducteurLength);
}

std::string TID1BConducteur::GetLibelle() const {
    const std::string name = GetDriverName();
    // The joined name holds at least the separating space, so name.empty() would never be true;
    // the trimmed copy is tested instead. The name is returned untrimmed: "Dupont" with an empty
    // first name gives "Dupont " with a trailing space.
    if (!TrimControls(name).empty()) return name;
    return NationPrefix(cardIssuingMemberState_) + cardNumberConducteur_;
}

std::unique_ptr<TID1B> TID1BConducteur::Clone() const {
    // Only the four constructor values are handed to the copy, first name before last name;
    // BirthDate and IdOption7 are not passed on.
    return std::make_unique<TID1BConducteur>(cardIssuingMemberState_, driverPrenom_, driverNom_,
                                             cardNumberConducteur_);
}

bool TID1BConducteur::IsInvalid() const {
    return IsInvalidIdentifier(cardIssuingMemberState_, cardNumberConducteur_);
}

// ---- TID1BVehicule ----

TID1BVehicule::TID1BVehicule(std::uint8_t nation, const std::string& vin,
                             const std::string& registration)
    : vehicleRegistrationNation_(nation) {
    // The VIN is only cut to length, while the registration number, which forms the key, is also
    // trimmed.
    SetVehicleIdentificationNumber(vin);
    SetVehicleRegistrationNumber(TrimControls(registration));
}

std::string TID1BVehicule::ClassName() const { return "TID1BVehicule"; }

const TPublishedInfo& TID1BVehicule::PublishedInfo() {
    using T = TID1BVehicule;
    static const TPublishedInfo info =
        TPublishedTable<T>(&TID1B::PublishedInfo())
            .Prop("VehicleIdentificationNumber", TPropKind::pkString, &T::VehicleIdentificationNumber,
                  &T::SetVehicleIdentificationNumber)
            .Prop("VehicleRegistrationNation", TPropKind::pkInteger, &T::VehicleRegistrationNation,
                  &T::SetVehicleRegistrationNation)
            .Prop("VehicleRegistrationNumber", TPropKind::pkString, &T::VehicleRegistrationNumber,
                  &T::SetVehicleRegistrationNumber)
            .Prop("TypeActivite", TPropKind::pkInteger, &T::TypeActivite, &T::SetTypeActivite)
            .Prop("ModeFonctionnement", TPropKind::pkInteger, &T::ModeFonctionnement,
                  &T::SetModeFonctionnement)
            .Build();
    return info;
}

void TID1BVehicule::SetVehicleIdentificationNumber(const std::string& value) {
    vehicleIdentificationNumber_ = Utf8Left(value, kVehicleIdentificationNumberLength);
}

void TID1BVehicule::SetVehicleRegistrationNumber(const std::string& value) {
    vehicleRegistrationNumber_ = Utf8Left(value, kVehicleRegistrationNumberLength);
}

std::string TID1BVehicule::GetIdentifiant() const {
    // The VIN takes no part in the key: two vehicles with the same nation and registration number
    // match even if their VINs differ.
    return NationPrefix(vehicleRegistrationNation_) + vehicleRegistrationNumber_;
}

std::string TID1BVehicule::GetIdentifiantComplet() const { return GetIdentifiant(); }

std::string TID1BVehicule::GetLibelle() const { return GetIdentifiant(); }

std::unique_ptr<TID1B> TID1BVehicule::Clone() const {
    // TypeActivite, ModeFonctionnement and IdOption7 are not passed to the copy.
    return std::make_unique<TID1BVehicule>(vehicleRegistrationNation_,
                                           vehicleIdentificationNumber_,
                                           vehicleRegistrationNumber_);
}

bool TID1BVehicule::IsInvalid() const {
    // Judges the same two fields that form the key, so a missing VIN does not make a vehicle
    // invalid.
    return IsInvalidIdentifier(vehicleRegistrationNation_, vehicleRegistrationNumber_);
}

// ---- TID1BList ----

std::shared_ptr<TID1B> TID1BList::FindShared(const TID1B& identity) const {
    // Keys of drivers and vehicles can coincide; only an identity of the same class matches.
    const std::string key = identity.GetIdentifiant();
    // Linear search, first match wins. typeid on the dereferenced item gives its runtime class, so
    // a derived class does not match its base, and items must not be null.
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& item) {
        return typeid(*item) == typeid(identity) && item->GetIdentifiant() == key;
    });
    return found == items_.end() ? nullptr : *found;
}

// The caller gets no ownership: the pointer stays valid only while the list or another shared_ptr
// holds the identity.
TID1B* TID1BList::Find(const TID1B& identity) const { return FindShared(identity).get(); }

std::shared_ptr<TID1B> TID1BList::FindOrAdd(std::shared_ptr<TID1B> identity) {
    // Null is refused here because FindShared dereferences every item it visits.
    if (!identity) return nullptr;
    // On a match the listed object is returned and the one passed in is not added, so callers must
    // go on with the result.
    if (std::shared_ptr<TID1B> found = FindShared(*identity)) return found;
    items_.push_back(std::move(identity));
    return items_.back();
}

void TID1BList::MoveTo(TID1BList& target) {
    // Without this test the loop would append to the list it is walking, and clear() would then
    // empty it.
    if (&target == this) return;
    // Items are appended in order without the key check of FindOrAdd, so the target can end up
    // with two identities of equal key.
    for (auto& item : items_) target.items_.push_back(std::move(item));
    items_.clear();
}

TID1B* TID1BList::GetItem(std::size_t index) const {
    // The index is unsigned: a negative int passed here becomes a huge value and fails this same
    // test.
    if (index >= items_.size())
        throw EListError("Index de liste hors limites (" + std::to_string(index) + ")");
    return items_[index].get();
}

}  // namespace karvelon
