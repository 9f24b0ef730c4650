/*
 * Runs the command dialogue with the download key over a serial port and keeps the data that the
 * source reads from other threads. Commands go through Echange, which resets the answer state, has
 * EnvoieTrame write the frame and pull bytes from the port, and turns the outcome into true or
 * false; RecoitDonnees decides when the wait is over. Longer commands are built from a letter the
 * key echoes, then a frame with its own answer. OuvrePort must come before any exchange. The
 * exchange lock guards the received bytes, while donnees_ guards the shared data and is not
 * recursive, so values are fetched through the getters before it is taken.
 */
#include "acquisition/serial/uRuxFlashThread.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/FileOps.h"
#include "platform/TickCount.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::acquisition {

namespace {

// Same order as TDelaiRuxFlash: Nom indexes this table with the enumerator and ParNom casts the
// position back, so a name out of place would set another time-out.
constexpr std::array<const char*, kNombreDelaisRuxFlash> kNomsDelais = {
    "TIMEOUT_HANDSHAKE",       "TIMEOUT_SENDMESSAGE",     "TIMEOUT_CONNECTED",
    "TIMEOUT_GETBLOC_EMHANDSHAKE", "TIMEOUT_GETBLOC_SMBASE", "TIMEOUT_GETBLOC_SMMULT",
    "TIMEOUT_GETFAT",          "TIMEOUT_GETFILE",         "TIMEOUT_SEND55_SM",
    "TIMEOUT_SETBITDEJALU_SM", "TIMEOUT_SETVITESSE_SM",   "TIMEOUT_ANNULEDL",
    "TIMEOUT_GETPARAMS_SM",    "TIMEOUT_VALIDEDL",        "TIMEOUT_SETPARAMS_SM",
    "TIMEOUT_CLEARFLASH_SM",   "TIMEOUT_TESTFLASH_SM"};
// Same order as the enumeration again. The last two, 50 s for the erase and 300 s for the flash
// test, are long because the key answers only when the work is over.
constexpr std::array<std::uint32_t, kNombreDelaisRuxFlash> kDelaisParDefaut = {
    2500, 2500, 1000, 2000, 3000, 1000, 2500, 2500, 2500,
    2500, 2500, 2500, 2500, 2500, 2500, 50000, 300000};

// Commands.
constexpr std::uint8_t kPresenceNormale = 'a';
constexpr std::uint8_t kPresenceBoot = 'B';
constexpr std::uint8_t kLitParametres = 'd';
constexpr std::uint8_t kEcritParametres = 'e';
constexpr std::uint8_t kEfface = 'f';
constexpr std::uint8_t kConfirmeEffacement = 'S';
constexpr std::uint8_t kTestFlash = 'g';
constexpr std::uint8_t kLitBlocs = 'h';
constexpr std::uint8_t kMarqueDejaLu = 'i';
constexpr std::uint8_t kCommandeT = 't';
constexpr std::uint8_t kCommandeU = 'u';
constexpr std::uint8_t kVitesse = 'v';
constexpr std::uint8_t kProgrammation = 'P';

// These three limits are fixed: they have no entry in TDelaisRuxFlash and Set does not reach them.
constexpr std::uint32_t kDelaiT = 30000;
constexpr std::uint32_t kDelaiU = 300000;
constexpr std::uint32_t kDelaiProgrammation = 1000;
// Also bounds how long EnvoieTrame goes without looking at Terminated.
constexpr int kLectureMax = 100;  // milliseconds per read of the port
constexpr int kEssaisBlocs = 3;

// Sum modulo 256, sent as the last byte of the frames that carry block or entry numbers. The bytes
// 01 2C 00 02 give 2F.
std::uint8_t Somme(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

std::size_t IndexDelai(TDelaiRuxFlash delai) { return static_cast<std::size_t>(delai); }

}  // namespace

// ---- time-outs ----

TDelaisRuxFlash::TDelaisRuxFlash() {
    // Copied one by one because an array of atomics cannot be assigned as a whole.
    for (std::size_t i = 0; i < ms_.size(); ++i) ms_[i] = kDelaisParDefaut[i];
}

std::uint32_t TDelaisRuxFlash::operator[](TDelaiRuxFlash delai) const {
    return ms_[IndexDelai(delai)];
}

void TDelaisRuxFlash::Set(TDelaiRuxFlash delai, std::uint32_t ms) {
    ms_[IndexDelai(delai)] = ms;
    // A change of TIMEOUT_SENDMESSAGE overwrites the group below, so a value meant for one of its
    // members must be set afterwards. Each entry is atomic by itself; a reader may meet the group
    // half updated.
    if (delai != TDelaiRuxFlash::TIMEOUT_SENDMESSAGE) return;
    for (std::size_t i = IndexDelai(TDelaiRuxFlash::TIMEOUT_GETFAT);
         i <= IndexDelai(TDelaiRuxFlash::TIMEOUT_SETPARAMS_SM); ++i)
        ms_[i] = ms;
}

const char* TDelaisRuxFlash::Nom(TDelaiRuxFlash delai) { return kNomsDelais[IndexDelai(delai)]; }

std::optional<TDelaiRuxFlash> TDelaisRuxFlash::ParNom(std::string_view name) {
    for (std::size_t i = 0; i < kNomsDelais.size(); ++i) {
        if (name == kNomsDelais[i]) return static_cast<TDelaiRuxFlash>(i);
    }
    return std::nullopt;
}

std::mutex& VerrouNumeroSerieRuxFlash() {
    // A local static is built once, at the first call, even when several threads arrive together.
    static std::mutex mutex;
    return mutex;
}

// ---- the thread ----

TRuxFlashThread::TRuxFlashThread(TZem_Source1b* source, std::uint32_t sessionID,
                                 std::string portName, std::uint32_t speed, int mode,
                                 std::size_t receiveCapacity, bool noSync,
                                 TSerialPortFactory portFactory)
    : TAppareilThread(std::move(portName), speed, receiveCapacity, noSync, source, sessionID,
                      std::move(portFactory)),
      mode_(mode),
      fat_(static_cast<std::size_t>(kBlocsFat) * kTailleBlocCle, 0xFF) {
    LectureSynchrone = true;
}

// Arrete is called while the fields and overrides of this class still exist; from the base
// destructor, virtual calls would no longer reach them.
TRuxFlashThread::~TRuxFlashThread() { Arrete(); }

void TRuxFlashThread::OuvrePort() {
    CreePort();
    Connecte();
}

// ---- sending ----

bool TRuxFlashThread::Echange(std::span<const std::uint8_t> frame, std::size_t expected,
                              std::uint32_t timeoutMs, std::optional<std::uint8_t> echo,
                              bool octetParOctet) {
    {
        // Stale bytes are cleared and the new expectations set under one hold of the lock, which
        // is released before the long wait.
        const auto lock = VerrouEchange();
        Reception.Clear();
        attendu_ = expected;
        echo_ = echo;
    }
    Emission.Clear();
    for (const std::uint8_t b : frame) Emission.AddByte(b);
    octetParOctet_ = octetParOctet;
    EnvoieTrame(timeoutMs);
    // A refusal and a time-out both come back as false; callers cannot tell them apart.
    return AttendReponse() == rpAcceptee;
}

void TRuxFlashThread::EnvoieTrame(std::uint32_t timeoutMs) {
    // Must be set before the first read, since RecoitDonnees drops whatever arrives while no
    // answer is awaited.
    attente_ = true;
    refus_ = false;
    platform::SerialPort* port = Port();
    if (port) {
        // Empties the port before writing, so that leftovers of an earlier exchange are not
        // counted as this answer.
        port->Purge();
        const std::span<const std::uint8_t> frame = Emission.Bytes();
        if (octetParOctet_) {
            for (const std::uint8_t& b : frame) port->Write({&b, 1});
        } else {
            port->Write(frame);
        }
    }
    ArmeDelai(timeoutMs);
    const std::uint32_t start = platform::TickCount();
    while (attente_ && !Terminated()) {
        const std::uint32_t elapsed = platform::TickElapsed(platform::TickCount(), start);
        if (elapsed >= timeoutMs) break;
        // The last read is shortened to the time left: with a limit of 250 ms, silent reads last
        // 100, 100 and 50 ms.
        LitPort(static_cast<int>(std::min<std::uint32_t>(kLectureMax, timeoutMs - elapsed)));
    }
    Emission.Clear();
}

void TRuxFlashThread::RecoitDonnees(std::span<const std::uint8_t> bytes) {
    if (!attente_) return;  // late bytes of an answer given up
    TAppareilThread::RecoitDonnees(bytes);
    // An answer may come in several pieces; the wait goes on until the expected count is there or
    // the buffer can take no more.
    if (Reception.Length() < attendu_ && !Reception.Full()) return;
    // A wrong first byte still ends the wait, as a refusal, instead of letting the time-out run.
    if (echo_ && Reception.Bytes()[0] != *echo_) refus_ = true;
    attente_ = false;
}

bool TRuxFlashThread::EnvoieCommande(std::uint8_t code, std::uint32_t timeoutMs) {
    // The span points at the parameter itself, which is valid because Echange returns only after
    // the frame has been sent.
    return Echange({&code, 1}, 1, timeoutMs, code);
}

// ---- presence and speed ----

bool TRuxFlashThread::TestModeNormal() {
    return EnvoieCommande(kPresenceNormale, Delai(TDelaiRuxFlash::TIMEOUT_CONNECTED));
}

bool TRuxFlashThread::TestModeBoot() {
    return EnvoieCommande(kPresenceBoot, Delai(TDelaiRuxFlash::TIMEOUT_CONNECTED));
}

// Silence costs one TIMEOUT_CONNECTED per probe: with the default of 1000 ms, about 2 s at the
// initial speed and 4 s when the second pair of probes is needed.
int TRuxFlashThread::DetecteCle() {
    if (TestModeNormal()) return ecNormal;
    if (TestModeBoot()) return ecBoot;
    if (VitesseCourante() == VitesseInitiale()) return ecAbsente;
    // Without the command, because a key that did not answer the probes could not accept it.
    ChangeVitesse(pv9600, false);
    if (TestModeNormal()) return ecNormal;
    if (TestModeBoot()) return ecBoot;
    return ecAbsente;
}

bool TRuxFlashThread::ChangeVitesse(int index, bool avecCommande) {
    // The cap applies first, then the range, so true does not mean that the requested index was
    // reached; IndexVitesse gives the one in use.
    index = std::clamp(std::min(index, MaxComSpeed.load()), static_cast<int>(pv9600),
                       static_cast<int>(pv1228600));
    if (index == indexVitesse_) return true;
    if (avecCommande) {
        const auto code = static_cast<std::uint8_t>(index);
        // After the echo of 'v' the index is sent twice in one frame, and a single byte is awaited
        // in return.
        const std::uint8_t follow[] = {code, code};
        if (!EnvoieCommande(kVitesse, Delai(TDelaiRuxFlash::TIMEOUT_HANDSHAKE)) ||
            !Echange(follow, 1, Delai(TDelaiRuxFlash::TIMEOUT_SETVITESSE_SM)))
            return false;
        Pause(PauseChangementVitesse);
    }
    // The key has been told at the old speed, so the port changes only now, closed during the
    // change. A refused command returns earlier and leaves port and index as they were.
    Deconnecte();
    ChangeVitessePort(VitesseDeIndex(index));
    indexVitesse_ = index;
    Connecte();
    return true;
}

// ---- memory ----

bool TRuxFlashThread::LitBlocs(int premier, int nombre, std::span<std::uint8_t> destination) {
    // Both numbers travel as 16 bits, high byte first, hence the upper limits.
    if (premier < 0 || premier > 0xFFFF || nombre <= 0 || nombre > 0xFFFF) return false;
    // One byte follows the blocks: a request for 2 blocks awaits 2 x 256 + 1 = 513 bytes.
    const std::size_t expected = static_cast<std::size_t>(nombre) * kTailleBlocCle + 1;
    // A full buffer ends the wait in RecoitDonnees even when bytes are missing, so an answer that
    // would fill it is refused beforehand.
    if (expected >= Reception.Capacity()) return false;
    std::uint8_t frame[] = {static_cast<std::uint8_t>(premier >> 8),
                            static_cast<std::uint8_t>(premier),
                            static_cast<std::uint8_t>(nombre >> 8),
                            static_cast<std::uint8_t>(nombre), 0};
    // Blocks 300 and 301 are asked for as 01 2C 00 02, followed by the sum 2F.
    frame[4] = Somme(std::span(frame).first(4));
    // Grows with the request: 4 blocks with the defaults get 4 x 1000 + 3000 = 7000 ms.
    const std::uint32_t timeout =
        static_cast<std::uint32_t>(nombre) * Delai(TDelaiRuxFlash::TIMEOUT_GETBLOC_SMMULT) +
        Delai(TDelaiRuxFlash::TIMEOUT_GETBLOC_SMBASE);
    // Each attempt starts again from the 'h' command, and a stop request prevents further ones.
    for (int essai = 0; essai < kEssaisBlocs && !Terminated(); ++essai) {
        // The second exchange checks no echo, as its answer begins directly with block data.
        if (EnvoieCommande(kLitBlocs, Delai(TDelaiRuxFlash::TIMEOUT_GETBLOC_EMHANDSHAKE)) &&
            Echange(frame, expected, timeout)) {
            const auto lock = VerrouEchange();
            Reception.CopyTo(destination);
            return true;
        }
    }
    return false;
}

bool TRuxFlashThread::LitZone(int premier, int nombre, bool progression,
                              std::span<std::uint8_t> destination, int blocsParRequete) {
    // A request size of zero would never advance the loop.
    const int parRequete = std::max(1, blocsParRequete);
    for (int lus = 0; lus < nombre;) {
        // Five blocks in requests of two are read as 2, 2 and 1, at offsets 0, 512 and 1024.
        const int n = std::min(parRequete, nombre - lus);
        const std::size_t offset = static_cast<std::size_t>(lus) * kTailleBlocCle;
        // The byte that follows each answer falls on the next request's place and is overwritten
        // by it; a destination of the exact size leaves out the last one. On failure the blocks
        // already read stay in the destination.
        if (offset >= destination.size() ||
            !LitBlocs(premier + lus, n, destination.subspan(offset)))
            return false;
        lus += n;
        if (progression) Progression(StatusValue + n);
    }
    return true;
}

// ---- parameters and other commands ----

bool TRuxFlashThread::LitParametres() {
    const std::uint8_t command = kLitParametres;
    if (!Echange({&command, 1}, TRuxFlashParams::kTailleReponse,
                 Delai(TDelaiRuxFlash::TIMEOUT_GETPARAMS_SM)))
        return false;
    std::vector<std::uint8_t> answer;
    {
        // The answer is copied out under the exchange lock and decoded under donnees_, so the two
        // locks are not held together here.
        const auto lock = VerrouEchange();
        answer = Reception.CopyTo(0);
    }
    const std::lock_guard lock(donnees_);
    params_.LitReponse(answer);
    return true;
}

bool TRuxFlashThread::EcritParametres() {
    // Works on a copy of the parameters, so donnees_ is not held during the exchange and the
    // source can go on reading.
    const std::vector<std::uint8_t> frame = Parametres().Trame();
    return EnvoieCommande(kEcritParametres, Delai(TDelaiRuxFlash::TIMEOUT_HANDSHAKE)) &&
           Echange(frame, 1, Delai(TDelaiRuxFlash::TIMEOUT_SETPARAMS_SM), std::nullopt, true);
}

bool TRuxFlashThread::EffaceFlash() {
    const std::uint8_t confirm = kConfirmeEffacement;
    // The confirmation is sent only if 'f' was echoed; its own answer may take as long as
    // TIMEOUT_CLEARFLASH_SM.
    const bool ok = EnvoieCommande(kEfface, Delai(TDelaiRuxFlash::TIMEOUT_HANDSHAKE)) &&
                    Echange({&confirm, 1}, 1, Delai(TDelaiRuxFlash::TIMEOUT_CLEARFLASH_SM));
    Rapporte("%254", ok ? 1 : 0);
    return ok;
}

bool TRuxFlashThread::TestFlash() {
    const std::uint8_t command = kTestFlash;
    // True means that two bytes came back in time; their values are not compared with anything.
    return Echange({&command, 1}, 2, Delai(TDelaiRuxFlash::TIMEOUT_TESTFLASH_SM));
}

bool TRuxFlashThread::MarqueDejaLu(int entree) {
    if (entree < 0 || entree > 0xFFFF) return false;
    std::uint8_t frame[] = {static_cast<std::uint8_t>(entree >> 8),
                            static_cast<std::uint8_t>(entree), 0};
    // Entry 258 is sent as 01 02 with the sum 03.
    frame[2] = Somme(std::span(frame).first(2));
    return EnvoieCommande(kMarqueDejaLu, Delai(TDelaiRuxFlash::TIMEOUT_HANDSHAKE)) &&
           Echange(frame, 1, Delai(TDelaiRuxFlash::TIMEOUT_SETBITDEJALU_SM));
}

bool TRuxFlashThread::EnvoieCommandeT() { return EnvoieCommande(kCommandeT, kDelaiT); }

bool TRuxFlashThread::EnvoieCommandeU() {
    // The erase starts only once 'u' has been echoed, and only the erase reports "%254".
    return EnvoieCommande(kCommandeU, kDelaiU) && EffaceFlash();
}

// ---- firmware ----

void TRuxFlashThread::ListeFirmwares() {
    // The folder is listed before Ecrit takes the lock, so a slow disk does not hold up the
    // readers.
    Ecrit(firmwares_, ListeVersionsFirmware(RepertoireUpdate()));
}

std::string TRuxFlashThread::DerniereVersion() const {
    const std::lock_guard lock(donnees_);
    // Relies on the list being in ascending order.
    return firmwares_.empty() ? "0000" : firmwares_.back();
}

std::string TRuxFlashThread::NouvelleVersion() {
    // Must precede the lock, because DerniereVersion takes the same mutex.
    const std::string newest = DerniereVersion();
    const std::lock_guard lock(donnees_);
    // Besides giving a default, this guarantees a number for the dereference in the comparison
    // below.
    if (!NombreVersion(params_.VersionFirmware)) params_.VersionFirmware = "1000";
    // The comparison is strict: an equal version, or a newest one that is not a number and counts
    // as 0, leaves the key's own version.
    return NombreVersion(newest).value_or(0) > *NombreVersion(params_.VersionFirmware)
               ? newest
               : params_.VersionFirmware;
}

void TRuxFlashThread::SetVersionEnInstallation(std::string version) { Ecrit(versionEnInstallation_, std::move(version)); }

// Normal mode: 'P' sends the key to boot mode. In boot mode at 9600 bit/s: 'B', then 115200
// bit/s, then 'P' opens the programming; the data records from 0x0200 to 0x67BF go character by
// character, each echoed; the end record closes it. The link ends at 9600 bit/s.
bool TRuxFlashThread::ProgrammeFirmware(std::string_view hex) {
    pourcentage_ = 0;
    // Noted once at the start: it decides both how programming is entered and where the installed
    // version is recorded at the end.
    const bool normal = EtatConnexion() == ecNormal;
    // A text that does not parse is refused before the key leaves its mode.
    const auto records = LitEnregistrementsHex(hex);
    bool ok = records.has_value();
    if (ok && normal) {
        ok = EnvoieCommande(kProgrammation, kDelaiProgrammation);
        if (ok) Pause(100);
    }
    if (ok) {
        // Changes only the port, as the boot mode is addressed at 9600 bit/s; the later change to
        // 115200 does go through the key.
        ChangeVitesse(pv9600, false);
        ok = EnvoieCommande(kPresenceBoot, kDelaiProgrammation) && ChangeVitesse(pv115200, true) &&
             EnvoieCommande(kProgrammation, kDelaiProgrammation);
    }
    if (ok) ok = EnvoieHex(*records, hex);
    // The end record is written without waiting for echoes, so the pause leaves it time to go out
    // before the speed change closes the port.
    if (ok && Port()) {
        for (const char c : kFinFichierHex) {
            const auto b = static_cast<std::uint8_t>(c);
            Port()->Write({&b, 1});
        }
        Pause(500);
    }
    // Done on failure too, so that later probes start from a known speed.
    ChangeVitesse(pv9600, false);
    std::string version;
    {
        const std::lock_guard lock(donnees_);
        version = versionEnInstallation_;
        // A key found in boot mode does not get its parameters written here; the version is kept
        // for its next detection.
        if (ok && !normal) versionInstallee_ = version;
    }
    if (ok && normal && !version.empty()) {
        {
            // Released before EcritParametres, which takes the same mutex through Parametres.
            const std::lock_guard lock(donnees_);
            params_.VersionFirmware = version;
        }
        EcritParametres();
    }
    Rapporte(ok ? "%3" : "%4", -15);
    return ok;
}

bool TRuxFlashThread::EnvoieHex(const std::vector<TEnregistrementHex>& records,
                                std::string_view hex) {
    Rapporte("%2", -100);
    for (const TEnregistrementHex& record : records) {
        // Progress is the position in the text: a record starting at character 5000 of 20000 gives
        // 25. Records that are skipped count as well, and the size cannot be zero once there is a
        // record.
        pourcentage_ = static_cast<int>(record.Debut * 100 / hex.size());
        Rapporte("%2", pourcentage_);
        if (!EnregistrementAProgrammer(record)) continue;
        for (const char c : hex.substr(record.Debut, record.Longueur)) {
            // Each character waits for its own echo; one missing or different echo abandons the
            // whole programming.
            if (Terminated() ||
                !EnvoieCommande(static_cast<std::uint8_t>(c), kDelaiProgrammation))
                return false;
        }
    }
    return true;
}

bool TRuxFlashThread::ProgrammeVersion(const std::string& version) {
    // Set before programming, because ProgrammeFirmware reads it back to record what was
    // installed.
    SetVersionEnInstallation(version);
    const auto text = LitFirmware(RepertoireUpdate(), version);
    if (!text) {
        // The same closing report as a failed ProgrammeFirmware, so the source sees one kind of
        // failure.
        Rapporte("%4", -15);
        return false;
    }
    return ProgrammeFirmware(*text);
}

void TRuxFlashThread::DumpMemoire() {
    const std::string name = DebugFileName();
    // An empty file name turns the dump off.
    if (name.empty()) return;
    std::string dump;
    // One byte larger than a block, for the byte that ends each answer; it is left out of the
    // dump.
    std::array<std::uint8_t, kTailleBlocCle + 1> bloc{};
    for (int i = 0; i < kBlocsSysteme && !Terminated(); ++i) {
        // Returns before anything is written, so a failed read leaves an earlier dump file
        // untouched. A stop request merely ends the loop, and the blocks read so far are written.
        if (!LitBlocs(kPremierBlocSysteme + i, 1, bloc)) return;
        const auto data = std::span(bloc).first(kTailleBlocCle);
        // A block full of 0xFF is taken as the end of the used area.
        if (std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0xFF; })) break;
        dump.append(data.begin(), data.end());
    }
    try {
        platform::WriteFileAtomic(name, dump);
    } catch (const std::exception& e) {
        // A file error becomes a message instead of leaving the method as an exception.
        EnvoieMessage(std::string("DumpMemoire : ") + e.what(), 1);
    }
}

// ---- reports ----

void TRuxFlashThread::Rapporte(const std::string& text, int value) {
    StatusText = text;
    Progression(value);
}

void TRuxFlashThread::Progression(int value) {
    // Stored before the notification, so that the source finds the new value when it looks.
    StatusValue = value;
    NotifySource(dsetCustom);
}

void TRuxFlashThread::Erreur(int numero) {
    numeroErreur_ = numero;
    NotifySource(dsetError);
}

// ---- what the source reads ----

void TRuxFlashThread::SaveToStream(TByteStream& stream) {
    const std::lock_guard lock(donnees_);
    const int index = courante_;
    // The lock is held while the insertion is written, so it cannot change midway; an index
    // outside the list writes nothing.
    if (index >= 0 && index < insertions_.Count()) insertions_.Items(index).SaveToStream(stream);
}

void TRuxFlashThread::LectureFichiers(const std::string& /*list*/) {
    throw EZEMException("TRuxFlashThread.LectureFichiers non implémentée");
}

std::string TRuxFlashThread::DeviceName() {
    throw EZEMException("TRuxFlashThread.DeviceName non implémentée");
}

TRuxFlashParams TRuxFlashThread::Parametres() const { return Lu(params_); }

void TRuxFlashThread::SetParametres(const TRuxFlashParams& params) { Ecrit(params_, params); }

std::vector<TResumeInsertion> TRuxFlashThread::Insertions() const {
    const std::lock_guard lock(donnees_);
    std::vector<TResumeInsertion> list;
    // Hands out summaries built under the lock, so the caller keeps no reference into the list.
    for (int i = 0; i < insertions_.Count(); ++i) list.push_back(ResumeDe(insertions_.Items(i)));
    return list;
}

void TRuxFlashThread::SelectionneInsertion(int index, bool selection) {
    const std::lock_guard lock(donnees_);
    // An index that no longer exists is ignored without an error.
    if (index >= 0 && index < insertions_.Count()) insertions_.Items(index).Selection = selection;
}

int TRuxFlashThread::TotalBlocsSelectionnes() const {
    const std::lock_guard lock(donnees_);
    return insertions_.TotalBlocsSelectionnes();
}

// Like the other getters built on Lu, returns a copy made under donnees_ that stays valid after
// the field changes.
std::string TRuxFlashThread::RepertoireUpdate() const { return Lu(repertoireUpdate_); }

void TRuxFlashThread::SetRepertoireUpdate(std::string folder) { Ecrit(repertoireUpdate_, std::move(folder)); }

std::string TRuxFlashThread::DebugFileName() const { return Lu(debugFileName_); }

void TRuxFlashThread::SetDebugFileName(std::string name) { Ecrit(debugFileName_, std::move(name)); }

std::string TRuxFlashThread::VersionDemandee() const { return Lu(versionDemandee_); }

void TRuxFlashThread::SetVersionDemandee(std::string version) { Ecrit(versionDemandee_, std::move(version)); }

std::string TRuxFlashThread::VersionDisponible() const { return Lu(versionDisponible_); }

std::vector<std::string> TRuxFlashThread::ListVersionFirmware() const { return Lu(firmwares_); }

void TRuxFlashThread::SetOnGestionSerialNumber(TGestionSerialNumber handler) {
    Ecrit(onGestionSerialNumber_, std::move(handler));
}

std::string TRuxFlashThread::IdentifiantCourant() const { return Lu(identifiantCourant_); }

std::string TRuxFlashThread::DetenteurCourant() const { return Lu(detenteurCourant_); }

TDateTime TRuxFlashThread::DateDechargementCourante() const { return Lu(dateCourante_); }

bool TRuxFlashThread::CarteCourante() const { return Lu(carteCourante_); }

void TRuxFlashThread::SetCourante(int index, const TInsertionVehicule& insertion) {
    // The fields change together under one hold of the lock, but each getter locks separately;
    // values read by several calls belong together only if this method did not run in between.
    const std::lock_guard lock(donnees_);
    courante_ = index;
    identifiantCourant_ = insertion.Identifiant;
    detenteurCourant_ = insertion.Nom;
    dateCourante_ = insertion.DateDechargementLocale();
    carteCourante_ = insertion.Carte;
}

}  // namespace karvelon::acquisition
