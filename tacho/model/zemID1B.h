#pragma once
// Holder identities: drivers by card, vehicles by registration; shared by the events naming them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/uZemObjectSpace.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// Maximum lengths, in characters, of the stored identification texts.
constexpr std::size_t kCardNumberConducteurLength = 16;
constexpr std::size_t kCardNumberKeyLength = 14;  // without replacement and renewal indexes
constexpr std::size_t kVehicleIdentificationNumberLength = 17;
constexpr std::size_t kVehicleRegistrationNumberLength = 14;

class TID1B : public TObjectSerializable {
public:
    using TObjectSerializable::TObjectSerializable;

    std::string ClassName() const override;
    // Published (the stored form in an object space): IdOption7.
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // Identifier of the holder in the control model.
    std::int32_t IdOption7() const { return idOption7_; }
    void SetIdOption7(std::int32_t value) { idOption7_ = value; }

    // Comparison key: identities with equal keys name the same holder.
    virtual std::string GetIdentifiant() const = 0;
    virtual std::string GetIdentifiantComplet() const = 0;
    // Display text.
    virtual std::string GetLibelle() const = 0;
    // A new identity with the identification data (not the control-model data).
    virtual std::unique_ptr<TID1B> Clone() const = 0;
    virtual bool IsInvalid() const = 0;

private:
    std::int32_t idOption7_ = 0;
};

class TID1BConducteur : public TID1B {
public:
    explicit TID1BConducteur(TObjectSerializableSpace* space = nullptr) : TID1B(space) {}
    // The card number is trimmed and cut to 16 characters.
    TID1BConducteur(std::uint8_t nation, const std::string& prenom, const std::string& nom,
                    const std::string& cardNumber);

    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::string GetIdentifiant() const override;
    std::string GetIdentifiantComplet() const override;
    std::string GetLibelle() const override;
    std::unique_ptr<TID1B> Clone() const override;
    bool IsInvalid() const override;

    std::uint8_t CardIssuingMemberState() const { return cardIssuingMemberState_; }
    void SetCardIssuingMemberState(std::uint8_t value) { cardIssuingMemberState_ = value; }
    const std::string& CardNumberConducteur() const { return cardNumberConducteur_; }
    void SetCardNumberConducteur(const std::string& value);  // cut to 16 characters
    const std::string& DriverNom() const { return driverNom_; }
    void SetDriverNom(const std::string& value) { driverNom_ = value; }
    const std::string& DriverPrenom() const { return driverPrenom_; }
    void SetDriverPrenom(const std::string& value) { driverPrenom_ = value; }
    // Surname, a blank, first names.
    std::string GetDriverName() const;
    std::string DriverName() const { return GetDriverName(); }
    TDateTime BirthDate() const { return birthDate_; }
    void SetBirthDate(TDateTime value) { birthDate_ = value; }

private:
    std::uint8_t cardIssuingMemberState_ = 0;
    std::string cardNumberConducteur_;
    std::string driverNom_;
    std::string driverPrenom_;
    TDateTime birthDate_ = 0;
};

class TID1BVehicule : public TID1B {
public:
    explicit TID1BVehicule(TObjectSerializableSpace* space = nullptr) : TID1B(space) {}
    // The VIN is cut to 17 characters; the registration is trimmed and cut to 14.
    TID1BVehicule(std::uint8_t nation, const std::string& vin, const std::string& registration);

    std::string ClassName() const override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::string GetIdentifiant() const override;
    std::string GetIdentifiantComplet() const override;
    std::string GetLibelle() const override;
    std::unique_ptr<TID1B> Clone() const override;
    bool IsInvalid() const override;

    const std::string& VehicleIdentificationNumber() const { return vehicleIdentificationNumber_; }
    void SetVehicleIdentificationNumber(const std::string& value);  // cut to 17 characters
    std::uint8_t VehicleRegistrationNation() const { return vehicleRegistrationNation_; }
    void SetVehicleRegistrationNation(std::uint8_t value) { vehicleRegistrationNation_ = value; }
    const std::string& VehicleRegistrationNumber() const { return vehicleRegistrationNumber_; }
    void SetVehicleRegistrationNumber(const std::string& value);  // cut to 14 characters
    // Activity kind and operating mode, set by the company control.
    std::int32_t TypeActivite() const { return typeActivite_; }
    void SetTypeActivite(std::int32_t value) { typeActivite_ = value; }
    std::int32_t ModeFonctionnement() const { return modeFonctionnement_; }
    void SetModeFonctionnement(std::int32_t value) { modeFonctionnement_ = value; }

private:
    std::string vehicleIdentificationNumber_;
    std::uint8_t vehicleRegistrationNation_ = 0;
    std::string vehicleRegistrationNumber_;
    std::int32_t typeActivite_ = 0;
    std::int32_t modeFonctionnement_ = 0;
};

// List of identities, so that all events naming one holder share one identity object; the
// identities live as long as the list or one of the events naming them.
class TID1BList {
public:
    // The first identity of the same class with the same comparison key, or nullptr.
    TID1B* Find(const TID1B& identity) const;
    // The identity found for the given one (which is then dropped), else the given one, now
    // held by the list. nullptr for a null identity.
    std::shared_ptr<TID1B> FindOrAdd(std::shared_ptr<TID1B> identity);
    template <class T>
    std::shared_ptr<T> FindOrAdd(std::unique_ptr<T> identity) {
        // Only an identity of the same class is found.
        return std::static_pointer_cast<T>(FindOrAdd(std::shared_ptr<TID1B>(std::move(identity))));
    }
    // Raises EListError for an index outside the list.
    TID1B* GetItem(std::size_t index) const;
    std::size_t Count() const { return items_.size(); }
    void Clear() { items_.clear(); }
    // Appends every identity to target as the same objects (no merging of equal keys), so that
    // whatever points at them stays valid; this list ends empty.
    void MoveTo(TID1BList& target);

private:
    std::shared_ptr<TID1B> FindShared(const TID1B& identity) const;

    std::vector<std::shared_ptr<TID1B>> items_;
};

}  // namespace karvelon
