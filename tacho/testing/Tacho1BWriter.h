#pragma once
// Test-only writer of first-generation card files and vehicle-unit transfers, byte by byte from
// the record layouts, independent of the decoding code. Texts are written as given (ASCII or
// ISO 8859-1 bytes); times are UTC date-times written as TimeReal seconds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon::testing {

using ByteVector = std::vector<std::uint8_t>;

// Big-endian byte sink.
class ByteSink {
public:
    ByteSink& U8(std::uint32_t value);
    ByteSink& U16(std::uint32_t value);
    ByteSink& U24(std::uint32_t value);
    ByteSink& U32(std::uint32_t value);
    // Seconds since 1970-01-01 of a UTC date-time, rounded to the second.
    ByteSink& TimeReal(TDateTime date);
    ByteSink& Raw(std::span<const std::uint8_t> bytes);
    // The text cut or padded with fill to n bytes.
    ByteSink& Text(std::string_view text, std::size_t n, char fill = ' ');
    // A code-page byte, then the text in n - 1 bytes.
    ByteSink& CodePageText(std::string_view text, std::size_t n, std::uint8_t codePage = 1);
    ByteSink& Fill(std::size_t n, std::uint8_t value = 0);
    // Packed BCD century, year, month, day.
    ByteSink& BcdDate(int year, int month, int day);

    const ByteVector& Bytes() const { return bytes_; }
    ByteVector Take() { return std::move(bytes_); }
    std::size_t Size() const { return bytes_.size(); }

private:
    ByteVector bytes_;
};

std::uint32_t ToTimeReal(TDateTime date);

// ---- Records shared by cards and vehicle units ------------------------------------------------

struct FullCardNumber {  // 18 bytes
    std::uint8_t cardType = 1;
    std::uint8_t nation = 0x11;
    std::string number = "1000000123456700";
    void Write(ByteSink& sink) const;
};

struct SpecificConditionRecord {  // 5 bytes
    TDateTime time = 0;
    std::uint8_t type = 0;
    void Write(ByteSink& sink) const;
};

struct PlaceRecord {  // 10 bytes
    TDateTime entryTime = 0;
    std::uint8_t entryType = 0;  // 0 begin, 1 end of the daily work period
    std::uint8_t country = 0x11;
    std::uint8_t region = 0;
    std::uint32_t odometer = 0;
    void Write(ByteSink& sink) const;
};

// One activity change word: slot 0 driver / 1 co-driver, crew, card not inserted, activity
// 0 rest / 1 availability / 2 work / 3 driving, minute of the day.
std::uint16_t ActivityChange(int slot, bool crew, bool cardNotInserted, int activity, int minute);

// ---- Card files ----------------------------------------------------------------------------

// One record of a card file: tag, appendix (0 data, 1 signature), length, bytes. A declared
// length, when set, is written instead of the size of the bytes (malformed files).
struct CardRecord {
    std::uint16_t tag = 0;
    std::uint8_t appendix = 0;
    ByteVector bytes;
    std::optional<std::uint16_t> declaredLength;
};

// A card file as a list of records, to tweak before writing.
class CardFileBuilder {
public:
    CardFileBuilder& AddEF(std::uint16_t tag, ByteVector data);
    CardFileBuilder& AddSignature(std::uint16_t tag, ByteVector signature);
    CardFileBuilder& AddRecord(CardRecord record);
    // Removes every record (data and signature) of the tag.
    CardFileBuilder& Remove(std::uint16_t tag);
    // Inserts before the first record of the tag (at the end when there is none).
    CardFileBuilder& InsertBefore(std::uint16_t tag, CardRecord record);
    // Moves the records of tag (with their signatures) before the first record of beforeTag.
    CardFileBuilder& MoveBefore(std::uint16_t tag, std::uint16_t beforeTag);
    // The data record of the tag, or nullptr.
    CardRecord* FindEF(std::uint16_t tag);

    std::vector<CardRecord>& Records() { return records_; }
    ByteVector Build() const;

private:
    std::vector<CardRecord> records_;
};

enum class CardKind : std::uint8_t { Driver = 1, Workshop = 2, Control = 3, Company = 4 };

struct CardEventRecord {  // 24 bytes; also the card fault record
    std::uint8_t group = 0;  // which of the per-type groups it is written to
    std::uint8_t type = 0;
    TDateTime begin = 0;
    TDateTime end = 0;
    std::uint8_t nation = 0x11;
    std::string registration;
};

struct CardVehicleRecord {  // 31 bytes
    std::uint32_t odometerBegin = 0;
    std::uint32_t odometerEnd = 0;
    TDateTime firstUse = 0;
    TDateTime lastUse = 0;
    std::uint8_t nation = 0x11;
    std::string registration;
    std::uint16_t vuDataBlockCounter = 0;
};

// Control activity of a driver card (0x0508) and the records of 0x050C and 0x050D (46 bytes).
struct CardActivityRecord46 {
    std::uint8_t type = 0;
    TDateTime time = 0;
    std::uint8_t cardType = 1;
    std::uint8_t cardNation = 0x11;
    std::string cardNumber;
    std::uint8_t vehicleNation = 0x11;
    std::string registration;  // written after its code-page byte
    TDateTime periodBegin = 0;
    TDateTime periodEnd = 0;
    void Write(ByteSink& sink) const;
};

struct CardDailyRecord {
    TDateTime date = 0;  // midnight UTC
    std::uint16_t presenceCounter = 1;
    std::uint16_t distance = 0;
    std::vector<std::uint16_t> changes;  // ActivityChange words
    std::size_t Size() const { return 12 + 2 * changes.size(); }
};

struct CardActivityData {
    // Size of the cyclic buffer; 0 = the records' size plus 16 free bytes.
    std::uint16_t structureLength = 0;
    // Where the oldest record starts in the buffer (records wrap past its end).
    std::uint16_t oldestOffset = 0;
    std::vector<CardDailyRecord> days;
};

// A card file with its typical EFs and valid content. Counts are kept small.
struct CardFileContent {
    CardKind kind = CardKind::Driver;

    // EF ICC and IC
    std::array<std::uint8_t, 8> extendedSerialNumber = {0x00, 0x00, 0x12, 0x34, 0x0B, 0x06,
                                                          0x01, 0x02};
    std::string approvalNumber = "e1-0001";
    std::uint32_t icSerialNumber = 0x01020304;

    ByteVector caCertificate;    // EF 0xC108; empty: 194 filler bytes
    ByteVector cardCertificate;  // EF 0xC100; empty: 194 filler bytes

    // EF Identification
    std::uint8_t issuingNation = 0x11;
    std::string cardNumber = "1000000123456700";
    std::string issuingAuthority = "PREFECTURE DE TEST";
    TDateTime issueDate = 0;
    TDateTime validityBegin = 0;
    TDateTime expiryDate = 0;
    std::string surname = "DUPONT";
    std::string firstNames = "JEAN";
    std::array<int, 3> birthDate = {1970, 5, 17};  // year, month, day
    std::string preferredLanguage = "fr";
    std::string bodyName = "ENTREPRISE TEST";  // workshop, control body or company
    std::string bodyAddress = "1 RUE DE L'ESSAI";

    // EF Driving_Licence_Info (driver cards)
    std::string licenceAuthority = "PREFECTURE DE TEST";
    std::uint8_t licenceNation = 0x11;
    std::string licenceNumber = "LIC0000012345678";

    // Application identification counts
    std::uint16_t structureVersion = 0x0100;
    std::uint8_t eventsPerType = 2;
    std::uint8_t faultsPerType = 2;
    std::uint16_t vehicleRecords = 4;
    std::uint8_t placeRecords = 6;
    std::uint8_t calibrationRecords = 2;
    std::uint16_t controlActivityRecords = 4;
    std::uint16_t companyActivityRecords = 4;

    // Content
    std::vector<CardEventRecord> events;
    std::vector<CardEventRecord> faults;
    CardActivityData activity;
    std::vector<CardVehicleRecord> vehicles;
    std::vector<PlaceRecord> places;
    // Slot of the oldest place: the places fill the slots from there, wrapping past the last
    // one; the newest-record pointer names the slot of the last place.
    std::uint8_t placesOldestSlot = 0;
    // Driver cards hold 56 specific conditions, workshop cards 2.
    std::vector<SpecificConditionRecord> specificConditions;
    CardActivityRecord46 lastControl;
    TDateTime lastCardDownload = 0;
    // 0x050C (control cards) or 0x050D (company cards), oldest first, from the slot
    // activityRecordsOldestSlot on and wrapping past the last slot; the newest-record pointer
    // names the slot of the last record.
    std::vector<CardActivityRecord46> activityRecords;
    std::uint16_t activityRecordsOldestSlot = 0;
    // Workshop cards: 0x0509 holds the number of calibrations since the last download.
    std::uint16_t calibrationsSinceDownload = 1;

    // Signs each signable data record with this (fid, data) -> 128 bytes; unset: 128 filler
    // bytes. signEFs false: no signature records.
    std::function<ByteVector(std::uint16_t, std::span<const std::uint8_t>)> signer;
    bool signEFs = true;
};

// Sensible content for the kind: one or two events, vehicles, places and days.
CardFileContent TypicalCardContent(CardKind kind);
// The typical content with one record per event and fault group, one vehicle, two places: small
// files (fuzz seeds).
CardFileContent SmallCardContent(CardKind kind);

// The records of a card file in download order: ICC, IC, certificates, application
// identification, identification, then the EFs of the kind.
CardFileBuilder MakeCardFile(const CardFileContent& content);

// Content of single EFs, for tests that assemble files by hand.
ByteVector ApplicationIdentificationEF(const CardFileContent& content);
ByteVector IdentificationEF(const CardFileContent& content);
ByteVector CardActivityEF(const CardActivityData& activity);

// ---- Vehicle-unit transfers ------------------------------------------------------------------

struct VuCompanyLock {  // 98 bytes
    TDateTime lockIn = 0;
    TDateTime lockOut = 0;
    std::string companyName;
    std::string companyAddress;
    FullCardNumber companyCard{4, 0x11, "C000000123456700"};
};

struct VuControlActivity {  // 31 bytes
    std::uint8_t controlType = 0;
    TDateTime time = 0;
    FullCardNumber controlCard{3, 0x11, "K000000123456700"};
    TDateTime periodBegin = 0;
    TDateTime periodEnd = 0;
};

struct VuOverviewData {
    ByteVector memberStateCertificate;  // empty: 194 filler bytes
    ByteVector vuCertificate;           // empty: 194 filler bytes
    std::string vin = "VF1ABCDEF12345678";
    std::uint8_t registrationNation = 0x11;
    std::uint8_t codePage = 1;
    std::string registration = "AB-123-CD";
    TDateTime currentDateTime = 0;
    TDateTime downloadablePeriodBegin = 0;
    TDateTime downloadablePeriodEnd = 0;
    std::uint8_t cardSlotsStatus = 0;
    TDateTime downloadingTime = 0;
    FullCardNumber downloadingCard{3, 0x11, "K000000123456700"};
    std::string companyOrWorkshopName;
    std::vector<VuCompanyLock> companyLocks;
    std::vector<VuControlActivity> controls;
};

struct VuCardIWRecord {  // 129 bytes
    std::string surname = "DUPONT";
    std::string firstNames = "JEAN";
    FullCardNumber card;
    TDateTime cardExpiry = 0;
    TDateTime insertion = 0;
    std::uint32_t odometerAtInsertion = 0;
    std::uint8_t slot = 0;
    TDateTime withdrawal = 0;  // unset (0) writes the largest TimeReal: card still inserted
    std::uint32_t odometerAtWithdrawal = 0;
    std::uint8_t previousNation = 0;
    std::string previousRegistration;
    TDateTime previousWithdrawal = 0;
    std::uint8_t manualInput = 0;
};

struct VuPlaceRecord {  // 28 bytes
    FullCardNumber card;
    PlaceRecord place;
};

struct VuActivityDay {
    TDateTime date = 0;  // midnight UTC
    std::uint32_t odometerAtMidnight = 0;
    std::vector<VuCardIWRecord> cardRecords;
    std::vector<std::uint16_t> changes;
    std::vector<VuPlaceRecord> places;
    std::vector<SpecificConditionRecord> specificConditions;
};

struct VuFaultEvent {  // 82 bytes (faults), 83 (events, with the similar events number)
    std::uint8_t type = 0;
    std::uint8_t purpose = 0;
    TDateTime begin = 0;
    TDateTime end = 0;
    std::array<FullCardNumber, 4> cards;  // driver, co-driver at begin; driver, co-driver at end
    std::uint8_t similarEvents = 0;
};

struct VuOverSpeedingEvent {  // 31 bytes
    std::uint8_t type = 7;
    std::uint8_t purpose = 0;
    TDateTime begin = 0;
    TDateTime end = 0;
    std::uint8_t maxSpeed = 0;
    std::uint8_t averageSpeed = 0;
    FullCardNumber card;
    std::uint8_t similarEvents = 0;
};

struct VuTimeAdjustment {  // 98 bytes
    TDateTime oldTime = 0;
    TDateTime newTime = 0;
    std::string workshopName;
    std::string workshopAddress;
    FullCardNumber workshopCard{2, 0x11, "W000000123456700"};
};

struct VuEventsFaultsData {
    std::vector<VuFaultEvent> faults;
    std::vector<VuFaultEvent> events;
    TDateTime lastOverspeedControlTime = 0;
    TDateTime firstOverspeedSince = 0;
    std::uint8_t numberOfOverspeedSince = 0;
    std::vector<VuOverSpeedingEvent> overSpeedingEvents;
    std::vector<VuTimeAdjustment> timeAdjustments;
};

struct VuSpeedBlock {  // 64 bytes
    TDateTime begin = 0;
    std::array<std::uint8_t, 60> speeds{};
};

struct VuCalibration {  // 167 bytes
    std::uint8_t purpose = 1;
    std::string workshopName = "GARAGE TEST";
    std::string workshopAddress = "2 RUE DU CONTROLE";
    FullCardNumber workshopCard{2, 0x11, "W000000123456700"};
    TDateTime workshopCardExpiry = 0;
    std::string vin = "VF1ABCDEF12345678";
    std::uint8_t registrationNation = 0x11;
    std::string registration = "AB-123-CD";
    std::uint16_t w = 8000;
    std::uint16_t k = 8000;
    std::uint16_t l = 3000;
    std::string tyreSize = "315/80 R 22.5";
    std::uint8_t authorisedSpeed = 90;
    std::uint32_t oldOdometer = 0;
    std::uint32_t newOdometer = 0;
    TDateTime oldTime = 0;
    TDateTime newTime = 0;
    TDateTime nextCalibration = 0;
};

struct VuTechnicalData {
    std::string manufacturerName = "FABRICANT TEST";
    std::string manufacturerAddress = "3 AVENUE DES ESSAIS";
    std::string partNumber = "1381.1234567890";
    std::uint32_t serialNumber = 123456;
    std::string softwareVersion = "0301";
    TDateTime softwareInstallationDate = 0;
    TDateTime manufacturingDate = 0;
    std::string approvalNumber = "e1-84";
    std::uint32_t sensorSerialNumber = 654321;
    std::string sensorApprovalNumber = "e1-85";
    TDateTime sensorPairingDateFirst = 0;
    std::vector<VuCalibration> calibrations;
};

// One transfer block: tag, data (everything after the tag, before the signature), signature.
struct VuBlock {
    std::uint16_t tag = 0;
    ByteVector data;
    ByteVector signature;  // 128 bytes; empty: none written
};

// The blocks of a transfer, to tweak before writing.
class VuTransferBuilder {
public:
    VuTransferBuilder& Add(VuBlock block);
    VuTransferBuilder& Remove(std::uint16_t tag);
    // A 0x7606 block: the tag followed by the bytes of a card file.
    VuTransferBuilder& AddCardDownload(const ByteVector& cardFile);
    std::vector<VuBlock>& Blocks() { return blocks_; }
    ByteVector Build() const;

private:
    std::vector<VuBlock> blocks_;
};

// Block data in the transfer layout.
ByteVector VuOverviewBlock(const VuOverviewData& data);
ByteVector VuActivitiesBlock(const VuActivityDay& day);
ByteVector VuEventsFaultsBlock(const VuEventsFaultsData& data);
ByteVector VuDetailedSpeedBlock(const std::vector<VuSpeedBlock>& blocks);
ByteVector VuTechnicalDataBlock(const VuTechnicalData& data);

struct VuTransferContent {
    VuOverviewData overview;
    std::vector<VuActivityDay> days;
    std::optional<VuEventsFaultsData> eventsFaults = VuEventsFaultsData{};
    std::optional<std::vector<VuSpeedBlock>> speed;
    std::optional<VuTechnicalData> technical = VuTechnicalData{};
    // Signs each block with this (tag, block data after the tag; for the overview, after its
    // two certificates) -> 128 bytes; unset: 128 filler bytes.
    std::function<ByteVector(std::uint16_t, std::span<const std::uint8_t>)> signer;
};

// Content with an overview downloaded on the given day and two activity days before it.
VuTransferContent TypicalVuContent(TDateTime downloadDate);
// Overview, days, events and faults, detailed speed, technical data.
VuTransferBuilder MakeVuTransfer(const VuTransferContent& content);

// ---- Variants --------------------------------------------------------------------------------

// The first keep bytes.
ByteVector Truncated(const ByteVector& file, std::size_t keep);
// The file followed by count bytes of value.
ByteVector Padded(const ByteVector& file, std::size_t count, std::uint8_t value = 0);
// The header some downloads carry: 0x00 0x00, the big-endian length, then the header bytes.
ByteVector Prefixed(const ByteVector& file, const ByteVector& header);
// A card download as some vehicle units send it: 0x76 0x06 then the card file.
ByteVector WithCardDownloadTag(const ByteVector& cardFile);

}  // namespace karvelon::testing
