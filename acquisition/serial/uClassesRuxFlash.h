#pragma once
// The download key's contents: its line speeds and parameters, the entries of its file table
// (FAT) grouped into insertions (one download session in a vehicle each), and the files the
// entries store in the key's blocks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acquisition/sources/uZemSources.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

// The key's memory is addressed in blocks of this many bytes.
constexpr std::size_t kTailleBlocCle = 256;

// Line speeds by index.
enum TParamsVitesses : int {
    pv9600 = 0,
    pv19200 = 1,
    pv38400 = 2,
    pv57600 = 3,
    pv115200 = 4,
    pv230400 = 5,
    pv460800 = 6,
    pv921600 = 7,
    pv1228600 = 8,
    pvUndefined = 9,
};

// The big-endian number of width bytes (at most 4) at position; bytes beyond read as 0xFF, as
// the key's erased memory.
std::uint32_t GrosBoutiste(std::span<const std::uint8_t> bytes, std::size_t position,
                           std::size_t width);

// Bit/s of a speed index; 0 for pvUndefined and anything outside the table.
std::uint32_t VitesseDeIndex(int index);

// What a download mode of the key takes.
enum TContenuMode : std::uint8_t {
    cmTachygraphe = 0,  // the vehicle unit
    cmCarte = 1,        // the driver card only
    cmCarteTachy = 2,   // the card and the vehicle unit
};

struct TModeDechargement {
    bool AvecVitesse = false;  // with the detailed speed
    std::uint8_t Contenu = cmTachygraphe;
    int Periode = 0;  // 0 all, 1 the long period, 2 the short one

    // The packed byte: bit 7 with speed, bits 5-6 the content (cmCarte 3, cmCarteTachy 2),
    // bits 0-1 the period.
    std::uint8_t Compacte() const;
    // The reverse; a content field of 1 leaves the content as it is.
    void Decompacte(std::uint8_t packed);
    bool operator==(const TModeDechargement&) const = default;
};

// The key's parameters.
class TRuxFlashParams {
public:
    static constexpr std::size_t kTailleReponse = 66;  // the answer to 'd'
    static constexpr std::size_t kTailleTrame = 65;    // the frame sent after the echo of 'e'

    TRuxFlashParams();

    // Reads the answer to 'd' (shorter answers leave the missing fields as they are). The
    // characters 'X' of the serial number's last two places and of the version are blanks.
    void LitReponse(std::span<const std::uint8_t> answer);
    // The frame written after the echo of 'e': periods, packed modes 3, 2, 1, serial number,
    // version, debug and spare bytes, free text padded with 'X', 0x55 and the checksum.
    std::vector<std::uint8_t> Trame() const;

    // Periods 0 and 0, or 32 and 64: the parameters of an erased key.
    bool EstEfface() const;
    // The parameters an erased key is given.
    void ValeursEffacement();

    bool operator==(const TRuxFlashParams&) const = default;

    int PeriodeCourte = 10;
    int PeriodeLongue = 20;
    std::array<TModeDechargement, 3> Modes;  // modes 1, 2, 3
    std::string NumeroSerie;      // at most 10 characters
    std::string VersionFirmware;  // four digits such as "1005"
    char ModeDebug = '0';         // '1' when the key's debug mode is on
    char Reserve = '0';
    std::string TexteLibre;  // at most 40 characters
};

// One entry of the key's file table.
class TRuxFlashFat {
public:
    int Type = 0;
    int PremierBloc = 0;
    int NombreBlocs = 0;
    int IndexFat = 0;  // the entry's number in the table
};

using TListRuxFlashFat = std::vector<TRuxFlashFat>;

// The 8 bytes of a table entry as stored.
struct TEntreeFat {
    static constexpr std::size_t kTaille = 8;
    static constexpr int kParBloc = 32;

    // The entry at byte 8 x index of the table image; 0xFF bytes beyond the image.
    static TEntreeFat Lit(std::span<const std::uint8_t> table, int index);

    int Insertion = 0;        // bytes 0-1
    bool Selection = false;   // byte 2, bit 7
    int Type = 0;             // byte 2, bits 0-6
    int PremierBloc = 0;      // bytes 3-4
    int NombreBlocs = 0;      // bytes 5-6
};

// Types of entries.
constexpr int kFatRecapitulatif = 1;  // vehicle-unit overview
constexpr int kFatActivites = 2;      // vehicle-unit activities of one day
constexpr int kFatCarte = 6;          // driver card
constexpr int kFatEchec = 127;        // a download that failed
constexpr int kFatFinOmbrix = 0;      // ends the examination of its insertion in Ombrix mode

// The file stored from the first of blocks: its two header bytes then its payload (the
// payload alone when sansEntete). A first byte other than 0 makes a one-block file of
// (complement of that byte) - 2 payload bytes from offset 3; a 0 starts a file spanning blocks,
// 251 bytes from offset 5 of each block whose first byte is 0, the last block (the first other
// one) giving (complement of its first byte) - 4 bytes. At most nombreBlocs blocks are read and
// never beyond blocks; counts out of range are cut. Nothing when nombreBlocs is 0.
std::optional<std::vector<std::uint8_t>> ExtraitFichierCle(std::span<const std::uint8_t> blocs,
                                                           int nombreBlocs, bool sansEntete);

// One download session in a vehicle: the entries of one insertion number.
class TInsertionVehicule {
public:
    static const TDateTime kDebutInitial;  // 3000-01-01: any date narrows the period
    static const TDateTime kFinInitiale;   // 1000-01-01

    // The insertion's blocks read contiguously from its first block: NombreBlocs x 256 + 1
    // bytes, allocated on the first call.
    std::vector<std::uint8_t>& Donnees();
    int NombreBlocs() const;
    // First block of the first entry; -1 without entries.
    int PremierBloc() const;
    // The entry's file from Donnees (header bytes dropped for a driver card); nothing when its
    // block count is 0 or it lies outside the insertion's blocks.
    std::optional<std::vector<std::uint8_t>> ExtraitEntree(const TRuxFlashFat& entree);
    // Appends the files of every entry except the failed downloads, in entry order.
    void SaveToStream(TByteStream& stream);
    TDateTime DateDechargementLocale() const;
    // A lone vehicle-unit overview: not a card and exactly one entry.
    bool EstRecapitulatifSeul() const;

    TListRuxFlashFat Entrees;
    bool Selection = true;
    std::string Nom;          // registration, card holder, or a label with placeholders
    std::string Identifiant;  // VIN or card number
    TDateTime DateDechargement = 0;  // UTC, as stored on the key
    bool Carte = false;              // a driver card
    std::uint8_t Nation = 0;
    TDateTime DebutPeriode = kDebutInitial;
    TDateTime FinPeriode = kFinInitiale;

private:
    std::vector<std::uint8_t> donnees_;
    bool alloue_ = false;
};

class TListInsertionVehicule {
public:
    TInsertionVehicule& Ajoute();
    int Count() const { return static_cast<int>(items_.size()); }
    TInsertionVehicule& Items(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TInsertionVehicule& Items(int index) const {
        return *items_.at(static_cast<std::size_t>(index));
    }
    // Sum of the block counts of the selected insertions.
    int TotalBlocsSelectionnes() const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TInsertionVehicule>> items_;
};

// What the user-interface thread sees of an insertion.
struct TResumeInsertion {
    std::string Nom;
    std::string Identifiant;
    TDateTime DateDechargementLocale = 0;
    TDateTime DebutPeriode = 0;
    TDateTime FinPeriode = 0;
    bool Selection = false;
    bool Carte = false;
    bool RecapitulatifSeul = false;
    std::uint8_t Nation = 0;
    int NombreBlocs = 0;
};

TResumeInsertion ResumeDe(const TInsertionVehicule& insertion);

}  // namespace karvelon::acquisition
