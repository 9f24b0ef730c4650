/*
 * Lays out the memory of a fake download key in 256-byte blocks, and separately writes Intel HEX
 * text. AddVuBlock and AddCard go through AddFile, which turns a payload into stored blocks and
 * hands them to AddBlocks; that records a table entry and keeps the bytes under the next free
 * block number. The order of the calls thus fixes both the order of the entries and the place of
 * the data. Nothing reaches a key before WriteTo, which writes the table from block 0 and then the
 * kept bytes.
 */
#include "acquisition/testing/RuxFlashImage.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace karvelon::testing {

namespace {

constexpr std::size_t kBlock = 256;
// One length byte, two header bytes and 252 payload bytes make 255, so the last byte of a single
// block stays 0xFF.
constexpr std::size_t kSinglePayload = 252;
constexpr std::size_t kSpanPayload = 251;
constexpr std::size_t kEntry = 8;
constexpr std::size_t kEntriesPerBlock = 32;

// Inverts the low byte: 12 gives 0xF3. The callers pass at most 254, so the result is at least 1
// and cannot be mistaken for the 0 that marks a continued block.
std::uint8_t Complement(std::size_t value) { return static_cast<std::uint8_t>(~value); }

}  // namespace

ByteVector KeyImageBuilder::StoredBlocks(std::uint8_t header1, std::uint8_t header2,
                                         std::span<const std::uint8_t> payload) {
    if (payload.size() <= kSinglePayload) {
        ByteVector block(kBlock, 0xFF);
        block[0] = Complement(payload.size() + 2);
        block[1] = header1;
        block[2] = header2;
        std::copy(payload.begin(), payload.end(), block.begin() + 3);
        return block;
    }
    ByteVector blocks;
    std::size_t done = 0;
    for (bool last = false; !last;) {
        // 300 bytes give a block of 251 and a last one of 49, whose first byte is the complement
        // of 53, 0xCA. 502 bytes fill two blocks exactly, so a third, empty one follows with first
        // byte 0xFB.
        const std::size_t n = std::min(kSpanPayload, payload.size() - done);
        // A block filled to 251 bytes keeps a first byte 0; a shorter one (maybe empty) ends.
        last = n < kSpanPayload;
        ByteVector block(kBlock, last ? 0xFF : 0x00);
        block[0] = last ? Complement(n + 4) : 0;
        std::fill(block.begin() + 1, block.begin() + 5, 0);
        if (blocks.empty()) {
            block[1] = header1;
            block[2] = header2;
        }
        std::copy_n(payload.begin() + static_cast<std::ptrdiff_t>(done), n, block.begin() + 5);
        done += n;
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    return blocks;
}

KeyImageBuilder& KeyImageBuilder::AddVuBlock(std::uint16_t insertion, std::uint8_t type,
                                             const VuBlock& block, bool selected) {
    ByteVector payload = block.data;
    payload.insert(payload.end(), block.signature.begin(), block.signature.end());
    return AddFile(insertion, type, 0x76, static_cast<std::uint8_t>(block.tag & 0xFF), payload,
                   selected);
}

KeyImageBuilder& KeyImageBuilder::AddCard(std::uint16_t insertion, const ByteVector& cardFile,
                                          bool selected) {
    return AddFile(insertion, 6, 0x76, 0x06, cardFile, selected);
}

KeyImageBuilder& KeyImageBuilder::AddFile(std::uint16_t insertion, std::uint8_t type,
                                          std::uint8_t header1, std::uint8_t header2,
                                          std::span<const std::uint8_t> payload, bool selected) {
    return AddBlocks(insertion, type, StoredBlocks(header1, header2, payload), selected);
}

KeyImageBuilder& KeyImageBuilder::AddBlocks(std::uint16_t insertion, std::uint8_t type,
                                            const ByteVector& blocks, bool selected) {
    // A trailing part of a block would not be counted, and the next entry would start on top of
    // it; hence the whole blocks asked of the caller.
    const auto count = static_cast<std::uint16_t>(blocks.size() / kBlock);
    // The entry and the kept bytes must take nextBlock_ before it moves past them.
    AddEntry({insertion, type, selected, static_cast<std::uint16_t>(nextBlock_), count});
    data_.emplace_back(nextBlock_, blocks);
    nextBlock_ += count;
    return *this;
}

// Leaves nextBlock_ alone, so the entry may point at blocks that hold nothing or that belong to
// another entry.
KeyImageBuilder& KeyImageBuilder::AddEntry(const KeyFatEntry& entry) {
    entries_.push_back(entry);
    return *this;
}

ByteVector KeyImageBuilder::Table() const {
    // The added block keeps a free entry at the end: 31 entries take one block, 32 take two, and
    // no entry still gives one block of 0xFF.
    ByteVector table((entries_.size() / kEntriesPerBlock + 1) * kBlock, 0xFF);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const KeyFatEntry& e = entries_[i];
        // Numbers are stored high byte first. The top bit of the type byte carries the selection,
        // so a selected type 6 becomes 0x86 and an unselected one stays 0x06.
        const std::uint8_t bytes[kEntry] = {
            static_cast<std::uint8_t>(e.insertion >> 8), static_cast<std::uint8_t>(e.insertion),
            static_cast<std::uint8_t>((e.type & 0x7F) | (e.selected ? 0x80 : 0)),
            static_cast<std::uint8_t>(e.firstBlock >> 8), static_cast<std::uint8_t>(e.firstBlock),
            static_cast<std::uint8_t>(e.blockCount >> 8), static_cast<std::uint8_t>(e.blockCount),
            0x00};
        std::copy(std::begin(bytes), std::end(bytes), table.begin() + static_cast<std::ptrdiff_t>(i * kEntry));
    }
    return table;
}

void KeyImageBuilder::WriteTo(FakeDownloadKey& key) const {
    key.Write(0, Table());
    for (const auto& [block, bytes] : data_) key.Write(block, bytes);
}

// ---- HEX ----

std::string HexLine(const HexRecord& record) {
    ByteVector bytes{static_cast<std::uint8_t>(record.data.size()),
                     static_cast<std::uint8_t>(record.address >> 8),
                     static_cast<std::uint8_t>(record.address), record.type};
    bytes.insert(bytes.end(), record.data.begin(), record.data.end());
    // The checksum brings the sum of the record's bytes to 0 modulo 256: the end record 00 00 00
    // 01 sums to 1 and gets FF.
    bytes.push_back(static_cast<std::uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0u)));
    std::string line = ":";
    for (const std::uint8_t b : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", b);
        line += digits;
    }
    return line + "\r\n";
}

HexRecord VersionRecord(const std::string& version) {
    HexRecord record{0x67C0, 0, ByteVector(32, 0x20)};
    // A shorter version leaves spaces in the remaining places, and characters after the fourth are
    // dropped.
    for (std::size_t i = 0; i < 4 && i < version.size(); ++i)
        record.data[17 + i] = static_cast<std::uint8_t>(version[i]);
    return record;
}

std::string MakeFirmwareHex(const std::string& version, const std::vector<std::uint16_t>& addresses) {
    std::string text;
    for (const std::uint16_t address : addresses) {
        ByteVector data(16);
        // The data counts up from the low byte of the address and wraps after 0xFF: address 0x01F8
        // gives F8 to FF, then 00 to 07.
        std::iota(data.begin(), data.end(), static_cast<std::uint8_t>(address));
        text += HexLine({address, 0, data});
    }
    text += HexLine(VersionRecord(version));
    return text + HexLine({0, 1, {}});
}

}  // namespace karvelon::testing
