#pragma once
// A reading: the events read from one source about one holder, the holder's identification data,
// the integrity of the file it came from and its time shifts; and the source-specific
// information classes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemIntegriteFichier.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TzemDemandeImageDisque;

// ---- source-specific information ----

// Identification data of the holder; a plain one carries nothing.
class TsourceSpecificInfo : public TPublished {
public:
    ~TsourceSpecificInfo() override = default;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    // The holder's display text.
    virtual std::string GetLibelle() const { return {}; }
};

class TsourceSpecificInfoSaisieManuelle : public TsourceSpecificInfo {
public:
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TDateTime date = 0;
    bool IsResume = false;
    // Comments kept with a manual entry (not published).
    std::string CommentDriver;
    std::string CommentController;
    // The disc image the entry reads, in the disc-image mode (not owned, not published).
    TzemDemandeImageDisque* DemandeImageDisque = nullptr;
};

class TsourceSpecificInfoTachy : public TsourceSpecificInfo {
public:
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::string GetLibelle() const override { return vehicleRegistrationNumber; }

    std::string vehicleIdentificationNumber;
    std::uint8_t vehicleRegistrationNation = 0;
    std::string vehicleRegistrationNumber;
    std::string vuManufacturerName;
    std::string vuManufacturerAddress;
    std::string vuPartNumber;
    std::string vuSerialNumber;
    std::string vuSoftwareVersion;
    std::string vuSoftInstallationDate;
    std::string vuManufacturingDate;
    std::string vuApprovalNumber;
    std::string sensorSerialNumber;
    std::string sensorApprovalNumber;
    std::string sensorPairingDateFirst;
    TDateTime DateHeureDownload = 0;  // the download instant
    TDateTime downloadingTime = 0;
};

class TsourceSpecificInfoCarte1B : public TsourceSpecificInfo {
public:
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    // Surname, a blank, first names.
    std::string GetLibelle() const override;
    // Card type (2 characters), nation (2 upper-case hexadecimal digits), card number (16),
    // each cut or blank-padded to its width: always 20 characters.
    std::string GetfullCardNumber() const;

    std::string cardIssuingAuthorityName;
    TDateTime cardIssueDate = 0;
    TDateTime cardValidityBegin = 0;
    TDateTime cardExpiryDate = 0;
    std::string holderSurname;
    std::string holderFirstNames;
    std::string workshopName;
    std::string workshopAddress;
    TDateTime cardHolderBirthDate = 0;
    TDateTime LastCardDownload = 0;
    std::string cardHolderPreferredLanguage;
    std::string cardPersonaliserID;
    std::string icSerialNumber;
    std::string icManufacturingReferences;
    std::string typeOfTachographCardId;  // "01" driver, "02" workshop, "03" control, "04" company
    std::uint8_t cardIssuingMemberState = 0;
    std::string cardNumber;
    std::string drivingLicenceIssuingAuthority;
    std::uint8_t drivingLicenceIssuingNation = 0;
    std::string drivingLicenceNumber;
    std::string cardExtendedSerialNumber;
    std::string cardApprovalNumber;
    std::int32_t icIdentifier = 0;
    std::string embedderIcAssemblerID;
    std::int32_t cardStructureVersion = 0;
    std::int32_t noOfEventsPerType = 0;
    std::int32_t activityStructureLength = 0;
    std::int32_t noOfFaultsPerType = 0;
    std::int32_t noOfCardVehicleRecord = 0;
    std::int32_t noOfCardPlaceRecord = 0;
    std::int32_t noOfCalibrationRecord = 0;
    std::int32_t controlType = 0;  // bit set of the last control
    TDateTime controlTime = 0;
    std::uint8_t controlCardType = 0;
    std::uint8_t controlCardIssuingMemberState = 0;
    std::string controlCardNumber;
    std::uint8_t controlVehicleRegistrationNation = 0;
    std::string controlVehicleRegistrationNumber;
    TDateTime controlDownloadPeriodBegin = 0;
    TDateTime controlDownloadPeriodEnd = 0;
    std::int32_t noOfCompanyActivityRecords = 0;
    std::int32_t noOfControlActivityRecords = 0;
};

// ---- time shifts ----

// A shift to apply to the activities of a UTC period before use.
struct TPreModifyPeriod {
    TDateTime DateDebut = 0;  // UTC
    TDateTime DateFin = 0;    // UTC
    TDateTime Decalage = 0;   // signed span in days
};

class TPreModifyPeriodList {
public:
    TPreModifyPeriod* Add(std::unique_ptr<TPreModifyPeriod> period);
    TPreModifyPeriod* GetItem(int index) const;  // EListError outside 0 .. count-1
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TPreModifyPeriod>> items_;
};

// ---- readings ----

// Common base of the reading and of the reading manager: the component's name and tag.
class TzemCustomLecture : public TPublished {
public:
    TzemCustomLecture(const TzemCustomLecture&) = delete;
    TzemCustomLecture& operator=(const TzemCustomLecture&) = delete;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::string Name;
    std::int64_t Tag = 0;

protected:
    TzemCustomLecture() = default;
};

// Owns its event list, its source-specific information, its integrity object and its time
// shifts, and frees them.
class TzemLecture : public TzemCustomLecture {
public:
    TzemLecture();
    ~TzemLecture() override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // Empties the event list and frees the source-specific information; the rest stays.
    void Clear();

    TEventList& Getevents() { return events_; }
    const TEventList& Getevents() const { return events_; }

    TIntegriteFichier* GetIntegrite() const { return integrite_.get(); }
    void SetIntegrite(std::unique_ptr<TIntegriteFichier> integrite);

    TsourceSpecificInfo* GetsourceSpecificInfos() const { return sourceSpecificInfos_.get(); }
    void SetsourceSpecificInfos(std::unique_ptr<TsourceSpecificInfo> info);

    const std::string& GetSourceType() const { return sourceType_; }
    void SetSourceType(const std::string& value) { sourceType_ = value; }

    // The time-shift list, created empty on first call.
    TPreModifyPeriodList& GetPreModifyPeriods();

    TTypeProprietaire GetTypeProprietaire() const;
    TDateTime GetactivityStartDate() const;
    TDateTime GetactivityEndDate() const;  // over both slots for a vehicle unit
    TDateTime GetactivityStartDateLocal() const;
    TDateTime GetactivityEndDateLocal() const;

    bool VerificationSignature = false;
    std::string SignatureTXT;
    bool AnalyseVitesse = true;
    TEtatActivite EtatActivite = eaInconnu;

private:
    std::unique_ptr<TIntegriteFichier> integrite_;
    TEventList events_{true};
    std::unique_ptr<TsourceSpecificInfo> sourceSpecificInfos_;
    std::string sourceType_ = "__";
    std::unique_ptr<TPreModifyPeriodList> preModifyPeriods_;
};

}  // namespace karvelon
