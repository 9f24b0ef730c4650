/*
 * Turns plain content structures into the bytes of tachograph card files and vehicle-unit
 * transfers for tests. An EF or block is composed in its own ByteSink, whose chained calls append
 * big-endian fields, so the order of the calls is the layout. MakeCardFile and MakeVuTransfer pass
 * the finished pieces, with their signatures, to a builder that keeps them as a list until Build
 * joins them; in between, a test can drop, move or misdeclare them. The Typical and Small
 * functions supply ready content, and the last functions cut, pad or wrap finished bytes.
 */
#include "tacho/testing/Tacho1BWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace karvelon::testing {

namespace {

// Days from the TDateTime origin, 1899-12-30, to 1970-01-01; ToTimeReal subtracts them before
// scaling to seconds.
constexpr TDateTime kUnixEpoch = 25569.0;
constexpr std::size_t kCertificateSize = 194;
constexpr std::size_t kSignatureSize = 128;
constexpr std::uint8_t kCertificateFiller = 0xCE;
constexpr std::uint8_t kSignatureFiller = 0x5A;
// Written by WriteCardIW for a withdrawal of 0, which ToTimeReal would turn into 0 instead.
constexpr std::uint32_t kNoTime = 0xFFFFFFFF;

// Empty means not supplied and gives size filler bytes. Supplied bytes pass unchanged, whatever
// their length.
ByteVector OrFiller(const ByteVector& bytes, std::size_t size, std::uint8_t filler) {
    return bytes.empty() ? ByteVector(size, filler) : bytes;
}

// Packs the last two decimal digits into two nibbles: 47 gives 0x47. Hundreds are dropped, which
// is why BcdDate splits the year into two calls.
int Bcd(int value) { return ((value / 10) % 10) << 4 | (value % 10); }

// Records written into a fixed number of slots; the slots left are zero.
template <class Record, class WriteFn>
void WriteSlots(ByteSink& sink, const std::vector<Record>& records, std::size_t slots,
                std::size_t recordSize, WriteFn write) {
    // Records past the last slot are left out; the limit also keeps the subtraction below from
    // wrapping round.
    const std::size_t used = std::min(records.size(), slots);
    for (std::size_t i = 0; i < used; ++i) write(sink, records[i]);
    // recordSize must equal what write emits, since only the empty slots are sized by it: 2
    // records of 24 bytes in 6 slots are followed by 96 zeros.
    sink.Fill((slots - used) * recordSize);
}

// A count or record pointer in 1 or 2 bytes.
void WriteNumber(ByteSink& sink, std::size_t value, std::size_t bytes) {
    // Any width other than 1 is written as two bytes. Higher bits are cut off, so the caller must
    // choose a width that holds the value: 300 in one byte would read 44.
    if (bytes == 1) {
        sink.U8(static_cast<std::uint32_t>(value));
    } else {
        sink.U16(static_cast<std::uint32_t>(value));
    }
}

// Records preceded by their count in countBytes bytes.
template <class Record, class WriteFn>
void WriteCounted(ByteSink& sink, const std::vector<Record>& records, std::size_t countBytes,
                  WriteFn write) {
    WriteNumber(sink, records.size(), countBytes);
    for (const auto& record : records) write(sink, record);
}

// Emits 1 + 4 + 4 + 1 + 14 = 24 bytes, the record size GroupedEventsEF passes for its empty slots;
// change both together.
void WriteCardEvent(ByteSink& sink, const CardEventRecord& record) {
    sink.U8(record.type).TimeReal(record.begin).TimeReal(record.end).U8(record.nation);
    sink.CodePageText(record.registration, 14);
}

// Events (6 types) or faults (2 types): each type's records in its group of slots.
ByteVector GroupedEventsEF(const std::vector<CardEventRecord>& records, std::size_t groups,
                           std::size_t perGroup) {
    ByteSink sink;
    for (std::size_t group = 0; group < groups; ++group) {
        std::vector<CardEventRecord> inGroup;
        for (const auto& record : records) {
            // The group number is not written: a reader knows it only from the position of the
            // slots. A record whose group is not below groups matches no pass and is left out.
            if (record.group == group) inGroup.push_back(record);
        }
        // Padding each group to perGroup slots keeps the next one at a fixed offset: with 6 slots
        // per group, group 2 starts at 2 * 6 * 24 = 288.
        WriteSlots(sink, inGroup, perGroup, 24, WriteCardEvent);
    }
    return sink.Take();
}

ByteVector VehiclesUsedEF(const CardFileContent& content) {
    ByteSink sink;
    // Records are laid out from slot 0, so three vehicles that fit give pointer 2. The test for an
    // empty list keeps size() - 1 from wrapping round.
    sink.U16(content.vehicles.empty() ? 0 : static_cast<std::uint32_t>(content.vehicles.size() - 1));
    // 31 is the sum of the fields below: 3 + 3 + 4 + 4 + 1 + 14 + 2.
    WriteSlots(sink, content.vehicles, content.vehicleRecords, 31,
               [](ByteSink& s, const CardVehicleRecord& v) {
                   s.U24(v.odometerBegin).U24(v.odometerEnd).TimeReal(v.firstUse);
                   s.TimeReal(v.lastUse).U8(v.nation).CodePageText(v.registration, 14);
                   s.U16(v.vuDataBlockCounter);
               });
    return sink.Take();
}

// Records of a cyclic buffer of slots, oldest first from the slot oldest on, wrapping past the
// last slot (the older records are lost when there are more than slots); the slots left are
// zero. Returns the slot of the newest record (0 when there is none).
template <class Record, class WriteFn>
std::size_t WriteCyclicSlots(ByteVector& out, const std::vector<Record>& records,
                             std::size_t slots, std::size_t oldest, std::size_t recordSize,
                             WriteFn write) {
    // The whole area exists from the start, so records can land in wrapped order and untouched
    // slots stay zero.
    ByteVector area(slots * recordSize, 0);
    std::size_t newest = 0;
    // With no slots the loop must not run at all, because the modulo below would divide by zero.
    for (std::size_t i = 0; i < records.size() && slots > 0; ++i) {
        ByteSink record;
        write(record, records[i]);
        // With 5 slots and oldest 3, four records go to slots 3, 4, 0 and 1, and 1 is returned.
        newest = (oldest + i) % slots;
        // write must emit at most recordSize bytes: more would run into the next slot or, from the
        // last slot, past the end of the area.
        std::copy(record.Bytes().begin(), record.Bytes().end(),
                  area.begin() + static_cast<std::ptrdiff_t>(newest * recordSize));
    }
    out.insert(out.end(), area.begin(), area.end());
    return newest;
}

// A cyclic EF: the newest-record pointer in pointerBytes bytes, then the records in their slots.
template <class Record, class WriteFn>
ByteVector CyclicEF(const std::vector<Record>& records, std::size_t slots, std::size_t oldest,
                    std::size_t recordSize, std::size_t pointerBytes, WriteFn write) {
    ByteVector area;
    // The records are laid out before anything is emitted, because the pointer in front of them is
    // known only afterwards.
    const std::size_t newest = WriteCyclicSlots(area, records, slots, oldest, recordSize, write);
    ByteSink sink;
    WriteNumber(sink, newest, pointerBytes);
    sink.Raw(area);
    return sink.Take();
}

ByteVector PlacesEF(const CardFileContent& content) {
    // A place takes 4 + 1 + 1 + 1 + 3 = 10 bytes, and the pointer one byte.
    return CyclicEF(content.places, content.placeRecords, content.placesOldestSlot, 10, 1,
                    [](ByteSink& s, const PlaceRecord& p) { p.Write(s); });
}

ByteVector SpecificConditionsEF(const CardFileContent& content) {
    ByteSink sink;
    // There is no pointer here: records start at slot 0, each 5 bytes (time and type), and the
    // card kind alone fixes the number of slots.
    WriteSlots(sink, content.specificConditions, content.kind == CardKind::Workshop ? 2 : 56, 5,
               [](ByteSink& s, const SpecificConditionRecord& r) { r.Write(s); });
    return sink.Take();
}

// 0x050C and 0x050D: newest-record pointer, then the records in their slots.
ByteVector ActivityRecordsEF(const CardFileContent& content, std::size_t slots) {
    // 46 is the length CardActivityRecord46::Write emits: 1 + 4 + 1 + 1 + 16 + 1 + 14 + 4 + 4.
    return CyclicEF(content.activityRecords, slots, content.activityRecordsOldestSlot, 46, 2,
                    [](ByteSink& s, const CardActivityRecord46& r) { r.Write(s); });
}

// Workshop cards: calibration records (0x050A: total, newest pointer, 105-byte records, here
// empty) and sensor installation data (0x050B, 16 bytes).
ByteVector WorkshopCalibrationEF(const CardFileContent& content) {
    ByteSink sink;
    // The empty area is sized by the same calibrationRecords that ApplicationIdentificationEF
    // declares for a workshop card, so the two agree.
    sink.U16(0).U8(0).Fill(static_cast<std::size_t>(content.calibrationRecords) * 105);
    return sink.Take();
}

ByteVector IccEF(const CardFileContent& content) {
    ByteSink sink;
    // Only the serial and approval numbers come from the content; the other bytes are the same for
    // all cards.
    sink.U8(0).Raw(content.extendedSerialNumber).Text(content.approvalNumber, 8).U8(0xA1);
    sink.Raw(std::array<std::uint8_t, 5>{0x01, 0x02, 0x03, 0x04, 0x05}).U16(0x0102);
    return sink.Take();
}

ByteVector IcEF(const CardFileContent& content) {
    ByteSink sink;
    sink.U32(content.icSerialNumber).U32(0x0A0B0C0D);
    return sink.Take();
}

ByteVector TimeEF(TDateTime time) {
    ByteSink sink;
    sink.TimeReal(time);
    return sink.Take();
}

ByteVector CurrentUsageEF(const CardFileContent& content) {
    ByteSink sink;
    const std::string registration =
        content.vehicles.empty() ? std::string() : content.vehicles.back().registration;
    sink.TimeReal(content.lastCardDownload).U8(0x11).CodePageText(registration, 14);
    return sink.Take();
}

ByteVector DrivingLicenceEF(const CardFileContent& content) {
    ByteSink sink;
    sink.CodePageText(content.licenceAuthority, 36).U8(content.licenceNation);
    sink.Text(content.licenceNumber, 16);
    return sink.Take();
}

// A list of exceptions: the chip EFs, both certificates, the last download and the calibration
// counter go unsigned. Any other tag counts as signed, including one newly added to KindEFs.
bool IsSignedCardEF(std::uint16_t tag) {
    return tag != 0x0002 && tag != 0x0005 && tag != 0xC100 && tag != 0xC108 && tag != 0x050E &&
           tag != 0x0509;
}

ByteVector SignatureOf(const std::function<ByteVector(std::uint16_t, std::span<const std::uint8_t>)>&
                           signer,
                       std::uint16_t tag, const ByteVector& data) {
    // A signer's result is used as it is, whatever its length. Without a signer the 128 bytes do
    // not depend on the data, so they cannot pass a signature check.
    return signer ? signer(tag, data) : ByteVector(kSignatureSize, kSignatureFiller);
}

// The EFs of a card after its identification, by kind.
std::vector<std::pair<std::uint16_t, ByteVector>> KindEFs(const CardFileContent& content) {
    // Control and company cards hold a single activity EF and return here; driver and workshop
    // cards go on to the EFs they share.
    switch (content.kind) {
        case CardKind::Control:
            return {{0x050C, ActivityRecordsEF(content, content.controlActivityRecords)}};
        case CardKind::Company:
            return {{0x050D, ActivityRecordsEF(content, content.companyActivityRecords)}};
        default:
            break;
    }
    ByteSink lastControl;
    content.lastControl.Write(lastControl);
    std::vector<std::pair<std::uint16_t, ByteVector>> efs;
    // Control and company have already returned, so the else branch serves workshop cards.
    if (content.kind == CardKind::Driver) {
        efs.emplace_back(0x0521, DrivingLicenceEF(content));
        efs.emplace_back(0x050E, TimeEF(content.lastCardDownload));
    } else {
        ByteSink calibrations;
        calibrations.U16(content.calibrationsSinceDownload);
        efs.emplace_back(0x0509, calibrations.Take());
        efs.emplace_back(0x050A, WorkshopCalibrationEF(content));
        efs.emplace_back(0x050B, ByteVector(16, 0x5E));
    }
    // The group counts and slots per type fix the size of this EF and the next.
    // ApplicationIdentificationEF declares the same eventsPerType and faultsPerType, from which a
    // reader finds the groups.
    efs.emplace_back(0x0502, GroupedEventsEF(content.events, 6, content.eventsPerType));
    efs.emplace_back(0x0503, GroupedEventsEF(content.faults, 2, content.faultsPerType));
    efs.emplace_back(0x0504, CardActivityEF(content.activity));
    efs.emplace_back(0x0505, VehiclesUsedEF(content));
    efs.emplace_back(0x0506, PlacesEF(content));
    efs.emplace_back(0x0507, CurrentUsageEF(content));
    efs.emplace_back(0x0508, lastControl.Take());
    efs.emplace_back(0x0522, SpecificConditionsEF(content));
    return efs;
}

}  // namespace

// ---- ByteSink ----------------------------------------------------------------------------------

std::uint32_t ToTimeReal(TDateTime date) {
    // Catches unset dates: a TDateTime of 0 lies before the epoch and would otherwise turn into a
    // negative number of seconds.
    if (date <= kUnixEpoch) return 0;
    // Rounded, not truncated, because a time of day is a binary fraction and may fall just short
    // of its second. One and a half days after the epoch give 129600.
    return static_cast<std::uint32_t>(std::llround((date - kUnixEpoch) * 86400.0));
}

ByteSink& ByteSink::U8(std::uint32_t value) {
    // Keeps the low byte only, which lets U16, U24 and U32 pass shifted values without masking
    // them.
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

ByteSink& ByteSink::U16(std::uint32_t value) { return U8(value >> 8).U8(value); }

// Drops the top 8 bits. An odometer of 100000 (0x0186A0) becomes 01 86 A0.
ByteSink& ByteSink::U24(std::uint32_t value) { return U8(value >> 16).U16(value); }

ByteSink& ByteSink::U32(std::uint32_t value) { return U16(value >> 16).U16(value); }

ByteSink& ByteSink::TimeReal(TDateTime date) { return U32(ToTimeReal(date)); }

ByteSink& ByteSink::Raw(std::span<const std::uint8_t> bytes) {
    // The span must not view this sink's own buffer, as the insertion may move it.
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteSink& ByteSink::Text(std::string_view text, std::size_t n, char fill) {
    // Emits exactly n bytes whatever the text: a longer one is cut, a shorter one padded with
    // fill. Fixed-size records depend on this.
    for (std::size_t i = 0; i < n; ++i) {
        U8(static_cast<std::uint8_t>(i < text.size() ? text[i] : fill));
    }
    return *this;
}

ByteSink& ByteSink::CodePageText(std::string_view text, std::size_t n, std::uint8_t codePage) {
    // n includes the code page byte, so 14 leaves 13 characters and 36 leaves 35. It must be at
    // least 1, or n - 1 wraps round.
    return U8(codePage).Text(text, n - 1);
}

ByteSink& ByteSink::Fill(std::size_t n, std::uint8_t value) {
    bytes_.insert(bytes_.end(), n, value);
    return *this;
}

ByteSink& ByteSink::BcdDate(int year, int month, int day) {
    // 2006-11-28 becomes the four bytes 20 06 11 28.
    return U8(Bcd(year / 100)).U8(Bcd(year % 100)).U8(Bcd(month)).U8(Bcd(day));
}

// ---- Shared records ----------------------------------------------------------------------------

void FullCardNumber::Write(ByteSink& sink) const { sink.U8(cardType).U8(nation).Text(number, 16); }

void SpecificConditionRecord::Write(ByteSink& sink) const { sink.TimeReal(time).U8(type); }

void PlaceRecord::Write(ByteSink& sink) const {
    sink.TimeReal(entryTime).U8(entryType).U8(country).U8(region).U24(odometer);
}

std::uint16_t ActivityChange(int slot, bool crew, bool cardNotInserted, int activity, int minute) {
    // From the top: slot, crew and card flags of one bit each, two bits of activity, eleven of
    // minute. Activity 3 at minute 360 in slot 0 is 0x1800 + 0x168 = 0x1968. The masks keep an
    // out-of-range argument from spilling into its neighbours; activity 4, for example, becomes 0.
    return static_cast<std::uint16_t>((slot & 1) << 15 | (crew ? 1 : 0) << 14 |
                                      (cardNotInserted ? 1 : 0) << 13 | (activity & 3) << 11 |
                                      (minute & 0x7FF));
}

void CardActivityRecord46::Write(ByteSink& sink) const {
    sink.U8(type).TimeReal(time).U8(cardType).U8(cardNation).Text(cardNumber, 16);
    sink.U8(vehicleNation).CodePageText(registration, 14).TimeReal(periodBegin);
    sink.TimeReal(periodEnd);
}

// ---- CardFileBuilder ---------------------------------------------------------------------------

CardFileBuilder& CardFileBuilder::AddEF(std::uint16_t tag, ByteVector data) {
    // Appendix 0 marks data and 1 a signature under the same tag. With no declared length, Build
    // writes the real size.
    return AddRecord({tag, 0, std::move(data), std::nullopt});
}

CardFileBuilder& CardFileBuilder::AddSignature(std::uint16_t tag, ByteVector signature) {
    return AddRecord({tag, 1, std::move(signature), std::nullopt});
}

CardFileBuilder& CardFileBuilder::AddRecord(CardRecord record) {
    // Appended without looking for the tag, so a test can hold the same EF twice.
    records_.push_back(std::move(record));
    return *this;
}

CardFileBuilder& CardFileBuilder::Remove(std::uint16_t tag) {
    // Compares the tag alone, so the data and its signature go together.
    std::erase_if(records_, [tag](const CardRecord& r) { return r.tag == tag; });
    return *this;
}

CardFileBuilder& CardFileBuilder::InsertBefore(std::uint16_t tag, CardRecord record) {
    const auto at = std::find_if(records_.begin(), records_.end(),
                                 [tag](const CardRecord& r) { return r.tag == tag; });
    // When no record has the tag, the search ends at end() and the record is appended. Otherwise
    // it goes before the first match, so an EF's data and signature stay side by side if the data
    // comes first.
    records_.insert(at, std::move(record));
    return *this;
}

CardFileBuilder& CardFileBuilder::MoveBefore(std::uint16_t tag, std::uint16_t beforeTag) {
    // Copies are taken first because Remove erases the originals.
    std::vector<CardRecord> moved;
    for (const auto& record : records_) {
        if (record.tag == tag) moved.push_back(record);
    }
    Remove(tag);
    // Each record goes directly before the first one of beforeTag, hence after those just moved.
    // With two different tags, data and signature keep their order.
    for (auto& record : moved) InsertBefore(beforeTag, std::move(record));
    return *this;
}

// Returns the first data record, skipping signatures, or nullptr. The pointer leads into records_,
// so adding, inserting or removing a record may invalidate it.
CardRecord* CardFileBuilder::FindEF(std::uint16_t tag) {
    for (auto& record : records_) {
        if (record.tag == tag && record.appendix == 0) return &record;
    }
    return nullptr;
}

ByteVector CardFileBuilder::Build() const {
    ByteSink sink;
    for (const auto& record : records_) {
        // A declared length replaces the size in the header only; all the bytes are still written,
        // so a test can make the two disagree. The real size must fit in 16 bits.
        const auto length = record.declaredLength.value_or(
            static_cast<std::uint16_t>(record.bytes.size()));
        // Five header bytes come before the content: tag, appendix and length, with nothing
        // between records.
        sink.U16(record.tag).U8(record.appendix).U16(length).Raw(record.bytes);
    }
    return sink.Take();
}

// ---- Card EFs ----------------------------------------------------------------------------------

ByteVector ApplicationIdentificationEF(const CardFileContent& content) {
    ByteSink sink;
    // The enum's numeric value goes into the file, so renumbering CardKind changes the format
    // written.
    sink.U8(static_cast<std::uint8_t>(content.kind)).U16(content.structureVersion);
    switch (content.kind) {
        case CardKind::Control:
            sink.U16(content.controlActivityRecords);
            break;
        case CardKind::Company:
            sink.U16(content.companyActivityRecords);
            break;
        default: {
            // Built here only for its length, so the size declared below cannot drift from the EF
            // that KindEFs writes.
            ByteVector activity = CardActivityEF(content.activity);
            sink.U8(content.eventsPerType).U8(content.faultsPerType);
            // Leaves out the two 16-bit offsets in front of the ring, so only the ring's own size
            // is declared.
            sink.U16(static_cast<std::uint32_t>(activity.size() - 4));
            // These must be the slot counts VehiclesUsedEF and PlacesEF lay out, as they are: both
            // sides read the same fields.
            sink.U16(content.vehicleRecords).U8(content.placeRecords);
            if (content.kind == CardKind::Workshop) sink.U8(content.calibrationRecords);
            break;
        }
    }
    return sink.Take();
}

ByteVector IdentificationEF(const CardFileContent& content) {
    ByteSink sink;
    sink.U8(content.issuingNation).Text(content.cardNumber, 16).CodePageText(content.issuingAuthority, 36);
    sink.TimeReal(content.issueDate).TimeReal(content.validityBegin).TimeReal(content.expiryDate);
    // The kind decides the holder's fields: a driver has names and a birth date, a company only a
    // body, the others a body and a person.
    switch (content.kind) {
        case CardKind::Driver:
            sink.CodePageText(content.surname, 36).CodePageText(content.firstNames, 36);
            sink.BcdDate(content.birthDate[0], content.birthDate[1], content.birthDate[2]);
            break;
        case CardKind::Company:
            sink.CodePageText(content.bodyName, 36).CodePageText(content.bodyAddress, 36);
            break;
        default:  // workshop and control cards
            sink.CodePageText(content.bodyName, 36).CodePageText(content.bodyAddress, 36);
            sink.CodePageText(content.surname, 36).CodePageText(content.firstNames, 36);
            break;
    }
    sink.Text(content.preferredLanguage, 2);
    return sink.Take();
}

ByteVector CardActivityEF(const CardActivityData& activity) {
    std::size_t used = 0;
    for (const auto& day : activity.days) used += day.Size();
    // Without a set length the ring is 16 bytes larger than its days: 66 bytes of days give a ring
    // of 82.
    const std::size_t size = activity.structureLength != 0 ? activity.structureLength : used + 16;
    // Checked before any byte is placed, so a wrapping day cannot overwrite an older one. Days
    // that fill the ring exactly are accepted.
    if (used > size || activity.oldestOffset >= std::max<std::size_t>(size, 1)) {
        throw std::invalid_argument("daily records do not fit the activity buffer");
    }
    ByteVector ring(size, 0);
    std::size_t position = activity.oldestOffset;
    std::size_t newest = position;
    std::size_t previousLength = 0;
    for (const auto& day : activity.days) {
        ByteSink record;
        // Each day starts with the length of the one before it, so a reader can walk back from the
        // newest; the oldest day carries 0.
        record.U16(static_cast<std::uint32_t>(previousLength));
        // Size() must equal the bytes written here, 12 plus 2 for each change. It serves as the
        // day's length, the next day's back link and the fit check above.
        record.U16(static_cast<std::uint32_t>(day.Size())).TimeReal(day.date);
        record.U16(day.presenceCounter).U16(day.distance);
        for (const auto change : day.changes) record.U16(change);
        // Noted before the bytes go in, so it ends as the start of the last day. Without days it
        // stays at the oldest offset.
        newest = position;
        // Wraps byte by byte, so even a day's header may straddle the end: in a ring of 82, a day
        // starting at 80 continues at 0 after two bytes.
        for (const auto byte : record.Bytes()) ring[position++ % size] = byte;
        // Brings the position back into the ring, as the next day's start may become the newest
        // offset written to the file.
        position %= size;
        previousLength = day.Size();
    }
    ByteSink sink;
    sink.U16(activity.oldestOffset).U16(static_cast<std::uint32_t>(newest)).Raw(ring);
    return sink.Take();
}

CardFileBuilder MakeCardFile(const CardFileContent& content) {
    // The order here is the order in the file: neither the builder nor Build sorts the records.
    std::vector<std::pair<std::uint16_t, ByteVector>> efs = {
        {0x0002, IccEF(content)},
        {0x0005, IcEF(content)},
        {0xC100, OrFiller(content.cardCertificate, kCertificateSize, kCertificateFiller)},
        {0xC108, OrFiller(content.caCertificate, kCertificateSize, kCertificateFiller)},
        {0x0501, ApplicationIdentificationEF(content)},
        {0x0520, IdentificationEF(content)},
    };
    for (auto& ef : KindEFs(content)) efs.push_back(std::move(ef));
    CardFileBuilder builder;
    for (auto& [tag, data] : efs) {
        const bool sign = content.signEFs && IsSignedCardEF(tag);
        // The signature must be computed before the data is moved into the builder; afterwards the
        // signer would see a moved-from vector.
        ByteVector signature = sign ? SignatureOf(content.signer, tag, data) : ByteVector();
        builder.AddEF(tag, std::move(data));
        if (sign) builder.AddSignature(tag, std::move(signature));
    }
    return builder;
}

CardFileContent SmallCardContent(CardKind kind) {
    // The slot counts shrink to just what the typical driver or workshop content fills: one event,
    // one fault, one vehicle and two places.
    CardFileContent content = TypicalCardContent(kind);
    content.eventsPerType = 1;
    content.faultsPerType = 1;
    content.vehicleRecords = 1;
    content.placeRecords = 2;
    return content;
}

CardFileContent TypicalCardContent(CardKind kind) {
    CardFileContent content;
    content.kind = kind;
    content.issueDate = EncodeDate(2005, 1, 10);
    content.validityBegin = EncodeDate(2005, 1, 10);
    content.expiryDate = EncodeDate(2010, 1, 9);
    content.lastCardDownload = EncodeDateTime(2006, 12, 1, 15, 30);
    switch (kind) {
        case CardKind::Driver:
            break;
        case CardKind::Workshop:
            content.cardNumber = "W000000123456700";
            content.bodyName = "GARAGE TEST";
            content.eventsPerType = 3;
            content.faultsPerType = 6;
            break;
        case CardKind::Control:
            content.cardNumber = "K000000123456700";
            content.bodyName = "CONTROLE TEST";
            break;
        case CardKind::Company:
            content.cardNumber = "C000000123456700";
            break;
    }
    if (kind == CardKind::Control || kind == CardKind::Company) {
        // Two records in time order, since CyclicEF expects the oldest first.
        for (const auto& [day, hour] : {std::pair{25, 9}, std::pair{28, 14}}) {
            CardActivityRecord46 record;
            record.type = kind == CardKind::Control ? 0x80 : 1;
            record.time = EncodeDateTime(2006, 11, day, hour, 0);
            record.cardNumber = "1000000123456700";
            record.registration = "AB-123-CD";
            record.periodBegin = EncodeDate(2006, 10, 1);
            record.periodEnd = record.time;
            content.activityRecords.push_back(record);
        }
        // KindEFs writes none of the data below for these two kinds, so it is not filled in.
        return content;
    }
    // The leading 0 is the group of slots, apart from the type 0x03 that is written. The fault
    // below uses group 1, the second of its two.
    content.events.push_back({0, 0x03, EncodeDateTime(2006, 11, 28, 6, 0),
                           EncodeDateTime(2006, 11, 28, 6, 1), 0x11, "AB-123-CD"});
    content.faults.push_back({1, 0x35, EncodeDateTime(2006, 11, 29, 12, 0),
                           EncodeDateTime(2006, 11, 29, 12, 5), 0x11, "AB-123-CD"});
    for (int d = 28; d <= 30; ++d) {
        CardDailyRecord day;
        day.date = EncodeDate(2006, 11, d);
        day.presenceCounter = static_cast<std::uint16_t>(d);
        day.distance = 250;
        // Minutes of the day: activity 3 from 06:00 (360), 2 from 10:00 (600), 3 again from 11:00
        // (660), and 0 from 17:00 (1020).
        day.changes = {ActivityChange(0, false, false, 0, 0), ActivityChange(0, false, false, 3, 360),
                       ActivityChange(0, false, false, 2, 600), ActivityChange(0, false, false, 3, 660),
                       ActivityChange(0, false, false, 0, 1020)};
        content.activity.days.push_back(day);
    }
    // The 750 km match the three days of 250 above. The two places reuse the same times and
    // odometer values, so the EFs agree; change them together.
    content.vehicles.push_back({100000, 100750, EncodeDateTime(2006, 11, 28, 6, 0),
                             EncodeDateTime(2006, 11, 30, 17, 0), 0x11, "AB-123-CD", 3});
    content.places.push_back({EncodeDateTime(2006, 11, 28, 6, 0), 0, 0x11, 0, 100000});
    content.places.push_back({EncodeDateTime(2006, 11, 30, 17, 0), 1, 0x11, 0, 100750});
    content.specificConditions.push_back({EncodeDateTime(2006, 11, 29, 20, 0), 1});
    content.lastControl = {0x80, EncodeDateTime(2006, 11, 20, 10, 0), 3, 0x11, "K000000123456700",
                        0x11, "AB-123-CD", EncodeDate(2006, 10, 20), EncodeDate(2006, 11, 20)};
    return content;
}

// ---- Vehicle-unit blocks -----------------------------------------------------------------------

namespace {

void WriteCompanyLock(ByteSink& s, const VuCompanyLock& lock) {
    s.TimeReal(lock.lockIn).TimeReal(lock.lockOut).CodePageText(lock.companyName, 36);
    s.CodePageText(lock.companyAddress, 36);
    lock.companyCard.Write(s);
}

void WriteControl(ByteSink& s, const VuControlActivity& control) {
    s.U8(control.controlType).TimeReal(control.time);
    control.controlCard.Write(s);
    s.TimeReal(control.periodBegin).TimeReal(control.periodEnd);
}

void WriteCardIW(ByteSink& s, const VuCardIWRecord& r) {
    s.CodePageText(r.surname, 36).CodePageText(r.firstNames, 36);
    r.card.Write(s);
    s.TimeReal(r.cardExpiry).TimeReal(r.insertion).U24(r.odometerAtInsertion).U8(r.slot);
    // A withdrawal of 0 means none took place and is written as FFFFFFFF.
    s.U32(r.withdrawal == 0 ? kNoTime : ToTimeReal(r.withdrawal)).U24(r.odometerAtWithdrawal);
    s.U8(r.previousNation).CodePageText(r.previousRegistration, 14);
    s.TimeReal(r.previousWithdrawal).U8(r.manualInput);
}

void WriteFaultEvent(ByteSink& s, const VuFaultEvent& r) {
    s.U8(r.type).U8(r.purpose).TimeReal(r.begin).TimeReal(r.end);
    // No count precedes the cards, so every record must hold the same number of them for a reader
    // to find the next.
    for (const auto& card : r.cards) card.Write(s);
}

void WriteOverSpeeding(ByteSink& s, const VuOverSpeedingEvent& r) {
    s.U8(r.type).U8(r.purpose).TimeReal(r.begin).TimeReal(r.end).U8(r.maxSpeed);
    s.U8(r.averageSpeed);
    r.card.Write(s);
    s.U8(r.similarEvents);
}

void WriteTimeAdjustment(ByteSink& s, const VuTimeAdjustment& r) {
    s.TimeReal(r.oldTime).TimeReal(r.newTime).CodePageText(r.workshopName, 36);
    s.CodePageText(r.workshopAddress, 36);
    r.workshopCard.Write(s);
}

// Adds up to 167 bytes. Names and addresses carry a code page byte; the VIN and tyre size are bare
// text.
void WriteCalibration(ByteSink& s, const VuCalibration& r) {
    s.U8(r.purpose).CodePageText(r.workshopName, 36).CodePageText(r.workshopAddress, 36);
    r.workshopCard.Write(s);
    s.TimeReal(r.workshopCardExpiry).Text(r.vin, 17).U8(r.registrationNation);
    s.CodePageText(r.registration, 14).U16(r.w).U16(r.k).U16(r.l).Text(r.tyreSize, 15);
    s.U8(r.authorisedSpeed).U24(r.oldOdometer).U24(r.newOdometer).TimeReal(r.oldTime);
    s.TimeReal(r.newTime).TimeReal(r.nextCalibration);
}

}  // namespace

ByteVector VuOverviewBlock(const VuOverviewData& data) {
    ByteSink s;
    // A supplied certificate should also be 194 bytes long, because MakeVuTransfer skips 2 * 194 =
    // 388 bytes to reach the signed part.
    s.Raw(OrFiller(data.memberStateCertificate, kCertificateSize, kCertificateFiller));
    s.Raw(OrFiller(data.vuCertificate, kCertificateSize, kCertificateFiller));
    // The code page and 13 characters take the same 14 bytes CodePageText would, but are written
    // apart so that the code page comes from the data.
    s.Text(data.vin, 17).U8(data.registrationNation).U8(data.codePage);
    s.Text(data.registration, 13).TimeReal(data.currentDateTime);
    s.TimeReal(data.downloadablePeriodBegin).TimeReal(data.downloadablePeriodEnd);
    s.U8(data.cardSlotsStatus).TimeReal(data.downloadingTime);
    data.downloadingCard.Write(s);
    s.CodePageText(data.companyOrWorkshopName, 36);
    WriteCounted(s, data.companyLocks, 1, WriteCompanyLock);
    WriteCounted(s, data.controls, 1, WriteControl);
    return s.Take();
}

ByteVector VuActivitiesBlock(const VuActivityDay& day) {
    ByteSink s;
    s.TimeReal(day.date).U24(day.odometerAtMidnight);
    // The width of a count differs by list: cards, changes and conditions use two bytes, places
    // one, which limits a day to 255 places.
    WriteCounted(s, day.cardRecords, 2, WriteCardIW);
    // Both slots share this list; the top bit of a change word tells them apart.
    WriteCounted(s, day.changes, 2, [](ByteSink& k, std::uint16_t w) { k.U16(w); });
    WriteCounted(s, day.places, 1, [](ByteSink& k, const VuPlaceRecord& p) {
        p.card.Write(k);
        p.place.Write(k);
    });
    WriteCounted(s, day.specificConditions, 2,
                 [](ByteSink& k, const SpecificConditionRecord& r) { r.Write(k); });
    return s.Take();
}

ByteVector VuEventsFaultsBlock(const VuEventsFaultsData& data) {
    ByteSink s;
    WriteCounted(s, data.faults, 1, WriteFaultEvent);
    // An event is laid out like a fault with one more byte at the end, so the two lists have
    // different record sizes.
    WriteCounted(s, data.events, 1, [](ByteSink& k, const VuFaultEvent& r) {
        WriteFaultEvent(k, r);
        k.U8(r.similarEvents);
    });
    s.TimeReal(data.lastOverspeedControlTime).TimeReal(data.firstOverspeedSince);
    s.U8(data.numberOfOverspeedSince);
    WriteCounted(s, data.overSpeedingEvents, 1, WriteOverSpeeding);
    WriteCounted(s, data.timeAdjustments, 1, WriteTimeAdjustment);
    return s.Take();
}

ByteVector VuDetailedSpeedBlock(const std::vector<VuSpeedBlock>& blocks) {
    ByteSink s;
    // The count is of blocks, not speeds: each block is a start time followed by its raw speeds.
    WriteCounted(s, blocks, 2, [](ByteSink& k, const VuSpeedBlock& b) {
        k.TimeReal(b.begin).Raw(b.speeds);
    });
    return s.Take();
}

ByteVector VuTechnicalDataBlock(const VuTechnicalData& data) {
    ByteSink s;
    s.CodePageText(data.manufacturerName, 36).CodePageText(data.manufacturerAddress, 36);
    // The four fixed bytes after a serial number do not come from the data, here or for the sensor
    // below.
    s.Text(data.partNumber, 16).U32(data.serialNumber).U8(0x12).U8(0x06).U8(0x06).U8(0x21);
    s.Text(data.softwareVersion, 4).TimeReal(data.softwareInstallationDate);
    s.TimeReal(data.manufacturingDate).Text(data.approvalNumber, 8);
    s.U32(data.sensorSerialNumber).U8(0x12).U8(0x06).U8(0x01).U8(0x21);
    s.Text(data.sensorApprovalNumber, 8).TimeReal(data.sensorPairingDateFirst);
    WriteCounted(s, data.calibrations, 1, WriteCalibration);
    return s.Take();
}

VuTransferBuilder& VuTransferBuilder::Add(VuBlock block) {
    blocks_.push_back(std::move(block));
    return *this;
}

VuTransferBuilder& VuTransferBuilder::Remove(std::uint16_t tag) {
    // Removes every block with the tag, so 0x7602 takes out all the activity days at once.
    std::erase_if(blocks_, [tag](const VuBlock& b) { return b.tag == tag; });
    return *this;
}

VuTransferBuilder& VuTransferBuilder::AddCardDownload(const ByteVector& cardFile) {
    // No signature is added around the card file; any it has are among its own records.
    return Add({0x7606, cardFile, {}});
}

ByteVector VuTransferBuilder::Build() const {
    ByteSink s;
    // Unlike a card record, a block has no length field: a reader must work out its end from the
    // fixed sizes and counts inside.
    for (const auto& block : blocks_) s.U16(block.tag).Raw(block.data).Raw(block.signature);
    return s.Take();
}

VuTransferBuilder MakeVuTransfer(const VuTransferContent& content) {
    VuTransferBuilder builder;
    const auto add = [&](std::uint16_t tag, ByteVector data) {
        // The overview's two certificates are not signed: its signature covers the VIN onwards.
        const std::size_t certificates =
            tag == 0x7601 ? std::min(data.size(), 2 * kCertificateSize) : 0;
        // For the overview this normally starts at byte 388; for the other blocks it is all of the
        // data.
        const ByteVector covered(data.begin() + static_cast<std::ptrdiff_t>(certificates),
                                 data.end());
        // Must come before the move below, as covered is a separate copy but data is given away
        // there.
        ByteVector signature = SignatureOf(content.signer, tag, covered);
        builder.Add({tag, std::move(data), std::move(signature)});
    };
    add(0x7601, VuOverviewBlock(content.overview));
    // One block per day, all with the same tag, in the order of the list.
    for (const auto& day : content.days) add(0x7602, VuActivitiesBlock(day));
    // An absent section leaves out its whole block, whereas a present but empty one is written
    // with zero counts.
    if (content.eventsFaults) add(0x7603, VuEventsFaultsBlock(*content.eventsFaults));
    if (content.speed) add(0x7604, VuDetailedSpeedBlock(*content.speed));
    if (content.technical) add(0x7605, VuTechnicalDataBlock(*content.technical));
    return builder;
}

VuTransferContent TypicalVuContent(TDateTime downloadDate) {
    VuTransferContent content;
    // Cuts the time of day, so the days below start at midnight and whole numbers step by days.
    const TDateTime today = std::floor(downloadDate);
    content.overview.currentDateTime = downloadDate;
    content.overview.downloadingTime = downloadDate;
    content.overview.downloadablePeriodBegin = today - 2;
    content.overview.downloadablePeriodEnd = downloadDate;
    content.overview.companyOrWorkshopName = "CONTROLE TEST";
    content.overview.controls.push_back(
        {0xC0, downloadDate, {3, 0x11, "K000000123456700"}, today - 2, downloadDate});
    // Counts down so that the older day comes first. Only the two full days before the download
    // get a block, not its own day.
    for (int back = 2; back >= 1; --back) {
        VuActivityDay day;
        day.date = today - back;
        // Gives 100000 for the first day and 100400 for the second.
        day.odometerAtMidnight = static_cast<std::uint32_t>(100000 + 400 * (2 - back));
        VuCardIWRecord card;
        card.insertion = day.date + 6.0 / 24;
        card.withdrawal = day.date + 17.0 / 24;
        card.odometerAtInsertion = day.odometerAtMidnight;
        // The card covers 350 km of the day, so the first one ends at 100350 and 50 km remain
        // before the next midnight reading.
        card.odometerAtWithdrawal = day.odometerAtMidnight + 350;
        day.cardRecords.push_back(card);
        // Slot 0 changes at 06:00, 10:00 and 17:00, matching the card's insertion and withdrawal.
        // The last word, 0xA000, marks slot 1 as without a card from midnight.
        day.changes = {ActivityChange(0, false, false, 0, 0), ActivityChange(0, false, false, 3, 360),
                       ActivityChange(0, false, false, 2, 600), ActivityChange(0, false, false, 0, 1020),
                       ActivityChange(1, false, true, 0, 0)};
        day.places.push_back({card.card, {card.insertion, 0, 0x11, 0, card.odometerAtInsertion}});
        content.days.push_back(day);
    }
    VuFaultEvent fault;
    fault.type = 0x31;
    fault.begin = today - 1 + 8.0 / 24;
    fault.end = fault.begin + 1.0 / 1440;
    // This section and the technical one are used without being created, so a fresh
    // VuTransferContent must already hold both; the speed section is assigned whole below.
    content.eventsFaults->faults.push_back(fault);
    VuCalibration calibration;
    calibration.oldTime = EncodeDate(2006, 1, 10);
    calibration.newTime = EncodeDate(2006, 1, 10);
    calibration.nextCalibration = EncodeDate(2008, 1, 10);
    content.technical->calibrations.push_back(calibration);
    VuSpeedBlock speed;
    speed.begin = today - 1 + 7.0 / 24;
    // Sets the first 40 speeds, from 07:00 on the day before the download, while the card is
    // inserted. The rest keep their initial values.
    std::fill(speed.speeds.begin(), speed.speeds.begin() + 40, std::uint8_t{72});
    content.speed = std::vector<VuSpeedBlock>{speed};
    return content;
}

// ---- Variants ----------------------------------------------------------------------------------

ByteVector Truncated(const ByteVector& file, std::size_t keep) {
    // A keep beyond the end returns the whole file instead of reading past it.
    return ByteVector(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(keep, file.size())));
}

ByteVector Padded(const ByteVector& file, std::size_t count, std::uint8_t value) {
    ByteVector result = file;
    result.insert(result.end(), count, value);
    return result;
}

ByteVector Prefixed(const ByteVector& file, const ByteVector& header) {
    ByteSink s;
    // The file starts after 4 bytes plus the header: a 16-bit zero, then the header's length in 16
    // bits, which the header must not exceed.
    s.U16(0).U16(static_cast<std::uint32_t>(header.size())).Raw(header).Raw(file);
    return s.Take();
}

ByteVector WithCardDownloadTag(const ByteVector& cardFile) {
    ByteSink s;
    // The same bytes a VuTransferBuilder gives when the card download is its only block.
    s.U16(0x7606).Raw(cardFile);
    return s.Take();
}

}  // namespace karvelon::testing
