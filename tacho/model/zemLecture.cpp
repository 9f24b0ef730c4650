/*
 * Holds a reading: its events, the information about the source they came from, the result of the
 * file check and the time shifts. The concrete class of the source information decides who owns
 * the reading, and the owner in turn decides how the end of the activity is asked of the event
 * list. Owner and activity dates are worked out on each call, so they follow whatever events and
 * source information are currently set. The PublishedInfo tables give the stored names and kinds
 * of the members, each derived class building on its parent's table.
 */
#include "tacho/model/zemLecture.h"

#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

using enum TPropKind;

// The order must match the values of TEtatActivite, since the published setter casts an int
// straight to that type.
const std::vector<std::string>& EtatActiviteNames() {
    static const std::vector<std::string> names{"eaInconnu", "eaOk", "eaChevauchement", "eaErreurIntegrite"};
    return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Source-specific information

const TPublishedInfo& TsourceSpecificInfo::PublishedInfo() {
    // The table is built once, on the first call, and shared by later ones; being static, it can
    // be handed by address to the derived classes' tables.
    static const TPublishedInfo info = TPublishedTable<TsourceSpecificInfo>().Build();
    return info;
}

const TPublishedInfo& TsourceSpecificInfoSaisieManuelle::PublishedInfo() {
    using T = TsourceSpecificInfoSaisieManuelle;
    // Asking for the parent's table here makes sure it is built before this one, whichever class
    // is used first.
    static const TPublishedInfo info = TPublishedTable<T>(&TsourceSpecificInfo::PublishedInfo())
                                           .Field("date", pkDateTime, &T::date)
                                           .Field("IsResume", pkBoolean, &T::IsResume)
                                           .Build();
    return info;
}

const TPublishedInfo& TsourceSpecificInfoTachy::PublishedInfo() {
    using T = TsourceSpecificInfoTachy;
    // The published kind has to agree with the member's type. Not all dates here are pkDateTime:
    // the installation, manufacturing and pairing dates are published as text, the two download
    // times as date values.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TsourceSpecificInfo::PublishedInfo())
            .Field("vehicleIdentificationNumber", pkString, &T::vehicleIdentificationNumber)
            .Field("vehicleRegistrationNation", pkInteger, &T::vehicleRegistrationNation)
            .Field("vehicleRegistrationNumber", pkString, &T::vehicleRegistrationNumber)
            .Field("vuManufacturerName", pkString, &T::vuManufacturerName)
            .Field("vuManufacturerAddress", pkString, &T::vuManufacturerAddress)
            .Field("vuPartNumber", pkString, &T::vuPartNumber)
            .Field("vuSerialNumber", pkString, &T::vuSerialNumber)
            .Field("vuSoftwareVersion", pkString, &T::vuSoftwareVersion)
            .Field("vuSoftInstallationDate", pkString, &T::vuSoftInstallationDate)
            .Field("vuManufacturingDate", pkString, &T::vuManufacturingDate)
            .Field("vuApprovalNumber", pkString, &T::vuApprovalNumber)
            .Field("sensorSerialNumber", pkString, &T::sensorSerialNumber)
            .Field("sensorApprovalNumber", pkString, &T::sensorApprovalNumber)
            .Field("sensorPairingDateFirst", pkString, &T::sensorPairingDateFirst)
            .Field("DateHeureDownload", pkDateTime, &T::DateHeureDownload)
            .Field("downloadingTime", pkDateTime, &T::downloadingTime)
            .Build();
    return info;
}

const TPublishedInfo& TsourceSpecificInfoCarte1B::PublishedInfo() {
    using T = TsourceSpecificInfoCarte1B;
    // fullCardNumber is registered with a getter and no setter, because it is composed from three
    // other members that are published themselves: typeOfTachographCardId, cardIssuingMemberState
    // and cardNumber. A change to one of these shows in it without further work.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TsourceSpecificInfo::PublishedInfo())
            .Field("cardIssuingAuthorityName", pkString, &T::cardIssuingAuthorityName)
            .Field("cardIssueDate", pkDateTime, &T::cardIssueDate)
            .Field("cardValidityBegin", pkDateTime, &T::cardValidityBegin)
            .Field("cardExpiryDate", pkDateTime, &T::cardExpiryDate)
            .Field("holderSurname", pkString, &T::holderSurname)
            .Field("holderFirstNames", pkString, &T::holderFirstNames)
            .Field("workshopName", pkString, &T::workshopName)
            .Field("workshopAddress", pkString, &T::workshopAddress)
            .Field("cardHolderBirthDate", pkDateTime, &T::cardHolderBirthDate)
            .Field("LastCardDownload", pkDateTime, &T::LastCardDownload)
            .Field("cardHolderPreferredLanguage", pkString, &T::cardHolderPreferredLanguage)
            .Field("cardPersonaliserID", pkString, &T::cardPersonaliserID)
            .Field("icSerialNumber", pkString, &T::icSerialNumber)
            .Field("icManufacturingReferences", pkString, &T::icManufacturingReferences)
            .Prop("fullCardNumber", pkString, &T::GetfullCardNumber)
            .Field("typeOfTachographCardId", pkString, &T::typeOfTachographCardId)
            .Field("cardIssuingMemberState", pkInteger, &T::cardIssuingMemberState)
            .Field("cardNumber", pkString, &T::cardNumber)
            .Field("drivingLicenceIssuingAuthority", pkString, &T::drivingLicenceIssuingAuthority)
            .Field("drivingLicenceIssuingNation", pkInteger, &T::drivingLicenceIssuingNation)
            .Field("drivingLicenceNumber", pkString, &T::drivingLicenceNumber)
            .Field("cardExtendedSerialNumber", pkString, &T::cardExtendedSerialNumber)
            .Field("cardApprovalNumber", pkString, &T::cardApprovalNumber)
            .Field("icIdentifier", pkInteger, &T::icIdentifier)
            .Field("embedderIcAssemblerID", pkString, &T::embedderIcAssemblerID)
            .Field("cardStructureVersion", pkInteger, &T::cardStructureVersion)
            .Field("noOfEventsPerType", pkInteger, &T::noOfEventsPerType)
            .Field("activityStructureLength", pkInteger, &T::activityStructureLength)
            .Field("noOfFaultsPerType", pkInteger, &T::noOfFaultsPerType)
            .Field("noOfCardVehicleRecord", pkInteger, &T::noOfCardVehicleRecord)
            .Field("noOfCardPlaceRecord", pkInteger, &T::noOfCardPlaceRecord)
            .Field("noOfCalibrationRecord", pkInteger, &T::noOfCalibrationRecord)
            .Field("controlType", pkInteger, &T::controlType)
            .Field("controlTime", pkDateTime, &T::controlTime)
            .Field("controlCardType", pkInteger, &T::controlCardType)
            .Field("controlCardIssuingMemberState", pkInteger, &T::controlCardIssuingMemberState)
            .Field("controlCardNumber", pkString, &T::controlCardNumber)
            .Field("controlVehicleRegistrationNation", pkInteger, &T::controlVehicleRegistrationNation)
            .Field("controlVehicleRegistrationNumber", pkString, &T::controlVehicleRegistrationNumber)
            .Field("controlDownloadPeriodBegin", pkDateTime, &T::controlDownloadPeriodBegin)
            .Field("controlDownloadPeriodEnd", pkDateTime, &T::controlDownloadPeriodEnd)
            .Field("noOfCompanyActivityRecords", pkInteger, &T::noOfCompanyActivityRecords)
            .Field("noOfControlActivityRecords", pkInteger, &T::noOfControlActivityRecords)
            .Build();
    return info;
}

// The blank is added even when one of the names is empty, so a card without any holder name gives
// a single blank and not an empty text.
std::string TsourceSpecificInfoCarte1B::GetLibelle() const { return holderSurname + " " + holderFirstNames; }

// The parts are laid out in widths of 2, 2 and 16, which puts the card number at offset 4 in a
// text of 20 characters. The member state is written in hexadecimal: 17 appears as 11. Changing a
// width moves the parts after it for whoever compares or splits the text.
std::string TsourceSpecificInfoCarte1B::GetfullCardNumber() const {
    return Utf8Fit(typeOfTachographCardId, 2, ' ') + HexText(cardIssuingMemberState, 2) +
           Utf8Fit(cardNumber, 16, ' ');
}

// ---------------------------------------------------------------------------------------------
// Time shifts

TPreModifyPeriod* TPreModifyPeriodList::Add(std::unique_ptr<TPreModifyPeriod> period) {
    // The list takes ownership. The returned pointer stays valid when the vector grows, because
    // only the unique_ptr is moved and not the period it points to.
    items_.push_back(std::move(period));
    return items_.back().get();
}

// The period still belongs to the list, so the caller must not delete it. The index is checked as
// a signed int before the cast, which would otherwise turn -1 into a huge position.
TPreModifyPeriod* TPreModifyPeriodList::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return items_[static_cast<std::size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------
// Readings

const TPublishedInfo& TzemCustomLecture::PublishedInfo() {
    using T = TzemCustomLecture;
    // Root of the readings' tables: no parent is passed, and TzemLecture adds its own members to
    // Name and Tag.
    static const TPublishedInfo info = TPublishedTable<T>()
                                           .Field("Name", pkString, &T::Name)
                                           .Field("Tag", pkInteger, &T::Tag)
                                           .Build();
    return info;
}

TzemLecture::TzemLecture() = default;

// Clearing explicitly releases the events before the source information, whatever order the
// members are declared in.
TzemLecture::~TzemLecture() { Clear(); }

const TPublishedInfo& TzemLecture::PublishedInfo() {
    using T = TzemLecture;
    // The activity dates and TypeProprietaire have getters only, as they are derived from the
    // events and the source information. SourceType and EtatActivite also have setters.
    static const TPublishedInfo info =
        TPublishedTable<T>(&TzemCustomLecture::PublishedInfo())
            .Object("Integrite1B")
            .Object("events")
            .Object("sourceSpecificInfos")
            .Prop("SourceType", pkString, &T::GetSourceType, &T::SetSourceType)
            .Field("VerificationSignature", pkBoolean, &T::VerificationSignature)
            .Field("SignatureTXT", pkString, &T::SignatureTXT)
            .Field("AnalyseVitesse", pkBoolean, &T::AnalyseVitesse)
            .Enum("EtatActivite", EtatActiviteNames(), &T::EtatActivite,
                  [](T& lecture, int value) { lecture.EtatActivite = static_cast<TEtatActivite>(value); })
            .Prop("activityStartDate", pkDateTime, &T::GetactivityStartDate)
            .Prop("activityEndDate", pkDateTime, &T::GetactivityEndDate)
            .Prop("activityStartDateLocal", pkDateTime, &T::GetactivityStartDateLocal)
            .Prop("activityEndDateLocal", pkDateTime, &T::GetactivityEndDateLocal)
            .Enum("TypeProprietaire", TypeProprietaireNames(), &T::GetTypeProprietaire)
            .Build();
    return info;
}

// Empties the events and the source information only; the file check result and the time shifts
// are kept. Until new source information is set, the owner is tpInconnu.
void TzemLecture::Clear() {
    events_.Clear();
    sourceSpecificInfos_.reset();
}

// Takes ownership and destroys the previous result, so pointers to that one end here; a null
// argument leaves the reading without a result.
void TzemLecture::SetIntegrite(std::unique_ptr<TIntegriteFichier> integrite) { integrite_ = std::move(integrite); }

// Besides replacing the old object, this can change the owner type and with it the activity end
// date. Set it before asking for either.
void TzemLecture::SetsourceSpecificInfos(std::unique_ptr<TsourceSpecificInfo> info) {
    sourceSpecificInfos_ = std::move(info);
}

// Created on first use, so a reading without time shifts carries no list; later calls return the
// same one, and callers need no null test.
TPreModifyPeriodList& TzemLecture::GetPreModifyPeriods() {
    if (!preModifyPeriods_) preModifyPeriods_ = std::make_unique<TPreModifyPeriodList>();
    return *preModifyPeriods_;
}

// The class of the source information is tested, not a stored type. Without any information each
// dynamic_cast yields nullptr and the result is tpInconnu.
TTypeProprietaire TzemLecture::GetTypeProprietaire() const {
    const TsourceSpecificInfo* info = sourceSpecificInfos_.get();
    if (dynamic_cast<const TsourceSpecificInfoTachy*>(info) != nullptr) return tpVehicule;
    if (dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(info) != nullptr) return tpConducteur;
    if (const auto* carte = dynamic_cast<const TsourceSpecificInfoCarte1B*>(info)) {
        // The comparison is on the exact two-character text. Whatever is neither "04" nor "03", an
        // empty text or "4" included, is treated as a driver card below.
        if (carte->typeOfTachographCardId == "04") return tpEntreprise;
        if (carte->typeOfTachographCardId == "03") return tpControleur;
        return tpConducteur;
    }
    return tpInconnu;
}

TDateTime TzemLecture::GetactivityStartDate() const { return events_.GetActivityStartDate(); }

TDateTime TzemLecture::GetactivityEndDate() const {
    // Only a vehicle reading passes 0; the other owners, tpInconnu included, pass -1. The same
    // events can therefore give another end date once the source information changes, while the
    // start date does not depend on the owner.
    return events_.GetActivityEndDateSlots(GetTypeProprietaire() == tpVehicule ? 0 : -1);
}

// Converted from the UTC date on each call and not stored, so the two can't drift apart when
// events are added.
TDateTime TzemLecture::GetactivityStartDateLocal() const { return DateGMTToLocal(GetactivityStartDate()); }

// The owner's choice of slot is already made in GetactivityEndDate; only the result is converted.
TDateTime TzemLecture::GetactivityEndDateLocal() const { return DateGMTToLocal(GetactivityEndDate()); }

}  // namespace karvelon
