#pragma once
// The card source: watches the smart-card readers and, for each card inserted, runs a reading
// session on its own thread that selects the tachograph application, recognises the card type,
// reads the identification, then reads, hashes and has the card sign the elementary files (EFs)
// the owner asks for, optionally writes the download date back to a driver card, and delivers the
// EF-block stream.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/pcsc/APDUCard.h"
#include "acquisition/pcsc/PCSCClasses.h"
#include "acquisition/sources/uZemSource1B.h"
#include "tacho/download/zemIntegrite1B.h"

namespace karvelon::acquisition {

class TZem_Source1BCard;

// Reads an EF marked for special reading instead of the thread: (session, EF, size, stream to
// fill, the session's card, var Err: 0 when the stream holds the EF). Called on the reading thread.
using TSpecialFileReadEvent =
    std::function<void(std::uint32_t sessionID, std::uint16_t id, int size, TByteStream& stream,
                       TAPDUCard& card, int& err)>;
// Called once a card is identified: (source, id, size, stream or none, the session's card, var
// Err, not used).
using TAfterIdentifiedEvent = std::function<void(TZem_Source1BCard& src, int id, int size,
                                                 TByteStream* stream, TAPDUCard* card, int& err)>;
// (source, absent: 0 when readers are watched, 1 when none)
using TReaderPresenceEvent = std::function<void(TZem_Source1BCard& sender, int absent)>;

// A watch that accepts every card, whatever its answer-to-reset.
class TCardWatch3 : public TCardWatch2 {
public:
    using TCardWatch2::TCardWatch2;

protected:
    // Any card: the first known answer-to-reset (the card's own when none is known).
    std::optional<TAtr> Accept(const TAtr& cardAtr) const override;
};

// The reading of one card, on its own thread with its own PC/SC context.
class TThreadLectureCarte : public TThreadLecture1B {
public:
    TThreadLectureCarte(std::uint32_t sessionID, TZem_Source1BCard& source,
                        std::string readerName);
    ~TThreadLectureCarte() override;

    // Per EF of the list in list order that was read: its data block, then its signature block
    // when it was signed.
    void SaveToStream(TByteStream& stream) override;
    // The EFs to read, taken while the thread waits at dsetIdentified: identifiers in decimal
    // separated by ";", "-" read without hash and signature, "*" read through
    // OnSpecialFileRead, unmarked read, hashed and signed. Reports dsetCustom with minus the
    // expected total. A list given at another time is ignored.
    void LectureFichiers(const std::string& list) override;
    std::string DeviceName() override { return readerName_; }

    // Read on the user-interface thread while the thread waits in a hand-over.
    int LastSelectedEF() const { return lastSelected_; }
    TDateTime PeriodBegin() const { return periodBegin_; }
    TDateTime PeriodEnd() const { return periodEnd_; }
    TAPDUCard* Card() const { return card_.get(); }
    // Whether every EF of the list has been read.
    bool AllRead() const;

protected:
    void Execute() override;

private:
    struct Counts {
        int eventsPerType = 0;
        int faultsPerType = 0;
        int activityStructureLength = 0;
        int vehicleRecords = 0;
        int placeRecords = 0;
        int calibrationRecords = 0;
        int controlActivityRecords = 0;
        int companyActivityRecords = 0;
    };
    // An EF of the list as the thread sees it.
    struct Listed {
        bool found = false;
        bool signable = false;
        bool special = false;
    };

    void Connect();
    bool CardRemoved();
    void ReadCarte();
    bool ReadCardType();
    void ReadIdentification();
    void ReadListedFiles();
    void LectureEF(std::uint16_t id, int length);
    void LectureEFSignee(std::uint16_t id, int length);
    int ReadEF(std::uint16_t id, int length);
    // Reads length bytes from offset in chunks of 253; false at the first failing chunk.
    bool ReadChunks(int length, std::vector<std::uint8_t>& data);
    int ReadLow(int offset, int length, std::vector<std::uint8_t>& data);
    int SelectDFTachograph();
    int SelectFileByID(std::uint16_t id);
    int HashFile();
    int SignFile(std::uint16_t id);
    int WriteLastCardDownload(std::uint16_t id, std::uint32_t time);
    void CalculPeriode();
    int ReadSpecialEF(std::uint16_t id, int length);
    int ExpectedSize(std::uint16_t id) const;
    std::uint16_t Exchange(std::initializer_list<std::uint8_t> apdu);
    void Progress(int value);
    void Log(const std::string& line);
    void CheckTerminated() const;

    Listed Find(std::uint16_t id) const;
    void AddToList(std::uint16_t id, bool signable, bool special);
    void StoreData(std::uint16_t id, std::vector<std::uint8_t> data);
    void ClearReadFlag(std::uint16_t id);
    std::vector<std::uint8_t> DataOf(std::uint16_t id) const;

    TZem_Source1BCard& cardSource_;
    const std::string readerName_;
    const bool writeLastDownload_;
    const bool exclusive_;
    std::unique_ptr<TResourceManager> manager_;
    std::unique_ptr<TAPDUCard> card_;
    mutable std::mutex listMutex_;
    TListEF list_;
    std::atomic<int> lastSelected_{0};
    std::atomic<bool> awaitingRequest_{false};
    TDateTime periodBegin_ = 0;
    TDateTime periodEnd_ = 0;
    int expectedTotal_ = 0;
    int bytesRead_ = 0;
    Counts counts_;
};

class TZem_Source1BCard : public TZem_Source1b {
public:
    // Known answers-to-reset registered with the watch.
    static const char* const kKnownAtr1;
    static const char* const kKnownAtr2;
    // The reader the OnlyRuxReader option watches: the first whose upper-cased name holds this.
    static const char* const kRuxReaderMark;
    static constexpr std::uint32_t kReaderCheckInterval = 5000;  // ms

    // onlyRuxReader: watch only the maker's reader. api: the PC/SC table (the process's when
    // none).
    explicit TZem_Source1BCard(bool onlyRuxReader = false,
                               std::shared_ptr<const TSCardApi> api = nullptr);
    // Ends the sessions' threads without further events.
    ~TZem_Source1BCard() override;

    // A new watch on the system scope, with the known answers-to-reset; notes whether it lists a
    // reader.
    void CreateWatch();
    // Lists the readers, turns the watch on when there is one, selects the readers.
    void InitReaders();
    // Selects the readers to watch (all, or the maker's only) and reports their presence.
    void SelectReaders();
    void SetOnReaderPresence(TReaderPresenceEvent handler);
    // Calls OnReaderPresence with 0 (present) or 1 (absent) when the value changes.
    void DoReaderPresence(bool present);

    // The watch's OnAtrFound: a card (atr set) opens a session and starts its thread.
    void CardFound(const TAtr* atr, const std::string& readerName);

    int GetFormatCode() const override { return 191; }
    void SetActif(bool on) override;
    // Whether the session's thread has read every EF of its list.
    bool IsSessionBusy(std::uint32_t sessionID) override;
    // Item 0's data: the EF-block stream.
    void ReadSessionData(std::uint32_t sessionID, TByteStream& stream, std::int32_t index) override;
    void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) override;
    // Item 0's identifier (the card number).
    std::string GetSessionName(std::uint32_t sessionID, std::int32_t index) override;
    // Stores the request on the item and gives it to the session's thread as its EF list.
    void SetSessionRequest(std::uint32_t sessionID, const std::string& text, std::int32_t index,
                           int param1 = 0, int param2 = 0, int param3 = 0,
                           int param4 = 0) override;
    // Item 0's period.
    TDateTime GetPeriodEnd(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetPeriodBegin(std::uint32_t sessionID, std::int32_t index) override;
    // The reader's name.
    std::string GetNomFichier(std::uint32_t sessionID) override;
    // Item 0's holder.
    std::string GetIdentifiant(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetDownloadDate(std::uint32_t, std::int32_t) override { return 0; }
    // The session's current EF, -1 when the session does not exist.
    int GetCurrentEF(std::uint32_t sessionID);
    std::uint8_t GetItemNation(std::uint32_t sessionID);
    // The watch's poll (every second), then at most every 5 s: a watch that found no reader (or
    // lost its service) is made again, and a changed reader list is taken when no session runs.
    void TimerStep(std::uint32_t tick) override;

    // Sends a line to OnLog (from any thread).
    void Log(const std::string& line);
    TCardWatch3& Watch() { return *watch_; }
    const std::shared_ptr<const TSCardApi>& Api() const { return api_; }
    bool OnlyRuxReader() const { return onlyRuxReader_; }
    bool ReadersPresent() const { return readersPresent_; }
    // Actif as the reading threads see it.
    bool ActifForThreads() const { return actifForThreads_; }

    // Handlers are set before sessions run; the threads call OnLog and OnSpecialFileRead.
    TLogEvent OnLog;
    TSpecialFileReadEvent OnSpecialFileRead;
    TAfterIdentifiedEvent OnAfterIdentified;
    bool WriteLastDownload = true;
    bool ExclusiveConnect = false;

private:
    std::shared_ptr<const TSCardApi> api_;
    const bool onlyRuxReader_;
    std::unique_ptr<TCardWatch3> watch_;
    std::uint32_t lastWatchCheck_ = 0;
    bool readersPresent_ = false;
    TReaderPresenceEvent onReaderPresence_;
    int lastPresence_ = -1;
    std::atomic<bool> actifForThreads_{true};
};

}  // namespace karvelon::acquisition
