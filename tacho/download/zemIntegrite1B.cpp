/*
 * Walks the bytes of a downloaded tachograph file, card or vehicle unit, and keeps its structure
 * state, the period of activity, the download date and the identification objects. The constructor
 * runs the whole analysis: LoadFromStream tells the two kinds apart by the first bytes, then a
 * Cursor steps through records or blocks and each becomes an entry of a TListEF. Those entries
 * live only for the walk and serve the signature checks at its end; the results stay in members.
 * The caller's byte vector is changed on the way: a transfer prefix and zero padding are removed
 * from it.
 */
#include "tacho/download/zemIntegrite1B.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <istream>
#include <streambuf>
#include <utility>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemIntegriteSignature.h"
#include "tacho/download/zemVuBlocks1B.h"
#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

// The initial value of every date.
constexpr TDateTime kZeroDate = kTimeRealZero;

// A record or block that runs past the end of the bytes.
class ReadPastEnd : public std::exception {
public:
    const char* what() const noexcept override { return "read past the end of the file"; }
};

// A TDateTime counts days, hence the division by 86400. Seconds count from 1 January 1970, the
// same origin CurrentDateTimeGMT uses with the system clock.
TDateTime SecondsToDate(std::uint64_t seconds) {
    return kZeroDate + static_cast<double>(seconds) / 86400.0;
}

TDateTime CurrentDateTimeGMT() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return kZeroDate + static_cast<double>(ms) / 86400000.0;
}

// Read-only stream over a range of bytes, for the readers of the card objects.
class ByteRangeBuf : public std::streambuf {
public:
    // setg takes pointers to non-const char, which is why the const is cast away. The bytes are
    // not copied: they must outlive the buffer and keep their place.
    ByteRangeBuf(const std::uint8_t* begin, std::size_t size) {
        char* first = const_cast<char*>(reinterpret_cast<const char*>(begin));
        setg(first, first, first + size);
    }

protected:
    // Load learns how far a reader got through tellg, which ends in this override; the base class
    // version would report failure.
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                     std::ios_base::openmode) override {
        off_type base = gptr() - eback();
        if (dir == std::ios_base::beg) base = 0;
        if (dir == std::ios_base::end) base = egptr() - eback();
        return seekpos(pos_type(base + offset), std::ios_base::in);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        const off_type offset = position;
        // Refuses a target outside the range with -1, the failure value of stream positions; the
        // end itself is allowed.
        if (offset < 0 || offset > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + offset, egptr());
        return position;
    }
};

}  // namespace

// Position over the file's bytes. The card walk reads like a stream: bytes past the end read as
// zeros and the position stops at the end. The VU walk needs every byte it measures: its
// readers raise ReadPastEnd instead.
class TIntegrite1B::Cursor {
public:
    // Keeps a reference, so CutHere shortens the caller's vector. The position stays at or below
    // the size, which is what makes the subtraction in Remaining valid.
    explicit Cursor(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    std::size_t Position() const { return position_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    void SetPosition(std::size_t position) { position_ = std::min(position, bytes_.size()); }
    // Removes every byte from the position on.
    void CutHere() { bytes_.resize(position_); }
    // The count is limited before the addition, so a huge one cannot overflow the position.
    void Skip(std::size_t count) { SetPosition(position_ + std::min(count, Remaining())); }

    // Big-endian value of count bytes (at most 4).
    std::uint32_t Read(std::size_t count) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Past the end a zero is shifted in without moving: two bytes asked with just 0x12
            // left give 0x1200.
            value = (value << 8) | (position_ < bytes_.size() ? bytes_[position_++] : 0u);
        }
        return value;
    }
    std::vector<std::uint8_t> ReadBytes(std::size_t count) {
        // The result has count bytes whatever is left; those past the end keep the zero they start
        // with.
        std::vector<std::uint8_t> result(count, 0);
        const std::size_t available = std::min(count, Remaining());
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), available,
                    result.begin());
        position_ += available;
        return result;
    }

    // The check comes before the first byte is taken, so a failed Need leaves the position where
    // it was.
    std::uint32_t Need(std::size_t count) {
        Require(count);
        return Read(count);
    }
    void NeedSkip(std::size_t count) {
        Require(count);
        position_ += count;
    }
    std::vector<std::uint8_t> NeedBytes(std::size_t count) {
        Require(count);
        return ReadBytes(count);
    }

    // Reads a card object with its stream reader; the position ends where the reader stopped.
    template <class T>
    std::unique_ptr<T> Load() {
        auto object = std::make_unique<T>();
        ByteRangeBuf buffer(bytes_.data() + position_, Remaining());
        std::istream stream(&buffer);
        object->LoadFromStream(stream);
        // A reader that hits the end leaves error flags set, and tellg would then return -1.
        // Clearing them first gives the real position; the max below turns a remaining failure
        // into 0 bytes consumed.
        stream.clear();
        const auto consumed = static_cast<std::size_t>(std::max<std::streamoff>(
            0, static_cast<std::streamoff>(stream.tellg())));
        SetPosition(position_ + consumed);
        return object;
    }

    // True when every byte from the position on is zero.
    bool OnlyZerosLeft() {
        // The place found by the last scan is kept, and a new scan runs once the position has
        // passed it. As the walk moves forward, this saves searching the rest of the file at each
        // record.
        if (nonZeroFrom_ < position_) {
            nonZeroFrom_ = static_cast<std::size_t>(
                std::find_if(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                             bytes_.end(), [](std::uint8_t b) { return b != 0; }) -
                bytes_.begin());
        }
        return nonZeroFrom_ >= bytes_.size();
    }

private:
    void Require(std::size_t count) const {
        if (count > Remaining()) throw ReadPastEnd();
    }

    std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
    std::size_t nonZeroFrom_ = 0;  // a non-zero byte stands here, or the end when none
};

// The list owns the entry. The pointer returned is to the entry itself and not to its slot, so it
// stays valid when the list grows.
TEFFile* TListEF::Add(std::unique_ptr<TEFFile> ef) {
    items_.push_back(std::move(ef));
    return items_.back().get();
}

TEFFile* TListEF::GetEF(std::size_t index) const {
    if (index >= items_.size()) throw EListError("Index de liste hors limites");
    return items_[index].get();
}

// Returns the first match. A VU transfer can hold one activities block per day under the same
// identifier, and this then gives the earliest in the file.
TEFFile* TListEF::FindByFID(std::uint16_t fid) const {
    for (const auto& ef : items_) {
        if (ef->FID == fid) return ef.get();
    }
    return nullptr;
}

TIntegrite1B::TIntegrite1B(std::string fileName, std::vector<std::uint8_t>& stream,
                           bool verificationSignature)
    : fileName_(std::move(fileName)),
      verificationSignature_(verificationSignature),
      firstActivityDate_(kZeroDate),
      lastActivityDate_(kZeroDate),
      downloadDate_(kZeroDate) {
    // No exception of the analysis leaves the constructor: the object exists in any case and
    // callers learn of a failure from its state.
    try {
        LoadFromStream(stream);
    } catch (...) {
        etatStructureFichier_ = esfError;
    }
}

TIntegrite1B::~TIntegrite1B() = default;

// Gives null when the object held by the reading is of another class.
const TIntegrite1B* GetIntegrite1B(const TzemLecture& lecture) {
    return dynamic_cast<const TIntegrite1B*>(lecture.GetIntegrite());
}

TDateTime TIntegrite1B::GetFirstActivityDateLocal() const {
    return DateGMTToLocal(firstActivityDate_);
}

TDateTime TIntegrite1B::GetLastActivityDateLocal() const {
    return DateGMTToLocal(lastActivityDate_);
}

TDateTime TIntegrite1B::GetDownloadDateLocal() const { return DateGMTToLocal(downloadDate_); }

// An identifier outside this list ends the card walk with a structure error, so a new EF has to be
// added here before it can be read or skipped.
bool TIntegrite1B::IsKnownEF(std::uint16_t fid) {
    return fid == 0x0002 || fid == 0x0005 || (fid >= 0x0501 && fid <= 0x050E) ||
           (fid >= 0x0520 && fid <= 0x0522) || fid == 0xC100 || fid == 0xC108 ||
           (fid >= kVuOverview && fid <= kVuCardDownload);
}

void TIntegrite1B::GetNomFichierCarte(int style, std::uint8_t nation, std::string& name,
                                      TDateTime date, const std::string& cardNumber,
                                      const std::string& firstNames, const std::string& surname) {
    NomFichierCarte(style, nation, name, date, cardNumber, firstNames, surname);
}

// Adds the VIN read from the overview block to the caller's values; style 4 uses it in place of
// the VIN given.
void TIntegrite1B::GetNomFichierVU(int style, std::uint8_t nation, std::string& name,
                                   TDateTime date, const std::string& vin,
                                   const std::string& registration) const {
    NomFichierVU(style, nation, name, date, vin, registration, vehicleIdentificationNumber_);
}

void TIntegrite1B::LoadFromStream(std::vector<std::uint8_t>& stream) {
    // Five bytes make a single record header, so anything shorter is refused before the first two
    // bytes are looked at.
    if (stream.size() < 5) {
        etatStructureFichier_ = esfError;
    } else if (stream[0] == 0x76 && stream[1] != 0x06) {
        ParseVUFile(stream);
    } else {
        // 76 06 introduces a card download. Removing these two bytes leaves the plain card
        // records: 76 06 00 02 then starts with tag 0x0002.
        if (stream[0] == 0x76) stream.erase(stream.begin(), stream.begin() + 2);
        ParseCardFile(stream);
    }
}

// ---- Card files -------------------------------------------------------------------------

void TIntegrite1B::ParseCardFile(std::vector<std::uint8_t>& stream) {
    // The entries are needed up to the signature check and are freed on return.
    TListEF efs;
    try {
        // A stopped walk has already set its error state. Download date and owner type are then
        // left alone, as they are after a structure error without a stop, such as an unknown tag.
        if (WalkCardRecords(stream, efs) == WalkEnd::Stopped) return;
        if (etatStructureFichier_ != esfOk) return;
        SetCardDownloadDate();
        if (verificationSignature_) CheckCardSignatures(efs);
        if (etatStructureFichier_ == esfOk) {
            // Card type 4 is a company card. Every other type, and a card without identification,
            // counts as a driver's.
            const bool company = cardAplicationIdentification_ &&
                                 cardAplicationIdentification_->typeOfTachographCardId == 4;
            typeProprietaire_ = company ? tpEntreprise : tpConducteur;
        }
    } catch (...) {
        etatStructureFichier_ = esfError;
    }
}

// Records: tag (2), appendix (1: 0 data, else signature), length (2), then the bytes.
TIntegrite1B::WalkEnd TIntegrite1B::WalkCardRecords(std::vector<std::uint8_t>& stream,
                                                    TListEF& efs) {
    Cursor cursor(stream);
    CardRecordHeader header;
    // At least six bytes must remain, a five-byte header and one more; a shorter rest ends the
    // walk without an error.
    while (cursor.Position() + 5 < cursor.Size() && ReadCardRecordHeader(cursor, header)) {
        const std::size_t start = cursor.Position();
        const auto* data = stream.data() + start;
        // The copy stays inside the stream because ReadCardRecordHeader has refused a length
        // beyond the remaining bytes.
        std::vector<std::uint8_t> bytes(data, data + header.length);
        if (header.appendix == 0) {
            auto ef = std::make_unique<TEFFile>();
            ef->FID = header.tag;
            ef->Length = static_cast<int>(header.length);
            ef->HasData = true;
            ef->Data = std::move(bytes);
            // The record's reader reads its own bytes only (zeros past their end), as the
            // decoder's do; it changes none of them.
            Cursor record(ef->Data);
            // The cursor is made before this move, after which ef is null. Its reference to the
            // data stays good, since the entry itself does not change place.
            efs.Add(std::move(ef));
            if (ReadCardRecord(record, header.tag, header.length) == WalkEnd::Stopped) {
                return WalkEnd::Stopped;
            }
        } else if (efs.Count() > 0) {
            // A signature carries no link but its place: it belongs to the data record just before
            // it. One that comes before any data record is passed over.
            TEFFile* last = efs.GetEF(efs.Count() - 1);
            last->Signature = std::move(bytes);
            last->HasSignature = true;
        }
        // The next record starts where this one's length says, whatever its reader read.
        cursor.SetPosition(start + header.length);
    }
    return WalkEnd::Normal;
}

// Reads the header of the next record, passing over a header record (tag 0, length, bytes).
// False when the walk ends there: zero padding (cut off), a record running past the end, an
// unknown tag.
bool TIntegrite1B::ReadCardRecordHeader(Cursor& cursor, CardRecordHeader& header) {
    if (cursor.OnlyZerosLeft()) {  // zero padding after the last record
        cursor.CutHere();
        return false;
    }
    header.tag = static_cast<std::uint16_t>(cursor.Read(2));
    if (header.tag == 0) {
        // A header record has no appendix byte, so its length follows the tag directly, and the
        // tag of the real record comes after its bytes.
        const std::size_t headerLength = cursor.Read(2);
        if (headerLength > cursor.Remaining()) {
            fichierTronque_ = true;
            return false;
        }
        cursor.Skip(headerLength);
        if (cursor.Remaining() < 5) return false;
        header.tag = static_cast<std::uint16_t>(cursor.Read(2));
    }
    // Two bytes back is the start of the tag, whether or not a header record was passed over.
    const std::size_t recordStart = cursor.Position() - 2;
    header.appendix = static_cast<std::uint8_t>(cursor.Read(1));
    header.length = cursor.Read(2);
    // A zero tag can only reach this point after a header record. An empty header there counts as
    // the end, and everything from its tag on is cut off.
    if (header.tag == 0 && header.appendix == 0 && header.length == 0) {
        cursor.SetPosition(recordStart);
        cursor.CutHere();
        return false;
    }
    // A cut-off record sets fichierTronque_ without a structure error, so the records before it
    // still give their period, download date and signature check.
    if (header.length > cursor.Remaining()) {
        fichierTronque_ = true;
        return false;
    }
    // Tested after the length, so an unknown tag whose record also runs past the end is reported
    // as truncation.
    if (!IsKnownEF(header.tag)) {
        etatStructureFichier_ = esfError;
        return false;
    }
    return true;
}

// Reads the records whose content matters here; skips every other by its length.
TIntegrite1B::WalkEnd TIntegrite1B::ReadCardRecord(Cursor& cursor, std::uint16_t tag,
                                                   std::size_t length) {
    switch (tag) {
        case 0x0002:
            efIcc_ = cursor.Load<TEF_ICC>();
            break;
        case 0x0501:
            cardAplicationIdentification_ = cursor.Load<TCardAplicationIdentification>();
            break;
        case 0x0520:
            return ReadIdentification(cursor, length);
        case 0x0521:
            cardDrivingLicenceInformation_ = cursor.Load<TCardDrivingLicenceInformation>();
            break;
        case 0x0504:
            // The length of the activity ring comes from EF 0x0501, which must therefore precede
            // this record in the file.
            if (!cardAplicationIdentification_) {
                etatStructureFichier_ = esfError;
                return WalkEnd::Stopped;
            }
            return ReadActivityPeriod(cursor);
        case 0x050D:
            ReadCompanyPeriod(cursor);
            break;
        default:
            cursor.Skip(length);
            break;
    }
    return WalkEnd::Normal;
}

// EF 0x0520: the card identification, then the holder part of the card type. Control and
// company cards carry holder parts of their own, kept by no object: the record is passed over.
TIntegrite1B::WalkEnd TIntegrite1B::ReadIdentification(Cursor& cursor, std::size_t length) {
    // The card type in EF 0x0501 decides which holder part follows, so that record must have been
    // read before this one.
    if (!cardAplicationIdentification_) {
        etatStructureFichier_ = esfError;
        return WalkEnd::Stopped;
    }
    const std::size_t start = cursor.Position();
    // Load leaves the cursor where this reader stopped, which is where the holder part begins; the
    // two loads cannot change places.
    cardIdentification_ = cursor.Load<TCardIdentification>();
    switch (cardAplicationIdentification_->typeOfTachographCardId) {
        case 1:
            driverCardHolderIdentification_ = cursor.Load<TDriverCardHolderIdentification>();
            break;
        case 2:
            workshopCardHolderIdentification_ = cursor.Load<TWorkshopCardHolderIdentification>();
            break;
        case 3:
        case 4:
            cursor.SetPosition(start + length);
            break;
        default:
            etatDonnees_ = edError;
            return WalkEnd::Stopped;
    }
    return WalkEnd::Normal;
}

// EF 0x0504: the period covered by the daily records of the cyclic activity buffer.
TIntegrite1B::WalkEnd TIntegrite1B::ReadActivityPeriod(Cursor& cursor) {
    // The cyclic buffer is preceded by two offsets into it, of its oldest and its newest record.
    // The walk follows the record lengths from one to the other and wraps at the end.
    const std::size_t size = cardAplicationIdentification_->activityStructureLength;
    const std::size_t oldest = cursor.Read(2);
    const std::size_t newest = cursor.Read(2);
    const std::vector<std::uint8_t> ring = cursor.ReadBytes(size);
    if (size < oldest || size < newest) {
        etatDonnees_ = edError;
        return WalkEnd::Stopped;
    }
    // Big-endian value of count bytes at position p of the ring, wrapping at its end.
    const auto at = [&](std::size_t p, std::size_t count) {
        std::uint32_t value = 0;
        // In a ring of 100 bytes, two bytes read at position 99 are bytes 99 and 0.
        for (std::size_t i = 0; i < count; ++i) value = (value << 8) | ring[(p + i) % size];
        return value;
    };
    std::uint64_t first = 0, last = 0;
    std::size_t p = oldest;
    for (std::size_t count = 1;; ++count) {
        // Bounds the walk when lengths are damaged: a record length of 0 would stay on the same
        // place for good. Standing before the modulo, it also catches a ring of size 0, which
        // would otherwise divide by zero.
        if (count > size) {
            etatDonnees_ = edError;
            return WalkEnd::Stopped;
        }
        p %= size;
        const bool isLast = p == newest;
        const std::size_t recordLength = at(p + 2, 2);
        const std::uint64_t recordDate = at(p + 4, 4);
        // The low 11 bits of an activity change hold the minute of the day: 0x09E0 gives 480,
        // which is 08:00 and adds 28800 seconds to the record's date.
        const std::uint64_t firstMinute = at(p + 12, 2) & 0x7FF;
        // The last change occupies the final two bytes of the record. Adding size does not alter
        // the place in the ring and, from two bytes up, keeps the sum from going below zero for a
        // very short record.
        const std::uint64_t lastMinute = at(p + size + recordLength - 2, 2) & 0x7FF;
        const std::uint64_t start = recordDate + 60 * firstMinute;
        const std::uint64_t end = recordDate + 60 * lastMinute;
        // The start comes from the oldest record, while the end is the latest found, so records
        // out of date order cannot pull it back.
        if (first == 0) first = start;
        last = std::max(last, end);
        p += recordLength;
        if (isLast) break;
    }
    firstActivityDate_ = SecondsToDate(first);
    lastActivityDate_ = SecondsToDate(last);
    return WalkEnd::Normal;
}

// EF 0x050D: the period of the company activity records.
void TIntegrite1B::ReadCompanyPeriod(Cursor& cursor) {
    static const TDateTime kFrom = EncodeDate(1990, 1, 1);
    // Starts from the present so that the first usable record lowers it through min.
    firstActivityDate_ = CurrentDateTimeGMT();
    cursor.Skip(2);
    const std::size_t records =
        cardAplicationIdentification_ ? cardAplicationIdentification_->noOfCompanyActivityRecords
                                      : 0;
    // Each record takes 46 bytes: 1, the time (4) and 41. The second condition ends the loop when
    // the announced count exceeds the data.
    for (std::size_t i = 0; i < records && cursor.Remaining() > 0; ++i) {
        cursor.Skip(1);
        const TDateTime time = SecondsToDate(cursor.Read(4));
        // Unused records hold a zero time, which falls in 1970; the limit keeps these out of the
        // period.
        if (time > kFrom) {
            lastActivityDate_ = std::max(lastActivityDate_, time);
            firstActivityDate_ = std::min(firstActivityDate_, time);
        }
        cursor.Skip(41);
    }
    // Without a usable record the start is still the present time; it is brought back to the end
    // so that the period is not inverted.
    if (firstActivityDate_ > lastActivityDate_) firstActivityDate_ = lastActivityDate_;
}

// Card files carry no download date: it comes from the file name, else the current time, else
// the end of the period.
void TIntegrite1B::SetCardDownloadDate() {
    // A card download inside a VU transfer already has the date of the overview block, which is
    // kept.
    if (downloadDate_ != kZeroDate) return;
    const TDateTime local = fileName_.empty() ? NowLocalDateTime()
                                              : GetDateFromFileName(fileName_);
    downloadDate_ = DateLocalToGMT(local);
    // GetDateFromFileName returns 0 for a known kind of name without a valid date; a result that
    // is not positive gives way to the last activity date.
    if (!(downloadDate_ > 0)) downloadDate_ = lastActivityDate_;
}

// ---- Vehicle-unit transfers ---------------------------------------------------------------

void TIntegrite1B::ParseVUFile(std::vector<std::uint8_t>& stream) {
    vehicleIdentificationNumber_.clear();
    vehicleRegistrationNumber_.clear();
    vehicleRegistrationNation_ = 0;
    TListEF blocks;
    Cursor cursor(stream);
    try {
        while (cursor.Position() + 5 < cursor.Size()) {
            const auto tag = static_cast<std::uint16_t>(cursor.Need(2));
            // An unexpected tag leaves no means to measure the block, so the walk cannot go on.
            // The blocks already read are still judged below.
            if (tag < kVuOverview || tag > kVuCardDownload) {
                etatStructureFichier_ = esfError;
                break;
            }
            if (tag == kVuCardDownload) {
                // A card download carried in a VU transfer: the overview, then the card data.
                // Anywhere else the block ends the walk and the vehicle data stays.
                if (blocks.Count() == 3 && blocks.FindByFID(kVuOverview)) {
                    // The overview adds three entries, two certificates and itself, so a count of
                    // 3 means nothing else came before. The erase also drops the tag of this
                    // block, and the cursor must not be used after it.
                    stream.erase(stream.begin(),
                                 stream.begin() + static_cast<std::ptrdiff_t>(cursor.Position()));
                    ParseCardFile(stream);
                    // Returns before the owner type is set to vehicle below, as ParseCardFile has
                    // decided it.
                    return;
                }
                break;
            }
            WalkVuBlock(cursor, tag, blocks);
        }
        // Detailed speed is optional, the four other kinds are required. Signatures are checked
        // for a complete set only.
        const bool complete = blocks.FindByFID(kVuOverview) && blocks.FindByFID(kVuEventsFaults) &&
                              blocks.FindByFID(kVuTechnicalData) &&
                              blocks.FindByFID(kVuActivities);
        etatDonnees_ = complete ? edOk : edError;
        if (etatDonnees_ == edOk && verificationSignature_) CheckVUSignatures(blocks);
    } catch (const ReadPastEnd&) {
        // Reached from any Need call. The completeness test and signature check above are skipped,
        // while the values read so far stay.
        fichierTronque_ = true;
    } catch (...) {
        etatStructureFichier_ = esfError;
    }
    typeProprietaire_ = tpVehicule;
}

// Measures one block by its counts; its data and 128-byte signature become an entry.
void TIntegrite1B::WalkVuBlock(Cursor& cursor, std::uint16_t tag, TListEF& blocks) {
    // A block states no total length: it is found by reading each count and stepping over that
    // many records of fixed size. Three detailed speed records, for example, take 2 + 3 * 64 = 194
    // bytes, followed by the signature.
    const std::size_t start = cursor.Position();
    switch (tag) {
        case kVuOverview:
            ReadVuOverview(cursor);
            break;
        case kVuActivities:
            ReadVuDay(cursor);
            break;
        case kVuEventsFaults:
            cursor.NeedSkip(cursor.Need(1) * 82);
            cursor.NeedSkip(cursor.Need(1) * 83);
            cursor.NeedSkip(9);
            cursor.NeedSkip(cursor.Need(1) * 31);
            cursor.NeedSkip(cursor.Need(1) * 98);
            break;
        case kVuDetailedSpeed:
            cursor.NeedSkip(cursor.Need(2) * 64);
            break;
        default:  // technical data
            cursor.NeedSkip(136);
            cursor.NeedSkip(cursor.Need(1) * 167);
            break;
    }
    const std::size_t end = cursor.Position();
    // Taken before any entry is made, so a block cut short adds nothing to the list.
    auto signature = cursor.NeedBytes(kVuSignatureSize);
    const auto& bytes = cursor.Bytes();
    const auto entry = [&](std::uint16_t fid, std::size_t from, std::size_t to) {
        auto ef = std::make_unique<TEFFile>();
        ef->FID = fid;
        ef->Length = static_cast<int>(to - from);
        ef->HasData = true;
        ef->Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        bytes.begin() + static_cast<std::ptrdiff_t>(to));
        return blocks.Add(std::move(ef));
    };
    if (tag == kVuOverview) {
        // Certificates come before the overview itself, and together they make the three entries
        // ParseVUFile counts.
        entry(kVuMemberStateCertificate, start, start + kVuCertificateSize);
        entry(kVuCertificate, start + kVuCertificateSize, start + 2 * kVuCertificateSize);
    }
    // The overview's certificates are not signed: its signed data begins after them.
    TEFFile* block = entry(tag, tag == kVuOverview ? start + 2 * kVuCertificateSize : start, end);
    block->Signature = std::move(signature);
    block->HasSignature = true;
}

void TIntegrite1B::ReadVuOverview(Cursor& cursor) {
    cursor.NeedSkip(2 * kVuCertificateSize);
    const auto vin = cursor.NeedBytes(17);
    vehicleIdentificationNumber_ = Latin1ToUtf8(std::string(vin.begin(), vin.end()));
    vehicleRegistrationNation_ = static_cast<std::uint8_t>(cursor.Need(1));
    const auto codePage = static_cast<std::uint8_t>(cursor.Need(1));
    const auto registration = cursor.NeedBytes(13);
    // The code page byte stands before the text in the file but applies to it, so it is read first
    // and used here. Control characters are trimmed while the text still has one byte per
    // character.
    vehicleRegistrationNumber_ =
        CodePageToUtf8(TrimControls(std::string(registration.begin(), registration.end())),
                       codePage);
    const std::uint64_t current = cursor.Need(4);
    // Rounds down to the minute and adds one: 125 seconds give 120 + 60 = 180, and 120 give 180 as
    // well.
    downloadDate_ = SecondsToDate(current / 60 * 60 + 60);
    // The period starts inverted, with a far future start and a far past end, so the first day
    // read replaces both. Day blocks must follow the overview, as this resets what they gathered.
    firstActivityDate_ = EncodeDate(2146, 5, 29);
    lastActivityDate_ = EncodeDate(1812, 5, 20);
    cursor.NeedSkip(67);  // downloadable period, card slots, download activity
    cursor.NeedSkip(cursor.Need(1) * 98);  // company locks
    cursor.NeedSkip(cursor.Need(1) * 31);  // control activities
}

void TIntegrite1B::ReadVuDay(Cursor& cursor) {
    // The date widens the period before the rest of the day is measured, so a day cut short still
    // counts in it.
    const TDateTime day = SecondsToDate(cursor.Need(4));
    firstActivityDate_ = std::min(firstActivityDate_, day);
    lastActivityDate_ = std::max(lastActivityDate_, day);
    cursor.NeedSkip(3);                           // odometer at midnight
    cursor.NeedSkip(cursor.Need(2) * 129);        // card insertions and withdrawals
    cursor.NeedSkip(cursor.Need(2) * 2);          // activity changes
    cursor.NeedSkip(cursor.Need(1) * 28);         // places
    cursor.NeedSkip(cursor.Need(2) * 5);          // specific conditions
}

// ---- Signature checks ---------------------------------------------------------------------

void TIntegrite1B::CheckCardSignatures(const TListEF& efs) {
    // The identification may be absent, in which case a null pointer is passed. The report goes to
    // signatureTXT_; a negative result becomes a structure error, which keeps ParseCardFile from
    // setting the owner type.
    if (!CheckIntegriteCardSignatures(efs, cardAplicationIdentification_.get(), signatureTXT_))
        etatStructureFichier_ = esfError;
}

void TIntegrite1B::CheckVUSignatures(const TListEF& blocks) {
    // Unlike for a card, a failed check does not affect the owner type: ParseVUFile sets it to
    // vehicle afterwards in either case.
    if (!CheckIntegriteVUSignatures(blocks, signatureTXT_)) etatStructureFichier_ = esfError;
}

}  // namespace karvelon
