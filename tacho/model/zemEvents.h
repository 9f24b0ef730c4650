#pragma once
// Reading events: the base event, activities and every other record of a card, a vehicle unit,
// a manual entry or the engine.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemClassRef.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TEventZEM;
class TID1B;
class TID1BConducteur;
class TID1BVehicule;
class TzemLecture;

// Class reference of an event class (cursor searches, filters).
using TEventClass = TClassRef<TEventZEM>;

// What an event asks of the list that owns it.
class IEventOwner {
public:
    virtual int GetCount() const = 0;
    virtual TEventZEM* GetItem(int index) const = 0;
    virtual int IndexOf(const TEventZEM* event) const = 0;  // -1 when absent

protected:
    ~IEventOwner() = default;
};

// Base of all events: a start instant (UTC) and a duration in days.
class TEventZEM : public TPublished {
public:
    TEventZEM(bool isGMT, TDateTime start, TDateTime end);
    ~TEventZEM() override = default;
    TEventZEM& operator=(const TEventZEM&) = delete;

    virtual std::string_view ClassName() const { return "TEventZEM"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TDateTime GetstartDateGMT() const { return start_; }
    void SetstartDateGMT(TDateTime value) { start_ = value; }  // the whole event moves
    TDateTime GetstartDateLocal() const;
    void SetstartDateLocal(TDateTime value);
    TDateTime GetstartDateGMTSansDecalage() const { return start_ - DecalageChevauchement; }
    TDateTime GetendDateGMT() const { return start_ + duration; }
    TDateTime GetendDateLocal() const;
    TDateTime GetendDateGMTSansDecalage() const { return GetendDateGMT() - DecalageChevauchement; }

    // Sets the duration; nothing when the end is more than 1 ms before the start.
    virtual void SetendDateGMT(TDateTime value);
    virtual void SetendDateLocal(TDateTime value);
    // True for TEventActivite and its descendants only (a flag: every walk of a list asks).
    bool IsActivite() const { return activite_; }
    // A copy when the event meets [start, end] (bounds included); nullptr otherwise.
    virtual std::unique_ptr<TEventZEM> CloneInPeriod(TDateTime start, TDateTime end) const;
    virtual bool IsDurationKind() const { return false; }
    // Plain events only: Other's class is exactly TEventZEM, same start and duration.
    virtual bool IsEqual(const TEventZEM& other) const;
    virtual std::unique_ptr<TEventZEM> Clone() const;
    // True when the event itself, its fields started again (StartAsCopy), stands for its Clone.
    virtual bool IsCloneCopy() const { return false; }
    // The fields a copy starts with; here the base ones: no shift, no order, no tag, the
    // identifier of the start.
    virtual void StartAsCopy();
    virtual bool IsValid() const { return true; }
    virtual void SaveToStream(std::ostream& stream) const;
    virtual void LoadFromStream(std::istream& stream);
    // Last criterion of the event order.
    virtual std::int32_t GetSortKey() const { return 0; }

    IEventOwner* Owner = nullptr;  // the owning list, set by it
    TDateTime duration = 0;
    TDateTime DecalageChevauchement = 0;  // shift added to the start by the overlap correction
    std::int32_t ID = 0;                  // the start as whole minutes since 1899-12-30
    std::int32_t OriginalOrder = 0;       // position given by the decoder
    std::int32_t Tag = -1;                // free for callers

protected:
    // Copies the start and the duration; the other base fields start as in a new event.
    TEventZEM(const TEventZEM& other);
    // Set by TEventActivite's constructors only.
    void MarkActivite() { activite_ = true; }
    // StartAsCopy of the base fields but the identifier.
    void StartBaseAsCopy();

private:
    bool activite_ = false;
    TDateTime start_ = 0;
};

// Common base of the activity-like events.
class TEventActiviteCustom : public TEventZEM {
public:
    using TEventZEM::TEventZEM;
    std::string_view ClassName() const override { return "TEventActiviteCustom"; }
};

// Activity period of one card slot.
class TEventActivite : public TEventActiviteCustom {
public:
    // UTC start; typeActiviteOrigine atInconnu means "as typeActivite".
    TEventActivite(TActiviteType typeActivite, TDateTime start, std::uint8_t etatCarte,
                   TActiviteType typeActiviteOrigine, bool equipage, TDateTime duree,
                   std::int32_t slot, std::string lieuDebut, std::string lieuFin);
    // The same with a local start.
    static std::unique_ptr<TEventActivite> CreateLocal(TActiviteType typeActivite,
                                                       TDateTime startLocal,
                                                       std::uint8_t etatCarte,
                                                       TActiviteType typeActiviteOrigine,
                                                       bool equipage, TDateTime duree,
                                                       std::int32_t slot, std::string lieuDebut,
                                                       std::string lieuFin);

    std::string_view ClassName() const override { return "TEventActivite"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // A copy clipped to the period when the activity overlaps it strictly; nullptr otherwise.
    std::unique_ptr<TEventZEM> CloneInPeriod(TDateTime start, TDateTime end) const override;
    bool IsDurationKind() const override { return true; }
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;
    bool IsCloneCopy() const override;
    // As Clone starts a copy: no shift, order, tag nor chains; the identifier and the other
    // fields kept.
    void StartAsCopy() override;
    // Local start and end (little-endian doubles), kind and original kind (one byte each).
    void SaveToStream(std::ostream& stream) const override;
    // Reads the same 18 bytes; EZEMException (event unchanged) when the stream ends before.
    void LoadFromStream(std::istream& stream) override;

    TActiviteType GetTypeActivite() const { return typeActivite_; }
    void SetTypeActivite(TActiviteType value);
    std::int32_t GetKms() const { return kms_; }
    void SetKms(std::int32_t value);
    std::uint8_t GetEtatBrut() const { return etatBrut_; }
    void SetEtatBrut(std::uint8_t value);
    bool GetAvecKms() const { return avecKms_; }
    void SetAvecKms(bool value);
    std::uint8_t GetReposType() const { return reposType_; }
    void SetReposType(std::uint8_t value);
    std::uint8_t GetReposLieu() const { return reposLieu_; }
    void SetReposLieu(std::uint8_t value);
    bool GetReposModifManuelle() const { return reposModifManuelle_; }
    void SetReposModifManuelle(bool value) { reposModifManuelle_ = value; }
    bool GetReposEquipage() const { return reposEquipage_; }
    void SetReposEquipage(bool value);
    bool GetAttributsReposSaisis() const { return attributsReposSaisis_; }
    std::uint8_t GetTypeHorsChamps() const { return typeHorsChamps_; }
    void SetTypeHorsChamps(std::uint8_t value) { typeHorsChamps_ = value; }
    const std::shared_ptr<IEventContext>& GetContext() const { return contexte_; }
    void SetContext(std::shared_ptr<IEventContext> context) { contexte_ = std::move(context); }

    bool IsCarteInseree() const { return EtatCarte == 1; }
    bool IsCarteRetiree() const { return EtatCarte == 2; }
    bool IsIncertaine() const { return EtatCarte == 0 || EtatCarte == 2; }
    bool IsVersionBrute() const { return etatBrut_ < 2; }
    bool IsVersionCourante() const { return etatBrut_ == 0 || etatBrut_ == 2; }

    TDateTime GetDureeBloc() const;
    bool IsFinRepos() const;
    TDateTime GetDureeBlocBrut() const;
    bool IsFinReposBrut() const;
    TDateTime GetFinPeriodeReferenceRepos() const;
    TDateTime GetFinPeriodeReferenceReposLocal() const;
    TDateTime GetDureeReposPeriodeReference() const;

    // Current-version chain and raw-version chain of the slot.
    TEventActivite* Precedent = nullptr;
    TEventActivite* Suivant = nullptr;
    TEventActivite* PrecedentBrut = nullptr;
    TEventActivite* SuivantBrut = nullptr;
    bool ChaineCalculee = true;       // run values from the chains, else FinReposMemorisee
    bool FinReposMemorisee = false;
    bool CarteEncoreInseree = false;  // last activity of a reading taken with the card inserted
    TActiviteType TypeActiviteOrigine = atInconnu;
    bool Equipage = false;
    bool ActiviteConnue = false;      // entered by hand on the vehicle unit, card withdrawn
    std::uint8_t EtatCarte = 0;       // 0 unknown, 1 inserted, 2 withdrawn
    std::uint8_t MarqueDebut = 0;     // 1 card inserted here, 2 odometer context begins here
    std::uint8_t MarqueFin = 0;       // 1 card withdrawn here, 2 odometer context ends here

private:
    // Beside the card state and the slot: the walks of a list read them together.
    TActiviteType typeActivite_ = atInconnu;
    std::uint8_t etatBrut_ = 0;  // 0 original, 1 superseded original, 2 modified copy
    std::uint8_t typeHorsChamps_ = kHorsChampsAucun;

public:
    std::int32_t Slot = -1;           // -1 any, 0 driver, 1 co-driver
    std::int32_t IDAuxiliaire = -1;
    std::int32_t IDPremiereVersion = -1;  // ID of the original of a modified copy
    bool Modifie = true;

private:
    bool avecKms_ = false;
    std::int32_t kms_ = 0;

public:
    TzemLecture* Lecture = nullptr;   // reading decoded from (not owned)
    std::string LieuDebut;
    std::string LieuFin;

private:
    // Run duration and end of rest along one chain (current or raw).
    TDateTime DureeBloc(TEventActivite* TEventActivite::*precedent,
                        TEventActivite* TEventActivite::*suivant) const;
    bool FinRepos(TEventActivite* TEventActivite::*suivant) const;

    std::shared_ptr<IEventContext> contexte_;
    std::uint8_t reposType_ = kReposTypeAucun;
    std::uint8_t reposLieu_ = 0;
    bool reposModifManuelle_ = false;
    bool reposEquipage_ = false;
    bool attributsReposSaisis_ = false;
};

// The class test asked most often, answered by the event itself.
template <>
inline TEventActivite* ClassCast<TEventActivite, TEventZEM>(TEventZEM* object) {
    return object != nullptr && object->IsActivite() ? static_cast<TEventActivite*>(object) : nullptr;
}
template <>
inline const TEventActivite* ClassCast<TEventActivite, const TEventZEM>(const TEventZEM* object) {
    return object != nullptr && object->IsActivite() ? static_cast<const TEventActivite*>(object) : nullptr;
}

// A place entered at an instant.
class TEventActiviteLieu : public TEventActiviteCustom {
public:
    TEventActiviteLieu(std::string lieuDebut, std::string lieuFin, TDateTime date);
    std::string_view ClassName() const override { return "TEventActiviteLieu"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::string LieuDebut;
    std::string LieuFin;
};

// A day code covering a period.
class TEventActiviteCJ : public TEventActiviteCustom {
public:
    TEventActiviteCJ(TDateTime start, TDateTime end) : TEventActiviteCustom(true, start, end) {}
    std::string_view ClassName() const override { return "TEventActiviteCJ"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::string Code;
    std::string Libelle;
};

// Identity named by an event. It is shared from the start, and for good, with the other events
// naming the same holder and with the identity list that found it for them: it lives as long as
// one of them, so an event taken out of its list stays whole. A copy of the event gets a copy of
// the identity.
template <class T>
class TEventIdentity {
public:
    TEventIdentity() = default;
    TEventIdentity(std::shared_ptr<T> identity) : identity_(std::move(identity)) {}
    TEventIdentity(const TEventIdentity& other);
    TEventIdentity& operator=(const TEventIdentity&) = delete;

    T* get() const { return identity_.get(); }

private:
    std::shared_ptr<T> identity_;
};

// Records decoded from a list of card or vehicle-unit records.
class TEventZEMListe : public TEventZEM {
public:
    using TEventZEM::TEventZEM;
    std::string_view ClassName() const override { return "TEventZEMListe"; }
};

class TEventVehicleUsed : public TEventZEMListe {
public:
    // Shares the identity (see TEventIdentity).
    TEventVehicleUsed(std::int32_t odometerBegin, TDateTime start, TDateTime end,
                      std::int32_t odometerEnd, std::uint16_t vuDataBlockCounter,
                      std::shared_ptr<TID1BVehicule> ID1Bvehicule);
    TEventVehicleUsed(const TEventVehicleUsed&) = default;
    std::string_view ClassName() const override { return "TEventVehicleUsed"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;
    // False when the start or the end is on or after 2050-01-01.
    bool IsValid() const override;
    TID1BVehicule* GetID1Bvehicule() const { return ID1Bvehicule.get(); }

    std::int32_t odometerBegin;
    std::int32_t odometerEnd;  // kNumeroNonSpecifie while the vehicle is in use
    std::uint16_t vuDataBlockCounter;
    TEventIdentity<TID1BVehicule> ID1Bvehicule;
};

// Card insertion into a vehicle unit (start) and its withdrawal (end).
class TeventVuCardIWRecord : public TEventZEMListe {
public:
    TeventVuCardIWRecord(std::int32_t vehicleOdometerValueAtInsertion, TDateTime start,
                         TDateTime end, std::int32_t vehicleOdometerValueAtWithdrawal,
                         std::int32_t cardSlotNumber, std::string previousVehicleRegistration,
                         TDateTime previousCardWithdrawalTime, std::int32_t manualInputFlag,
                         std::shared_ptr<TID1BConducteur> ID1BConducteur, std::string holderSurname,
                         std::string holderFirstNames, bool IsTerminate, bool KmsAReprendre);
    TeventVuCardIWRecord(const TeventVuCardIWRecord&) = default;
    std::string_view ClassName() const override { return "TeventVuCardIWRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;
    TID1BConducteur* GetID1BConducteur() const { return ID1BConducteur.get(); }

    TDateTime previousCardWithdrawalTime;
    std::int32_t vehicleOdometerValueAtInsertion;
    std::int32_t cardSlotNumber;
    std::int32_t vehicleOdometerValueAtWithdrawal;  // kNumeroNonSpecifie while inserted
    std::int32_t manualInputFlag;
    std::string previousVehicleRegistration;
    TEventIdentity<TID1BConducteur> ID1BConducteur;
    std::string holderSurname;
    std::string holderFirstNames;
    bool IsTerminate;
    bool KmsAReprendre;
};

enum TentryTypeDailyWorkPeriod : std::uint8_t {
    etdBegin = 0,
    etdEnd = 1,
    etdManualBegin = 2,
    etdManualEnd = 3,
    etdVUAssumedBegin = 4,
    etdVUAssumedEnd = 5,
};

class TEventPlaceRecord : public TEventZEMListe {
public:
    TEventPlaceRecord(std::int32_t OdometerValue, TDateTime start, std::string country,
                      std::int32_t regionCode, TentryTypeDailyWorkPeriod entryType);
    std::string_view ClassName() const override { return "TEventPlaceRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;
    bool IsCloneCopy() const override;

    std::int32_t OdometerValue;
    std::int32_t regionCode;
    std::string country;
    TentryTypeDailyWorkPeriod entryType;
};

class TEventSpecificCondition : public TEventZEMListe {
public:
    // 1 out of scope begins, 2 out of scope ends, 3 ferry or train crossing.
    TEventSpecificCondition(std::int32_t specificConditionType, TDateTime start);
    std::string_view ClassName() const override { return "TEventSpecificCondition"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;  // type and start only
    std::int32_t GetSortKey() const override { return OriginalOrder; }

    std::int32_t specificConditionType;
};

class TEventOverSpeeding : public TEventZEMListe {
public:
    TEventOverSpeeding(std::int32_t EventType, TDateTime start, TDateTime end,
                       std::int32_t EventRecordPurpose, std::int32_t AverageSpeedValue,
                       std::int32_t MaxSpeedValue, std::shared_ptr<TID1BConducteur> ID1B,
                       std::int32_t SimilarEventsNumber);
    TEventOverSpeeding(const TEventOverSpeeding&) = default;
    std::string_view ClassName() const override { return "TEventOverSpeeding"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;
    TID1BConducteur* GetID1B() const { return ID1B.get(); }

    std::int32_t EventType;
    std::int32_t EventRecordPurpose;
    std::int32_t MaxSpeedValue;
    std::int32_t AverageSpeedValue;
    TEventIdentity<TID1BConducteur> ID1B;
    std::int32_t SimilarEventsNumber;
};

class TEventCompanyLock : public TEventZEMListe {
public:
    TEventCompanyLock(std::string companyName, TDateTime start, TDateTime end,
                      std::string companyAddress, std::string companyCardNumber,
                      std::uint8_t cardIssuingMemberState);
    std::string_view ClassName() const override { return "TEventCompanyLock"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    // A lock without lock-out (no duration) is still in force: it lasts to the period's end.
    std::unique_ptr<TEventZEM> CloneInPeriod(TDateTime start, TDateTime end) const override;
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;

    std::string companyName;
    std::string companyAddress;
    std::string companyCardNumber;
    std::uint8_t cardIssuingMemberState;
};

class TEventVuCalibration : public TEventZEMListe {
public:
    TEventVuCalibration(std::int32_t calibrationPurpose, TDateTime start, std::string workshopName,
                        std::string workshopAddress, std::string workshopCardNumber,
                        std::int32_t wVehicleCharacteristicConstant,
                        std::int32_t kConstantOfRecordingEquipment,
                        std::int32_t lTyreCircumference, std::string lTyreSize,
                        std::int32_t authorisedSpeed, std::int32_t oldOdometerValue,
                        std::int32_t newOdometerValue, TDateTime oldTimeValue,
                        TDateTime nextCalibrationTime);
    std::string_view ClassName() const override { return "TEventVuCalibration"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM& other) const override;
    std::unique_ptr<TEventZEM> Clone() const override;

    std::int32_t calibrationPurpose;
    std::string workshopName;
    std::string workshopAddress;
    std::string workshopCardNumber;
    std::int32_t wVehicleCharacteristicConstant;
    std::int32_t kConstantOfRecordingEquipment;
    std::int32_t lTyreCircumference;
    std::string lTyreSize;
    std::int32_t authorisedSpeed;
    std::int32_t oldOdometerValue;
    std::int32_t newOdometerValue;
    TDateTime oldTimeValue;
    TDateTime nextCalibrationTime;
};

// Control and company activity records (start and end: the record time).
class TEventZEMActivityRecordCustom : public TEventZEMListe {
public:
    TEventZEMActivityRecordCustom(TDateTime start, TDateTime end) : TEventZEMListe(true, start, end) {}
    std::string_view ClassName() const override { return "TEventZEMActivityRecordCustom"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    bool CardDownloading = false;
    bool VuDownloading = false;
    std::uint8_t CardType = 0;
    std::int32_t CardIssuingMemberState = 0;
    std::string CardNumber;
    TDateTime DownloadPeriodBegin = 0;
    TDateTime DownloadPeriodEnd = 0;
};

class TEventZEMActivityCardRecord : public TEventZEMActivityRecordCustom {
public:
    using TEventZEMActivityRecordCustom::TEventZEMActivityRecordCustom;
    std::string_view ClassName() const override { return "TEventZEMActivityCardRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::uint8_t VehicleRegistrationNation = 0;
    std::string VehicleRegistrationNumber;
};

class TEventZEMControlActivityRecord : public TEventZEMActivityCardRecord {
public:
    using TEventZEMActivityCardRecord::TEventZEMActivityCardRecord;
    std::string_view ClassName() const override { return "TEventZEMControlActivityRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    bool Printing = false;
    bool Display = false;
};

class TEventZEMCompanyActivityRecord : public TEventZEMActivityCardRecord {
public:
    using TEventZEMActivityCardRecord::TEventZEMActivityCardRecord;
    std::string_view ClassName() const override { return "TEventZEMCompanyActivityRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    bool VuLockIn = false;
    bool VuLockOut = false;
};

class TEventZEMVuControlActivityRecord : public TEventZEMActivityRecordCustom {
public:
    using TEventZEMActivityRecordCustom::TEventZEMActivityRecordCustom;
    std::string_view ClassName() const override { return "TEventZEMVuControlActivityRecord"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    bool Printing = false;
    bool Display = false;
};

// Events and faults with their Annex 1B type code; the end is taken as given, even before the
// start.
class TEventEventFaultAncetre : public TEventZEM {
public:
    TEventEventFaultAncetre(std::int32_t EventFaultType, TDateTime start, TDateTime end);
    std::string_view ClassName() const override { return "TEventEventFaultAncetre"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    void SetendDateGMT(TDateTime value) override;
    void SetendDateLocal(TDateTime value) override;
    std::unique_ptr<TEventZEM> Clone() const override;

    std::int32_t EventFaultType;
};

// Common part of the vehicle-unit faults and events (never made on its own): the cards in both
// slots at both ends.
class TEventVuEventFaultCustom : public TEventEventFaultAncetre {
public:
    TEventVuEventFaultCustom(std::int32_t EventFaultType, TDateTime start, TDateTime end,
                             std::int32_t EventFaultRecordPurpose,
                             std::shared_ptr<TID1BConducteur> CardNumberDriverSlotBegin,
                             std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotBegin,
                             std::shared_ptr<TID1BConducteur> CardNumberDriverSlotEnd,
                             std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotEnd);
    TEventVuEventFaultCustom(const TEventVuEventFaultCustom&) = default;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM&) const override { return false; }

    std::int32_t EventFaultRecordPurpose;
    TEventIdentity<TID1BConducteur> CardNumberDriverSlotBegin;
    TEventIdentity<TID1BConducteur> CardNumberCodriverSlotBegin;
    TEventIdentity<TID1BConducteur> CardNumberDriverSlotEnd;
    TEventIdentity<TID1BConducteur> CardNumberCodriverSlotEnd;
};

class TEventVuFault : public TEventVuEventFaultCustom {
public:
    using TEventVuEventFaultCustom::TEventVuEventFaultCustom;
    std::string_view ClassName() const override { return "TEventVuFault"; }
    std::unique_ptr<TEventZEM> Clone() const override;
};

class TEventVuEvent : public TEventVuEventFaultCustom {
public:
    TEventVuEvent(std::int32_t EventFaultType, TDateTime start, TDateTime end,
                  std::int32_t EventFaultRecordPurpose,
                  std::shared_ptr<TID1BConducteur> CardNumberDriverSlotBegin,
                  std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotBegin,
                  std::shared_ptr<TID1BConducteur> CardNumberDriverSlotEnd,
                  std::shared_ptr<TID1BConducteur> CardNumberCodriverSlotEnd,
                  std::int32_t SimilarEventsNumber);
    std::string_view ClassName() const override { return "TEventVuEvent"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::int32_t SimilarEventsNumber;
};

// Common part of the card events and faults (never made on its own): the vehicle concerned.
class TEventCardEventFaultCustom : public TEventEventFaultAncetre {
public:
    TEventCardEventFaultCustom(std::int32_t EventFaultType, TDateTime start, TDateTime end,
                               std::shared_ptr<TID1BVehicule> EventVehicleRegistration);
    TEventCardEventFaultCustom(const TEventCardEventFaultCustom&) = default;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsEqual(const TEventZEM&) const override { return false; }
    TID1BVehicule* GetEventVehicleRegistration() const { return EventVehicleRegistration.get(); }

    TEventIdentity<TID1BVehicule> EventVehicleRegistration;
};

class TEventCardEvent : public TEventCardEventFaultCustom {
public:
    using TEventCardEventFaultCustom::TEventCardEventFaultCustom;
    std::string_view ClassName() const override { return "TEventCardEvent"; }
    std::unique_ptr<TEventZEM> Clone() const override;
};

class TEventCardFault : public TEventCardEventFaultCustom {
public:
    using TEventCardEventFaultCustom::TEventCardEventFaultCustom;
    std::string_view ClassName() const override { return "TEventCardFault"; }
    std::unique_ptr<TEventZEM> Clone() const override;
};

class TEventTimeAdjustmentByWorkshop : public TEventEventFaultAncetre {
public:
    using TEventEventFaultAncetre::TEventEventFaultAncetre;
    std::string_view ClassName() const override { return "TEventTimeAdjustmentByWorkshop"; }
    std::unique_ptr<TEventZEM> Clone() const override;
};

// An infringement found by the engine.
class TEventInfraction : public TEventZEM {
public:
    TEventInfraction(TzemInfractionType InfractionType, TDateTime start, TDateTime end);
    std::string_view ClassName() const override { return "TEventInfraction"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> CloneInPeriod(TDateTime, TDateTime) const override { return nullptr; }
    bool IsDurationKind() const override { return true; }
    std::unique_ptr<TEventZEM> Clone() const override;  // every field

    std::int32_t GetCodeInfraction() const { return InfractionTypeToCode(InfractionType); }
    void SetCodeInfraction(std::int32_t code) { InfractionType = CodeToInfractionType(code); }

    std::string Commentaire;
    TzemInfractionType InfractionType;
    std::string Value;
    std::string Norme;
    TDateTime DureeVal = 0;
    TDateTime NormeVal = 0;
    std::int32_t TypeData = 0;
    std::string Objet;
    std::int32_t Point = 0;
    bool CinquiemeClasse = false;
    TDateTime DateDebutRepos = 0;
    TDateTime DateFinRepos = 0;
    std::string CodeInf_EU;
    std::string Gravite;
    std::int32_t CodeInfractionInterne = 0;
    std::int32_t NbPoint = 0;  // point count (not published)
    bool Information = false;  // a module's row marked "N": information, not an infringement
};

// An anomaly found in a reading: "V" speed jump, "C" power-supply interruption, "S" card
// session not correctly closed, "I" pulse-generator anomaly.
class TEventAnomaliesDetectees : public TEventZEM {
public:
    TEventAnomaliesDetectees(std::string TypeAnomalie, TDateTime start, TDateTime end);
    std::string_view ClassName() const override { return "TEventAnomaliesDetectees"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::string TypeAnomalie;
    std::string DescriptionAnomalie;
};

using TSpeedsPerSecond = std::vector<std::uint8_t>;  // km/h
using TDistancePerSecond = std::vector<double>;      // metres

// Speeds of consecutive seconds.
class TEventVitesse : public TEventZEM {
public:
    // n seconds from start; seconds beyond the given speeds count as 0 km/h.
    TEventVitesse(std::span<const std::uint8_t> speeds, std::int32_t n, TDateTime start);
    std::string_view ClassName() const override { return "TEventVitesse"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    bool IsDurationKind() const override { return true; }
    std::unique_ptr<TEventZEM> Clone() const override;
    bool IsCloneCopy() const override;

    std::int32_t GetNbSecondes() const { return NbSecondes; }
    void SetNbSecondes(std::int32_t n);  // also the duration; arrays resized
    std::uint8_t GetVitesse(std::int32_t i) const;  // EListError outside 0 .. n-1
    void SetVitesse(std::int32_t i, std::uint8_t v);
    void ComputeStats();

    std::int32_t VitesseMin = 0;
    std::int32_t VitesseMax = 0;
    std::int32_t VitesseMoyenne = 0;
    std::int32_t NbSecondes = 0;
    double Distance = 0;  // km
    TSpeedsPerSecond Vitesses;
    TDistancePerSecond Distances;
    bool DebutBloc = false;  // first and last record of a run of contiguous records
    bool FinBloc = false;
};

// Odometer at midnight of a vehicle-unit day.
class TEventKilometrage : public TEventZEM {
public:
    TEventKilometrage(TDateTime start, TDateTime end) : TEventZEM(true, start, end) {}
    std::string_view ClassName() const override { return "TEventKilometrage"; }
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::unique_ptr<TEventZEM> Clone() const override;

    std::int32_t OdometerValue = 0;
};

}  // namespace karvelon
