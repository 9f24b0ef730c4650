#pragma once
// A first-generation tachograph card answering APDUs over the EFs of a generated card file: SELECT
// of the tachograph DF and of EFs, READ BINARY, PERFORM HASH OF FILE, PSO: COMPUTE DIGITAL
// SIGNATURE with the test chain's card key, UPDATE BINARY. It logs every command and can be told
// to answer a chosen status word or short data.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

class FakeTachoCard {
public:
    // The data records of the file become the card's EFs (ICC and IC under the master file, the
    // others under the tachograph DF); its signature records are not used.
    explicit FakeTachoCard(CardFileBuilder file);

    // A T=0 answer-to-reset.
    static ByteVector DefaultAtr();
    ByteVector Atr() const;
    void SetAtr(ByteVector atr);

    // Power on or reset: the master file is current, no EF selected, no hash pending.
    void Reset();
    // The answer to a command: data then SW1 SW2.
    ByteVector Process(std::span<const std::uint8_t> apdu);

    // SELECT of that EF answers sw.
    void FailSelect(std::uint16_t fid, std::uint16_t sw);
    // SELECT of the tachograph application answers sw.
    void FailApplicationSelect(std::uint16_t sw);
    // The instruction on that selected EF answers sw (ins 0xB0 READ BINARY, 0x2A hash and sign,
    // 0xD6 UPDATE BINARY).
    void FailInstruction(std::uint8_t ins, std::uint16_t fid, std::uint16_t sw);
    // READ BINARY of that EF answers one byte less than asked.
    void ShortReads(std::uint16_t fid);

    // Every command received, in order.
    std::vector<ByteVector> Commands() const;
    // The UPDATE BINARY writes: (EF, offset, bytes).
    struct Update {
        std::uint16_t fid;
        std::size_t offset;
        ByteVector bytes;
    };
    std::vector<Update> Updates() const;
    // The EF's content now (empty when the card has no such EF).
    ByteVector Content(std::uint16_t fid) const;
    // Replaces an EF's content (made when missing).
    void SetContent(std::uint16_t fid, ByteVector bytes);

private:
    ByteVector Select(std::span<const std::uint8_t> apdu);
    ByteVector ReadBinary(std::span<const std::uint8_t> apdu);
    ByteVector Security(std::span<const std::uint8_t> apdu);
    ByteVector UpdateBinary(std::span<const std::uint8_t> apdu);
    std::optional<std::uint16_t> Fault(std::uint8_t ins) const;
    static bool UnderMasterFile(std::uint16_t fid);

    mutable std::mutex mutex_;
    std::map<std::uint16_t, ByteVector> efs_;
    ByteVector atr_;
    bool tachographDf_ = false;
    std::optional<std::uint16_t> selected_;
    std::optional<ByteVector> hashed_;  // the data of the EF last hashed
    std::map<std::uint16_t, std::uint16_t> selectFaults_;
    std::optional<std::uint16_t> applicationFault_;
    std::map<std::pair<std::uint8_t, std::uint16_t>, std::uint16_t> faults_;
    std::set<std::uint16_t> shortReads_;
    std::vector<ByteVector> commands_;
    std::vector<Update> updates_;
};

// Content of a card of the kind as the test chain makes it: its certificates and EF signatures.
CardFileContent SignedCardContent(CardKind kind);

// The EF-block stream a card session delivers for the file when the owner asks for list (the
// EF list text): EF 0002 and 0005, then the listed EFs in list order, each EF the file holds as
// its data block, followed by the file's signature block when the entry is unmarked.
ByteVector ExpectedSessionStream(CardFileBuilder file, const std::string& list);

// The EF lists the source tray asks for, by card kind.
std::string TrayList(CardKind kind);

}  // namespace karvelon::testing
