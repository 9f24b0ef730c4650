/*
 * Plays a tachograph card from memory: Process logs an APDU, dispatches on its instruction byte
 * and returns data with a status word. The selected directory, the selected EF and a pending hash
 * carry over between commands, so signing an EF takes a SELECT, a hash and then the signature
 * command, in that order. The setters plant faults or contents that the handlers consult, and one
 * mutex guards this state. The free functions at the end build signed card content, EF lists and
 * the stream a session should deliver.
 */
#include "acquisition/pcsc/testing/FakeTachoCard.h"

#include <algorithm>
#include <sstream>

#include "tacho/download/testing/TestCertificates.h"

namespace karvelon::testing {

namespace {

constexpr std::uint16_t kOk = 0x9000;
constexpr std::uint16_t kWrongLength = 0x6700;
constexpr std::uint16_t kConditionsNotSatisfied = 0x6985;
constexpr std::uint16_t kNoCurrentEf = 0x6986;
constexpr std::uint16_t kFileNotFound = 0x6A82;
constexpr std::uint16_t kWrongP1P2 = 0x6B00;
constexpr std::uint16_t kInsNotSupported = 0x6D00;
constexpr std::uint8_t kTachographName[] = {0xFF, 0x54, 0x41, 0x43, 0x48, 0x4F};

ByteVector Sw(std::uint16_t sw) {
    return {static_cast<std::uint8_t>(sw >> 8), static_cast<std::uint8_t>(sw)};
}

ByteVector WithSw(ByteVector data, std::uint16_t sw) {
    data.push_back(static_cast<std::uint8_t>(sw >> 8));
    data.push_back(static_cast<std::uint8_t>(sw));
    return data;
}

// P1 is the high byte and P2 the low one: 01 2C gives 300. Needs at least four bytes, which
// Process has checked before any handler runs.
std::size_t Offset(std::span<const std::uint8_t> apdu) {
    return static_cast<std::size_t>(apdu[2] << 8 | apdu[3]);
}

}  // namespace

FakeTachoCard::FakeTachoCard(CardFileBuilder file) : atr_(DefaultAtr()) {
    for (const CardRecord& record : file.Records()) {
        // Only records with appendix 0 become EFs; the signature records are dropped because the
        // card signs for itself in Security. If a tag occurs twice, the later record wins.
        if (record.appendix == 0) efs_[record.tag] = record.bytes;
    }
}

ByteVector FakeTachoCard::DefaultAtr() { return {0x3B, 0x02, 0x14, 0x50}; }

ByteVector FakeTachoCard::Atr() const {
    const std::lock_guard lock(mutex_);
    return atr_;
}

void FakeTachoCard::SetAtr(ByteVector atr) {
    const std::lock_guard lock(mutex_);
    atr_ = std::move(atr);
}

void FakeTachoCard::Reset() {
    const std::lock_guard lock(mutex_);
    tachographDf_ = false;
    selected_.reset();
    hashed_.reset();
}

ByteVector FakeTachoCard::Process(std::span<const std::uint8_t> apdu) {
    const std::lock_guard lock(mutex_);
    // Logged before any check, so malformed and refused commands show up in Commands() too. The
    // lock taken above is held through the handlers, which must not call the public methods that
    // lock: the mutex is not recursive.
    commands_.emplace_back(apdu.begin(), apdu.end());
    if (apdu.size() < 4) return Sw(kWrongLength);
    switch (apdu[1]) {
        case 0xA4: return Select(apdu);
        case 0xB0: return ReadBinary(apdu);
        case 0x2A: return Security(apdu);
        case 0xD6: return UpdateBinary(apdu);
        default: return Sw(kInsNotSupported);
    }
}

bool FakeTachoCard::UnderMasterFile(std::uint16_t fid) { return fid == 0x0002 || fid == 0x0005; }

ByteVector FakeTachoCard::Select(std::span<const std::uint8_t> apdu) {
    if (apdu.size() < 5 || apdu.size() != 5u + apdu[4]) return Sw(kWrongLength);
    const auto data = apdu.subspan(5);
    if (apdu[2] == 0x04) {
        if (!std::equal(data.begin(), data.end(), std::begin(kTachographName),
                        std::end(kTachographName))) {
            return Sw(kFileNotFound);
        }
        if (applicationFault_) return Sw(*applicationFault_);
        tachographDf_ = true;
        selected_.reset();
        return Sw(kOk);
    }
    if (apdu[2] != 0x02 || data.size() != 2) return Sw(kWrongP1P2);
    const auto fid = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    // Looked up before the file itself, so a planted status word wins even for an EF the card
    // lacks or that lies under the other directory. A failed SELECT keeps the earlier selection.
    if (const auto fault = selectFaults_.find(fid); fault != selectFaults_.end()) {
        return Sw(fault->second);
    }
    // The two flags must differ: 0x0002 is reachable only before the application is selected
    // (true, false), 0x0501 only after it (false, true). Nothing but Reset leads back to the
    // master file.
    if (!efs_.contains(fid) || UnderMasterFile(fid) == tachographDf_) return Sw(kFileNotFound);
    selected_ = fid;
    return Sw(kOk);
}

std::optional<std::uint16_t> FakeTachoCard::Fault(std::uint8_t ins) const {
    if (!selected_) return std::nullopt;
    const auto fault = faults_.find({ins, *selected_});
    if (fault == faults_.end()) return std::nullopt;
    return fault->second;
}

ByteVector FakeTachoCard::ReadBinary(std::span<const std::uint8_t> apdu) {
    if (apdu.size() != 5) return Sw(kWrongLength);
    if (!selected_) return Sw(kNoCurrentEf);
    if (const auto fault = Fault(0xB0)) return Sw(*fault);
    const ByteVector& ef = efs_.at(*selected_);
    const std::size_t offset = Offset(apdu);
    if (offset > ef.size()) return Sw(kWrongP1P2);
    // Le 0 asks for 256 bytes, and the end of the EF cuts the answer without an error status. A
    // 300-byte EF read at offset 256 with Le 0 gives 44 bytes, or 43 with short reads on; at
    // offset 300 it gives 9000 alone.
    std::size_t length = apdu[4] == 0 ? 256 : apdu[4];
    length = std::min(length, ef.size() - offset);
    if (shortReads_.contains(*selected_) && length > 0) --length;
    const auto first = ef.begin() + static_cast<std::ptrdiff_t>(offset);
    return WithSw(ByteVector(first, first + static_cast<std::ptrdiff_t>(length)), kOk);
}

ByteVector FakeTachoCard::Security(std::span<const std::uint8_t> apdu) {
    if (const auto fault = Fault(0x2A)) return Sw(*fault);
    if (apdu[0] == 0x80 && apdu[2] == 0x90 && apdu[3] == 0x00) {  // PERFORM HASH OF FILE
        if (!selected_) return Sw(kNoCurrentEf);
        // A copy, so the signature covers the content as hashed even if the EF is updated or
        // another one selected before signing.
        hashed_ = efs_.at(*selected_);
        return Sw(kOk);
    }
    if (apdu[0] == 0x00 && apdu[2] == 0x9E && apdu[3] == 0x9A) {  // COMPUTE DIGITAL SIGNATURE
        if (!hashed_) return Sw(kConditionsNotSatisfied);
        ByteVector signature = TTestCertificateChain::Get().SignWithCard(*hashed_);
        // One hash serves one signature; a second request without a new hash answers 6985.
        hashed_.reset();
        return WithSw(std::move(signature), kOk);
    }
    return Sw(kWrongP1P2);
}

ByteVector FakeTachoCard::UpdateBinary(std::span<const std::uint8_t> apdu) {
    if (apdu.size() < 5 || apdu.size() != 5u + apdu[4]) return Sw(kWrongLength);
    if (!selected_) return Sw(kNoCurrentEf);
    if (const auto fault = Fault(0xD6)) return Sw(*fault);
    ByteVector& ef = efs_.at(*selected_);
    const std::size_t offset = Offset(apdu);
    const auto data = apdu.subspan(5);
    // A write cannot lengthen the EF: 11 bytes at offset 290 of a 300-byte EF are refused whole,
    // and such a write reaches Commands() but not Updates().
    if (offset + data.size() > ef.size()) return Sw(kWrongP1P2);
    std::copy(data.begin(), data.end(), ef.begin() + static_cast<std::ptrdiff_t>(offset));
    updates_.push_back({*selected_, offset, ByteVector(data.begin(), data.end())});
    return Sw(kOk);
}

void FakeTachoCard::FailSelect(std::uint16_t fid, std::uint16_t sw) {
    const std::lock_guard lock(mutex_);
    selectFaults_[fid] = sw;
}

void FakeTachoCard::FailApplicationSelect(std::uint16_t sw) {
    const std::lock_guard lock(mutex_);
    applicationFault_ = sw;
}

void FakeTachoCard::FailInstruction(std::uint8_t ins, std::uint16_t fid, std::uint16_t sw) {
    const std::lock_guard lock(mutex_);
    faults_[{ins, fid}] = sw;
}

void FakeTachoCard::ShortReads(std::uint16_t fid) {
    const std::lock_guard lock(mutex_);
    shortReads_.insert(fid);
}

std::vector<ByteVector> FakeTachoCard::Commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<FakeTachoCard::Update> FakeTachoCard::Updates() const {
    const std::lock_guard lock(mutex_);
    return updates_;
}

ByteVector FakeTachoCard::Content(std::uint16_t fid) const {
    const std::lock_guard lock(mutex_);
    const auto found = efs_.find(fid);
    return found == efs_.end() ? ByteVector() : found->second;
}

void FakeTachoCard::SetContent(std::uint16_t fid, ByteVector bytes) {
    const std::lock_guard lock(mutex_);
    efs_[fid] = std::move(bytes);
}

CardFileContent SignedCardContent(CardKind kind) {
    const TTestCertificateChain& chain = TTestCertificateChain::Get();
    CardFileContent content = TypicalCardContent(kind);
    content.caCertificate = chain.CACertificate();
    content.cardCertificate = chain.CardCertificate();
    content.signer = chain.CardSigner();
    return content;
}

ByteVector ExpectedSessionStream(CardFileBuilder file, const std::string& list) {
    // These two come first and unsigned, whatever the list says: the first mention of an id wins,
    // so a later 2 or -2 changes nothing.
    std::vector<std::pair<std::uint16_t, bool>> order = {{0x0002, false}, {0x0005, false}};
    std::stringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        if (entry.empty()) continue;
        const bool marked = entry[0] == '-' || entry[0] == '*';
        // Ids are decimal: -49408 is EF 0xC100, data only. Text that does not start with a number
        // makes stoul throw.
        const auto id = static_cast<std::uint16_t>(std::stoul(marked ? entry.substr(1) : entry));
        const bool known = std::any_of(order.begin(), order.end(),
                                       [id](const auto& listed) { return listed.first == id; });
        if (!known) order.emplace_back(id, !marked);
    }
    CardFileBuilder blocks;
    // The list sets the order of the EFs, the file the order of records within one. For -2;-5;1281
    // that gives the data of 0002 and 0005, then data and signature of 0501, if the file holds
    // them in that order.
    for (const auto& [id, withSignature] : order) {
        for (const CardRecord& record : file.Records()) {
            if (record.tag == id && (record.appendix == 0 || withSignature)) {
                blocks.AddRecord(record);
            }
        }
    }
    return blocks.Build();
}

std::string TrayList(CardKind kind) {
    switch (kind) {
        case CardKind::Driver:
            return "-2;-5;1281;-49408;-49416;1312;-1294;1313;1282;1283;1284;1285;1286;1288;1314";
        case CardKind::Workshop:
            return "-2;-5;1281;-49408;-49416;1312;-1289;1282;1283;1284;1285;1286;1288;1314";
        case CardKind::Control: return "-2;-5;1281;-49408;-49416;1292";
        case CardKind::Company: return "-2;-5;1281;-49408;-49416;1293";
    }
    return {};
}

}  // namespace karvelon::testing
