#pragma once
// What the burning dialog asks of a CD/DVD burner: the drives, what the selected one can do, the
// inserted medium, the speeds, the image of a folder, and the erase and write runs, whose progress
// and end are read without waiting.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemBitSet.h"

namespace karvelon {

// What a drive can do, in the order the debug listing names them.
enum class TCapaciteLecteur : std::uint8_t {
    dcReadCDR, dcReadCDRW, dcReadMethod2, dcReadDVD, dcReadDVDRW, dcReadDVDRAM, dcReadDVDPLUSR,
    dcReadDVDPLUSRW, dcWriteCDR, dcWriteCDRW, dcWriteTest, dcWriteDVDR, dcWriteDVDRW, dcWriteDVDRAM,
    dcWriteDVDPLUSR, dcWriteDVDPLUSRW, dcWriteISRC, dcUnderrunProtection
};
inline constexpr int kNombreCapacites = 18;
using TCapacitesLecteur = TBitSet<TCapaciteLecteur, std::uint32_t>;
// "dcReadCDR" ...
std::string_view NomCapacite(TCapaciteLecteur capacite);

// The kind of the inserted medium; the speed list counts in CD speeds for a CD, in DVD speeds
// otherwise.
enum class TTypeMedia : std::uint8_t { Aucun, CD, DVD, Autre };

enum class TEtatMedia : std::uint8_t { Absent, Vierge, Ajoutable, Ferme, Inconnu };

// Whether a disc is in the drive, the number of its last session (0 when blank) and the first block
// a new session can be written at.
struct TInfosDisque {
    bool DisquePresent = false;
    int DerniereSession = 0;
    std::int64_t PremierBlocLibre = 0;
};

// The prepared image: what it adds to the disc and its size in blocks of 2048 bytes. Erreur, when
// not empty, tells why it could not be prepared.
struct TImageGravure {
    int Fichiers = 0;
    int Dossiers = 0;
    std::int64_t Blocs = 0;
    std::string Erreur;
};

// Where the running erase or write stands.
struct TAvancementGravure {
    bool EnCours = false;  // an erase or write is running
    bool Termine = false;  // the last one has ended (until the next one starts)
    bool Erreur = false;
    std::string TexteErreur;
    int PourcentEffacement = 0;
    std::int64_t SecteursEcrits = 0;
};

inline constexpr std::int64_t kTailleBloc = 2048;

class IBurner {
public:
    virtual ~IBurner();

    // Makes the device layer ready and lists the drives; false when it is not ready.
    virtual bool Initialise() = 0;
    virtual std::vector<std::string> Lecteurs() const = 0;
    // Selects a drive by its name in the list.
    virtual void SelectionneLecteur(const std::string& nom) = 0;
    virtual TCapacitesLecteur Capacites() = 0;

    // The medium of the selected drive.
    virtual TTypeMedia TypeMedia() = 0;
    virtual bool MediaEffacable() = 0;
    virtual TInfosDisque InfosDisque() = 0;
    // Free blocks of 2048 bytes.
    virtual std::int64_t EspaceLibre() = 0;

    // Speeds in kB/s of 1000 bytes; 0 sets the drive's maximum.
    virtual int VitesseEcritureMax() = 0;
    virtual void SetVitesseEcriture(int kbs) = 0;
    // The speed set, as the drive rounds it.
    virtual int VitesseEcriture() = 0;

    virtual void SetNomVolume(const std::string& nom) = 0;
    // Forgets the prepared image.
    virtual void VideImage() = 0;
    // Adds the folder's content, sub-folders included, to the root of the image and prepares it;
    // names already on the disc are kept as they are there.
    virtual TImageGravure PrepareImage(const std::filesystem::path& dossier) = 0;

    // Start a quick erase, or the write of the prepared image as a new session from premierBloc;
    // their progress and end are read by Avancement, which never waits.
    virtual void LanceEffacement() = 0;
    virtual void LanceGravure(std::int64_t premierBloc) = 0;
    virtual TAvancementGravure Avancement() = 0;
    // Flushes the drive, allows the medium's removal and ejects it.
    virtual void Ejecte() = 0;
};

}  // namespace karvelon
