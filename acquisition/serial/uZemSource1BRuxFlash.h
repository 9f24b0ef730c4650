#pragma once
// The download key as an acquisition source: one session for the key, run by the key's thread
// from the key's detection to its removal. The thread's statuses become session items (one per
// insertion) and OnEvent calls; the key's parameters, firmware versions and time-outs are
// published here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/serial/uRuxFlashThread.h"
#include "acquisition/sources/uZemSource1Bfs.h"
#include "platform/IniFile.h"

namespace karvelon::acquisition {

// Item types of the key's insertions.
constexpr int kTypeRuxFlash = 101;       // vehicle-unit data
constexpr int kTypeRuxFlashCarte = 106;  // a driver card

// (version shown as "(V1.005)", allow): whether to install a newer firmware.
using TValidationUpdateRuxFlash = std::function<void(const std::string& version, bool& allow)>;

// How the source is built; the defaults are those of the application.
struct TOptionsRuxFlash {
    TSerialPortFactory PortFactory;  // plain serial ports when unset
    bool DemarreThread = true;       // off: the owner sets the thread up, then calls Demarre
};

class TZem_Source1BRuxFlash : public TZem_Source1Bfs {
public:
    // A session for the key and its thread (9600 bit/s, 4 MB answers); mode: ModeTest.
    // noSync: the thread hands its statuses over directly (ssmNone), else through the
    // dispatcher's synchronous call.
    TZem_Source1BRuxFlash(std::string portName, int mode, bool noSync,
                          TOptionsRuxFlash options = {});
    // Stops the thread.
    ~TZem_Source1BRuxFlash() override;

    // Starts the thread when the options held it back.
    void Demarre();
    // The key's thread; nullptr once it has ended (unless DiagnosticMode or not
    // FreeOnTerminateThread keep it).
    TRuxFlashThread* Thread();
    std::uint32_t SessionID() const { return sessionID_; }

    // ---- published properties; those the thread holds read 0 or empty without it, and
    // setting them is ignored.
    TLogEvent OnLog;  // the thread's progress texts, on the key's thread; set before the start
    int ModeTest() const { return modeTest_; }
    // -1 download, 0 update check, 1 and 3 the key tests: a new value goes to the thread; 0
    // asks for an update (dsetConnecting), 1 and 3 start their test (dsetConnecting).
    void SetModeTest(int mode);
    TRuxFlashParams ParamsInSlot();
    void SetParamsInSlot(const TRuxFlashParams& params);
    std::string NewRuxflashVersion();
    std::string RepertoireUpdate();
    void SetRepertoireUpdate(const std::string& folder);
    int PourcentageProg();
    bool ForceReprog = false;
    void SetOnGestionSerialNumber(TGestionSerialNumber handler);
    TValidationUpdateRuxFlash OnGetValidationUpdateRuxFlash;
    std::uint32_t Timeout(TDelaiRuxFlash delai);
    void SetTimeout(TDelaiRuxFlash delai, std::uint32_t ms);
    int MAXCOM_SPEED();
    void SetMAXCOM_SPEED(int index);
    std::string DebugFileName();
    void SetDebugFileName(const std::string& name);
    std::vector<std::string> ListVersionFirmware();
    bool ExecuteUpdate();
    void SetExecuteUpdate(bool on);
    bool AutorisationExecuteUpdate = false;
    bool TxOmbrixMode();
    void SetTxOmbrixMode(bool on);
    bool DiagnosticMode() const { return diagnosticMode_; }
    void SetDiagnosticMode(bool on);
    bool FreeOnTerminateThread = true;

    // ---- requests
    void DemandeEffacement();
    void DemandeMiseAJour(const std::string& version);
    bool DemandeEcritureParametres();
    // The thread has no request under way (true without a thread).
    bool EstLibre();
    // The insertions as the thread lists them; the owner changes only their selection.
    std::vector<TResumeInsertion> ListeInsertions();
    void SelectionneInsertion(int index, bool selection);
    int TotalBlocsSelectionnes();
    // Ends the transfer dialogue: dsetDisconnecting.
    void AnnuleLecture();

    // ---- the source
    int GetFormatCode() const override { return 159; }
    // The data of the insertion being transferred (held by item 0, whatever the index: the key
    // hands out one insertion at a time).
    void ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                         std::int32_t index) override;
    void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) override;
    // The identifier of the insertion being transferred.
    std::string GetSessionName(std::uint32_t sessionID, std::int32_t index) override;
    // Asks for the transfer of the selected insertions (the text is not used).
    void SetSessionRequest(std::uint32_t sessionID, const std::string& text, std::int32_t index,
                           int param1 = 0, int param2 = 0, int param3 = 0,
                           int param4 = 0) override;
    std::string GetNomFichier(std::uint32_t) override { return "RUX-Reader ZEM"; }
    // The holder of the insertion being transferred.
    std::string GetIdentifiant(std::uint32_t sessionID, std::int32_t index) override;

    // Whether the key is to be reprogrammed now (see the .cpp).
    bool DecideMiseAJour(bool force);

private:
    void ItemsDesInsertions(TSessionLecture1B& session, TRuxFlashThread& thread);
    TZem_File1Bfs& ItemZero(TSessionLecture1B& session);

    const std::uint32_t sessionID_;
    int modeTest_ = -1;
    bool diagnosticMode_ = false;
};

// Applies the [RUXFLASH] keys of the settings file, in the file's order (a key overrides what
// TIMEOUT_SENDMESSAGE set before it); values below 0, or absent, leave the source as it is.
void AppliqueParametresRuxFlash(const platform::IniFile& settings, TZem_Source1BRuxFlash& source);

}  // namespace karvelon::acquisition
