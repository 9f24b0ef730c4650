#pragma once
// Base of every acquisition source: the events a source reports to its owner about its reading
// sessions, and the questions the owner asks it about them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

// Steps of a reading session; the reading threads pass the ordinals as status codes.
enum TZem_SourceEventType : std::uint8_t {
    dsetConnecting = 0,       // a session starts (card inserted, file taken, volume arrived)
    dsetConnected = 1,        // the device or file is open
    dsetIdentified = 2,       // the holder or vehicle of the data is known
    dsetVehicIdentified = 3,  // a vehicle is identified (no source reports it)
    dsetPeriodAvailable = 4,  // the first and last dates of the data are known
    dsetHashFile = 5,         // the card is hashing an elementary file
    dsetReadFile = 6,         // an elementary file is being read
    dsetSignFile = 7,         // the card is signing an elementary file
    dsetDataAvailable = 8,    // the session's data is complete and can be fetched
    dsetDisconnecting = 9,    // the session is closing
    dsetDisconnected = 10,    // the session has ended; it is removed
    dsetError = 11,           // the session ended without complete data
    dsetCustom = 12,          // progress or news: the session's error text and code carry it
};

// How a reading thread hands a status over to its source.
enum TSrcSyncMethod : std::uint8_t {
    ssmThreadSync = 0,  // on the user-interface thread; the reading thread waits
    ssmWindowSync = 1,  // the same (the hidden window of other platforms is not needed)
    ssmNone = 2,        // directly on the reading thread
};

class TZem_Source;
class TThreadLecture1B;

// (source, event, session, item concerned: 0 for most events)
using TZem_SourceEventHandler =
    std::function<void(TZem_Source& src, TZem_SourceEventType evType, std::uint32_t sessionID,
                       std::int32_t index)>;
// (sender, message)
using TLogEvent = std::function<void(TZem_Source& sender, const std::string& message)>;

// The bytes of a session's data, appended to by ReadSessionData.
using TByteStream = std::vector<std::uint8_t>;

class TZem_Source {
public:
    TZem_Source();
    virtual ~TZem_Source();
    TZem_Source(const TZem_Source&) = delete;
    TZem_Source& operator=(const TZem_Source&) = delete;

    // Calls OnEvent when a handler is set.
    void DoEvent(TZem_SourceEventType evType, std::uint32_t sessionID, std::int32_t index);

    bool GetActif() const { return actif_; }

    // Data-format code of the source (191 card and file sources, 159 USB-key source).
    virtual int GetFormatCode() const = 0;
    virtual void SetActif(bool on);
    // Whether the session still has work in progress (false here).
    virtual bool IsSessionBusy(std::uint32_t sessionID);
    // Appends the data of a session item to stream.
    virtual void ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                                 std::int32_t index) = 0;
    // Turns a reading thread's status into item updates and OnEvent calls (user-interface thread
    // unless SyncMethod is ssmNone).
    virtual void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) = 0;
    // Display text of a session item.
    virtual std::string GetSessionName(std::uint32_t sessionID, std::int32_t index) = 0;
    // What the owner wants of a session item (for a card: the list of files to read).
    virtual void SetSessionRequest(std::uint32_t sessionID, const std::string& text,
                                   std::int32_t index, int param1 = 0, int param2 = 0,
                                   int param3 = 0, int param4 = 0);
    virtual TDateTime GetPeriodEnd(std::uint32_t sessionID, std::int32_t index);
    virtual TDateTime GetPeriodBegin(std::uint32_t sessionID, std::int32_t index);
    // File or device name of the session.
    virtual std::string GetNomFichier(std::uint32_t sessionID);
    virtual int GetDataType(std::uint32_t sessionID, std::int32_t index);
    // The item's holder text.
    virtual std::string GetIdentifiant(std::uint32_t sessionID, std::int32_t index);
    virtual TDateTime GetDownloadDate(std::uint32_t sessionID, std::int32_t index);
    virtual void GetSessionError(std::uint32_t sessionID, std::string& text, int& code);
    virtual int GetSessionState(std::uint32_t sessionID);
    // Periodic step driven by the owner's timer while TimerActif is on (tick: milliseconds of the
    // free-running counter).
    virtual void TimerStep(std::uint32_t tick);

    TZem_SourceEventHandler OnEvent;
    TSrcSyncMethod SyncMethod = ssmThreadSync;
    // Set by a source that wants its owner to call TimerStep periodically.
    bool TimerActif = false;

private:
    bool actif_ = true;
};

}  // namespace karvelon::acquisition
