/*
 * Finds identity, download date and period by stepping from block to block and decoding only the
 * few fields needed. Card data goes through ScanCardBlocks, where each block states its length;
 * vehicle-unit data goes through ScanVuBlocks, where a VuCursor must skip each part by its known
 * layout to reach the next tag. Both reset the result first. When a vehicle-unit stream turns out
 * to hold a card download, the callback takes over and the vehicle-unit scan leaves the period
 * alone.
 */
#include "acquisition/sources/uZemStreamScan.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCardIdent1B.h"
#include "tacho/model/zemCodePage.h"

namespace karvelon::acquisition {

namespace {

// Two bytes of identifier, one of kind and two of length.
constexpr std::size_t kBlockHeaderSize = 5;
constexpr std::size_t kVuSignatureSize = 128;
constexpr std::uint16_t kEfApplicationIdentification = 0x0501;
constexpr std::uint16_t kEfDriverActivity = 0x0504;
constexpr std::uint16_t kEfIdentification = 0x0520;

// Big-endian reads inside a span; bytes beyond it read as 0.
std::uint32_t BigEndianAt(std::span<const std::uint8_t> bytes, std::size_t position,
                          std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = position + i;
        // The result holds 32 bits, so width may be at most 4 before leading bytes are shifted
        // out. The bytes 0x02 0x0A read with width 2 give 522.
        value = (value << 8) | (at < bytes.size() ? bytes[at] : 0u);
    }
    return value;
}

// The bytes from position to position + count, cut to the stream.
std::span<const std::uint8_t> Cut(std::span<const std::uint8_t> bytes, std::size_t position,
                                  std::size_t count) {
    if (position >= bytes.size()) return {};
    // The count is compared with what is left instead of adding it to position, so a huge count
    // can't overflow.
    return bytes.subspan(position, std::min(count, bytes.size() - position));
}

std::istringstream StreamOf(std::span<const std::uint8_t> bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

void ScanIdentification(std::span<const std::uint8_t> content, TStreamScan& scan) {
    auto stream = StreamOf(content);
    TCardIdentification identification;
    TDriverCardHolderIdentification holder;
    // Both objects load from the same stream, so the card identification must be read first to
    // leave the stream at the holder's data.
    identification.LoadFromStream(stream);
    holder.LoadFromStream(stream);
    scan.nation = identification.cardIssuingMemberState;
    scan.identifier = identification.GetCardNumber();
    scan.holder = holder.GetHolderSurname() + "_" + holder.GetHolderFirstNames();
}

void ScanActivity(std::span<const std::uint8_t> content, std::size_t structureLength,
                  TStreamScan& scan) {
    const TActivityWalk walk =
        WalkActivityRecords(Cut(content, 4, structureLength), structureLength,
                            BigEndianAt(content, 0, 2), BigEndianAt(content, 2, 2));
    // Zero means no date was found and is kept as 0 instead of being converted.
    scan.periodBegin = walk.firstDate != 0 ? TimeRealToDate(walk.firstDate) : 0;
    scan.periodEnd = walk.lastDate != 0 ? TimeRealToDate(walk.lastDate) : 0;
}

// Reads through a vehicle-unit transfer; a read past the end stops every further read.
class VuCursor {
public:
    explicit VuCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::span<const std::uint8_t> Take(std::size_t count) {
        // A failed read leaves the position where it was and clears ok_ for good, so callers can
        // chain several skips and test Ok() once.
        if (!ok_ || count > Remaining()) {
            ok_ = false;
            return {};
        }
        const auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    std::uint32_t Number(std::size_t width) {
        const auto field = Take(width);
        // A failed read gives 0 just like a stored 0, so Ok() must be asked where the difference
        // matters.
        return ok_ ? BigEndianAt(field, 0, width) : 0;
    }
    void Skip(std::size_t count) { Take(count); }
    // count records of size bytes, the count being width bytes wide.
    void SkipRecords(std::size_t countWidth, std::size_t size) { Skip(Number(countWidth) * size); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

std::string Latin1Field(std::span<const std::uint8_t> field) {
    return ExtractCardString(field, 0, field.size());
}

void ScanOverview(VuCursor& cursor, TStreamScan& scan) {
    cursor.Skip(2 * 194);  // member-state and vehicle-unit certificates
    const auto vin = cursor.Take(17);
    // Fields are stored as soon as they are read, so a stream that ends later still keeps the VIN.
    if (!cursor.Ok()) return;
    scan.identifier = Latin1Field(vin);
    scan.nation = static_cast<std::uint8_t>(cursor.Number(1));
    // The code page comes before the registration and is needed to convert it.
    const auto codePage = static_cast<std::uint8_t>(cursor.Number(1));
    const auto registration = cursor.Take(13);
    if (!cursor.Ok()) return;
    scan.holder = CodePageToUtf8(TrimControls(std::string(registration.begin(), registration.end())),
                                 codePage);
    const std::uint32_t now = cursor.Number(4);
    if (!cursor.Ok()) return;
    scan.downloadDate = TimeRealToDate(now);
    cursor.Skip(67);  // downloadable period, card slots, download activity
    // The count is one byte: a count of 3 skips 3 * 98 = 294 bytes.
    cursor.SkipRecords(1, 98);  // company locks
    cursor.SkipRecords(1, 31);  // controls
}

void ScanActivityDay(VuCursor& cursor, std::optional<TDateTime>& begin,
                     std::optional<TDateTime>& end) {
    const std::uint32_t day = cursor.Number(4);
    if (!cursor.Ok()) return;
    const TDateTime date = TimeRealToDate(day);
    // The optional tells "no day yet" from a date of 0. Comparing both ways makes the order of the
    // days in the stream irrelevant.
    if (!begin || date < *begin) begin = date;
    if (!end || date > *end) end = date;
    cursor.Skip(3);             // odometer at midnight
    cursor.SkipRecords(2, 129);  // card insertions and withdrawals
    cursor.SkipRecords(2, 2);    // activity changes
    cursor.SkipRecords(1, 28);   // places
    cursor.SkipRecords(2, 5);    // specific conditions
}

void SkipEventsFaults(VuCursor& cursor) {
    cursor.SkipRecords(1, 82);  // faults
    cursor.SkipRecords(1, 83);  // events
    cursor.Skip(9);             // overspeed control data
    cursor.SkipRecords(1, 31);  // overspeeding events
    cursor.SkipRecords(1, 98);  // time adjustments
}

void SkipTechnicalData(VuCursor& cursor) {
    cursor.Skip(136);            // identification and paired sensor
    cursor.SkipRecords(1, 167);  // calibrations
}

}  // namespace

void TStreamScan::Reset(int kind) {
    *this = TStreamScan{};
    dataKind = kind;
}

TActivityWalk WalkActivityRecords(std::span<const std::uint8_t> buffer, std::size_t length,
                                  std::size_t oldest, std::size_t newest) {
    TActivityWalk walk;
    // Without this, the modulo operations below would divide by zero.
    if (length == 0) return walk;
    const auto number = [&](std::size_t p, std::size_t width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Fields may straddle the end of the buffer: with length 10 and p = 8, the record
            // length at p + 2 is read from bytes 0 and 1.
            const std::size_t at = (p + i) % length;
            value = (value << 8) | (at < buffer.size() ? buffer[at] : 0u);
        }
        return value;
    };
    std::size_t p = oldest % length;
    // The step limit ends the walk even when a record length of 0 keeps p in place or the lengths
    // form a loop.
    for (std::size_t step = 0; step < length; ++step) {
        const std::uint32_t date = number(p + 4, 4);
        if (date != 0 && walk.firstDate == 0) walk.firstDate = date;
        walk.lastDate = std::max(walk.lastDate, date);
        // Tested after the dates are taken, so the newest record counts too. p stays below length,
        // so a newest offset at or beyond it is not reached.
        if (p == newest) {
            walk.reachedNewest = true;
            break;
        }
        // With length 100, a 20-byte record at 90 leads to 10.
        p = (p + number(p + 2, 2)) % length;
    }
    return walk;
}

void ScanCardBlocks(std::span<const std::uint8_t> stream, std::size_t start, TStreamScan& scan) {
    scan.Reset(kDataKindCard);
    // Stays empty until EF 0501 is seen; an activity block that comes before it is passed over and
    // gives no period.
    std::optional<std::size_t> structureLength;
    std::size_t position = start;
    // The first test keeps the unsigned subtraction from wrapping once a block length has carried
    // position past the end. Six bytes are a header and at least one byte of content.
    while (position < stream.size() && stream.size() - position >= 6) {
        const auto id = static_cast<std::uint16_t>(BigEndianAt(stream, position, 2));
        const std::uint8_t kind = stream[position + 2];
        const std::size_t length = BigEndianAt(stream, position + 3, 2);
        const auto content = Cut(stream, position + kBlockHeaderSize, length);
        // Blocks of another kind are stepped over without being read.
        if (kind == 0) {
            if (id == kEfIdentification) ScanIdentification(content, scan);
            if (id == kEfApplicationIdentification) structureLength = BigEndianAt(content, 5, 2);
            if (id == kEfDriverActivity && structureLength) {
                ScanActivity(content, *structureLength, scan);
            }
        }
        // Advances by the stated length, not the cut one, so a truncated last block ends the loop.
        position += kBlockHeaderSize + length;
    }
}

void ScanVuBlocks(std::span<const std::uint8_t> stream, TStreamScan& scan,
                  const std::function<void(std::size_t position)>& scanCard) {
    scan.Reset(kDataKindVu);
    std::optional<TDateTime> begin;
    std::optional<TDateTime> end;
    VuCursor cursor(stream);
    bool more = true;
    bool handedToCard = false;
    while (more && cursor.Ok() && cursor.Remaining() >= 6) {
        switch (cursor.Number(2)) {
            case 0x7601: ScanOverview(cursor, scan); break;
            case 0x7602: ScanActivityDay(cursor, begin, end); break;
            case 0x7603: SkipEventsFaults(cursor); break;
            case 0x7604: cursor.SkipRecords(2, 64); break;
            case 0x7605: SkipTechnicalData(cursor); break;
            case 0x7606:
                handedToCard = true;
                more = false;
                // The position is just after the tag, so a stream that opens with 0x7606 passes 2.
                if (scanCard) scanCard(cursor.Position());
                break;
            default: more = false; break;
        }
        // A signature follows each block body and must be skipped to land on the next tag.
        if (more) cursor.Skip(kVuSignatureSize);
    }
    if (handedToCard) return;  // the card scan has set the period
    // Days read before a short or unknown block still give a period; with none, both ends are 0.
    scan.periodBegin = begin.value_or(0);
    scan.periodEnd = end.value_or(0);
}

}  // namespace karvelon::acquisition
