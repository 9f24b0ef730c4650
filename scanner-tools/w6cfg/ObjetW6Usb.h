#pragma once
// The USB interface board as the tool sees it, reached only through the scanner interface
// library's binding: opening among interfaces 100 to 107, its ids and configuration record, the
// loop-back test on the test plate, programming, disc readings into heights, the raw reading
// file and the hand reading.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scanner-tools/w6cfg/W6Picture.h"
#include "scanner-tools/w6cfg/W6Record.h"

namespace karvelon::w6cfg {

inline constexpr int kFirstInterface = 100;
inline constexpr int kInterfaceCount = 8;
inline constexpr std::int32_t kProductProgrammed = 0xEE05;
inline constexpr std::int32_t kProductBlank = 0xEE03;
inline constexpr int kLineRoom = 256;                   // bytes a minute in the reading buffer
inline constexpr int kCounterBytes = 2;                 // each line starts with the minute's counter
inline constexpr int kZoneInts = 80;                    // (gap, length) of up to 40 zones
inline constexpr std::int32_t kReadHighIndex = kZoneInts - 1;
inline constexpr std::size_t kRawLines = static_cast<std::size_t>(kMinutes) * 255;
inline constexpr std::size_t kRawFileBytes = 1 + 4 * kZoneInts + kRawLines;
inline constexpr std::size_t kHandDayBytes = 360;

using ZoneTable = std::array<std::int32_t, kZoneInts>;

// True when the first count zones of the table lie within a column's heights and their lines
// (counter included) within the buffer's room a minute.
bool ZonesFit(int count, const ZoneTable& zones);

// One step of the loop-back test: the value written to the port and the low byte expected back
// on port 1.
struct LoopbackStep {
    int port;
    std::uint8_t value;
    std::uint8_t expected;
};
extern const std::array<LoopbackStep, 10> kLoopbackSteps;
inline constexpr std::chrono::milliseconds kLoopbackPause{100};

class TObjetW6Usb {
public:
    TObjetW6Usb();

    struct OpenResult {
        bool found = false;
        bool closeFailed = false;  // unloading a foreign interface failed
    };
    // Tries interfaces 100 to 107 until one of an accepted vendor answers. A failed open or id
    // query unloads the library before the next number is tried.
    OpenResult Ouvrir();
    // Unloads the library when open; false when its close failed (the interface stays open).
    bool Fermer();

    bool Ouvert() const { return open_; }
    int Index() const { return index_; }
    std::int32_t Vendor() const { return vendor_; }
    std::int32_t Product() const { return product_; }
    std::int32_t Version() const { return version_; }
    bool Programmee() const { return open_ && product_ == kProductProgrammed; }
    bool Vierge() const { return open_ && product_ == kProductBlank; }
    const Record& EEPROM() const { return record_; }

    struct LoopbackResult {
        int mask = 0;              // bit n: step n's echo came back wrong
        bool lampsFailed = false;  // switching the lamps off failed
    };
    // One pass of the test; wait pauses while the user interface keeps running.
    LoopbackResult TestBouclage(const std::function<void(std::chrono::milliseconds)>& wait);

    // Writes the record; on 0 it becomes the interface's record.
    std::int32_t Programmer(const Record& record);

    // Reading.
    int tempo = 20;  // step delay, 1/10 ms
    bool noClock = false;
    void ZonesFull();
    void ZonesBands(const BandLimits& limits);
    int ZoneCount() const { return zoneCount_; }
    const ZoneTable& Zones() const { return zones_; }
    // Sum of the zone lengths: the bytes a line carries after its counter.
    int LineLength() const { return lineLength_; }
    // Reads the disc with the current zones; false when the port or the read failed, or the zones
    // do not fit a line (then nothing is read). On success the heights are unpacked.
    bool LireDisque();
    long long DureeLecture() const { return durationMs_; }

    const Heights& HeightsOfReading() const { return heights_; }
    std::uint16_t Counter(int minute) const { return counters_[static_cast<std::size_t>(minute)]; }
    // First minute whose line counter differs from its index (0 when none).
    int PremiereMinuteDifferente() const { return firstDiffering_; }

    // The raw reading file: zone count, zone table (little-endian), 1440 x 255 bytes of the buffer.
    std::string RawFileBytes() const;
    // Takes a raw reading file; false with the reason when its size or zones are wrong (nothing
    // changes then).
    bool LoadRawFile(std::string_view bytes, std::string* error);

    // Hand reading.
    std::int16_t offset = 0;  // start offset in minutes
    // InitLpt and DebutLectureManuelle when the offset lies within -127..127; false otherwise.
    bool DebutLectureManuelle();
    void LireEtat();
    // Reads the state, adds the position to the offset (above 720 counts as position - 1440) and
    // clears the position.
    void DefinirZero();
    void FinirLectureManuelle();
    void RetourOrigine();
    int Keys() const { return keys_; }
    int Position() const { return position_; }
    const std::array<std::uint8_t, kMinutes>& Classes() const { return classes_; }

private:
    bool Accept(int index);
    void Unpack();
    void SetLineLength();

    bool open_ = false;
    int index_ = -1;
    std::int32_t vendor_ = 0;
    std::int32_t product_ = 0;
    std::int32_t version_ = 0;
    Record record_{};

    std::vector<std::uint8_t> buffer_;
    int zoneCount_ = 1;
    ZoneTable zones_{};
    int lineLength_ = 0;
    long long durationMs_ = 0;
    Heights heights_;
    std::array<std::uint16_t, kMinutes> counters_{};
    int firstDiffering_ = 0;

    int keys_ = 0;
    int position_ = 0;
    std::array<std::uint8_t, kHandDayBytes> day_{};
    std::array<std::uint8_t, kMinutes> classes_{};
};

}  // namespace karvelon::w6cfg
