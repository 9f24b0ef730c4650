#pragma once
// QXMEM.DBF as the scanner programs write it: the record of each period by each program's rule,
// through the system's one codec of the table, and the writing of the table in its data folder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/disc/QxMemDbf.h"
#include "scanner-console/common/Periodes.h"

namespace karvelon::console {

// At most this many periods are written.
inline constexpr std::size_t kMaxPeriodesQxMem = 199;

// The texts of the 21 fields of a record, in record order.
using TChampsQxMem = std::array<std::string, kDbfNombreChamps>;

// The record of the fields, each blank-padded to its length. std::length_error for a text longer
// than its field: a record always has 66 bytes.
TEnregistrementDbf EncodeEnregistrement(const TChampsQxMem& champs);

// A number in two digits with a leading zero; 99 for a larger one, 00 for a negative one.
std::string DeuxChiffres(std::int32_t nombre);
// A distance right-aligned in four characters; 9999 for a larger one, 0 for a negative one.
std::string QuatreCaracteres(std::int32_t nombre);

// The fields every writer fills alike: day, letter, start and end (an end below the start is the
// next day's), distance and both 4S values; the others blank.
TChampsQxMem ChampsPeriode(const TPeriodeActivite& periode);

// The semi-automatic entry's record: distance "   0", 4S values "00", every duration blank.
TEnregistrementDbf EnregistrementSemi(const TPeriodeActivite& periode);

// The disc-reading program's records, one after the other: the period's own duration in its
// activity's pair ("C"; "T" and "t"; "D" and "d"), and the rest before it (its start less the end
// of the record before, plus a day while negative; 0 for the first), to which "R" and "r" add
// their own duration.
class TRemplissageLecture {
public:
    TEnregistrementDbf Enregistrement(const TPeriodeActivite& periode);

private:
    std::optional<std::int32_t> finPrecedente_;
};

// The table of one run, written anew in the data folder.
class TTableQxMem {
public:
    // Creates (or empties) QXMEM.DBF in the folder (empty: the current folder) — the file there
    // in any case, else that name — with the header and no record. False when it can't.
    bool Cree(const std::string& dossierDonnees);
    void Ajoute(const TEnregistrementDbf& enregistrement) { enregistrements_.push_back(enregistrement); }
    std::size_t Nombre() const { return enregistrements_.size(); }
    // Writes the table whole: header with the count, records and end byte. False when it can't.
    bool Ferme();
    const std::filesystem::path& Fichier() const { return fichier_; }

private:
    std::filesystem::path fichier_;
    std::vector<TEnregistrementDbf> enregistrements_;
};

}  // namespace karvelon::console
