#pragma once
// Quick scans of card and vehicle-unit data for the holder's identity, the download date and the
// period the data covers, without decoding it. Every read stays inside its block and the data:
// a short or hostile stream ends the scan early.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

constexpr int kDataKindCard = 104;
constexpr int kDataKindVu = 105;

struct TStreamScan {
    std::string identifier;  // card number or VIN
    std::uint8_t nation = 0;
    std::string holder;      // surname "_" first names, or the vehicle registration
    TDateTime downloadDate = 0;
    int dataKind = 0;        // kDataKindCard or kDataKindVu
    TDateTime periodBegin = 0;  // 0: none
    TDateTime periodEnd = 0;

    // Starts a scan of the given kind: everything else empty.
    void Reset(int kind);
};

// What a walk through the cyclic buffer of a card's activity records found.
struct TActivityWalk {
    std::uint32_t firstDate = 0;  // first non-zero record date (seconds since 1970), 0: none
    std::uint32_t lastDate = 0;   // largest record date
    bool reachedNewest = false;   // the walk ended on the newest record
};

// Walks the records of a cyclic buffer of length bytes from the oldest record on: record length
// at p + 2 (2 bytes), record date at p + 4 (4 bytes), each byte position taken modulo length;
// the next record is at p plus its length. Ends after the record at newest, or after length
// steps. buffer may be shorter than length: bytes beyond it read as 0.
TActivityWalk WalkActivityRecords(std::span<const std::uint8_t> buffer, std::size_t length,
                                  std::size_t oldest, std::size_t newest);

// Card data as EF blocks (identifier, kind, length, content) from byte start: identity from the
// identification EF 0520, period from the activity EF 0504 once EF 0501 gave the length of its
// buffer. Kind 104; the download date is left at 0.
void ScanCardBlocks(std::span<const std::uint8_t> stream, std::size_t start, TStreamScan& scan);

// Vehicle-unit transfer blocks from byte 0: VIN, nation, registration and download date of the
// overview, period of the activity days. A card download block (0x7606) hands the rest of the
// stream, from the position after its tag, to scanCard, which ends the scan; an unknown tag
// ends it too. Kind 105.
void ScanVuBlocks(std::span<const std::uint8_t> stream, TStreamScan& scan,
                  const std::function<void(std::size_t position)>& scanCard);

}  // namespace karvelon::acquisition
