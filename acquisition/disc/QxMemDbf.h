#pragma once
// The disc activity table QXMEM.DBF: a dBASE III table without memo, 21 character fields, one
// record of 66 bytes a period. The one description of its bytes, for every reader and writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

constexpr std::size_t kDbfLongueurEntete = 705;
constexpr std::size_t kDbfLongueurEnregistrement = 66;
constexpr char kDbfFinEntete = 0x0D;
constexpr char kDbfFinFichier = 0x1A;

// The fields, in the order of the record.
enum class TChampDbf : std::uint8_t {
    DS_COD, DS_JOU, DS_ACT, DS_DEH, DS_DEM, DS_FIH, DS_FIM, DS_KMS, DS_4SE, DS_4SI, DS_REF,
    DS_LIB, DS_VAL, DS_COH, DS_COM, DS_TRH, DS_TRM, DS_DIH, DS_DIM, DS_REH, DS_REM
};
constexpr std::size_t kDbfNombreChamps = 21;

struct TDescripteurChamp {
    std::string_view Nom;
    std::size_t Position;  // in the record, the deletion mark being byte 0
    std::size_t Longueur;
};
const TDescripteurChamp& DescripteurChamp(TChampDbf champ);

// The header of a table of nombre records: the 32-byte table header, the 21 field descriptors
// and the end-of-header byte (705 bytes). The update date is always 1990-09-18.
std::string EnteteDbf(std::uint32_t nombre);

// One record: the deletion mark (a blank for a live record) and the fields.
class TEnregistrementDbf {
public:
    // A live record, every field blank.
    TEnregistrementDbf();
    // The record of 66 bytes read from a table.
    explicit TEnregistrementDbf(std::string_view octets);

    bool EstSupprime() const { return octets_[0] != ' '; }
    // Writes text at the start of the field, cut to the field's length; the rest of the field
    // keeps what it held.
    void Ecrit(TChampDbf champ, std::string_view texte);
    std::string_view Lit(TChampDbf champ) const;
    const std::string& Octets() const { return octets_; }

private:
    std::string octets_;
};

// The bytes of a whole table: header, records, end byte.
std::string TableDbf(const std::vector<TEnregistrementDbf>& enregistrements);

}  // namespace karvelon
