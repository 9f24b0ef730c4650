/*
 * Lays out the bytes of the activity table: header, fixed-length records and end byte. The field
 * table drives both the header's descriptors and the access to a record's fields, so the two can't
 * disagree. A record object holds exactly 66 bytes, and TableDbf relies on that when it joins
 * them.
 */
#include "acquisition/disc/QxMemDbf.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace karvelon {

namespace {

// In the order of TChampDbf, whose values index this array. Each position is the previous one plus
// its length, up to 64 + 2 = 66, the record length. EnregistreDisque.cpp reads records by these
// same offsets as plain numbers.
constexpr std::array<TDescripteurChamp, kDbfNombreChamps> kChamps{{
    {"DS_COD", 1, 3},   {"DS_JOU", 4, 1},   {"DS_ACT", 5, 1},   {"DS_DEH", 6, 2},   {"DS_DEM", 8, 2},
    {"DS_FIH", 10, 2},  {"DS_FIM", 12, 2},  {"DS_KMS", 14, 4},  {"DS_4SE", 18, 2},  {"DS_4SI", 20, 2},
    {"DS_REF", 22, 8},  {"DS_LIB", 30, 10}, {"DS_VAL", 40, 10}, {"DS_COH", 50, 2},  {"DS_COM", 52, 2},
    {"DS_TRH", 54, 2},  {"DS_TRM", 56, 2},  {"DS_DIH", 58, 2},  {"DS_DIM", 60, 2},  {"DS_REH", 62, 2},
    {"DS_REM", 64, 2},
}};

constexpr std::size_t kTailleDescripteur = 32;
constexpr std::size_t kDebutDescripteurs = 32;

// Low byte first: 705, hexadecimal 02C1, is stored as C1 02.
void EcritMot16(std::string& octets, std::size_t position, std::uint16_t valeur) {
    octets[position] = static_cast<char>(valeur & 0xFF);
    octets[position + 1] = static_cast<char>(valeur >> 8);
}

}  // namespace

const TDescripteurChamp& DescripteurChamp(TChampDbf champ) { return kChamps.at(static_cast<std::size_t>(champ)); }

std::string EnteteDbf(std::uint32_t nombre) {
    std::string entete(kDbfLongueurEntete, '\0');
    entete[0] = 0x03;
    entete[1] = 90;  // last update 1990-09-18
    entete[2] = 9;
    entete[3] = 18;
    // The two halves, low one first, form the 32-bit count that LitActivitesDBF puts together
    // again.
    EcritMot16(entete, 4, static_cast<std::uint16_t>(nombre & 0xFFFF));
    EcritMot16(entete, 6, static_cast<std::uint16_t>(nombre >> 16));
    EcritMot16(entete, 8, static_cast<std::uint16_t>(kDbfLongueurEntete));
    EcritMot16(entete, 10, static_cast<std::uint16_t>(kDbfLongueurEnregistrement));
    for (std::size_t i = 0; i < kChamps.size(); ++i) {
        const std::size_t debut = kDebutDescripteurs + i * kTailleDescripteur;
        // Replaces as many bytes as the name has, so the header keeps its length and the zeros
        // behind the name stay.
        entete.replace(debut, kChamps[i].Nom.size(), kChamps[i].Nom);
        entete[debut + 11] = 'C';
        entete[debut + 12] = static_cast<char>(kChamps[i].Position);
        entete[debut + 16] = static_cast<char>(kChamps[i].Longueur);
    }
    // The 21 descriptors end at 32 + 21 × 32 = 704, which is the index of this last byte.
    entete[kDbfLongueurEntete - 1] = kDbfFinEntete;
    return entete;
}

TEnregistrementDbf::TEnregistrementDbf() : octets_(kDbfLongueurEnregistrement, ' ') {}

TEnregistrementDbf::TEnregistrementDbf(std::string_view octets) : octets_(octets) {
    if (octets_.size() != kDbfLongueurEnregistrement)
        throw std::invalid_argument("a table record has 66 bytes");
}

void TEnregistrementDbf::Ecrit(TChampDbf champ, std::string_view texte) {
    const TDescripteurChamp& d = DescripteurChamp(champ);
    const std::size_t longueur = std::min(texte.size(), d.Longueur);
    // Replaces equal lengths, so the record stays at 66 bytes. Text isn't aligned here: 87 put
    // into a blank DS_KMS stands at the left, so callers pad first.
    octets_.replace(d.Position, longueur, texte.substr(0, longueur));
}

std::string_view TEnregistrementDbf::Lit(TChampDbf champ) const {
    const TDescripteurChamp& d = DescripteurChamp(champ);
    // The view points into this record and is good only while the record lives unchanged.
    return std::string_view(octets_).substr(d.Position, d.Longueur);
}

std::string TableDbf(const std::vector<TEnregistrementDbf>& enregistrements) {
    std::string table = EnteteDbf(static_cast<std::uint32_t>(enregistrements.size()));
    table.reserve(table.size() + enregistrements.size() * kDbfLongueurEnregistrement + 1);
    for (const TEnregistrementDbf& enregistrement : enregistrements)
        table += enregistrement.Octets();
    // Not part of the count: two records make 705 + 132 + 1 = 838 bytes.
    table += kDbfFinFichier;
    return table;
}

}  // namespace karvelon
