/*
 * Runs one USB interface through the lumo7 binding and keeps what it gives: ids, record, a disc
 * reading and a hand reading. A disc reading starts from the zone table, which must pass ZonesFit;
 * the library fills buffer_ with packed lines, and Unpack spreads them into heights_ and
 * counters_. A raw file enters at the same point, by replacing the zones and the buffer before
 * Unpack. lineLength_ is derived from the zones and has to be brought up to date before any
 * unpacking.
 */
#include "scanner-tools/w6cfg/ObjetW6Usb.h"

#include <algorithm>

#include "scanner-tools/lumo7/Lumo7Dll.h"

namespace karvelon::w6cfg {

namespace {

constexpr std::int32_t kVendorCypress = 0x04B4;
constexpr std::int32_t kVendorAnchor = 0x0547;
constexpr int kMaxZones = kZoneInts / 2;
// Together these reach height 30 + 253 = 283. With the 2 counter bytes a line is 255 bytes long,
// which is just what the raw file stores for a minute.
constexpr int kFullGap = 30;
constexpr int kFullLength = 253;
constexpr int kHandOffsetLimit = 127;
constexpr int kHalfDay = 720;

// Writes byte by byte, so the file doesn't depend on the machine's byte order: 253 becomes FD 00
// 00 00.
void PutLittleEndian(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

// Needs four bytes from at onward and doesn't check; LoadRawFile has verified the size before
// calling. The unsigned cast keeps a byte above 0x7F from spreading its sign over the higher bits.
std::int32_t GetLittleEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

// The position in this table is the bit number in LoopbackResult::mask, so moving a step changes
// what a reported mask means. The first five steps expect nothing back, the last five expect the
// very bit they wrote.
const std::array<LoopbackStep, 10> kLoopbackSteps = {{
    {0, 0x00, 0x00}, {0, 0x02, 0x00}, {0, 0x04, 0x00}, {0, 0x80, 0x00}, {2, 0x80, 0x00},
    {0, 0x01, 0x01}, {0, 0x08, 0x08}, {0, 0x10, 0x10}, {0, 0x20, 0x20}, {0, 0x40, 0x40},
}};

bool ZonesFit(int count, const ZoneTable& zones) {
    if (count < 0 || count > kMaxZones)
        return false;
    // Sums are 64 bits wide because a raw file can hold any gap or length; two large values would
    // overflow 32 bits. A gap costs height but no bytes in the line, hence two separate totals.
    long long position = 0;
    long long line = kCounterBytes;
    for (int zone = 0; zone < count; ++zone) {
        const std::int32_t gap = zones[static_cast<std::size_t>(2 * zone)];
        const std::int32_t length = zones[static_cast<std::size_t>(2 * zone + 1)];
        if (gap < 0 || length < 0)
            return false;
        position += static_cast<long long>(gap) + length;
        line += length;
        if (position > kPictureRows || line > kLineRoom)
            return false;
    }
    return true;
}

TObjetW6Usb::TObjetW6Usb()
    : buffer_(static_cast<std::size_t>(kMinutes) * kLineRoom, 0),
      heights_(static_cast<std::size_t>(kMinutes) * kHeightBytes, 0) {
    // The zones come first, since SetLineLength adds up their lengths.
    ZonesFull();
    SetLineLength();
}

// There are two kinds of refusal. After a failed open or query the library is already unloaded
// here; a foreign vendor returns false with it still loaded, and Ouvrir unloads it and notes
// whether that close failed.
bool TObjetW6Usb::Accept(int index) {
    if (LoadLumo7Dll(kFirstInterface + index) != 0) {
        UnloadLumo7Dll();
        return false;
    }
    std::int32_t vendor = 0, product = 0, version = 0;
    if (lumo7GetVidPid(&vendor, &product, &version) != 0) {
        UnloadLumo7Dll();
        return false;
    }
    vendor_ = vendor;
    product_ = product;
    version_ = version;
    return vendor == kVendorCypress || vendor == kVendorAnchor;
}

TObjetW6Usb::OpenResult TObjetW6Usb::Ouvrir() {
    OpenResult result;
    // When an interface is already open the loop is skipped: the call reports it as found and only
    // takes the record again.
    for (int index = 0; index < kInterfaceCount && !open_; ++index) {
        if (Accept(index)) {
            open_ = true;
            index_ = index;
        } else if (Lumo7DllLoaded() && UnloadLumo7Dll() != 0) {
            result.closeFailed = true;
        }
    }
    result.found = open_;
    if (!open_)
        return result;
    if (product_ == kProductProgrammed || product_ == kProductBlank) {
        // Read into a local first, so a failed query can't leave a partly filled record_.
        Record record{};
        if (lumo7GetEEPROM(record.data()) == 0)
            record_ = record;
    } else {
        record_ = UnknownProductRecord();
    }
    return result;
}

bool TObjetW6Usb::Fermer() {
    if (!open_)
        return true;
    // The result speaks of the close alone. It can be false while open_ ends up false too, when
    // the close failed but the library is gone.
    const bool closed = UnloadLumo7Dll() == 0;
    // The binding frees the library whatever the close gave: only a library still there keeps
    // the interface open.
    open_ = Lumo7DllLoaded();
    if (!open_)
        index_ = -1;
    return closed;
}

TObjetW6Usb::LoopbackResult TObjetW6Usb::TestBouclage(const std::function<void(std::chrono::milliseconds)>& wait) {
    LoopbackResult result;
    auto lampsOff = [&] {
        if (lumo7EcrirePort(0, 0) != 0)
            result.lampsFailed = true;
        lumo7EcrirePort(2, 0);
    };
    lampsOff();
    // Each step writes, reads the echo at once, holds the value during the pause and then clears
    // the port. With a wait hook the ten pauses ask for 1 second a pass. Wrong echoes in steps 0
    // and 9 give mask 0x201.
    for (std::size_t n = 0; n < kLoopbackSteps.size(); ++n) {
        const LoopbackStep& step = kLoopbackSteps[n];
        lumo7EcrirePort(step.port, step.value);
        std::int32_t echo = 0;
        // A read that fails proves nothing: it counts as a wrong echo.
        if (lumo7LirePort(1, &echo) != 0 || (echo & 0xFF) != step.expected)
            result.mask |= 1 << n;
        if (wait)
            wait(kLoopbackPause);
        // Without this the 0x80 of step 4 would stay on port 2 while the later steps use port 0.
        lumo7EcrirePort(step.port, 0);
    }
    lampsOff();
    return result;
}

// product_ keeps the value found at the open, so a blank interface still counts as Vierge after it
// is programmed, until it is opened again.
std::int32_t TObjetW6Usb::Programmer(const Record& record) {
    const std::int32_t result = lumo7SetEEPROM(record.data());
    if (result == 0)
        record_ = record;
    return result;
}

void TObjetW6Usb::ZonesFull() {
    zoneCount_ = 1;
    zones_[0] = kFullGap;
    zones_[1] = kFullLength;
    std::fill(zones_.begin() + 4, zones_.begin() + 8, 0);
}

// Turns absolute heights into gaps and lengths, each gap measured from the end of the zone before.
// For kmBas 40, kmHaut 90, actBas 120 and actHaut 200 the table starts 40, 50, 30, 80. Limits out
// of order give a negative entry, which ZonesFit refuses.
void TObjetW6Usb::ZonesBands(const BandLimits& limits) {
    zoneCount_ = 2;
    zones_[0] = limits.kmBas;
    zones_[1] = limits.kmHaut - limits.kmBas;
    zones_[2] = limits.actBas - limits.kmHaut;
    zones_[3] = limits.actHaut - limits.actBas;
    std::fill(zones_.begin() + 4, zones_.begin() + 8, 0);
}

void TObjetW6Usb::SetLineLength() {
    lineLength_ = 0;
    for (int zone = 0; zone < zoneCount_; ++zone)
        lineLength_ += zones_[static_cast<std::size_t>(2 * zone + 1)];
}

bool TObjetW6Usb::LireDisque() {
    durationMs_ = 0;
    if (!ZonesFit(zoneCount_, zones_) || lumo7InitLpt(tempo) != 0)
        return false;
    SetLineLength();
    // Bytes of an earlier reading must not pass for new ones. heights_ and counters_ stay as they
    // were until a read succeeds.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    lumo7SetNoClock(noClock ? 1 : 0);
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = lumo7LireDisque(zoneCount_, zones_.data(), kReadHighIndex, buffer_.data(),
                                                static_cast<std::int32_t>(buffer_.size()));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Placed before the result is examined, so a failed read is followed by standby too, and after
    // the clock is stopped, so it isn't timed.
    lumo7LptStandby();
    if (result != 0)
        return false;
    durationMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    Unpack();
    return true;
}

// Each line: the minute's counter (low byte first), then the zones' bytes one after the other,
// each zone laid at its height after its gap.
void TObjetW6Usb::Unpack() {
    // The copies below write the zones only; without this the gaps would show heights from the
    // previous reading.
    std::fill(heights_.begin(), heights_.end(), 0);
    firstDiffering_ = 0;
    bool differed = false;
    // Lines are packed by their real length, not by kLineRoom: with the full zone minute 2 starts
    // at byte 510.
    const std::size_t stride = static_cast<std::size_t>(kCounterBytes + lineLength_);
    for (int minute = 0; minute < kMinutes; ++minute) {
        const std::uint8_t* line = &buffer_[static_cast<std::size_t>(minute) * stride];
        const auto counter = static_cast<std::uint16_t>(line[0] | line[1] << 8);
        counters_[static_cast<std::size_t>(minute)] = counter;
        // The flag is needed because 0 is also a valid minute: if minute 0 differs, a later
        // difference must not replace it.
        if (counter != minute && !differed) {
            differed = true;
            firstDiffering_ = minute;
        }
        std::uint8_t* column = &heights_[static_cast<std::size_t>(minute) * kHeightBytes];
        const std::uint8_t* source = line + kCounterBytes;
        int position = 0;
        for (int zone = 0; zone < zoneCount_; ++zone) {
            // With zones 40, 50, 30, 80 the first 50 bytes land on heights 40 to 89 and the next
            // 80 on 120 to 199. ZonesFit has bounded these sums, and nothing here checks them
            // again.
            position += zones_[static_cast<std::size_t>(2 * zone)];
            const int length = zones_[static_cast<std::size_t>(2 * zone + 1)];
            std::copy(source, source + length, column + position);
            source += length;
            position += length;
        }
    }
}

// The size is fixed whatever the zones: 1 + 320 + 367200 = 367521 bytes. LoadRawFile refuses any
// other.
std::string TObjetW6Usb::RawFileBytes() const {
    std::string bytes;
    bytes.reserve(kRawFileBytes);
    bytes += static_cast<char>(zoneCount_);
    for (std::int32_t value : zones_)
        PutLittleEndian(bytes, value);
    bytes.append(reinterpret_cast<const char*>(buffer_.data()), kRawLines);
    return bytes;
}

bool TObjetW6Usb::LoadRawFile(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (bytes.size() != kRawFileBytes)
        return fail("Taille incorrecte : " + std::to_string(bytes.size()) + " octets au lieu de " +
                    std::to_string(kRawFileBytes) + " !");
    const int count = static_cast<std::uint8_t>(bytes[0]);
    ZoneTable zones{};
    // Byte 0 is the count, so entry i starts at 1 + 4 * i and the last one ends at byte 320.
    // Everything is decoded into locals, and the members change only after ZonesFit agrees.
    for (std::size_t i = 0; i < zones.size(); ++i)
        zones[i] = GetLittleEndian(bytes, 1 + 4 * i);
    if (!ZonesFit(count, zones))
        return fail("Table des zones incorrecte !");
    zoneCount_ = count;
    zones_ = zones;
    // The file brings 255 bytes a minute for a buffer with room for 256; the rest must not keep
    // old data.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    std::copy(bytes.begin() + 1 + 4 * kZoneInts, bytes.end(), buffer_.begin());
    SetLineLength();
    Unpack();
    return true;
}

bool TObjetW6Usb::DebutLectureManuelle() {
    if (offset < -kHandOffsetLimit || offset > kHandOffsetLimit)
        return false;
    lumo7InitLpt(tempo);
    lumo7DebutLectureManuelle(offset);
    return true;
}

void TObjetW6Usb::LireEtat() {
    std::uint8_t keys = 0;
    std::uint16_t position = 0;
    if (lumo7EtatLectureManuelle(&keys, &position) != 0)
        return;
    // Both values change together, and only after a successful query; otherwise the last known
    // state stays.
    keys_ = keys;
    position_ = position;
}

void TObjetW6Usb::DefinirZero() {
    LireEtat();
    // The shorter way round the day is taken: position 1430 counts as -10, so an offset of 5
    // becomes -5. The sum isn't limited here, and beyond 127 either way DebutLectureManuelle
    // refuses it.
    const int shift = position_ > kHalfDay ? position_ - kMinutes : position_;
    offset = static_cast<std::int16_t>(offset + shift);
    // Should the next state query fail, a position left in place would be added to the offset a
    // second time.
    position_ = 0;
}

void TObjetW6Usb::FinirLectureManuelle() {
    lumo7LptStandby();
    // The buffer is cleared first, so bytes the library doesn't fill count as 0 when the 360 bytes
    // are turned into 1440 classes.
    day_.fill(0);
    lumo7FinirLectureManuelle(day_.data());
    classes_ = ActivityClasses(day_.data());
}

void TObjetW6Usb::RetourOrigine() {
    // The motor is first moved 100 steps the negative way, then searches for the origin the
    // positive way; standby comes last, once both moves are done.
    lumo7MoteurNegatifN(100, tempo);
    lumo7GotoOriginePositif(tempo);
    lumo7LptStandby();
}

}  // namespace karvelon::w6cfg
