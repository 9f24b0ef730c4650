#pragma once
// The download key's thread. It speaks the key's command protocol over the key's serial port
// (uRuxFlashThread.cpp): presence in normal or boot mode, parameters, line speed, memory blocks,
// marks, erase, firmware programming from Intel HEX files. It watches the key
// (uRuxFlashSession.cpp): notices its arrival and departure, reads its file table, groups the
// entries into insertions, transfers the chosen ones and marks them as read, and keeps the
// key's firmware up to date. Answers are read synchronously from the port.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acquisition/serial/uAppareilThread.h"
#include "acquisition/serial/uClassesRuxFlash.h"
#include "acquisition/serial/uRuxFlashFirmware.h"

namespace karvelon::acquisition {

// The time-outs of the exchanges, in milliseconds, in the order the settings file lists them.
enum class TDelaiRuxFlash : int {
    TIMEOUT_HANDSHAKE,
    TIMEOUT_SENDMESSAGE,
    TIMEOUT_CONNECTED,
    TIMEOUT_GETBLOC_EMHANDSHAKE,
    TIMEOUT_GETBLOC_SMBASE,
    TIMEOUT_GETBLOC_SMMULT,
    TIMEOUT_GETFAT,
    TIMEOUT_GETFILE,
    TIMEOUT_SEND55_SM,
    TIMEOUT_SETBITDEJALU_SM,
    TIMEOUT_SETVITESSE_SM,
    TIMEOUT_ANNULEDL,
    TIMEOUT_GETPARAMS_SM,
    TIMEOUT_VALIDEDL,
    TIMEOUT_SETPARAMS_SM,
    TIMEOUT_CLEARFLASH_SM,
    TIMEOUT_TESTFLASH_SM,
};
constexpr int kNombreDelaisRuxFlash = 17;

// The time-outs, read by the key's thread while the user-interface thread may set them.
class TDelaisRuxFlash {
public:
    TDelaisRuxFlash();  // the defaults
    std::uint32_t operator[](TDelaiRuxFlash delai) const;
    // Sets the time-out; TIMEOUT_SENDMESSAGE also sets the nine from TIMEOUT_GETFAT to
    // TIMEOUT_SETPARAMS_SM.
    void Set(TDelaiRuxFlash delai, std::uint32_t ms);

    static const char* Nom(TDelaiRuxFlash delai);
    // The time-out of a name such as "TIMEOUT_HANDSHAKE" (exact case).
    static std::optional<TDelaiRuxFlash> ParNom(std::string_view name);

private:
    std::array<std::atomic<std::uint32_t>, kNombreDelaisRuxFlash> ms_;
};

// What the thread is asked to do; it returns to rqAucune when done.
enum TRequeteRuxFlash : int {
    rqAucune = 0,            // watch the key
    rqDechargement = 1,      // read the file table and list the insertions
    rqMiseAJour = 2,         // update check and programming
    rqEcritParametres = 3,
    rqEfface = 4,
    rqTestFlash = 5,
    rqLitFichiers = 6,       // transfer the chosen insertions
    rqTestMode1 = 8,
    rqTestMode3 = 10,
};

// Connection state of the key.
enum TEtatCle : std::uint8_t { ecAbsente = 0, ecNormal = 1, ecBoot = 2 };

// Error numbers reported with dsetError.
constexpr int kErreurPort = -100;       // the port failed to open
constexpr int kErreurFatPleine = 1;     // all 256 blocks of the file table are used
constexpr int kErreurLecture = 2;       // a block read (or an erase) failed

// (the key's serial number, its firmware version) -> the serial number to give it.
using TGestionSerialNumber =
    std::function<std::string(const std::string& serial, const std::string& version)>;

// The process-wide lock that the serial-number callback runs under.
std::mutex& VerrouNumeroSerieRuxFlash();

class TRuxFlashThread : public TAppareilThread {
public:
    static constexpr int kBlocsFat = 256;
    static constexpr int kPremierBlocSysteme = 15360;  // the key's system information
    static constexpr int kBlocsSysteme = 1024;

    // Created stopped, without a port, at speed index 0; the source starts it. mode: the
    // source's ModeTest.
    TRuxFlashThread(TZem_Source1b* source, std::uint32_t sessionID, std::string portName,
                    std::uint32_t speed, int mode, std::size_t receiveCapacity, bool noSync,
                    TSerialPortFactory portFactory = {});
    ~TRuxFlashThread() override;

    // ---- protocol, on the key's thread (tests: on their own thread, the thread not started,
    // once OuvrePort has opened the port). Each returns success.

    // Creates and opens the port for synchronous reads (platform::SerialPortError).
    void OuvrePort();
    // Sends the one-byte command and waits for its echo.
    bool EnvoieCommande(std::uint8_t code, std::uint32_t timeoutMs);
    bool TestModeNormal();  // 'a'
    bool TestModeBoot();    // 'B'
    // ecNormal, ecBoot or ecAbsente; off the initial speed the link goes back to it and both
    // probes are tried once more.
    int DetecteCle();
    // Caps index at MAXCOM_SPEED; with the command, the key must accept it ('v') and the
    // thread pauses PauseChangementVitesse. False only when the command failed.
    bool ChangeVitesse(int index, bool avecCommande);
    int IndexVitesse() const { return indexVitesse_; }
    // count blocks from first with 'h' (three attempts): count x 256 + 1 bytes copied into
    // destination (at most its size).
    bool LitBlocs(int premier, int nombre, std::span<std::uint8_t> destination);
    // count blocks from first in requests of at most blocsParRequete blocks, each at its place
    // (256 bytes per block); with progression each request adds its blocks to the progress
    // value and reports it.
    bool LitZone(int premier, int nombre, bool progression, std::span<std::uint8_t> destination,
                 int blocsParRequete = 1);
    bool LitParametres();    // 'd'
    bool EcritParametres();  // 'e' and the parameter frame
    bool EffaceFlash();      // 'f' then 'S'; reports "%254" with 1 (done) or 0 (failed)
    bool TestFlash();        // 'g'
    bool MarqueDejaLu(int entree);  // 'i'
    bool EnvoieCommandeT();  // 't'
    bool EnvoieCommandeU();  // 'u', then the erase

    // The versions of the update folder's firmware files.
    void ListeFirmwares();
    // The highest available version, "0000" when there is none.
    std::string DerniereVersion() const;
    // The key's version ("1000" written into the parameters when it is not a number), or the
    // highest available one when it is greater.
    std::string NouvelleVersion();
    // Programs the HEX text into the key (see the .cpp); reports "%2", then "%3" or "%4".
    bool ProgrammeFirmware(std::string_view hex);
    // The version ProgrammeFirmware installs, written into the parameters on success.
    void SetVersionEnInstallation(std::string version);
    // Writes the key's system information to the debug file (nothing on a read failure).
    void DumpMemoire();

    // ---- the key's contents (uRuxFlashSession.cpp)

    // Reads the file table: 0, 1 when a block read failed, 2 when all 256 blocks are used.
    int LitFat();
    // One past the last used byte of the table, plus one; 0 when it is empty.
    int FinFat() const { return finFat_; }
    // Groups the table's entries into insertions and extracts their summaries; false when an
    // entry could not be read (dsetError).
    bool ConstruitInsertions();
    // Transfers the selected insertions, marks them as read, then dsetDisconnecting.
    void LitFichiers();

    // ---- sending (replaces the base's): purge, write, read the expected bytes synchronously
    void EnvoieTrame(std::uint32_t timeoutMs) override;
    void RecoitDonnees(std::span<const std::uint8_t> bytes) override;

    // The insertion being transferred.
    void SaveToStream(TByteStream& stream) override;
    // Not used by the key (they raise).
    void LectureFichiers(const std::string& list) override;
    std::string DeviceName() override;

    // ---- shared with the source (any thread)
    TDelaisRuxFlash Delais;
    std::atomic<int> MaxComSpeed{pv1228600};  // MAXCOM_SPEED
    std::atomic<bool> ExecuteUpdate{false};
    std::atomic<bool> OmbrixMode{false};
    std::atomic<bool> DiagnosticMode{false};
    // Set before the start.
    int PauseChangementVitesse = 2000;  // after an accepted 'v', milliseconds
    int BlocsParRequete = 1;            // of a transfer

    int Requete() const { return requete_; }
    void DemandeRequete(int requete) { requete_ = requete; }
    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    std::uint8_t EtatConnexion() const { return Statuts[0]; }
    int NumeroErreur() const { return numeroErreur_; }
    int PourcentageProg() const { return pourcentage_; }

    TRuxFlashParams Parametres() const;
    void SetParametres(const TRuxFlashParams& params);
    std::vector<TResumeInsertion> Insertions() const;
    void SelectionneInsertion(int index, bool selection);
    int TotalBlocsSelectionnes() const;

    std::string RepertoireUpdate() const;
    void SetRepertoireUpdate(std::string folder);
    std::string DebugFileName() const;
    void SetDebugFileName(std::string name);
    std::string VersionDemandee() const;
    void SetVersionDemandee(std::string version);
    // The newest available version found at the key's detection ("0000": none; empty: no key).
    std::string VersionDisponible() const;
    std::vector<std::string> ListVersionFirmware() const;
    void SetOnGestionSerialNumber(TGestionSerialNumber handler);

    // The insertion being transferred (between its dsetIdentified and the next one).
    int InsertionCourante() const { return courante_; }
    std::string IdentifiantCourant() const;
    std::string DetenteurCourant() const;
    TDateTime DateDechargementCourante() const;
    bool CarteCourante() const;

protected:
    void Execute() override;

private:
    // Sends frame and waits until expected bytes came within timeoutMs; with echo, the first
    // byte must be it. octetParOctet writes the frame one byte at a time.
    bool Echange(std::span<const std::uint8_t> frame, std::size_t expected,
                 std::uint32_t timeoutMs, std::optional<std::uint8_t> echo = std::nullopt,
                 bool octetParOctet = false);
    std::uint32_t Delai(TDelaiRuxFlash delai) const { return Delais[delai]; }
    // dsetCustom with a new text and value, or the value alone.
    void Rapporte(const std::string& text, int value);
    void Progression(int value);
    void Erreur(int numero);
    bool EnvoieHex(const std::vector<TEnregistrementHex>& records, std::string_view hex);
    bool ProgrammeVersion(const std::string& version);

    // Session loop (uRuxFlashSession.cpp).
    void Tour();
    void TraiteRequete(int requete);
    void Surveille();
    void CleArrivee(int etat);
    void CleNormale();
    void Dechargement();
    void MiseAJour();
    bool ExamineEntree(TInsertionVehicule& insertion, const TEntreeFat& entree,
                       const TInsertionVehicule* precedente, bool bordDeSerie);
    bool LitRecapitulatif(TInsertionVehicule& insertion, const TEntreeFat& entree);
    bool LitJour(TInsertionVehicule& insertion, const TEntreeFat& entree);
    bool LitCarte(TInsertionVehicule& insertion, const TEntreeFat& entree);
    bool TransfereInsertion(int index);
    void SetCourante(int index, const TInsertionVehicule& insertion);
    // A field guarded by donnees_, read or written under it.
    template <class T>
    T Lu(const T& champ) const {
        const std::lock_guard lock(donnees_);
        return champ;
    }
    template <class T>
    void Ecrit(T& champ, T valeur) {
        const std::lock_guard lock(donnees_);
        champ = std::move(valeur);
    }

    std::atomic<int> requete_{rqAucune};
    std::atomic<int> mode_;
    std::atomic<bool> portActif_{true};
    std::atomic<int> indexVitesse_{pv9600};
    std::atomic<int> numeroErreur_{0};
    std::atomic<int> pourcentage_{0};
    std::uint32_t dernierAvisAbsence_ = 0;

    // The answer under way (exchange lock).
    std::size_t attendu_ = 0;
    std::optional<std::uint8_t> echo_;
    bool octetParOctet_ = false;

    std::vector<std::uint8_t> fat_;
    int finFat_ = 0;

    // Everything below is guarded by donnees_.
    mutable std::mutex donnees_;
    TListInsertionVehicule insertions_;
    TRuxFlashParams params_;
    std::string repertoireUpdate_;
    std::string debugFileName_;
    std::string versionDemandee_;
    std::string versionDisponible_;
    std::string versionEnInstallation_;
    std::string versionInstallee_;  // installed on a key found in boot mode, for its next detection
    std::vector<std::string> firmwares_;
    TGestionSerialNumber onGestionSerialNumber_;
    std::atomic<int> courante_{0};
    std::string identifiantCourant_;
    std::string detenteurCourant_;
    TDateTime dateCourante_ = 0;
    bool carteCourante_ = false;
};

}  // namespace karvelon::acquisition
