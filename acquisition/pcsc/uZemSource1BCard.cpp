/*
 * Reads tachograph cards through PC/SC, one session and one thread per card, and gathers their EFs
 * into a stream of blocks. The source drives its watch from TimerStep; a card found goes to
 * CardFound, which starts the thread. The thread selects, hashes, reads and signs one EF after
 * another and reports through NotifySource; DispatchEvent copies its results into the session
 * before the owner hears of them. The owner should hand over its list of EFs while dsetIdentified
 * is handled, because reading goes on as soon as that event returns. The list is shared between
 * threads under listMutex_.
 */
#include "acquisition/pcsc/uZemSource1BCard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>

#include "acquisition/sources/uZemStreamScan.h"
#include "platform/TickCount.h"
#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCardIdent1B.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon::acquisition {

namespace {

constexpr int kChunk = 253;  // bytes per READ BINARY
constexpr int kSignatureSize = 128;
// The ISO 7816 status word for success; the other status words are treated as failures here.
constexpr std::uint16_t kSwOk = 0x9000;

constexpr std::uint16_t kEfIcc = 0x0002;
constexpr std::uint16_t kEfIc = 0x0005;
constexpr std::uint16_t kEfApplication = 0x0501;
constexpr std::uint16_t kEfActivity = 0x0504;
constexpr std::uint16_t kEfDownloadDriver = 0x050E;
constexpr std::uint16_t kEfIdentification = 0x0520;
constexpr std::uint16_t kEfCardCertificate = 0xC100;
constexpr std::uint16_t kEfCaCertificate = 0xC108;

constexpr std::uint8_t kDriver = 1;
constexpr std::uint8_t kWorkshop = 2;
constexpr std::uint8_t kControl = 3;
constexpr std::uint8_t kCompany = 4;

// Raised inside the thread once it has been told to terminate.
struct ETerminated {};

// Four digits and the closing zero fit the buffer because the value is cut to 16 bits.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// Highest byte first, as on the card. The caller must make sure that at + 1 lies inside the bytes.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// A block is the EF's id, a kind (0 content, 1 signature) and a two-byte length, followed by the
// bytes. A 143-byte EF 0520 starts with 05 20 00 00 8F. The length field limits a block to 65535
// bytes.
void AppendBlock(TByteStream& stream, std::uint16_t id, std::uint8_t kind,
                 const std::vector<std::uint8_t>& content) {
    stream.push_back(static_cast<std::uint8_t>(id >> 8));
    stream.push_back(static_cast<std::uint8_t>(id));
    stream.push_back(kind);
    stream.push_back(static_cast<std::uint8_t>(content.size() >> 8));
    stream.push_back(static_cast<std::uint8_t>(content.size()));
    stream.insert(stream.end(), content.begin(), content.end());
}

std::uint32_t NowTimeReal() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so letters beyond ASCII have to pass through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The holder's surname and first names from an identification EF: a driver's at offset 65, a
// workshop's at 137 (the names are laid out alike), joined by "_".
std::string HolderOf(const std::vector<std::uint8_t>& data, std::size_t offset) {
    // The offset must not lie beyond the data; the caller has read the full 143 or 211 bytes
    // before it asks.
    std::istringstream stream(std::string(data.begin() + static_cast<std::ptrdiff_t>(offset),
                                          data.end()));
    TDriverCardHolderIdentification names;
    names.LoadFromStream(stream);
    return names.GetHolderSurname() + "_" + names.GetHolderFirstNames();
}

// One entry of an EF list text: "-" no hash and signature, "*" special reading.
struct ListEntry {
    std::uint16_t id = 0;
    bool signable = true;
    bool special = false;
};

// Gives nothing for an entry that is not a plain decimal number up to 65535. " -49416" becomes EF
// C108 without a signature, and "*1312" becomes EF 0520, unsigned and read by the owner. Blanks
// are trimmed only at the two ends, so "- 5" is refused.
std::optional<ListEntry> ParseListEntry(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    ListEntry entry;
    if (!text.empty() && (text[0] == '-' || text[0] == '*')) {
        entry.signable = false;
        entry.special = text[0] == '*';
        text.erase(0, 1);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach to the end of the text, which refuses "12a". A value too large for
    // unsigned comes back as an error, one above 65535 is caught by the last test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    entry.id = static_cast<std::uint16_t>(value);
    return entry;
}

}  // namespace

// ---- TCardWatch3 ----

std::optional<TAtr> TCardWatch3::Accept(const TAtr& cardAtr) const {
    // The card's own answer to reset is not compared with the known ones: as soon as one is known,
    // the first of them is returned for whatever card is there. Whether the card can be used is
    // settled later by ReadCardType.
    return KnownATRs().empty() ? cardAtr : KnownATRs().front();
}

// ---- TThreadLectureCarte ----

TThreadLectureCarte::TThreadLectureCarte(std::uint32_t sessionID, TZem_Source1BCard& source,
                                         std::string readerName)
    : TThreadLecture1B(sessionID, source),
      cardSource_(source),
      readerName_(std::move(readerName)),
      writeLastDownload_(source.WriteLastDownload),
      exclusive_(source.ExclusiveConnect) {}

// The thread is joined here, before the members are destroyed, because Execute uses card_,
// manager_ and the list until it returns.
TThreadLectureCarte::~TThreadLectureCarte() {
    Terminate();
    WaitFor();
}

// Called before each EF is started, so a stop takes effect between two EFs; within a long EF,
// ReadChunks looks at the flag between chunks.
void TThreadLectureCarte::CheckTerminated() const {
    if (Terminated()) throw ETerminated{};
}

void TThreadLectureCarte::Log(const std::string& line) { cardSource_.Log(line); }

// Runs the whole life of a session: connect, read, release the card, then wait until it has left
// the reader. ReadCarte keeps its own exceptions to itself, so a failed reading still goes through
// the normal closing events.
void TThreadLectureCarte::Execute() {
    // The chip files are listed before anything else, so they come first in the stream and are
    // there even when the owner asks for nothing.
    AddToList(kEfIcc, false, false);
    AddToList(kEfIc, false, false);
    try {
        if (!cardSource_.ActifForThreads()) throw ETerminated{};
        Connect();
        ReadCarte();
        NotifySource(dsetDisconnecting);
        // The card is released at once, but the session stays open while the card is in the
        // reader.
        card_->Disconnect(diUnpower);
        while (!CardRemoved()) {
            if (!Pause(100)) break;
        }
        NotifySource(dsetDisconnected);
    } catch (...) {
        // Reached when the source is inactive, the connection fails or a notification throws.
        // dsetDisconnected is still attempted, because the source removes the session on that
        // event.
        try {
            NotifySource(dsetDisconnected);
        } catch (...) {
            // the session ends whatever the owner does
        }
    }
    // The card was built on the manager's pointer, so it has to go first.
    card_.reset();
    manager_.reset();
}

void TThreadLectureCarte::Connect() {
    manager_ = std::make_unique<TResourceManager>(cardSource_.Api());
    manager_->SetScope(dsSystem);
    // Without a service there is nothing to read; the exception takes Execute straight to
    // dsetDisconnected, with no dsetDisconnecting before it.
    if (!manager_->Connected()) throw ESCardError(kScErrNoService);
    card_ = std::make_unique<TAPDUCard>(manager_.get());
    // The longest answer, a chunk of 253 bytes and its two status bytes, fits into 256.
    card_->SetInitialAnswerBufferSize(256);
    card_->SetReaderName(readerName_);
    // The sharing mode was copied from the source when the thread was created, so a later change
    // of the option does not affect this session.
    card_->Connect(exclusive_ ? smExclusive : smShared, prT0);
}

// The card has left the reader (or the reader has gone).
bool TThreadLectureCarte::CardRemoved() {
    if (!card_->Reader()) return true;
    const TReaderStates states = card_->Reader()->UpdateState();
    // A reader that is unknown or unavailable ends the wait just as an empty one does, so
    // unplugging it closes the session.
    return states.Meets({rsEmpty, rsReaderUnknown, rsUnavailable, rsIgnore});
}

void TThreadLectureCarte::ReadCarte() {
    // A provisional figure, replaced by LectureFichiers with the sum for the requested EFs.
    expectedTotal_ = 26000;
    bytesRead_ = 0;
    try {
        // The chip files belong to the card's root, so they must be read before the tachograph
        // application becomes the current directory.
        LectureEF(kEfIcc, 25);
        LectureEF(kEfIc, 8);
        if (SelectDFTachograph() != 0) {
            Log("Erreur de lecture carte : impossible de sélectionner le DF Tachograph");
            return;
        }
        // Leaving here or above reports neither dsetDataAvailable nor dsetError; the session just
        // closes.
        if (!ReadCardType()) return;
        ReadIdentification();
        // The flag must be up before dsetIdentified is sent, because the owner's answer arrives
        // through LectureFichiers during that event. The small guard lowers it when the try block
        // is left, also by an exception.
        awaitingRequest_ = true;
        struct Answered {
            std::atomic<bool>& flag;
            ~Answered() { flag = false; }
        } answered{awaitingRequest_};
        NotifySource(dsetIdentified);
        // The certificates are read without hash or signature, and LectureEF stores them only if
        // the owner has listed them.
        LectureEF(kEfCaCertificate, 194);
        LectureEF(kEfCardCertificate, 194);
        ReadListedFiles();
        // The outcome depends on the list alone: one EF without data is enough for dsetError.
        NotifySource(AllRead() ? dsetDataAvailable : dsetError);
        Log("*** Lecture terminée ***");
    } catch (...) {
        // A reading stopped by the source itself ends without a log line.
        if (!Terminated()) Log("*** Lecture abandonnée ***");
    }
}

bool TThreadLectureCarte::ReadCardType() {
    const std::string cannotRead = "Erreur de lecture carte : impossible de lire le EF $0501";
    if (SelectFileByID(kEfApplication) != 0) {
        Log("Erreur de lecture carte : impossible de sélectionner le EF $0501");
        return false;
    }
    // ReadLow appends to its vector, so each of the two reads here gets a fresh one.
    std::vector<std::uint8_t> type;
    if (ReadLow(0, 1, type) != 0) {
        Log(cannotRead);
        return false;
    }
    CardType = type[0];
    // This check also protects the table below, which is indexed with CardType - 1.
    if (CardType < kDriver || CardType > kCompany) {
        Log("Type de carte non utilisable !");
        return false;
    }
    // Bytes of counters after the first three bytes of EF 0501, by card type. With those three
    // they give the sizes in ExpectedSize: 3 + 7 = 10 for a driver, 3 + 8 = 11 for a workshop, 3 +
    // 2 = 5 for the other two.
    static constexpr int kCountBytes[] = {7, 8, 2, 2};
    std::vector<std::uint8_t> c;
    if (ReadLow(3, kCountBytes[CardType - 1], c) != 0) {
        Log(cannotRead);
        return false;
    }
    if (CardType == kDriver || CardType == kWorkshop) {
        // Positions are relative to offset 3 of the EF: one byte each for events and faults, two
        // words for the activity length and the vehicles, then one byte for the places. Only a
        // workshop card has the eighth byte. ExpectedSize depends on these counts, so they must be
        // set before a list is accepted.
        counts_.eventsPerType = c[0];
        counts_.faultsPerType = c[1];
        counts_.activityStructureLength = Word(c, 2);
        counts_.vehicleRecords = Word(c, 4);
        counts_.placeRecords = c[6];
        if (CardType == kWorkshop) counts_.calibrationRecords = c[7];
    } else if (CardType == kControl) {
        counts_.controlActivityRecords = Word(c, 0);
    } else {
        counts_.companyActivityRecords = Word(c, 0);
    }
    return true;
}

// Fills Holder, Identifiant and Nation for dsetIdentified. On failure they stay empty and the
// reading goes on. The bytes of EF 0520 are not kept in the list, so the EF is read again later if
// it is listed.
void TThreadLectureCarte::ReadIdentification() {
    Holder.clear();
    Identifiant.clear();
    Nation = 0;
    if (CardType == kControl || CardType == kCompany) {
        const std::vector<std::uint8_t> icc = DataOf(kEfIcc);
        // Bytes 1 to 8 are used, hence at least nine. An EF 0002 that could not be read comes back
        // empty and leaves the identifier empty.
        if (icc.size() >= 9) BytesToHex(Identifiant, icc, 1, 8);
        return;
    }
    const bool driver = CardType == kDriver;
    const int length = driver ? 143 : 211;
    std::vector<std::uint8_t> data;
    if (SelectFileByID(kEfIdentification) != 0 || !ReadChunks(length, data)) return;
    std::istringstream stream(std::string(data.begin(), data.end()));
    TCardIdentification identification;
    identification.LoadFromStream(stream);
    Nation = identification.cardIssuingMemberState;
    Identifiant = identification.GetCardNumber();
    Holder = HolderOf(data, driver ? 65 : 137);
}

// The reading order is fixed here by card type, whatever the order of the owner's list; EFs that
// are not listed are skipped in LectureEFSignee.
void TThreadLectureCarte::ReadListedFiles() {
    const auto read = [this](std::initializer_list<std::uint16_t> ids) {
        for (const std::uint16_t id : ids) LectureEFSignee(id, ExpectedSize(id));
    };
    const auto period = [this] {
        // Needs the content of EF 0504, so it is called right after that EF. The event is sent
        // even when no period could be found.
        CalculPeriode();
        NotifySource(dsetPeriodAvailable);
    };
    switch (CardType) {
        case kDriver:
            read({0x0501, 0x0520, 0x050E, 0x0521, 0x0502, 0x0503, 0x0504});
            period();
            read({0x0505, 0x0506, 0x0508, 0x0522});
            // The write comes last: EF 050E has been read by then, so the stream keeps the date of
            // the previous download. An exception earlier in the reading leaves the card's date
            // unchanged.
            if (writeLastDownload_) WriteLastCardDownload(kEfDownloadDriver, NowTimeReal());
            break;
        case kWorkshop:
            read({0x0501, 0x0520, 0x0509, 0x050A, 0x0502, 0x0503, 0x0504});
            period();
            read({0x0505, 0x0506, 0x0508, 0x0522});
            break;
        case kControl: read({0x0501, 0x050C}); break;
        case kCompany: read({0x0501, 0x050D}); break;
        default: Log("Carte non supportée"); break;
    }
}

void TThreadLectureCarte::LectureEF(std::uint16_t id, int length) {
    CheckTerminated();
    const bool selected = SelectFileByID(id) == 0;
    Log("Lecture du fichier $" + Hex4(id));
    // After a failed select the card still points at the previous EF: nothing is read.
    if (selected) ReadEF(id, length);
}

// The order matters: the card hashes the EF that is selected, and the signature command then signs
// that stored hash.
void TThreadLectureCarte::LectureEFSignee(std::uint16_t id, int length) {
    CheckTerminated();
    const Listed listed = Find(id);
    if (!listed.found) return;
    if (SelectFileByID(id) != 0) return;  // the EF stays unread
    const std::string hex = Hex4(id);
    if (listed.signable) {
        Log("Hachage du fichier $" + hex);
        HashFile();
    }
    Log("Lecture du fichier $" + hex);
    // A "*" entry falls back to the ordinary reading when the owner has set no handler.
    const int result = listed.special && cardSource_.OnSpecialFileRead ? ReadSpecialEF(id, length)
                                                                      : ReadEF(id, length);
    if (listed.signable) {
        Log("Signature du fichier $" + hex);
        // An EF that was not read is not signed, so a signature never stands without its content.
        if (result == 0) SignFile(id);
    }
}

// Returns -1 for an EF that is not listed, before any event or command. Data goes into the list
// only when complete: a failed chunk discards those before it.
int TThreadLectureCarte::ReadEF(std::uint16_t id, int length) {
    if (!Find(id).found) return -1;
    NotifySource(dsetReadFile);
    std::vector<std::uint8_t> data;
    if (!ReadChunks(length, data)) return -1;
    StoreData(id, std::move(data));
    return 0;
}

// Splits the length into chunks of at most 253 bytes: 300 bytes are read as 253 at 0 and 47 at
// 253. A length of 0 sends no command and succeeds, so an EF expected to be empty counts as read.
bool TThreadLectureCarte::ReadChunks(int length, std::vector<std::uint8_t>& data) {
    for (int offset = 0; offset < length; offset += kChunk) {
        if (Terminated()) return false;
        if (ReadLow(offset, std::min(kChunk, length - offset), data) != 0) return false;
    }
    return true;
}

// Appends exactly length bytes to data. A bad status word returns -1 and costs only this EF,
// whereas an answer that is too short throws and ends the whole reading.
int TThreadLectureCarte::ReadLow(int offset, int length, std::vector<std::uint8_t>& data) {
    // The offset travels in two bytes whose top bit must stay clear in this form of the command,
    // so it may not exceed 32767.
    const std::uint16_t sw =
        Exchange({0x00, 0xB0, static_cast<std::uint8_t>(offset >> 8),
                  static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(length)});
    if (sw != kSwOk) {
        Log("Erreur Lecture Fichier ReadLow : " + Hex4(sw));
        return -1;
    }
    const auto answer = card_->Answer().Data();
    if (answer.size() < static_cast<std::size_t>(length)) {
        throw ESCardError(-1, "Réponse trop courte du fichier $" + Hex4(lastSelected_));
    }
    data.insert(data.end(), answer.begin(), answer.begin() + length);
    // Everything read is counted, including the bytes of the card type and the identification,
    // which are never stored.
    bytesRead_ += length;
    Progress(bytesRead_);
    return 0;
}

// Selects the application by its name. The EFs numbered 05xx can be selected by id only once it is
// the current directory.
int TThreadLectureCarte::SelectDFTachograph() {
    return Exchange({0x00, 0xA4, 0x04, 0x0C, 0x06, 0xFF, 0x54, 0x41, 0x43, 0x48, 0x4F}) == kSwOk
               ? 0
               : 1;
}

int TThreadLectureCarte::SelectFileByID(std::uint16_t id) {
    const std::uint16_t sw = Exchange({0x00, 0xA4, 0x02, 0x0C, 0x02,
                                       static_cast<std::uint8_t>(id >> 8),
                                       static_cast<std::uint8_t>(id)});
    if (sw == kSwOk) {
        // Changed only on success, so the events name the EF the card really points at.
        lastSelected_ = id;
        return 0;
    }
    Log("Erreur Select Fichier $" + Hex4(id) + " : " + Hex4(sw));
    return 1;
}

// A failure is logged or swallowed and the read continues; the signature command will then fail by
// itself.
int TThreadLectureCarte::HashFile() {
    try {
        NotifySource(dsetHashFile);
        const std::uint16_t sw = Exchange({0x80, 0x2A, 0x90, 0x00});
        if (sw == kSwOk) return 0;
        Log("Erreur hachage du fichier : " + Hex4(sw));
    } catch (const ETerminated&) {
        throw;
    } catch (...) {
        // a failed hash does not stop the read
    }
    return 1;
}

int TThreadLectureCarte::SignFile(std::uint16_t id) {
    NotifySource(dsetSignFile);
    // The last byte, 0x80, asks for 128 bytes, the size of a signature.
    const std::uint16_t sw = Exchange({0x00, 0x2A, 0x9E, 0x9A, 0x80});
    const auto answer = card_->Answer().Data();
    if (sw != kSwOk || answer.size() < static_cast<std::size_t>(kSignatureSize)) {
        Log("Erreur signature du fichier $" + Hex4(id) + " : " + Hex4(sw));
        return 1;
    }
    {
        // The lock covers only the copy into the list and is released before Progress sends its
        // event.
        const std::lock_guard lock(listMutex_);
        if (TEFFile* ef = list_.FindByFID(id)) {
            ef->Signature.assign(answer.begin(), answer.begin() + kSignatureSize);
            ef->HasSignature = true;
        }
    }
    bytesRead_ += kSignatureSize;
    Progress(bytesRead_);
    return 0;
}

int TThreadLectureCarte::WriteLastCardDownload(std::uint16_t id, std::uint32_t time) {
    CheckTerminated();
    if (SelectFileByID(id) != 0) return -1;
    // Writes four bytes at offset 0, highest byte first: 1000000000 (0x3B9ACA00) goes out as 3B 9A
    // CA 00.
    const std::uint16_t sw = Exchange(
        {0x00, 0xD6, 0x00, 0x00, 0x04, static_cast<std::uint8_t>(time >> 24),
         static_cast<std::uint8_t>(time >> 16), static_cast<std::uint8_t>(time >> 8),
         static_cast<std::uint8_t>(time)});
    if (sw == kSwOk) return 0;
    Log("Erreur Ecriture dans WriteLastCardDownload. Fichier $" + Hex4(id) + " : " + Hex4(sw));
    return -1;
}

// Takes the first and last dates from the activity records of EF 0504. When the pointers or the
// records do not hold together, the EF is marked unread, which keeps it out of the stream and
// makes the outcome dsetError.
void TThreadLectureCarte::CalculPeriode() {
    if (!Find(kEfActivity).found) return;
    const std::vector<std::uint8_t> data = DataOf(kEfActivity);
    // The first four bytes are the two pointers; an EF that is listed but was not read arrives
    // here empty.
    if (data.size() < 4) {
        Log("EFFile.Buffer trop petit $0504");
        return;
    }
    const std::size_t length = data.size() - 4;
    const std::size_t oldest = Word(data, 0);
    const std::size_t newest = Word(data, 2);
    // The pointers are offsets into the bytes after them: with a 300-byte EF the length is 296, so
    // 297 is refused.
    if (oldest > length || newest > length) {
        ClearReadFlag(kEfActivity);
        return;
    }
    const TActivityWalk walk = WalkActivityRecords(
        std::span<const std::uint8_t>(data).subspan(4), length, oldest, newest);
    if (!walk.reachedNewest) {
        ClearReadFlag(kEfActivity);
        return;
    }
    // A date of 0 means that none was found and is passed on as 0, not converted to a day in 1970.
    periodBegin_ = walk.firstDate != 0 ? TimeRealToDate(walk.firstDate) : 0;
    periodEnd_ = walk.lastDate != 0 ? TimeRealToDate(walk.lastDate) : 0;
}

int TThreadLectureCarte::ReadSpecialEF(std::uint16_t id, int length) {
    NotifySource(dsetReadFile);
    TByteStream stream;
    // Starts as a failure, so a handler that does not touch it leaves the EF unread.
    int err = -1;
    // The owner's handler runs on this thread, with the EF already selected and without the list
    // lock held.
    cardSource_.OnSpecialFileRead(SessionID(), id, length, stream, *card_, err);
    if (err == 0) {
        const std::lock_guard lock(listMutex_);
        if (TEFFile* ef = list_.FindByFID(id)) {
            ef->Length = static_cast<int>(stream.size());
            // An empty result is not taken as data, so the EF still counts as unread in AllRead.
            if (!stream.empty()) {
                ef->Data = std::move(stream);
                ef->HasData = true;
            }
        }
    }
    return err;
}

// Serves both as the length to read and as the share of the announced total. Sizes follow from the
// counts of EF 0501: 4 vehicle records give 4 * 31 + 2 = 126, an activity length of 296 gives 300.
// An EF that the card type does not have gives 0.
int TThreadLectureCarte::ExpectedSize(std::uint16_t id) const {
    const bool driver = CardType == kDriver;
    const bool workshop = CardType == kWorkshop;
    const bool activity = driver || workshop;
    const Counts& c = counts_;
    switch (id) {
        case 0x0002: return 25;
        case 0x0005: return 8;
        case 0x0501: return driver ? 10 : workshop ? 11 : 5;
        case 0x0502: return activity ? c.eventsPerType * 144 : 0;
        case 0x0503: return activity ? c.faultsPerType * 48 : 0;
        case 0x0504: return activity ? c.activityStructureLength + 4 : 0;
        case 0x0505: return activity ? c.vehicleRecords * 31 + 2 : 0;
        case 0x0506: return activity ? c.placeRecords * 10 + 1 : 0;
        case 0x0507: return activity ? 19 : 0;
        case 0x0508: return activity ? 46 : 0;
        case 0x0509: return workshop ? 2 : 0;
        case 0x050A: return workshop ? c.calibrationRecords * 105 + 3 : 0;
        case 0x050B: return workshop ? 16 : 0;
        case 0x050C: return CardType == kControl ? c.controlActivityRecords * 46 + 2 : 0;
        case 0x050D: return CardType == kCompany ? c.companyActivityRecords * 46 + 2 : 0;
        case 0x050E: return 4;
        case 0x0520: return driver ? 143 : workshop ? 211 : 0;
        case 0x0521: return driver ? 53 : 0;
        case 0x0522: return driver ? 280 : workshop ? 10 : 0;
        case 0xC100:
        case 0xC108: return 194;
        default: return 0;
    }
}

std::uint16_t TThreadLectureCarte::Exchange(std::initializer_list<std::uint8_t> apdu) {
    // The span points into the initializer list, which lives until the caller's statement ends and
    // so outlasts this call.
    return card_->Transmit(std::span<const std::uint8_t>(apdu.begin(), apdu.size()));
}

// The two fields are set before the event, because DispatchEvent copies them into the session.
// Values from 0 up are bytes read so far; a negative value announces the expected total.
void TThreadLectureCarte::Progress(int value) {
    StatusText = "*";
    StatusValue = value;
    NotifySource(dsetCustom);
}

void TThreadLectureCarte::LectureFichiers(const std::string& list) {
    if (!awaitingRequest_) {
        ZemDebugOutput("Lecture carte : liste de fichiers ignorée hors identification");
        return;
    }
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty list and a trailing ";" each give
    // one empty last piece, which ParseListEntry refuses.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (const auto entry = ParseListEntry(list.substr(start, end - start))) {
            AddToList(entry->id, entry->signable, entry->special);
        }
        start = end + 1;
    }
    int total = 0;
    {
        // The lock ends before Progress: its event may lead the owner to IsSessionBusy, and
        // AllRead takes the same lock.
        const std::lock_guard lock(listMutex_);
        // The chip files listed by Execute are included, so an empty request announces 25 + 8 = 33
        // bytes, sent as -33. Signatures are not counted.
        for (std::size_t i = 0; i < list_.Count(); ++i) total += ExpectedSize(list_.GetEF(i)->FID);
    }
    expectedTotal_ = total;
    Progress(-total);
}

// Hands out copies of the flags, so no caller keeps a pointer into the list after the lock is
// released.
TThreadLectureCarte::Listed TThreadLectureCarte::Find(std::uint16_t id) const {
    const std::lock_guard lock(listMutex_);
    const TEFFile* ef = list_.FindByFID(id);
    if (!ef) return {};
    return {true, ef->Signable, ef->AlternativeRead};
}

void TThreadLectureCarte::AddToList(std::uint16_t id, bool signable, bool special) {
    const std::lock_guard lock(listMutex_);
    // The first entry wins: a repeated id changes neither its place nor its flags, so a list
    // cannot make a chip file signable.
    if (list_.FindByFID(id)) return;
    auto ef = std::make_unique<TEFFile>();
    ef->FID = id;
    ef->Signable = signable;
    ef->AlternativeRead = special;
    list_.Add(std::move(ef));
}

// Data for an EF that is not listed is dropped without a word.
void TThreadLectureCarte::StoreData(std::uint16_t id, std::vector<std::uint8_t> data) {
    const std::lock_guard lock(listMutex_);
    if (TEFFile* ef = list_.FindByFID(id)) {
        ef->Length = static_cast<int>(data.size());
        ef->Data = std::move(data);
        ef->HasData = true;
    }
}

void TThreadLectureCarte::ClearReadFlag(std::uint16_t id) {
    const std::lock_guard lock(listMutex_);
    // The bytes stay where they are; DataOf, AllRead and SaveToStream go by the flag alone.
    if (TEFFile* ef = list_.FindByFID(id)) ef->HasData = false;
}

// Returns a copy that can be used without the lock. Empty stands for not listed, not read or
// really empty.
std::vector<std::uint8_t> TThreadLectureCarte::DataOf(std::uint16_t id) const {
    const std::lock_guard lock(listMutex_);
    const TEFFile* ef = list_.FindByFID(id);
    return ef && ef->HasData ? ef->Data : std::vector<std::uint8_t>();
}

bool TThreadLectureCarte::AllRead() const {
    const std::lock_guard lock(listMutex_);
    for (std::size_t i = 0; i < list_.Count(); ++i) {
        if (!list_.GetEF(i)->HasData) return false;
    }
    return true;
}

// Blocks follow the order of the list, which is the chip files and then the owner's order, not the
// order of reading. They are appended, so the caller clears the stream first if it wants only this
// card.
void TThreadLectureCarte::SaveToStream(TByteStream& stream) {
    const std::lock_guard lock(listMutex_);
    for (std::size_t i = 0; i < list_.Count(); ++i) {
        const TEFFile& ef = *list_.GetEF(i);
        if (!ef.HasData) continue;
        AppendBlock(stream, ef.FID, 0, ef.Data);
        if (ef.HasSignature) AppendBlock(stream, ef.FID, 1, ef.Signature);
    }
}

// ---- TZem_Source1BCard ----

const char* const TZem_Source1BCard::kKnownAtr1 = "3B 97 13 C0 FF B1 FE 35 1F 83 A5 05 01 01 02 A3 01 5D";
const char* const TZem_Source1BCard::kKnownAtr2 =
    "3B BB 18 00 C0 3E 31 FE 65 47 26 44 20 54 53 4D 20 31 2E 30 B7";
// Kept in capitals because it is searched for in the upper-case form of the reader's name.
const char* const TZem_Source1BCard::kRuxReaderMark = "ZIVIDIDUZEZAD";

// An empty api means the shared one. Readers are selected here already, but their presence is
// reported only once a handler is set.
TZem_Source1BCard::TZem_Source1BCard(bool onlyRuxReader, std::shared_ptr<const TSCardApi> api)
    : api_(api ? std::move(api) : GetSCardApi()), onlyRuxReader_(onlyRuxReader) {
    TimerActif = true;
    CreateWatch();
    InitReaders();
}

TZem_Source1BCard::~TZem_Source1BCard() {
    try {
        // The reading threads call back into this class through Api, Log and DispatchEvent, so
        // they must stop while its members still exist.
        StopThreads();
    } catch (...) {
        // stopping never raises out of a destructor
    }
}

void TZem_Source1BCard::CreateWatch() {
    watch_ = std::make_unique<TCardWatch3>(api_);
    watch_->OnAtrFound = [this](TCardWatch2&, const TAtr* atr, const std::string& reader) {
        CardFound(atr, reader);
    };
    watch_->SetScope(dsSystem);
    // Set only when a watch is made. While it is false, each check in TimerStep builds a new
    // watch.
    readersPresent_ = !watch_->Readers().empty();
    watch_->AddKnownATR(TAtr(kKnownAtr1));
    watch_->AddKnownATR(TAtr(kKnownAtr2));
}

void TZem_Source1BCard::InitReaders() {
    watch_->UpdateReaders();
    if (!watch_->Readers().empty()) watch_->SetWatchSelectedReaders(true);
    SelectReaders();
}

void TZem_Source1BCard::SelectReaders() {
    const std::vector<std::string>& readers = watch_->Readers();
    if (onlyRuxReader_) {
        const auto rux = std::find_if(readers.begin(), readers.end(), [](const std::string& name) {
            return Upper(name).find(kRuxReaderMark) != std::string::npos;
        });
        // Only the first reader with the mark is used, even if several are connected.
        if (rux != readers.end()) {
            watch_->DeselectMissing({*rux});
            watch_->SelectReader(*rux, true);
        } else {
            watch_->DeselectAllReaders();
        }
        DoReaderPresence(rux != readers.end());
    } else if (readers.empty()) {
        watch_->DeselectAllReaders();
        DoReaderPresence(false);
    } else {
        watch_->SelectAllReaders();
        DoReaderPresence(true);
    }
    if (!readers.empty()) watch_->SetWatchSelectedReaders(true);
}

void TZem_Source1BCard::SetOnReaderPresence(TReaderPresenceEvent handler) {
    onReaderPresence_ = std::move(handler);
    // Tells a new handler the present state at once, unless that state was the last one reported.
    SelectReaders();
}

void TZem_Source1BCard::DoReaderPresence(bool present) {
    const int value = present ? 0 : 1;
    // Without a handler the value is not remembered either, so the first handler to be set still
    // gets its report.
    if (!onReaderPresence_ || value == lastPresence_) return;
    lastPresence_ = value;
    onReaderPresence_(*this, value);
}

void TZem_Source1BCard::SetActif(bool on) {
    TZem_Source1b::SetActif(on);
    // A separate copy for the reading threads, which look at it at the start of Execute.
    actifForThreads_ = on;
    if (on) {
        SelectReaders();
    } else {
        watch_->DeselectAllReaders();
    }
}

// The thread is attached first and started last, so that the owner can see the session in
// dsetConnecting before anything is read.
void TZem_Source1BCard::CardFound(const TAtr* atr, const std::string& readerName) {
    if (!atr) return;
    const std::uint32_t id = NextSessionID();
    TSessionLecture1B& session = NewSession(id);
    TThreadLecture1B& thread =
        AttachThread(session, std::make_unique<TThreadLectureCarte>(id, *this, readerName));
    session.AddItem().FileName = readerName;
    Log("FAtrFound avant dsetConnecting");
    // The source may have been switched off after the card was found. The thread has not been
    // started, so the session is simply dropped without an event.
    if (!GetActif()) {
        RemoveSession(&session);
        ReapThreads();
        return;
    }
    DoEvent(dsetConnecting, id, 0);
    Log("FAtrFound après dsetConnecting");
    // The owner may have closed the session while handling dsetConnecting, so it is looked up
    // again by its id and the thread is started only if it still belongs to it.
    if (FindSession(id) && FindSession(id)->Thread == &thread) thread.Start();
}

void TZem_Source1BCard::DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) {
    TSessionLecture1B* session = FindSessionByThread(sender);
    // An event from a thread whose session has been removed is dropped.
    if (!session) return;
    auto* thread = static_cast<TThreadLectureCarte*>(sender);
    const std::uint32_t id = session->SessionID;
    TZem_File1Bfs* item = session->Item(0);
    switch (evType) {
        case dsetIdentified:
            // The item is filled before DoEvent, so the owner's getters already answer for this
            // card inside the handler.
            if (item) {
                item->Identifier = thread->Identifiant;
                item->Nation = thread->Nation;
                item->Holder = thread->Holder;
                item->Type = thread->CardType;
            }
            DoEvent(evType, id, 0);
            if (OnAfterIdentified) {
                int err = 0;
                OnAfterIdentified(*this, 0, 0, nullptr, thread->Card(), err);
            }
            break;
        case dsetPeriodAvailable:
            if (item) {
                item->PeriodBegin = thread->PeriodBegin();
                item->PeriodEnd = thread->PeriodEnd();
            }
            DoEvent(evType, id, 0);
            break;
        case dsetHashFile:
        case dsetReadFile:
        case dsetSignFile:
            session->CurrentEF = thread->LastSelectedEF();
            DoEvent(evType, id, 0);
            break;
        case dsetDataAvailable:
            if (item) {
                // Cleared first, because SaveToStream appends.
                item->Data.clear();
                thread->SaveToStream(item->Data);
            }
            DoEvent(evType, id, 0);
            break;
        case dsetDisconnected:
            DoEvent(evType, id, 0);
            // Looked up again, since the owner's handler may have removed the session already.
            RemoveSession(FindSession(id));
            break;
        case dsetCustom:
            // Progress travels in the session's error fields; the text "*" marks it as such.
            session->ErrorText = thread->StatusText;
            session->ErrorCode = thread->StatusValue;
            DoEvent(evType, id, 0);
            break;
        default: DoEvent(evType, id, 0); break;
    }
}

// True once each listed EF has its data; false for an unknown session or one without a thread. The
// cast holds because CardFound attaches no other kind of thread.
bool TZem_Source1BCard::IsSessionBusy(std::uint32_t sessionID) {
    const TSessionLecture1B* session = FindSession(sessionID);
    return session && session->Thread &&
           static_cast<const TThreadLectureCarte*>(session->Thread)->AllRead();
}

void TZem_Source1BCard::ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                                        std::int32_t) {
    if (const TZem_File1Bfs* item = GetItem(sessionID, 0)) {
        // Appends to what the caller already has. The item's data is filled at dsetDataAvailable,
        // so before that nothing is added.
        stream.insert(stream.end(), item->Data.begin(), item->Data.end());
    }
}

std::string TZem_Source1BCard::GetSessionName(std::uint32_t sessionID, std::int32_t) {
    const TZem_File1Bfs* item = GetItem(sessionID, 0);
    return item ? item->Identifier : std::string();
}

void TZem_Source1BCard::SetSessionRequest(std::uint32_t sessionID, const std::string& text,
                                          std::int32_t index, int param1, int param2, int param3,
                                          int param4) {
    TZem_Source1b::SetSessionRequest(sessionID, text, index, param1, param2, param3, param4);
    TSessionLecture1B* session = FindSession(sessionID);
    // The base class gets the request first, then the thread takes the list.
    if (session && session->Thread) session->Thread->LectureFichiers(text);
}

TDateTime TZem_Source1BCard::GetPeriodEnd(std::uint32_t sessionID, std::int32_t) {
    // A card session has a single item, so the index passed in is ignored.
    return TZem_Source1b::GetPeriodEnd(sessionID, 0);
}

TDateTime TZem_Source1BCard::GetPeriodBegin(std::uint32_t sessionID, std::int32_t) {
    return TZem_Source1b::GetPeriodBegin(sessionID, 0);
}

std::string TZem_Source1BCard::GetNomFichier(std::uint32_t sessionID) {
    const TZem_File1Bfs* item = GetItem(sessionID, 0);
    return item ? item->FileName : std::string();
}

std::string TZem_Source1BCard::GetIdentifiant(std::uint32_t sessionID, std::int32_t) {
    return TZem_Source1b::GetIdentifiant(sessionID, 0);
}

int TZem_Source1BCard::GetCurrentEF(std::uint32_t sessionID) {
    const TSessionLecture1B* session = FindSession(sessionID);
    return session ? session->CurrentEF : -1;
}

std::uint8_t TZem_Source1BCard::GetItemNation(std::uint32_t sessionID) {
    const TZem_File1Bfs* item = GetItem(sessionID, 0);
    return item ? item->Nation : 0;
}

// The watch is ticked on each call, while the readers are checked only when more than
// kReaderCheckInterval has passed since the last check.
void TZem_Source1BCard::TimerStep(std::uint32_t tick) {
    watch_->TimerTick(tick);
    if (platform::TickElapsed(tick, lastWatchCheck_) <= kReaderCheckInterval) return;
    // A watch without readers or without its connection is replaced as a whole. The readers are
    // selected again only if the new one sees some.
    if (!readersPresent_ || !watch_->Connected()) {
        CreateWatch();
        if (readersPresent_) {
            watch_->UpdateReaders();
            SelectReaders();
        }
    } else if (Sessions().Count() == 0 && watch_->ReadersChanged()) {
        // Reached only with no session open, so the selection does not change under a running
        // reading.
        watch_->UpdateReaders();
        SelectReaders();
    }
    lastWatchCheck_ = tick;
}

// Reading threads call this directly, so the owner's OnLog handler must cope with being called
// from several threads.
void TZem_Source1BCard::Log(const std::string& line) {
    if (OnLog) OnLog(*this, line);
}

}  // namespace karvelon::acquisition
