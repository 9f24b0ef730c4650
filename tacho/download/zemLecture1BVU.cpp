// Vehicle-unit transfers: the block decoders of TZEMLecture1B.
#include <algorithm>
#include <array>

#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/download/zemVuBlocks1B.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {

// Walks the transfer buffer from front to back: a tag word picks a block decoder, which reads its
// fields in stored order and leaves the shared read position where the block's data ends. That
// position is the only measure of a block's size, so a field read too short or too long shifts the
// signature and everything after it. Decoded records go straight into the result list, except card
// insertions and places, which wait in the temporary lists because several day blocks can hold the
// same one. Header values go into the source information, and the closing step runs once the last
// tag has been read.
constexpr double kLastSecond = 86399.0 / 86400.0;  // 23:59:59

// Stops at the buffer's end instead of passing it, so the record loops, which compare the position
// with the size, still end when the data is cut short.
void Skip(TBufferMemoire& buffer, std::size_t count) {
    buffer.SetPosition(std::min(buffer.Size(), buffer.Position() + count));
}

// Card type (skipped), member state, card number: a driver identity of its event alone.
std::shared_ptr<TID1BConducteur> ReadCardIdentity(TBufferMemoire& buffer) {
    // Consumes 18 bytes (1 + 1 + 16) whether or not a card was present, so the fields after it
    // stay aligned.
    buffer.ReadByte();
    const std::uint8_t nation = buffer.ReadByte();
    const std::string number = buffer.ReadText(16);
    return std::make_shared<TID1BConducteur>(nation, "", "", number);
}

}  // namespace

void TZEMLecture1B::DecodeVUData(bool checkSignatures) {
    auto info = std::make_unique<TsourceSpecificInfoTachy>();
    // The plain pointer is taken before ownership moves to info_; the object itself does not move,
    // so vu_ stays valid for as long as info_ keeps it.
    vu_ = info.get();
    card_ = nullptr;
    info_ = std::move(info);
    efList_.Clear();
    // Made once per transfer, not per block: the lists of records already met must span all the
    // day blocks to catch repeats between them.
    temp_ = std::make_unique<TTempLists>();
    buffer_.SetPosition(0);
    // A tag needs two bytes, so a single byte left at the end is not read.
    while (buffer_.Position() + 1 < buffer_.Size()) {
        const std::uint16_t tag = buffer_.ReadWord();
        // A word outside the range is passed over and the search goes on two bytes later; this
        // also steps over padding or damaged content between blocks.
        if (tag >= kVuOverview && tag <= kVuTechnicalData) DecodeVuBlock(tag);
    }
    FinishDecoding(checkSignatures, kVuMemberStateCertificate, kVuCertificate);
}

// One block: its entry records where its data starts, what the decoder consumed and where the
// 128-byte signature that follows stands.
void TZEMLecture1B::DecodeVuBlock(std::uint16_t tag) {
    // The list holds each entry through its own pointer, so this one stays valid when the overview
    // case adds two more entries.
    TEFFileLecture1B* entry = efList_.Add(tag);
    // Taken after the tag was read, so the tag word is not part of the signed data.
    std::size_t start = buffer_.Position();
    switch (tag) {
        case kVuOverview:
            // The certificates are not signed: the signed data begins with the VIN.
            efList_.Add(kVuMemberStateCertificate)->DataPosition = start;
            efList_.Add(kVuCertificate)->DataPosition = start + kVuCertificateSize;
            // The two certificates were added last, so they are the final two entries of the list;
            // both have the same length.
            for (std::size_t i = efList_.GetCount() - 2; i < efList_.GetCount(); ++i)
                efList_.GetItem(i)->DataLength = kVuCertificateSize;
            Skip(buffer_, 2 * kVuCertificateSize);
            // Moves the start past both certificates, so that the length computed after the switch
            // covers the signed part alone.
            start = buffer_.Position();
            DecodeVuOverview();
            break;
        case kVuActivities: DecodeVuActivities(); break;
        case kVuEventsFaults: DecodeVuEventsAndFaults(); break;
        case kVuDetailedSpeed: DecodeVuDetailedSpeed(); break;
        default: DecodeVuTechnicalData(); break;
    }
    entry->DataPosition = start;
    // The length is what the decoder consumed, not a stored value. A decoder must therefore read
    // or skip every field of its block, even those it has no use for.
    entry->DataLength = buffer_.Position() - start;
    entry->SignaturePosition = buffer_.Position();
    entry->SignatureLength = kVuSignatureSize;
    entry->HasSignature = true;
    Skip(buffer_, kVuSignatureSize);
}

void TZEMLecture1B::DecodeVuOverview() {
    TBufferMemoire& b = buffer_;
    vin_ = b.ReadText(17);
    vu_->vehicleIdentificationNumber = vin_;
    vu_->vehicleRegistrationNation = b.ReadByte();
    vu_->vehicleRegistrationNumber = CleanFileNamePart(ReadCodePageText(b, 14));
    downloadDate_ = b.ReadTimeReal();
    vu_->DateHeureDownload = downloadDate_;
    Skip(b, 9);  // downloadable period, card slots status
    vu_->downloadingTime = b.ReadTimeReal();
    Skip(b, 54);  // full card number, company or workshop name
    // The stored count drives the loop, and the position check ends it early when a damaged count
    // promises more records than the buffer holds. The other record loops work the same way.
    for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
        // Fields are read into locals first because C++ leaves the evaluation order of function
        // arguments open; reads placed inside the constructor call could take the bytes in the
        // wrong order.
        const TDateTime lockIn = b.ReadTimeReal();
        const TDateTime lockOut = b.ReadTimeReal();
        std::string name = ReadPrintableCodePageText(b, 36);
        std::string address = ReadPrintableCodePageText(b, 36);
        b.ReadByte();  // card type
        const std::uint8_t nation = b.ReadByte();
        std::string number = b.ReadText(16);
        events_.Add(std::make_unique<TEventCompanyLock>(std::move(name), lockIn, lockOut,
                                                        std::move(address), std::move(number),
                                                        nation));
    }
    for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
        const std::uint8_t type = b.ReadByte();
        const TDateTime time = b.ReadTimeReal();
        auto record = std::make_unique<TEventZEMVuControlActivityRecord>(time, time);
        // The high four bits are independent flags: 0xA0 sets both CardDownloading and Printing.
        record->CardDownloading = (type & 0x80) != 0;
        record->VuDownloading = (type & 0x40) != 0;
        record->Printing = (type & 0x20) != 0;
        record->Display = (type & 0x10) != 0;
        record->CardType = b.ReadByte();
        record->CardIssuingMemberState = b.ReadByte();
        record->CardNumber = b.ReadText(16);
        record->DownloadPeriodBegin = b.ReadTimeReal();
        record->DownloadPeriodEnd = b.ReadTimeReal();
        events_.Add(std::move(record));
    }
}

void TZEMLecture1B::DecodeVuActivities() {
    TBufferMemoire& b = buffer_;
    const TDateTime day = DateOf(b.ReadTimeReal());
    // The odometer value is read before the card records because a stay that runs past this day is
    // closed with it.
    const auto midnight = static_cast<std::int32_t>(b.ReadUInt24());
    DecodeVuCardIWRecords(day, midnight);
    const int changes = b.ReadWord();
    auto odometer = std::make_unique<TEventKilometrage>(day, day);
    odometer->OdometerValue = midnight;
    events_.Add(std::move(odometer));
    for (int i = 0; i < changes && MoreRecords(); ++i) {
        const std::uint16_t w = b.ReadWord();
        const TActiviteType kind = ActivityOfBits1B(w);
        // The low 11 bits are minutes since midnight, bit 13 selects 2 or 1, bit 14 is passed as a
        // flag and bit 15 is the slot. For 0xA1E0 that gives 480 minutes, so 08:00, then 2, false
        // and slot 1.
        auto activite = std::make_unique<TEventActivite>(
            kind, TruncateSeconds(day + (w & 0x7FF) * kOneMinute), (w & 0x2000) != 0 ? 2 : 1,
            kind, (w & 0x4000) != 0, 0, (w >> 15) & 1, "", "");
        activite->Lecture = Lecture;
        events_.Add(std::move(activite));
    }
    DecodeVuPlaces();
    const int conditions = b.ReadWord();
    for (int i = 0; i < conditions && MoreRecords(); ++i) {
        const TDateTime time = b.ReadTimeRealMinute();
        const std::uint8_t type = b.ReadByte();
        // Tested only after the whole record is read, so that an empty record still moves the
        // position on. The order number keeps counting over empty records and may have gaps.
        if (time == kTimeRealZero) continue;
        events_.Add(std::make_unique<TEventSpecificCondition>(type, time))->OriginalOrder = i;
    }
}

void TZEMLecture1B::DecodeVuPlaces() {
    TBufferMemoire& b = buffer_;
    TEventList& places = temp_->places;
    for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
        Skip(b, 18);  // full card number
        const TDateTime entry = b.ReadTimeRealMinute();
        const auto entryType = static_cast<TentryTypeDailyWorkPeriod>(b.ReadByte());
        const std::uint8_t country = b.ReadByte();
        const std::uint8_t region = b.ReadByte();
        const auto odometer = static_cast<std::int32_t>(b.ReadUInt24());
        if (entry == kTimeRealZero) continue;
        auto place = std::make_unique<TEventPlaceRecord>(odometer, entry, std::to_string(country),
                                                         region, entryType);
        // The index receives the event that the list now holds, so a later day block with an equal
        // place finds it and adds nothing.
        if (!temp_->placesMet.HasEqualEvent(*place)) temp_->placesMet.Add(places.Add(std::move(place)));
    }
}

void TZEMLecture1B::DecodeVuCardIWRecords(TDateTime day, std::int32_t midnightOdometer) {
    // A four-byte time with all bits set falls in February 2106, beyond this limit, which marks a
    // card that had not been withdrawn.
    static const TDateTime kNoWithdrawal = EncodeDate(2106, 1, 1);
    TBufferMemoire& b = buffer_;
    TEventList& list = temp_->cardIW;
    for (int n = b.ReadWord(); n > 0 && MoreRecords(); --n) {
        std::string surname = ReadCodePageText(b, 36);
        std::string firstNames = ReadCodePageText(b, 36);
        b.ReadByte();  // card type
        const std::uint8_t nation = b.ReadByte();
        const std::string number = b.ReadText(16);
        b.ReadTimeRealMinute();  // card expiry
        TDateTime insertion = b.ReadTimeRealMinute();
        std::int32_t odometerIn = static_cast<std::int32_t>(b.ReadUInt24());
        const std::int32_t slot = b.ReadByte();
        TDateTime withdrawal = b.ReadTimeRealMinute();
        std::int32_t odometerOut = static_cast<std::int32_t>(b.ReadUInt24());
        b.ReadByte();  // previous vehicle nation
        std::string previousRegistration = ReadCodePageText(b, 14);
        const TDateTime previousWithdrawal = b.ReadTimeRealMinute();
        const std::int32_t manualInput = b.ReadByte();

        bool terminated = false;
        bool takeOver = false;
        // A stay over several days is cut to the day of the block. A card inserted on Monday at
        // 20:00 and withdrawn on Tuesday at 06:00 gives 20:00 to 23:59:59 in Monday's block, with
        // that block's odometer value, and 00:00 to 06:00 in Tuesday's, marked as taken over.
        if (!(withdrawal > kNoWithdrawal)) {
            if (DateOf(insertion) != DateOf(withdrawal)) {
                if (day != DateOf(insertion)) {
                    insertion = day;
                    takeOver = true;
                }
                if (day != DateOf(withdrawal)) {
                    withdrawal = day + kLastSecond;
                    odometerOut = midnightOdometer;
                }
            }
            // Set for every stay with a withdrawal time up to the limit, including one whose end
            // was just cut to the end of the day.
            terminated = true;
        } else {
            withdrawal = day + kLastSecond;
        }
        // A record with both times zero has equal dates, so it arrives here uncut and is dropped.
        if (insertion == kTimeRealZero) continue;
        // Called twice for a new record, so the texts are copied; moving them would leave the
        // second event with empty names.
        const auto make = [&](std::shared_ptr<TID1BConducteur> identity) {
            return std::make_unique<TeventVuCardIWRecord>(
                odometerIn, insertion, withdrawal, odometerOut, slot, previousRegistration,
                previousWithdrawal, manualInput, std::move(identity), surname, firstNames, terminated,
                takeOver);
        };
        // The trial event has no identity, so a repeated record adds nothing to the identity list.
        // Only a record that is kept looks up or adds its driver there, which lets several
        // insertions share one identity. The comparison comes after the cut to the day, so the
        // parts of one stay on different days remain distinct.
        if (temp_->cardIWMet.HasEqualEvent(*make(nullptr))) continue;
        temp_->cardIWMet.Add(list.Add(make(list.GetID1BList().FindOrAdd(
            std::make_unique<TID1BConducteur>(nation, firstNames, surname, number)))));
    }
}

void TZEMLecture1B::DecodeVuEventsAndFaults() {
    TBufferMemoire& b = buffer_;
    // Faults are stored before events. Both have the same layout, except that an event ends with
    // one more byte, the count of similar events, which must be read in the second pass only.
    for (int pass = 0; pass < 2; ++pass) {
        const bool events = pass == 1;
        for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
            const std::int32_t type = b.ReadByte();
            const std::int32_t purpose = b.ReadByte();
            const TDateTime begin = b.ReadTimeRealMinute();
            const TDateTime end = b.ReadTimeRealMinute();
            std::array<std::shared_ptr<TID1BConducteur>, 4> cards{};
            // The four identities are read in stored order and passed on in that order.
            for (auto& card : cards) card = ReadCardIdentity(b);
            if (events) {
                const std::int32_t similar = b.ReadByte();
                events_.Add(std::make_unique<TEventVuEvent>(type, begin, end, purpose, cards[0],
                                                            cards[1], cards[2], cards[3], similar));
            } else {
                events_.Add(std::make_unique<TEventVuFault>(type, begin, end, purpose, cards[0],
                                                            cards[1], cards[2], cards[3]));
            }
        }
    }
    Skip(b, 9);  // over-speeding control data
    for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
        const std::int32_t type = b.ReadByte();
        const std::int32_t purpose = b.ReadByte();
        const TDateTime begin = b.ReadTimeRealMinute();
        const TDateTime end = b.ReadTimeRealMinute();
        const std::int32_t maxSpeed = b.ReadByte();
        const std::int32_t averageSpeed = b.ReadByte();
        std::shared_ptr<TID1BConducteur> card = ReadCardIdentity(b);
        const std::int32_t similar = b.ReadByte();
        // The average speed is passed before the maximum, the reverse of the order in which they
        // are stored.
        events_.Add(std::make_unique<TEventOverSpeeding>(type, begin, end, purpose, averageSpeed,
                                                         maxSpeed, card, similar));
    }
    // The count byte is read while the argument is evaluated, so the skip starts right after it: a
    // count of 2 passes over 196 bytes.
    Skip(b, static_cast<std::size_t>(b.ReadByte()) * 98);  // time adjustments
}

void TZEMLecture1B::DecodeVuDetailedSpeed() {
    TBufferMemoire& b = buffer_;
    for (int n = b.ReadWord(); n > 0 && MoreRecords(); --n) {
        const TDateTime begin = b.ReadTimeReal();
        // One speed per second of the minute that starts at the time just read. The array starts
        // at zero for each record, so no value carries over from the previous minute.
        std::array<std::uint8_t, 60> speeds{};
        b.Read(speeds.data(), speeds.size());
        // Trailing zeros are cut off and the rest gives the duration: 45 seconds ending in a
        // non-zero speed, then 15 zeros, make an event of 45 seconds. Zeros between other speeds
        // stay, and a minute of zeros alone makes no event.
        std::size_t used = speeds.size();
        while (used > 0 && speeds[used - 1] == 0) --used;
        if (used == 0) continue;
        events_.Add(std::make_unique<TEventVitesse>(
            std::span<const std::uint8_t>(speeds.data(), used), static_cast<std::int32_t>(used),
            begin));
    }
}

void TZEMLecture1B::DecodeVuTechnicalData() {
    TBufferMemoire& b = buffer_;
    vu_->vuManufacturerName = ReadCodePageText(b, 36);
    vu_->vuManufacturerAddress = ReadCodePageText(b, 36);
    vu_->vuPartNumber = b.ReadText(16);
    // Only the leading number of the serial field is kept; the four bytes after it are skipped to
    // stay aligned.
    vu_->vuSerialNumber = std::to_string(b.ReadLong());
    Skip(b, 4);
    vu_->vuSoftwareVersion = b.ReadText(4);
    vu_->vuSoftInstallationDate = FormatDateTime1B(b.ReadTimeReal());
    vu_->vuManufacturingDate = FormatDateTime1B(b.ReadTimeReal());
    vu_->vuApprovalNumber = b.ReadText(8);
    vu_->sensorSerialNumber = std::to_string(b.ReadLong());
    Skip(b, 4);
    vu_->sensorApprovalNumber = b.ReadText(8);
    vu_->sensorPairingDateFirst = FormatDateTime1B(b.ReadTimeReal());
    DecodeVuCalibrations();
}

void TZEMLecture1B::DecodeVuCalibrations() {
    // A new time beyond this limit counts as unset, and the calibration is then dated by its old
    // time.
    static const TDateTime kLimit = EncodeDate(2100, 1, 1);
    TBufferMemoire& b = buffer_;
    for (int n = b.ReadByte(); n > 0 && MoreRecords(); --n) {
        const std::int32_t purpose = b.ReadByte();
        std::string name = ReadPrintableCodePageText(b, 36);
        std::string address = ReadPrintableCodePageText(b, 36);
        Skip(b, 2);  // workshop card type and member state
        std::string card = b.ReadText(16);
        // The sum follows the order of the skipped fields, 36 bytes in all.
        Skip(b, 4 + 17 + 1 + 14);  // card expiry, VIN, registration nation and number
        const std::int32_t w = b.ReadWord();
        const std::int32_t k = b.ReadWord();
        const std::int32_t l = b.ReadWord();
        std::string tyre = b.ReadPrintableText(15);
        const std::int32_t speed = b.ReadByte();
        const auto oldOdometer = static_cast<std::int32_t>(b.ReadUInt24());
        const auto newOdometer = static_cast<std::int32_t>(b.ReadUInt24());
        const TDateTime oldTime = b.ReadTimeReal();
        const TDateTime newTime = b.ReadTimeReal();
        const TDateTime next = b.ReadTimeReal();
        events_.Add(std::make_unique<TEventVuCalibration>(
            purpose, newTime <= kLimit ? newTime : oldTime, std::move(name), std::move(address),
            std::move(card), w, k, l, std::move(tyre), speed, oldOdometer, newOdometer, oldTime,
            next));
    }
}

}  // namespace karvelon
