/*
 * Decodes a download held in memory into an info object and a list of events, with a signature
 * report on request. The leading bytes choose the vehicle-unit or the card path; the card path
 * walks tagged records, notes where each EF's data and signature lie in the buffer and gives a
 * copy of the data to the decoder for its tag. Decoders share state: the application
 * identification supplies the card type and record counts, so it has to precede the EFs that use
 * them. Vehicle uses wait in a temporary list until the walk ends, then are joined and moved to
 * the events.
 */
#include "tacho/download/zemLecture1B.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "tacho/download/zemCertificat1B.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Day 25569 is 1970-01-01, so this lies two days after the start of the TimeReal count. Card
// events and faults that begin earlier are taken as unused slots.
constexpr TDateTime kFirstEventDate = 25571.0;  // 1970-01-03 00:00
constexpr std::size_t kCertificateSize = 194;
constexpr std::size_t kSpecificConditionRecords = 56;
constexpr int kCardDownloadEF = 0x050E;

// EFs and certificates downloaded without a signature: no report line. The workshop card's
// 0x0509 is among them, as in the integrity check's lists. The driver card's download record
// 0x050E is too when it comes unsigned (a line "_NS" would mark every sound card as damaged);
// when the download carries its signature, it is checked like any other EF.
bool IsUnsignedEF(const TEFFileLecture1B& entry) {
    switch (entry.Identifier) {
        case kCardDownloadEF:
            return !entry.HasSignature;
        case 0x0002:
        case 0x0005:
        case 0x0509:
        case 0x7700:
        case 0x7800:
        case 0xC100:
        case 0xC108:
            return true;
        default:
            return false;
    }
}

// Workshop-card EFs passed over: calibrations and sensor installation data.
bool IsSkippedCardEF(std::uint16_t tag) { return tag == 0x050A || tag == 0x050B; }

// Data EFs the card decoder reads.
bool IsCardEF(std::uint16_t tag) {
    return tag == 0x0002 || tag == 0x0005 ||
           (tag >= 0x0501 && tag <= 0x050E && !IsSkippedCardEF(tag)) ||
           (tag >= 0x0520 && tag <= 0x0522) || tag == 0xC100 || tag == 0xC108;
}

// Seconds and milliseconds must be zero too, so the test suits only times already cut to the
// minute.
bool IsTimeOfDay(TDateTime date, int hour, int minute) {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(date, h, m, s, ms);
    return h == hour && m == minute && s == 0 && ms == 0;
}

// Day fix-up of the kept activities of one daily record.
void FixDay(std::vector<std::unique_ptr<TEventActivite>>& day, TDateTime recordDate) {
    if (day.empty()) return;
    bool outOfOrder = false;
    for (std::size_t i = 1; i < day.size(); ++i)
        if (day[i]->GetstartDateGMT() < day[i - 1]->GetstartDateGMT()) outOfOrder = true;
    // A lone change at 23:59 with the card out has no neighbour to be compared with, so it is
    // treated as misplaced and goes to the day before.
    if (day.size() == 1 && day[0]->EtatCarte == 2 && IsTimeOfDay(day[0]->GetstartDateGMT(), 23, 59))
        outOfOrder = true;
    if (!outOfOrder) return;
    // At most one change is moved. With 23:59, 08:00, 12:00 the first goes back a day; with 08:00,
    // 12:00, 00:00 the last becomes midnight of the following day. Any other disorder is left as
    // it is.
    if (IsTimeOfDay(day.front()->GetstartDateGMT(), 23, 59)) {
        day.front()->SetstartDateGMT(day.front()->GetstartDateGMT() - 1);
    } else if (IsTimeOfDay(day.back()->GetstartDateGMT(), 0, 0)) {
        day.back()->SetstartDateGMT(DateOf(recordDate) + 1);
    }
}

// A rest opens the record only with the card inserted (EtatCarte 1) and in crew; any other rest
// may merely repeat the state before midnight.
bool OpensByKind(const TEventActivite& activite) {
    const TActiviteType kind = activite.GetTypeActivite();
    return kind == atConduite || kind == atTravail || kind == atDispo ||
           (kind == atRepos && activite.EtatCarte == 1 && activite.Equipage);
}

// Date of a daily record: its TimeReal, an unsigned count of seconds (records after 2038-01-19
// included); 0 and 0xFFFFFFFF say no date and give 0, as ever.
TDateTime RecordDate(std::uint32_t seconds) {
    return seconds == 0 || seconds == 0xFFFFFFFF ? 0 : TimeRealToDate(seconds);
}

}  // namespace

// ---- text helpers ----

std::string ReadCodePageText(TBufferMemoire& buffer, std::size_t n) {
    // n includes the code page byte, so it must be at least 1: n - 1 is unsigned and would wrap at
    // zero. The code page leads the field and decides how the remaining bytes are converted.
    const std::uint8_t codePage = buffer.ReadByte();
    return CodePageToUtf8(TrimControls(buffer.ReadRaw(n - 1)), codePage);
}

std::string ReadPrintableCodePageText(TBufferMemoire& buffer, std::size_t n) {
    const std::uint8_t codePage = buffer.ReadByte();
    // Filtering runs on the raw bytes, before the conversion to UTF-8 can give one character
    // several bytes.
    return CodePageToUtf8(KeepPrintableBytes(TrimControls(buffer.ReadRaw(n - 1))), codePage);
}

std::string FormatDateTime1B(TDateTime date) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(date, y, mo, d);
    DecodeTime(date, h, mi, s, ms);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d/%02d/%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return text.data();
}

TActiviteType ActivityOfBits1B(std::uint16_t word) {
    static constexpr std::array<TActiviteType, 4> kKinds = {atRepos, atDispo, atTravail,
                                                            atConduite};
    // Bits 12 and 11 index the table: 0x19E0 >> 11 is 3, which is driving. The mask keeps the
    // index within the four entries.
    return kKinds[(word >> 11) & 3];
}

// ---- TEFFileList ----

TEFFileLecture1B* TEFFileList::Add(int identifier) {
    // Each entry sits behind its own pointer, so addresses handed out stay valid while the list
    // grows. A duplicate identifier is not refused here; GetOrAddEF looks for it first.
    items_.push_back(std::make_unique<TEFFileLecture1B>());
    items_.back()->Identifier = identifier;
    return items_.back().get();
}

TEFFileLecture1B* TEFFileList::FindByFID(int identifier) const {
    if (identifier < 0) return nullptr;
    for (const auto& item : items_)
        if (item->Identifier == identifier) return item.get();
    return nullptr;
}

TEFFileLecture1B* TEFFileList::GetItem(std::size_t index) const {
    if (index >= items_.size()) throw EListError("Index de liste hors limites");
    return items_[index].get();
}

// ---- TCircularStream ----

std::size_t TCircularStream::Read(std::uint8_t* dest, std::size_t count) {
    // An empty ring has no byte to index. dest stays untouched, so ReadCircularValue yields 0 from
    // its zeroed array.
    if (bytes_.empty()) return 0;
    for (std::size_t i = 0; i < count; ++i) {
        dest[i] = bytes_[position_++];
        // Wrapping right after the last byte lets a value straddle the end: in a ring of 10, four
        // bytes read from position 8 come from 8, 9, 0 and 1, and the position becomes 2.
        if (position_ == bytes_.size()) position_ = 0;
    }
    return count;
}

std::uint32_t TCircularStream::ReadCircularValue(std::size_t byteCount) {
    std::array<std::uint8_t, 4> bytes{};
    // Four bytes fill the 32-bit result; a larger count is cut to four and the other bytes stay
    // unread.
    byteCount = std::min<std::size_t>(byteCount, 4);
    Read(bytes.data(), byteCount);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < byteCount; ++i) value = (value << 8) | bytes[i];
    return value;
}

// ---- TZEMLecture1B: dispatch ----

TZEMLecture1B::TZEMLecture1B() = default;
TZEMLecture1B::~TZEMLecture1B() = default;

void TZEMLecture1B::Decode(std::istream& stream, bool checkSignatures) {
    // A failed load goes on with an empty buffer, so DecodeData resets its results and returns at
    // the size test.
    if (!buffer_.LoadBuffer(stream)) buffer_.Clear();
    buffer_.SetPosition(0);
    DecodeData(checkSignatures);
}

void TZEMLecture1B::Decode(std::span<const std::uint8_t> bytes, bool checkSignatures) {
    buffer_ = TBufferMemoire(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    DecodeData(checkSignatures);
}

std::unique_ptr<TsourceSpecificInfo> TZEMLecture1B::ExtractSourceSpecificInfo() {
    // Both pointers refer to the object owned by info_, so they are cleared before ownership
    // passes to the caller.
    card_ = nullptr;
    vu_ = nullptr;
    return std::move(info_);
}

TEFFileLecture1B* TZEMLecture1B::GetOrAddEF(int identifier) {
    // A repeated EF reuses its entry: the later data position replaces the earlier one, and the
    // report keeps one line per identifier.
    if (TEFFileLecture1B* entry = efList_.FindByFID(identifier)) return entry;
    return efList_.Add(identifier);
}

void TZEMLecture1B::DecodeData(bool checkSignatures) {
    // These four results are reset before the size test, so an input shorter than one five-byte
    // record header leaves them empty.
    signatureTXT_.clear();
    vin_.clear();
    downloadDate_ = 0;
    cardType_ = 0;
    const auto& data = buffer_.Data();
    if (data.size() < 5) return;
    // 0x76 followed by anything but 0x06 takes the vehicle-unit path. 0x76 0x06 introduces card
    // data, and just those two bytes are dropped before the card path.
    if (data[0] == 0x76 && data[1] != 0x06) {
        cardType_ = kCardTypeVU;
        DecodeVUData(checkSignatures);
        return;
    }
    // The shortened copy is complete before the assignment replaces the bytes that data refers to.
    if (data[0] == 0x76)
        buffer_ = TBufferMemoire(std::vector<std::uint8_t>(data.begin() + 2, data.end()));
    buffer_.SetPosition(0);
    DecodeCardData(checkSignatures);
}

// ---- cards ----

void TZEMLecture1B::DecodeCardData(bool checkSignatures) {
    auto info = std::make_unique<TsourceSpecificInfoCarte1B>();
    card_ = info.get();
    vu_ = nullptr;
    info_ = std::move(info);
    efList_.Clear();
    enCours_.reset();
    temp_ = std::make_unique<TTempLists>();
    // A header takes five bytes (tag 2, appendix 1, length 2), so the walk goes on only while all
    // five remain.
    while (buffer_.Position() + 4 < buffer_.Size()) {
        const auto tag = buffer_.ReadWord();
        const auto appendix = buffer_.ReadByte();
        const std::size_t length = buffer_.ReadWord();
        const std::size_t start = buffer_.Position();
        // An all-zero header is taken as padding and ends the walk normally, so the finishing
        // steps still run.
        if (tag == 0 && appendix == 0 && length == 0) {
            buffer_.SetPosition(buffer_.Size());
            break;
        }
        // Only a data record (appendix 0) with a foreign tag stops the decoding. With another
        // appendix the tag is merely looked up among the EFs already met.
        const bool unknown = appendix == 0 && !IsCardEF(tag) && !IsSkippedCardEF(tag);
        // Events that earlier records put directly into events_ stay there after this early end.
        if (length > buffer_.Size() - start || unknown) {
            temp_.reset();  // stops at once: no signature check, no temporary events
            return;
        }
        if (appendix != 0) {
            // The signature has to follow its EF: one that comes first finds no entry and is
            // ignored.
            if (TEFFileLecture1B* entry = efList_.FindByFID(tag)) {
                entry->SignaturePosition = start;
                entry->SignatureLength = length;
                entry->HasSignature = true;
            }
        } else if (IsCardEF(tag)) {
            DecodeCardEF(tag, start, length);
        }
        // The next record starts where this one's length says, whatever its decoder read.
        buffer_.SetPosition(start + length);
    }
    FinishDecoding(checkSignatures, 0xC108, 0xC100);
}

void TZEMLecture1B::DecodeCardEF(std::uint16_t tag, std::size_t start, std::size_t length) {
    TEFFileLecture1B* entry = GetOrAddEF(tag);
    entry->DataPosition = start;
    entry->DataLength = length;
    // Each EF reads its own bytes only: a short record reads zeros past its end.
    const auto bytes = BufferBytes(start, length);
    TBufferMemoire r(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    switch (tag) {
        case 0x0002: DecodeICC(r); break;
        case 0x0005: DecodeIC(r); break;
        case 0x0501: DecodeApplicationIdentification(r); break;
        case 0x0502: DecodeEventsFaults(r, false); break;
        case 0x0503: DecodeEventsFaults(r, true); break;
        case 0x0504: DecodeDriverActivity(r); break;
        case 0x0505: DecodeVehiclesUsed(r); break;
        case 0x0506: DecodePlaces(r, length); break;
        case 0x0508: DecodeLastControl(r); break;
        case 0x0509:
        case 0x050E: DecodeCardDownload(r, length); break;
        case 0x050C: DecodeActivityRecords(r, false); break;
        case 0x050D: DecodeActivityRecords(r, true); break;
        case 0x0520: DecodeIdentification(r); break;
        case 0x0521: DecodeDrivingLicence(r); break;
        case 0x0522: DecodeSpecificConditions(r, length); break;
        default: break;  // 0x0507 current usage and the certificates: kept by position only
    }
}

void TZEMLecture1B::DecodeICC(TBufferMemoire& r) {
    r.ReadByte();  // clock stop
    std::uint64_t serial = 0;
    // The first byte ends up highest, so the hexadecimal text shows the digits in file order.
    for (int i = 0; i < 8; ++i) serial = (serial << 8) | r.ReadByte();
    card_->cardExtendedSerialNumber = HexText(serial, 16);
    card_->cardApprovalNumber = r.ReadText(8);
    card_->cardPersonaliserID = HexText(r.ReadByte(), 2);
    card_->embedderIcAssemblerID = Latin1ToUtf8(r.ReadRaw(5));
    card_->icIdentifier = r.ReadWord();
}

void TZEMLecture1B::DecodeIC(TBufferMemoire& r) {
    card_->icSerialNumber = HexText(r.ReadLong(), 8);
    card_->icManufacturingReferences = HexText(r.ReadLong(), 8);
}

void TZEMLecture1B::DecodeApplicationIdentification(TBufferMemoire& r) {
    // The type decides which fields follow. The counts and the ring size read here bound the loops
    // for events, faults, vehicles, driver activity and company or control records, so an EF
    // placed before this one is decoded without them.
    cardType_ = r.ReadByte();
    card_->typeOfTachographCardId = HexText(cardType_, 2);
    card_->cardStructureVersion = r.ReadWord();
    if (cardType_ == 4) {
        card_->noOfCompanyActivityRecords = r.ReadWord();
    } else if (cardType_ == 3) {
        card_->noOfControlActivityRecords = r.ReadWord();
    } else if (cardType_ == 1 || cardType_ == 2) {
        card_->noOfEventsPerType = r.ReadByte();
        card_->noOfFaultsPerType = r.ReadByte();
        card_->activityStructureLength = r.ReadWord();
        card_->noOfCardVehicleRecord = r.ReadWord();
        card_->noOfCardPlaceRecord = r.ReadByte();
        if (cardType_ == 2) card_->noOfCalibrationRecord = r.ReadByte();
    }
}

void TZEMLecture1B::DecodeIdentification(TBufferMemoire& r) {
    card_->cardIssuingMemberState = r.ReadByte();
    card_->cardNumber = r.ReadText(16);
    card_->cardIssuingAuthorityName = ReadCodePageText(r, 36);
    card_->cardIssueDate = r.ReadTimeRealMinute();
    card_->cardValidityBegin = r.ReadTimeRealMinute();
    card_->cardExpiryDate = r.ReadTimeRealMinute();
    // The workshop's name and address stand before the holder's names; reading them for another
    // card type would shift every field behind them.
    if (cardType_ == 2) {
        card_->workshopName = ReadCodePageText(r, 36);
        card_->workshopAddress = ReadCodePageText(r, 36);
    }
    // Types other than driver and workshop end here, with the expiry date as the last field taken.
    if (cardType_ != 1 && cardType_ != 2) return;
    card_->holderSurname = ReadCodePageText(r, 36);
    card_->holderFirstNames = ReadCodePageText(r, 36);
    if (cardType_ == 1) {
        // A birth date that cannot be converted costs only that field; uncaught, the exception
        // would end the decoding of the whole card.
        try {
            card_->cardHolderBirthDate = r.ReadDatef();
        } catch (const EConvertError&) {
            card_->cardHolderBirthDate = 0;  // a day the month does not have
        }
    }
    card_->cardHolderPreferredLanguage = r.ReadText(2);
}

void TZEMLecture1B::DecodeDrivingLicence(TBufferMemoire& r) {
    card_->drivingLicenceIssuingAuthority = ReadCodePageText(r, 36);
    card_->drivingLicenceIssuingNation = r.ReadByte();
    card_->drivingLicenceNumber = r.ReadText(16);
}

void TZEMLecture1B::DecodeLastControl(TBufferMemoire& r) {
    card_->controlType = r.ReadByte();
    card_->controlTime = r.ReadTimeReal();
    card_->controlCardType = r.ReadByte();
    card_->controlCardIssuingMemberState = r.ReadByte();
    card_->controlCardNumber = r.ReadPrintableText(16);
    card_->controlVehicleRegistrationNation = r.ReadByte();
    card_->controlVehicleRegistrationNumber = ReadPrintableCodePageText(r, 14);
    card_->controlDownloadPeriodBegin = r.ReadTimeRealMinute();
    card_->controlDownloadPeriodEnd = r.ReadTimeRealMinute();
}

// 0x050E (driver card) holds the last download time; the workshop card's 0x0509 holds a
// 2-byte calibration count: only a record of 4 bytes or more is read as a time.
void TZEMLecture1B::DecodeCardDownload(TBufferMemoire& r, std::size_t length) {
    if (length > 3) card_->LastCardDownload = r.ReadTimeReal();
}

void TZEMLecture1B::DecodeEventsFaults(TBufferMemoire& r, bool faults) {
    // Each type has its own share of slots, with two fault types and six event types: 12 events
    // per type make 72 records of 24 bytes. The position test ends the loop early when the EF is
    // shorter than that.
    const int count = faults ? 2 * card_->noOfFaultsPerType : 6 * card_->noOfEventsPerType;
    for (int i = 0; i < count && r.Position() < r.Size(); ++i) {
        const std::uint8_t type = r.ReadByte();
        const TDateTime begin = r.ReadTimeRealMinute();
        const TDateTime end = r.ReadTimeRealMinute();
        const std::uint8_t nation = r.ReadByte();
        const std::string registration = ReadCodePageText(r, 14);
        // Tested only after all fields are read, so the next turn starts on a record boundary.
        if (begin < kFirstEventDate) continue;
        auto vehicle =
            events_.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(nation, "", registration));
        if (faults)
            events_.Add(std::make_unique<TEventCardFault>(type, begin, end, vehicle));
        else
            events_.Add(std::make_unique<TEventCardEvent>(type, begin, end, vehicle));
    }
}

void TZEMLecture1B::DecodeVehiclesUsed(TBufferMemoire& r) {
    static const TDateTime kLimit = EncodeDate(2100, 1, 1);
    // The pointer is read only to step over it: JoinVehiclesUsed sorts the uses, so the order in
    // the ring does not matter.
    r.ReadWord();  // newest record
    TEventList& list = temp_->vehiclesUsed;
    for (int i = 0; i < card_->noOfCardVehicleRecord && r.Position() < r.Size(); ++i) {
        const auto odometerBegin = static_cast<std::int32_t>(r.ReadUInt24());
        const auto odometerEnd = static_cast<std::int32_t>(r.ReadUInt24());
        const TDateTime firstUse = r.ReadTimeRealMinute();
        const TDateTime lastUse = r.ReadTimeRealMinute();
        const std::uint8_t nation = r.ReadByte();
        const std::string registration = ReadCodePageText(r, 14);
        const std::uint16_t counter = r.ReadWord();
        // Unused slots, first uses from 2100 on and uses that do not last at least into another
        // minute are dropped, after the full 31 bytes have been read.
        if (!(firstUse > kTimeRealZero && lastUse > kTimeRealZero && firstUse < kLimit &&
              firstUse < lastUse))
            continue;
        auto vehicle =
            list.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(nation, "", registration));
        list.Add(std::make_unique<TEventVehicleUsed>(odometerBegin, firstUse, lastUse, odometerEnd,
                                                     counter, vehicle));
    }
}

// Every used record of the cyclic buffer, oldest first: the one after the newest, round to it.
void TZEMLecture1B::DecodePlaces(TBufferMemoire& r, std::size_t length) {
    constexpr std::size_t kRecord = 10;
    const std::size_t newest = r.ReadByte();
    const std::size_t count = length > 0 ? (length - 1) / kRecord : 0;
    // A length of 1121 gives 112 records; with newest 5 the walk takes 6 to 111, then 0 to 5. With
    // newest 111 the modulo brings it to 0. A pointer outside the ring also starts at 0.
    const std::size_t first = newest < count ? (newest + 1) % count : 0;
    for (std::size_t k = 0; k < count; ++k) {
        r.SetPosition(1 + ((first + k) % count) * kRecord);
        const TDateTime entry = r.ReadTimeRealMinute();
        const auto entryType = static_cast<TentryTypeDailyWorkPeriod>(r.ReadByte());
        const std::uint8_t country = r.ReadByte();
        const std::uint8_t region = r.ReadByte();
        const auto odometer = static_cast<std::int32_t>(r.ReadUInt24());
        if (entry == kTimeRealZero) continue;
        events_.Add(std::make_unique<TEventPlaceRecord>(odometer, entry, std::to_string(country),
                                                        region, entryType));
    }
}

// Driver cards hold 56 records, workshop cards 2: as many as the record holds, at most 56.
void TZEMLecture1B::DecodeSpecificConditions(TBufferMemoire& r, std::size_t length) {
    // 280 bytes give 56 records and 10 bytes give 2; an incomplete last record is left out.
    const std::size_t count = std::min(kSpecificConditionRecords, length / 5);
    for (std::size_t i = 0; i < count; ++i) {
        const TDateTime time = r.ReadTimeRealMinute();
        const std::uint8_t type = r.ReadByte();
        if (time == kTimeRealZero) continue;
        auto* condition = events_.Add(std::make_unique<TEventSpecificCondition>(type, time));
        // The slot index counts unused slots as well, so the numbers may have gaps.
        condition->OriginalOrder = static_cast<std::int32_t>(i);
    }
}

// Control (0x050C) and company (0x050D) activity records: every used record of the cyclic
// buffer, oldest first (the one after the newest-record pointer).
void TZEMLecture1B::DecodeActivityRecords(TBufferMemoire& r, bool company) {
    static const TDateTime kFrom = EncodeDate(1990, 1, 1);
    constexpr std::size_t kRecord = 46;
    const std::size_t newest = r.ReadWord();
    const std::size_t declared = static_cast<std::size_t>(
        company ? card_->noOfCompanyActivityRecords : card_->noOfControlActivityRecords);
    // The declared count comes from another EF and may exceed the bytes present, so the smaller
    // one holds: 10582 bytes have room for (10582 - 2) / 46 = 230 records. The size test keeps the
    // unsigned subtraction from wrapping.
    const std::size_t count = std::min(declared, r.Size() > 2 ? (r.Size() - 2) / kRecord : 0);
    const std::size_t first = newest < count ? (newest + 1) % count : 0;
    for (std::size_t k = 0; k < count; ++k) {
        r.SetPosition(2 + ((first + k) % count) * kRecord);
        const std::uint8_t type = r.ReadByte();
        const TDateTime time = r.ReadTimeReal();
        std::unique_ptr<TEventZEMActivityCardRecord> record;
        if (company) {
            auto made = std::make_unique<TEventZEMCompanyActivityRecord>(time, time);
            // A company record's type is a single code, so at most one of the four flags is set.
            made->CardDownloading = type == 1;
            made->VuDownloading = type == 2;
            made->VuLockIn = type == 3;
            made->VuLockOut = type == 4;
            record = std::move(made);
        } else {
            auto made = std::make_unique<TEventZEMControlActivityRecord>(time, time);
            // A control record's type is a bit mask, so flags combine: 0xA0 sets both
            // CardDownloading and Printing.
            made->CardDownloading = (type & 0x80) != 0;
            made->VuDownloading = (type & 0x40) != 0;
            made->Printing = (type & 0x20) != 0;
            made->Display = (type & 0x10) != 0;
            record = std::move(made);
        }
        record->CardType = r.ReadByte();
        record->CardIssuingMemberState = r.ReadByte();
        record->CardNumber = r.ReadPrintableText(16);
        record->VehicleRegistrationNation = r.ReadByte();
        record->VehicleRegistrationNumber = ReadPrintableCodePageText(r, 14);
        record->DownloadPeriodBegin = r.ReadTimeRealMinute();
        record->DownloadPeriodEnd = r.ReadTimeRealMinute();
        if (time > kFrom) events_.Add(std::move(record));
    }
}

void TZEMLecture1B::DecodeDriverActivity(TBufferMemoire& r) {
    const std::size_t oldest = r.ReadWord();
    const std::size_t newest = r.ReadWord();
    // The ring takes its size from the application identification, not from the EF's length,
    // because the wrap point must match the size the card declares. A size of 0 leaves nothing to
    // walk.
    const auto size = static_cast<std::size_t>(card_->activityStructureLength);
    if (size == 0) return;
    std::vector<std::uint8_t> ring(size, 0);
    r.Read(ring.data(), size);
    TCircularStream stream(std::move(ring));
    stream.SetPosition(oldest);
    std::size_t consumed = 0;
    // The loop stops on reaching newest without decoding it; the call after the loop does that.
    // The consumed limit ends a chain that never meets newest, and the last call then reads a
    // header but no change words, since consumed is already past the size.
    while (stream.Position() != newest && consumed <= size)
        DecodeDailyActivityRecord(stream, consumed, size);
    DecodeDailyActivityRecord(stream, consumed, size);
}

void TZEMLecture1B::DecodeDailyActivityRecord(TCircularStream& stream, std::size_t& consumed,
                                              std::size_t structureLength) {
    stream.ReadCircularValue(2);  // previous record length
    const int length = static_cast<int>(stream.ReadCircularValue(2));
    const TDateTime date = RecordDate(stream.ReadCircularValue(4));
    stream.ReadCircularValue(2);  // daily presence counter
    stream.ReadCircularValue(2);  // day distance
    // The header counts even when no change follows, so each call advances and the caller's loop
    // is sure to end.
    consumed += 12;
    // A length of 16 gives (16 - 12) / 2 = 2 changes; one below 12 gives none. Nothing seeks to
    // the next record: it starts where these words end, so dropped changes have to be read as
    // well.
    const int changes = (length - 12) / 2;
    std::vector<std::unique_ptr<TEventActivite>> kept;
    bool open = false;
    // A record never holds more than the buffer: the words stop there.
    for (int i = 0; i < changes && consumed + 2 <= structureLength; ++i) {
        // Bit 15 is the slot; bit 14 means crew with the card in, or a known activity with it out;
        // bit 13 means the card is out; bits 12 and 11 are the activity; the low 11 bits are the
        // minute of the day. 0x19E0 is driving in slot 0 at minute 480, 08:00, with the card in.
        const auto w = static_cast<std::uint16_t>(stream.ReadCircularValue(2));
        consumed += 2;
        const bool bit14 = (w & 0x4000) != 0;
        const bool notInserted = (w & 0x2000) != 0;
        const std::int32_t slot = (w >> 15) & 1;
        TActiviteType kind = ActivityOfBits1B(w);
        // With the card out and the activity not known, the activity bits are set aside and rest
        // is entered; ActiviteConnue then stays false.
        if (notInserted && !bit14) kind = atRepos;
        const TDateTime start = TruncateSeconds(date + (w & 0x7FF) * kOneMinute);
        auto activite = std::make_unique<TEventActivite>(
            kind, start, notInserted ? 2 : 1, kind, notInserted ? false : (bit14 || slot == 1), 0,
            slot, "", "");
        activite->ActiviteConnue = notInserted && bit14;
        activite->Lecture = Lecture;
        // Once open, the record stays open, even if the opening change itself fails the validity
        // test below. That test needs the date from 0x0520, so this EF has to be decoded before
        // 0x0504 for it to apply.
        if (!open) open = OpensDailyRecord(*activite);
        if (open && !(start < card_->cardValidityBegin)) kept.push_back(std::move(activite));
    }
    FixDay(kept, date);
    // Taken before the loop below moves the pointers out of kept. A record that kept nothing
    // leaves the state alone, so the next one is compared with the last change really kept.
    if (!kept.empty()) enCours_ = EtatOf(*kept.back());
    for (auto& activite : kept) events_.Add(std::move(activite));
}

TZEMLecture1B::TEtatEnCours TZEMLecture1B::EtatOf(const TEventActivite& activite) {
    // The start time is left out on purpose of the comparison: a midnight repeat must equal the
    // state it repeats.
    return {activite.GetTypeActivite(), activite.EtatCarte, activite.Equipage, activite.Slot};
}

// The hold at the start of a daily record drops the changes that repeat what is under way (the
// midnight repeats) until one opens the record: driving, work, availability, a crew rest, or
// any change that says something new. Before anything was kept, every leading rest is held.
bool TZEMLecture1B::OpensDailyRecord(const TEventActivite& activite) const {
    return OpensByKind(activite) || (enCours_ && *enCours_ != EtatOf(activite));
}

void TZEMLecture1B::JoinVehiclesUsed() {
    if (!temp_) return;
    TEventList& list = temp_->vehiclesUsed;
    // Sorting brings successive uses next to each other, which the pairwise comparison relies on.
    list.Sort();
    for (int i = 0; i + 1 < list.GetCount(); ++i) {
        auto* a = dynamic_cast<TEventVehicleUsed*>(list.GetItem(i));
        auto* b = dynamic_cast<TEventVehicleUsed*>(list.GetItem(i + 1));
        if (a == nullptr || b == nullptr) continue;
        const TDateTime bStart = b->GetstartDateGMT();
        // A use cut at midnight shows as an end at 23:59 and a start at 00:00. CompareDateTime is
        // used because adding a minute to a day fraction is not exact in floating point.
        if (CompareDateTime(bStart, a->GetendDateGMT() + kOneMinute) != 0 ||
            !IsTimeOfDay(bStart, 0, 0))
            continue;
        const TID1BVehicule* ida = a->GetID1Bvehicule();
        const TID1BVehicule* idb = b->GetID1Bvehicule();
        if (ida == nullptr || idb == nullptr || ida->GetIdentifiant() != idb->GetIdentifiant() ||
            a->odometerEnd != b->odometerBegin)
            continue;
        // Both uses stay in the list; only the first one's end moves, from 23:59 to 00:00, which
        // closes the gap of a minute.
        a->SetendDateGMT(bStart);
    }
}

void TZEMLecture1B::FinishDecoding(bool checkSignatures, int caCertificate, int cardCertificate) {
    // The check needs only efList_ and buffer_. Linking and joining work on temp_, which the
    // hand-over releases, so the hand-over has to come last.
    if (checkSignatures) CheckCardSignatures(caCertificate, cardCertificate);
    LinkCardIWRecords(0);
    LinkCardIWRecords(1);
    JoinVehiclesUsed();
    HandOverTempLists();
}

void TZEMLecture1B::HandOverTempLists() {
    if (!temp_) return;
    events_.AddEventsFrom(temp_->cardIW, false, false);
    events_.AddEventsFrom(temp_->vehiclesUsed, false, false);
    events_.AddEventsFrom(temp_->places, false, false);
    // Released once its events are handed over, so a further call to this or the linking methods
    // returns at its guard.
    temp_.reset();
}

void TZEMLecture1B::LinkCardIWRecords(std::int32_t slot) {
    if (!temp_) return;
    TEventList& list = temp_->cardIW;
    list.Sort();
    TeventVuCardIWRecord* previous = nullptr;
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* record = dynamic_cast<TeventVuCardIWRecord*>(list.GetItem(i));
        // Records of the other slot are passed over without touching previous, so each slot forms
        // its own chain.
        if (record == nullptr || record->cardSlotNumber != slot) continue;
        if (previous != nullptr) {
            const std::int32_t previousOdometer = previous->vehicleOdometerValueAtWithdrawal;
            if (!previous->IsTerminate) {
                // If the previous record ends on 3 May without IsTerminate, this one starts on 4
                // May at 00:00 and takes over its odometer value. The end is read first and
                // written back, so that moving the start cannot change it.
                const TDateTime end = record->GetendDateGMT();
                record->SetstartDateGMT(DateOf(previous->GetendDateGMT()) + 1);
                record->SetendDateGMT(end);
                record->vehicleOdometerValueAtInsertion = previousOdometer;
            }
            // The flag asks for the previous withdrawal value and is cleared once served. The
            // first record of a slot has no predecessor and keeps its flag.
            if (record->KmsAReprendre) {
                record->vehicleOdometerValueAtInsertion = previousOdometer;
                record->KmsAReprendre = false;
            }
        }
        previous = record;
    }
}

// ---- signatures ----

std::span<const std::uint8_t> TZEMLecture1B::BufferBytes(std::size_t position,
                                                         std::size_t length) const {
    const auto& data = buffer_.Data();
    // A start outside the buffer gives an empty span, and the subtraction below then cannot wrap.
    // The span is a view into buffer_, valid only until the buffer is replaced.
    if (position >= data.size()) return {};
    return std::span<const std::uint8_t>(data).subspan(position,
                                                       std::min(length, data.size() - position));
}

// The whole recovered PKCS#1 v1.5 block is compared, not only its last 20 bytes: a block that
// merely ends with the digest is no signature.
bool TZEMLecture1B::CheckEFSignature(const TEFFileLecture1B& entry, const std::string& modulus,
                                     const std::string& exponent) const {
    // An exception during the calculation counts as a wrong signature, so one damaged EF does not
    // cost the report of the others.
    try {
        return CheckPKCS1SHA1Signature(BufferBytes(entry.DataPosition, entry.DataLength),
                                       BufferBytes(entry.SignaturePosition, entry.SignatureLength),
                                       modulus, exponent);
    } catch (const std::exception&) {
        return false;
    }
}

void TZEMLecture1B::CheckCardSignatures(int caCertificate, int cardCertificate) {
    TCertificat1BList& list = GetCertificat1BList();
    const auto add = [&](int identifier) -> TCertificat1B* {
        const TEFFileLecture1B* entry = efList_.FindByFID(identifier);
        // Unlike CheckIntegriteSignatures, a missing certificate does not end the check: it is
        // reported as not valid and the EFs still get their lines.
        if (entry == nullptr) return nullptr;
        return list.AddCertificate(BufferBytes(entry->DataPosition, kCertificateSize));
    };
    const TCertificat1B* ca = add(caCertificate);
    const TCertificat1B* card = add(cardCertificate);
    std::string report = SignatureCertificateLine(static_cast<std::uint16_t>(caCertificate),
                                                  ca != nullptr && ca->Valid());
    report += SignatureCertificateLine(static_cast<std::uint16_t>(cardCertificate),
                                       card != nullptr && card->Valid());
    const bool cardValid = card != nullptr && card->Valid();
    for (std::size_t i = 0; i < efList_.GetCount(); ++i) {
        TEFFileLecture1B* entry = efList_.GetItem(i);
        if (IsUnsignedEF(*entry)) continue;
        const char* status = kSignatureNonSigne;
        // Decided before the signature is looked at: with no usable card key, signed and unsigned
        // EFs alike report the certificate error. It also ensures that card is not null in the
        // branch below.
        if (!cardValid) {
            status = kSignatureErreurCertificat;
        } else if (entry->HasSignature) {
            entry->SignatureCorrect = CheckEFSignature(*entry, card->Modulus(), card->Exponent());
            status = !entry->SignatureCorrect                  ? kSignatureErreur
                     : (ca != nullptr && ca->TestKey()) ? kSignatureTest
                                                          : kSignatureEuropeenne;
        }
        // The line is kept with the EF as well; the compaction at the end changes only the joined
        // report.
        entry->StatusLine =
            SignatureStatusLine(static_cast<std::uint16_t>(entry->Identifier), status);
        report += entry->StatusLine;
    }
    signatureTXT_ = CompactVUSignatureText(report);
}

}  // namespace karvelon
