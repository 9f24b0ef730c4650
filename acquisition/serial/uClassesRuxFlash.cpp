/*
 * Translates between a download key's byte layouts and the objects that describe its contents.
 * LitReponse reads the parameters and Trame builds their frame, both in the same field order;
 * TEntreeFat::Lit decodes one entry of the file table. A TInsertionVehicule groups file entries
 * and holds their blocks in one buffer, from which ExtraitEntree cuts an entry's blocks and
 * ExtraitFichierCle strips the block headers. The entries must be in place before Donnees is first
 * called, as they fix the buffer's size.
 */
#include "acquisition/serial/uClassesRuxFlash.h"

#include <algorithm>
#include <numeric>

#include "platform/CodePage.h"

namespace karvelon::acquisition {

namespace {

constexpr std::size_t kEnteteSimple = 3;   // payload offset of a one-block file
constexpr std::size_t kEnteteMulti = 5;    // payload offset of each block of a spanning file
constexpr std::size_t kUtileMulti = kTailleBlocCle - kEnteteMulti;  // 251
constexpr std::size_t kTailleNumeroSerie = 10;
constexpr std::size_t kTailleVersion = 4;
constexpr std::size_t kTailleTexteLibre = 40;
constexpr std::uint8_t kFinTrame = 0x55;

// The 8-bit field as trimmed UTF-8, the 'X' of the given places read as blanks.
std::string Champ(std::span<const std::uint8_t> answer, std::size_t start, std::size_t count,
                  std::size_t premierX) {
    std::string bytes;
    for (std::size_t i = start; i < start + count && i < answer.size(); ++i) {
        const char c = static_cast<char>(answer[i]);
        bytes += (i >= premierX && c == 'X') ? ' ' : c;
    }
    return platform::TrimControls(platform::Latin1ToUtf8(bytes));
}

// The text as 8-bit bytes, cut or padded with fill to n bytes.
void AjouteTexte(std::vector<std::uint8_t>& frame, const std::string& text, std::size_t n,
                 char fill) {
    std::string bytes = platform::Utf8ToCp1252(text);
    // Padding follows the conversion so that n counts single bytes: an accented e takes two in
    // UTF-8 but one here.
    bytes.resize(n, fill);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
}

void AjouteMot(std::vector<std::uint8_t>& frame, int value) {
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

std::uint32_t GrosBoutiste(std::span<const std::uint8_t> bytes, std::size_t position,
                           std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = position + i;
        // Places past the end read as 0xFF, so a cut table is not overrun: the single byte 01 read
        // with width 2 gives 0x01FF, 511.
        value = (value << 8) | (at < bytes.size() ? bytes[at] : 0xFFu);
    }
    return value;
}

std::uint32_t VitesseDeIndex(int index) {
    static constexpr std::array<std::uint32_t, 9> kVitesses = {
        9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600, 1228600};
    return index >= 0 && index < static_cast<int>(kVitesses.size())
               ? kVitesses[static_cast<std::size_t>(index)]
               : 0;
}

// ---- parameters ----

std::uint8_t TModeDechargement::Compacte() const {
    // Bit 7 holds the speed flag, bits 6 and 5 the contents, bits 1 and 0 the period. Speed,
    // cmCarteTachy and period 2 give 0x80 + 0x40 + 0x02 = 0xC2, which Decompacte turns back into
    // the same three. cmTachygraphe sets no bit.
    std::uint8_t packed = static_cast<std::uint8_t>(Periode & 0x03);
    if (AvecVitesse) packed |= 0x80;
    if (Contenu == cmCarte) packed |= 0x60;
    if (Contenu == cmCarteTachy) packed |= 0x40;
    return packed;
}

void TModeDechargement::Decompacte(std::uint8_t packed) {
    AvecVitesse = (packed & 0x80) != 0;
    switch ((packed >> 5) & 0x03) {
        case 0: Contenu = cmTachygraphe; break;
        case 2: Contenu = cmCarteTachy; break;
        case 3: Contenu = cmCarte; break;
        default: break;  // 1: unchanged
    }
    Periode = packed & 0x03;
}

TRuxFlashParams::TRuxFlashParams() {
    for (int i = 0; i < 3; ++i) Modes[static_cast<std::size_t>(i)].Periode = i;
}

void TRuxFlashParams::LitReponse(std::span<const std::uint8_t> answer) {
    // The fields read below end at place 23, hence 24 bytes; a shorter answer leaves the
    // parameters as they were.
    if (answer.size() < 24) return;
    PeriodeCourte = static_cast<int>(GrosBoutiste(answer, 1, 2));
    PeriodeLongue = static_cast<int>(GrosBoutiste(answer, 3, 2));
    Modes[2].Decompacte(answer[5]);
    Modes[1].Decompacte(answer[6]);
    Modes[0].Decompacte(answer[7]);
    // Places 8 to 17. Only an X at 16 or 17 counts as a blank, so one earlier in the number
    // survives.
    NumeroSerie = Champ(answer, 8, kTailleNumeroSerie, 16);
    VersionFirmware = Champ(answer, 18, kTailleVersion, 18);
    ModeDebug = static_cast<char>(answer[22]);
    Reserve = static_cast<char>(answer[23]);
}

std::vector<std::uint8_t> TRuxFlashParams::Trame() const {
    std::vector<std::uint8_t> frame;
    frame.reserve(kTailleTrame);
    AjouteMot(frame, PeriodeCourte);
    AjouteMot(frame, PeriodeLongue);
    for (int i = 2; i >= 0; --i) frame.push_back(Modes[static_cast<std::size_t>(i)].Compacte());
    AjouteTexte(frame, NumeroSerie, kTailleNumeroSerie, ' ');
    AjouteTexte(frame, VersionFirmware, kTailleVersion, ' ');
    frame.push_back(static_cast<std::uint8_t>(ModeDebug));
    frame.push_back(static_cast<std::uint8_t>(Reserve));
    AjouteTexte(frame, TexteLibre, kTailleTexteLibre, 'X');
    frame.push_back(kFinTrame);
    // The sum covers the 64 bytes before it, end mark included, and keeps its low 8 bits: a total
    // of 0x1234 gives 0x34.
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end(), 0u)));
    return frame;
}

bool TRuxFlashParams::EstEfface() const {
    return (PeriodeCourte == 0 && PeriodeLongue == 0) ||
           (PeriodeCourte == 32 && PeriodeLongue == 64);
}

void TRuxFlashParams::ValeursEffacement() {
    // EstEfface does not hold after this, as 30 and 120 match neither of its pairs. Serial number,
    // version and free text are left alone.
    PeriodeCourte = 30;
    PeriodeLongue = 120;
    Modes = {TModeDechargement{false, cmTachygraphe, 1}, TModeDechargement{true, cmTachygraphe, 2},
             TModeDechargement{true, cmTachygraphe, 0}};
}

// ---- file table ----

TEntreeFat TEntreeFat::Lit(std::span<const std::uint8_t> table, int index) {
    // An entry's fields take seven bytes: insertion (2), type (1), first block (2), block count
    // (2). A type byte of 0x83 means selected, type 3. An entry past the end of the table comes
    // out as type 127 with 65535 blocks.
    const std::size_t at = static_cast<std::size_t>(index) * kTaille;
    const std::uint32_t typeByte = GrosBoutiste(table, at + 2, 1);
    TEntreeFat entry;
    entry.Insertion = static_cast<int>(GrosBoutiste(table, at, 2));
    entry.Selection = (typeByte & 0x80) != 0;
    entry.Type = static_cast<int>(typeByte & 0x7F);
    entry.PremierBloc = static_cast<int>(GrosBoutiste(table, at + 3, 2));
    entry.NombreBlocs = static_cast<int>(GrosBoutiste(table, at + 5, 2));
    return entry;
}

std::optional<std::vector<std::uint8_t>> ExtraitFichierCle(std::span<const std::uint8_t> blocs,
                                                           int nombreBlocs, bool sansEntete) {
    const std::size_t count = std::min<std::size_t>(
        nombreBlocs > 0 ? static_cast<std::size_t>(nombreBlocs) : 0, blocs.size() / kTailleBlocCle);
    if (count == 0) return std::nullopt;
    std::vector<std::uint8_t> file;
    if (!sansEntete) file.assign(blocs.begin() + 1, blocs.begin() + 3);
    const auto append = [&](std::size_t from, std::size_t n) {
        file.insert(file.end(), blocs.begin() + static_cast<std::ptrdiff_t>(from),
                    blocs.begin() + static_cast<std::ptrdiff_t>(from + n));
    };
    // Payload bytes of a last block whose first byte is b, within room bytes.
    const auto dernier = [](std::uint8_t b, int moins, std::size_t room) {
        // The byte holds the complement of a length that includes header bytes: 0xF5 gives 10, so
        // 8 payload bytes in a one-block file and 6 in a spanning one. The cast drops the upper
        // bits that ~ sets on the promoted int; 0xFF gives no payload.
        const int n = static_cast<std::uint8_t>(~b) - moins;
        return std::min<std::size_t>(n > 0 ? static_cast<std::size_t>(n) : 0, room);
    };
    if (blocs[0] != 0) {
        append(kEnteteSimple, dernier(blocs[0], 2, kTailleBlocCle - kEnteteSimple));
        return file;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t start = k * kTailleBlocCle;
        // Zero marks a full block, after which the loop goes on. First bytes 00, 00, F5 yield 251
        // + 251 + 6 = 508 bytes, plus the two of the header when kept.
        if (blocs[start] == 0) {
            append(start + kEnteteMulti, kUtileMulti);
            continue;
        }
        append(start + kEnteteMulti, dernier(blocs[start], 4, kUtileMulti));
        break;
    }
    return file;
}

// ---- insertions ----

const TDateTime TInsertionVehicule::kDebutInitial = EncodeDate(3000, 1, 1);
const TDateTime TInsertionVehicule::kFinInitiale = EncodeDate(1000, 1, 1);

std::vector<std::uint8_t>& TInsertionVehicule::Donnees() {
    if (!alloue_) {
        donnees_.assign(static_cast<std::size_t>(NombreBlocs()) * kTailleBlocCle + 1, 0);
        alloue_ = true;
    }
    return donnees_;
}

int TInsertionVehicule::NombreBlocs() const {
    int total = 0;
    for (const TRuxFlashFat& entry : Entrees) total += entry.NombreBlocs;
    return total;
}

int TInsertionVehicule::PremierBloc() const {
    // Blocks are addressed relative to this one, so the first entry must have the lowest block
    // number.
    return Entrees.empty() ? -1 : Entrees.front().PremierBloc;
}

std::optional<std::vector<std::uint8_t>> TInsertionVehicule::ExtraitEntree(
    const TRuxFlashFat& entree) {
    const int first = PremierBloc();
    // Keeps the slice inside the insertion's blocks. With first block 10 and 4 blocks in total, an
    // entry of 2 at 12 passes and starts at byte 512, while one of 3 at 12 is refused.
    if (entree.NombreBlocs <= 0 || first < 0 || entree.PremierBloc < first ||
        entree.PremierBloc + entree.NombreBlocs > first + NombreBlocs())
        return std::nullopt;
    const auto offset = static_cast<std::size_t>(entree.PremierBloc - first) * kTailleBlocCle;
    const std::span<const std::uint8_t> blocs(Donnees());
    return ExtraitFichierCle(
        blocs.subspan(offset, static_cast<std::size_t>(entree.NombreBlocs) * kTailleBlocCle),
        entree.NombreBlocs, entree.Type == kFatCarte);
}

void TInsertionVehicule::SaveToStream(TByteStream& stream) {
    for (const TRuxFlashFat& entry : Entrees) {
        // A failed entry is left out of the file, yet its blocks still count in the offsets of the
        // others.
        if (entry.Type == kFatEchec) continue;
        if (const auto file = ExtraitEntree(entry)) stream.insert(stream.end(), file->begin(), file->end());
    }
}

TDateTime TInsertionVehicule::DateDechargementLocale() const {
    // No download date stays no date rather than becoming the offset past 30/12/1899.
    return DateDechargement == 0 ? 0 : DateGMTToLocal(DateDechargement);
}

bool TInsertionVehicule::EstRecapitulatifSeul() const { return !Carte && Entrees.size() == 1; }

TInsertionVehicule& TListInsertionVehicule::Ajoute() {
    // Held by pointer, so the returned reference stays good when the list grows.
    items_.push_back(std::make_unique<TInsertionVehicule>());
    return *items_.back();
}

int TListInsertionVehicule::TotalBlocsSelectionnes() const {
    int total = 0;
    for (const auto& insertion : items_) {
        // The flag of the insertion decides here, not those of its entries.
        if (insertion->Selection) total += insertion->NombreBlocs();
    }
    return total;
}

TResumeInsertion ResumeDe(const TInsertionVehicule& insertion) {
    TResumeInsertion resume;
    resume.Nom = insertion.Nom;
    resume.Identifiant = insertion.Identifiant;
    resume.DateDechargementLocale = insertion.DateDechargementLocale();
    resume.DebutPeriode = insertion.DebutPeriode;
    resume.FinPeriode = insertion.FinPeriode;
    resume.Selection = insertion.Selection;
    resume.Carte = insertion.Carte;
    resume.RecapitulatifSeul = insertion.EstRecapitulatifSeul();
    resume.Nation = insertion.Nation;
    resume.NombreBlocs = insertion.NombreBlocs();
    return resume;
}

}  // namespace karvelon::acquisition
