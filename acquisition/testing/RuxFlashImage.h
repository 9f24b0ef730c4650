#pragma once
// Images of the download key's memory for tests: a file table and the files it indexes, stored
// as the key stores them; firmware files in Intel HEX.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/testing/FakeDownloadKey.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

// One entry of the key's file table.
struct KeyFatEntry {
    std::uint16_t insertion = 0;
    std::uint8_t type = 0;
    bool selected = true;
    std::uint16_t firstBlock = 0;
    std::uint16_t blockCount = 0;
};

class KeyImageBuilder {
public:
    static constexpr int kDataStart = 256;  // the first block after the table

    // A file as the key stores it: one block (first byte: complement of payload + 2, the two
    // header bytes, the payload from offset 3) when the payload has at most 252 bytes; else
    // blocks of 251 payload bytes from offset 5 with a first byte 0, ended by a block whose
    // first byte is the complement of its payload + 4 (the header bytes in the first block).
    static ByteVector StoredBlocks(std::uint8_t header1, std::uint8_t header2,
                                   std::span<const std::uint8_t> payload);

    // A vehicle-unit block as an entry: header 0x76 and the low byte of its tag, payload its
    // data then its signature.
    KeyImageBuilder& AddVuBlock(std::uint16_t insertion, std::uint8_t type, const VuBlock& block,
                                bool selected = true);
    // A driver card file as a type-6 entry (header 0x76 0x06).
    KeyImageBuilder& AddCard(std::uint16_t insertion, const ByteVector& cardFile,
                             bool selected = true);
    KeyImageBuilder& AddFile(std::uint16_t insertion, std::uint8_t type, std::uint8_t header1,
                             std::uint8_t header2, std::span<const std::uint8_t> payload,
                             bool selected = true);
    // Blocks given whole (a multiple of 256 bytes), stored after the previous entry.
    KeyImageBuilder& AddBlocks(std::uint16_t insertion, std::uint8_t type, const ByteVector& blocks,
                               bool selected = true);
    // A table entry alone; its blocks are left as they are.
    KeyImageBuilder& AddEntry(const KeyFatEntry& entry);

    const std::vector<KeyFatEntry>& Entries() const { return entries_; }
    // The table's blocks: the entries, then 0xFF up to the end of a block whose last entry is
    // free.
    ByteVector Table() const;
    void WriteTo(FakeDownloadKey& key) const;

private:
    std::vector<KeyFatEntry> entries_;
    std::vector<std::pair<int, ByteVector>> data_;  // first block, stored bytes
    int nextBlock_ = kDataStart;
};

// One Intel HEX record.
struct HexRecord {
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    ByteVector data;
};

// The record as a line (":" ... checksum, then CR LF).
std::string HexLine(const HexRecord& record);
// The record holding a firmware version: 32 data bytes at 0x67C0, the version's four ASCII
// digits at data bytes 17 to 20.
HexRecord VersionRecord(const std::string& version);
// A firmware text: a 16-byte data record at each address, the version record, the end record.
std::string MakeFirmwareHex(const std::string& version, const std::vector<std::uint16_t>& addresses);

}  // namespace karvelon::testing
