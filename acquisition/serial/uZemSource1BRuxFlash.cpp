/*
 * Presents one reading session, and the single thread that runs it, as a data source. Calls from
 * the user side reach the thread through Thread(), as settings or as requests; without a usable
 * thread, forwarded values are dropped and values read from it come back empty or zero. In the
 * other direction, the thread's events arrive in DispatchEvent, which copies what the event
 * concerns into the session and its items before passing it on. Item 0 has two roles: first
 * insertion of the list, then holder of the insertion being read.
 */
#include "acquisition/serial/uZemSource1BRuxFlash.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "tacho/model/zemNotifier.h"

namespace karvelon::acquisition {

namespace {

constexpr std::uint32_t kVitesseInitiale = 9600;
constexpr std::size_t kCapaciteReception = 4194304;
constexpr const char* kSectionRuxFlash = "RUXFLASH";

}  // namespace

TZem_Source1BRuxFlash::TZem_Source1BRuxFlash(std::string portName, int mode, bool noSync,
                                             TOptionsRuxFlash options)
    : sessionID_(NextSessionID()), modeTest_(mode) {
    SyncMethod = noSync ? ssmNone : ssmThreadSync;
    TSessionLecture1B& session = NewSession(sessionID_);
    auto thread = std::make_unique<TRuxFlashThread>(this, sessionID_, std::move(portName),
                                                    kVitesseInitiale, mode, kCapaciteReception,
                                                    noSync, std::move(options.PortFactory));
    // The callback holds this, so the thread must not outlive the source; the destructor stops it
    // first.
    thread->SetOnMessage([this](const std::string& text, int /*level*/) {
        if (OnLog) OnLog(*this, text);
    });
    // Attached before the start because Demarre finds the thread through the session. With
    // DemarreThread off, the caller starts it later and can apply settings in between.
    AttachThread(session, std::move(thread));
    if (options.DemarreThread) Demarre();
}

TZem_Source1BRuxFlash::~TZem_Source1BRuxFlash() { StopThreads(); }

void TZem_Source1BRuxFlash::Demarre() {
    if (TRuxFlashThread* thread = Thread()) thread->Start();
}

// Looked up at each call and null when the session or its thread is missing, or when the thread
// has finished and FreeOnTerminateThread is on; diagnostic mode keeps such a thread reachable. The
// cast holds because the constructor attaches a TRuxFlashThread to this session.
TRuxFlashThread* TZem_Source1BRuxFlash::Thread() {
    TSessionLecture1B* session = FindSession(sessionID_);
    if (!session || !session->Thread) return nullptr;
    if (session->Thread->Finished() && FreeOnTerminateThread && !diagnosticMode_) return nullptr;
    return static_cast<TRuxFlashThread*>(session->Thread);
}

// ---- properties ----

void TZem_Source1BRuxFlash::SetModeTest(int mode) {
    // Setting the current mode again makes no request. Without a thread a new mode is still kept,
    // and DispatchEvent goes by it.
    if (mode == modeTest_) return;
    modeTest_ = mode;
    TRuxFlashThread* thread = Thread();
    if (!thread) return;
    thread->SetMode(mode);
    switch (mode) {
        case 0:
            thread->SetVersionDemandee({});
            thread->DemandeRequete(rqMiseAJour);
            break;
        case 1: thread->DemandeRequete(rqTestMode1); break;
        case 3: thread->DemandeRequete(rqTestMode3); break;
        // Modes other than 0, 1 and 3, -1 included, reach the thread but make no request and raise
        // no event here.
        default: return;
    }
    DispatchEvent(thread, dsetConnecting);
}

TRuxFlashParams TZem_Source1BRuxFlash::ParamsInSlot() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->Parametres() : TRuxFlashParams();
}

void TZem_Source1BRuxFlash::SetParamsInSlot(const TRuxFlashParams& params) {
    if (TRuxFlashThread* thread = Thread()) thread->SetParametres(params);
}

std::string TZem_Source1BRuxFlash::NewRuxflashVersion() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->NouvelleVersion() : std::string();
}

std::string TZem_Source1BRuxFlash::RepertoireUpdate() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->RepertoireUpdate() : std::string();
}

void TZem_Source1BRuxFlash::SetRepertoireUpdate(const std::string& folder) {
    if (TRuxFlashThread* thread = Thread()) thread->SetRepertoireUpdate(folder);
}

int TZem_Source1BRuxFlash::PourcentageProg() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->PourcentageProg() : 0;
}

void TZem_Source1BRuxFlash::SetOnGestionSerialNumber(TGestionSerialNumber handler) {
    if (TRuxFlashThread* thread = Thread()) thread->SetOnGestionSerialNumber(std::move(handler));
}

std::uint32_t TZem_Source1BRuxFlash::Timeout(TDelaiRuxFlash delai) {
    TRuxFlashThread* thread = Thread();
    // A result of 0 means either no thread or a stored delay of 0; the caller cannot tell them
    // apart.
    return thread ? thread->Delais[delai] : 0;
}

void TZem_Source1BRuxFlash::SetTimeout(TDelaiRuxFlash delai, std::uint32_t ms) {
    if (TRuxFlashThread* thread = Thread()) thread->Delais.Set(delai, ms);
}

int TZem_Source1BRuxFlash::MAXCOM_SPEED() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->MaxComSpeed.load() : 0;
}

void TZem_Source1BRuxFlash::SetMAXCOM_SPEED(int index) {
    if (TRuxFlashThread* thread = Thread()) thread->MaxComSpeed = index;
}

std::string TZem_Source1BRuxFlash::DebugFileName() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->DebugFileName() : std::string();
}

void TZem_Source1BRuxFlash::SetDebugFileName(const std::string& name) {
    if (TRuxFlashThread* thread = Thread()) thread->SetDebugFileName(name);
}

std::vector<std::string> TZem_Source1BRuxFlash::ListVersionFirmware() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->ListVersionFirmware() : std::vector<std::string>();
}

bool TZem_Source1BRuxFlash::ExecuteUpdate() {
    TRuxFlashThread* thread = Thread();
    return thread && thread->ExecuteUpdate;
}

void TZem_Source1BRuxFlash::SetExecuteUpdate(bool on) {
    if (TRuxFlashThread* thread = Thread()) thread->ExecuteUpdate = on;
}

bool TZem_Source1BRuxFlash::TxOmbrixMode() {
    TRuxFlashThread* thread = Thread();
    return thread && thread->OmbrixMode;
}

void TZem_Source1BRuxFlash::SetTxOmbrixMode(bool on) {
    if (TRuxFlashThread* thread = Thread()) thread->OmbrixMode = on;
}

void TZem_Source1BRuxFlash::SetDiagnosticMode(bool on) {
    // Stored first because Thread() reads it: switching it on can make a finished thread
    // reachable, which then gets the flag too.
    diagnosticMode_ = on;
    if (TRuxFlashThread* thread = Thread()) thread->DiagnosticMode = on;
}

// ---- requests ----

void TZem_Source1BRuxFlash::DemandeEffacement() {
    if (TRuxFlashThread* thread = Thread()) thread->DemandeRequete(rqEfface);
}

void TZem_Source1BRuxFlash::DemandeMiseAJour(const std::string& version) {
    TRuxFlashThread* thread = Thread();
    if (!thread) return;
    // The version goes in before the request, since the thread may act on the request as soon as
    // it is made.
    thread->SetVersionDemandee(version);
    thread->DemandeRequete(rqMiseAJour);
}

bool TZem_Source1BRuxFlash::DemandeEcritureParametres() {
    if (TRuxFlashThread* thread = Thread()) thread->DemandeRequete(rqEcritParametres);
    return true;
}

bool TZem_Source1BRuxFlash::EstLibre() {
    TRuxFlashThread* thread = Thread();
    return !thread || thread->Requete() == rqAucune;
}

std::vector<TResumeInsertion> TZem_Source1BRuxFlash::ListeInsertions() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->Insertions() : std::vector<TResumeInsertion>();
}

void TZem_Source1BRuxFlash::SelectionneInsertion(int index, bool selection) {
    if (TRuxFlashThread* thread = Thread()) thread->SelectionneInsertion(index, selection);
}

int TZem_Source1BRuxFlash::TotalBlocsSelectionnes() {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->TotalBlocsSelectionnes() : 0;
}

void TZem_Source1BRuxFlash::AnnuleLecture() {
    if (TRuxFlashThread* thread = Thread()) DispatchEvent(thread, dsetDisconnecting);
}

// A key in boot mode is always reprogrammed, when a firmware file exists; a key in normal mode
// only when updates are allowed and a newer version exists: at once with force, else when
// OnGetValidationUpdateRuxFlash allows it.
bool TZem_Source1BRuxFlash::DecideMiseAJour(bool force) {
    TRuxFlashThread* thread = Thread();
    if (!thread) return false;
    const std::string newest = thread->VersionDisponible();
    const bool boot = thread->EtatConnexion() == ecBoot;
    // Tested before the boot case, so that a key in boot mode is not reprogrammed without a file;
    // only for such a key is the user told.
    if (newest == "0000") {
        if (boot) GetZemNotifier().ShowMessage("Anomalie : pas de fichier de mise à jour");
        return false;
    }
    if (boot) return true;
    // Versions are compared as text, which follows numeric order only at equal length: 0105 comes
    // after 0098, but 99 would come after 0105. The empty test also keeps substr(1) below from
    // throwing.
    if (!AutorisationExecuteUpdate || newest.empty() ||
        newest <= thread->Parametres().VersionFirmware)
        return false;
    if (force) return true;
    if (!OnGetValidationUpdateRuxFlash) return false;
    // Off beforehand, so a handler that leaves it alone refuses the update. Version 0213 is shown
    // as (V0.213).
    bool allow = false;
    OnGetValidationUpdateRuxFlash("(V" + newest.substr(0, 1) + "." + newest.substr(1) + ")", allow);
    return allow;
}

// ---- the source ----

void TZem_Source1BRuxFlash::ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                                            std::int32_t /*index*/) {
    // The index is ignored because DispatchEvent puts the data just read into item 0, whichever
    // insertion they belong to. Bytes are appended; without an item the stream is left as it was.
    const TZem_File1Bfs* item = GetItem(sessionID, 0);
    if (item) stream.insert(stream.end(), item->Data.begin(), item->Data.end());
}

std::string TZem_Source1BRuxFlash::GetSessionName(std::uint32_t /*sessionID*/,
                                                  std::int32_t /*index*/) {
    // Session and index are ignored: the value is that of the thread's current insertion, whatever
    // the caller asks about.
    TRuxFlashThread* thread = Thread();
    return thread ? thread->IdentifiantCourant() : std::string();
}

std::string TZem_Source1BRuxFlash::GetIdentifiant(std::uint32_t /*sessionID*/,
                                                  std::int32_t /*index*/) {
    TRuxFlashThread* thread = Thread();
    return thread ? thread->DetenteurCourant() : std::string();
}

void TZem_Source1BRuxFlash::SetSessionRequest(std::uint32_t, const std::string&, std::int32_t,
                                              int, int, int, int) {
    if (TRuxFlashThread* thread = Thread()) thread->DemandeRequete(rqLitFichiers);
}

TZem_File1Bfs& TZem_Source1BRuxFlash::ItemZero(TSessionLecture1B& session) {
    // Creates the item when no list of insertions came first. Otherwise the caller writes over the
    // existing one, and item 0 stops describing the first insertion of the list.
    if (session.ItemCount() == 0) session.AddItem();
    return *session.Item(0);
}

void TZem_Source1BRuxFlash::ItemsDesInsertions(TSessionLecture1B& session,
                                               TRuxFlashThread& thread) {
    // Rebuilt in the order of Insertions(), so that item i stands for insertion i; the selection
    // sent back after dsetConnected relies on these indexes.
    session.ClearItems();
    for (const TResumeInsertion& insertion : thread.Insertions()) {
        TZem_File1Bfs& item = session.AddItem();
        item.Identifier = insertion.Identifiant;
        item.Type = insertion.Carte ? kTypeRuxFlashCarte : kTypeRuxFlash;
        item.Nation = insertion.Nation;
        item.Holder = insertion.Nom;
        item.DownloadDate = insertion.DateDechargementLocale;
        item.New = insertion.Selection;
        item.PeriodBegin = insertion.DebutPeriode;
        item.PeriodEnd = insertion.FinPeriode;
    }
}

void TZem_Source1BRuxFlash::DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) {
    // A sender of another type gives null, and its event is dropped, as it is when the session
    // cannot be found.
    auto* thread = dynamic_cast<TRuxFlashThread*>(sender);
    TSessionLecture1B* session = FindSession(sessionID_);
    if (!thread || !session) return;
    const std::int32_t courante = thread->InsertionCourante();
    switch (evType) {
        case dsetConnecting:
            // In mode -1 DecideMiseAJour may ask for consent unless ForceReprog is on; mode 0
            // skips the question. ExecuteUpdate is set before the request, so the thread finds the
            // decision already made.
            if (modeTest_ == -1) {
                thread->ExecuteUpdate = DecideMiseAJour(ForceReprog);
                thread->DemandeRequete(rqDechargement);
            } else if (modeTest_ == 0) {
                thread->ExecuteUpdate = DecideMiseAJour(true);
                thread->SetVersionDemandee({});
                thread->DemandeRequete(rqMiseAJour);
            }
            return DoEvent(evType, sessionID_, 0);
        case dsetConnected:
            ItemsDesInsertions(*session, *thread);
            // Handlers can change New on the items during this event. The loop must come after it,
            // to hand their choice to the thread: an item with New off is deselected.
            DoEvent(evType, sessionID_, 0);
            for (int i = 0; i < session->ItemCount(); ++i)
                thread->SelectionneInsertion(i, session->Item(i)->New);
            return;
        case dsetIdentified: {
            // The identity goes into item 0, while the event carries the thread's own insertion
            // index; the two numbers need not agree.
            TZem_File1Bfs& item = ItemZero(*session);
            item.Identifier = thread->IdentifiantCourant();
            item.Holder = thread->DetenteurCourant();
            item.Type = thread->CarteCourante() ? kTypeRuxFlashCarte : kTypeRuxFlash;
            return DoEvent(evType, sessionID_, courante);
        }
        case dsetDataAvailable: {
            TZem_File1Bfs& item = ItemZero(*session);
            // Emptied first, so that the item holds only the insertion just read when a handler
            // fetches it through ReadSessionData.
            item.Data.clear();
            thread->SaveToStream(item.Data);
            item.DownloadDate = thread->DateDechargementCourante();
            return DoEvent(evType, sessionID_, courante);
        }
        case dsetError:
            session->State = thread->NumeroErreur();
            return DoEvent(evType, sessionID_, courante);
        case dsetCustom:
            // Copied before the event, so that handlers can read the text and code from the
            // session.
            session->ErrorText = thread->StatusText;
            session->ErrorCode = thread->StatusValue;
            return DoEvent(evType, sessionID_, courante);
        default: return DoEvent(evType, sessionID_, 0);
    }
}

void AppliqueParametresRuxFlash(const platform::IniFile& settings, TZem_Source1BRuxFlash& source) {
    // Needs a source whose thread is still usable, as SetTimeout drops the value otherwise. The
    // cast relies on the delays being numbered from 0 without gaps.
    for (int i = 0; i < kNombreDelaisRuxFlash; ++i) {
        const auto delai = static_cast<TDelaiRuxFlash>(i);
        // A missing entry reads as -1, and a negative value leaves the delay as it is, while 0 is
        // applied. Large values are capped: 5000000000 becomes 4294967295, where the cast alone
        // would give 705032704.
        const std::int64_t value = settings.ReadInteger(kSectionRuxFlash, TDelaisRuxFlash::Nom(delai), -1);
        if (value >= 0)
            source.SetTimeout(delai, static_cast<std::uint32_t>(std::min<std::int64_t>(value, UINT32_MAX)));
    }
    const std::int64_t speed = settings.ReadInteger(kSectionRuxFlash, "MAXCOM_SPEED", -1);
    // The cap is applied on 64 bits, before the narrowing to int, so a huge entry cannot wrap to
    // another index.
    if (speed >= 0) source.SetMAXCOM_SPEED(static_cast<int>(std::min<std::int64_t>(speed, pvUndefined)));
}

}  // namespace karvelon::acquisition
