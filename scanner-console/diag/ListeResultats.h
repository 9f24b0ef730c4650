#pragma once
// The result list of a reading test: the records of QXMEM.DBF, 21 a page, and their totals.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/disc/QxMemDbf.h"
#include "scanner-console/common/Fenetres.h"
#include "scanner-console/diag/Messages.h"

namespace karvelon::diag {

inline constexpr int kLignesParPage = 21;

// The live records of a table, as many as its count names and its bytes hold; nothing when the
// file can't be read or has no header.
std::optional<std::vector<TEnregistrementDbf>> LitQxMem(const std::filesystem::path& fichier);

// One listed record: times in minutes of the day, the duration in minutes.
struct TLigneResultat {
    std::int32_t Debut = 0;
    std::int32_t Fin = 0;
    char Activite = ' ';
    std::int32_t Duree = 0;
    std::int32_t Km = 0;
    std::int32_t Valeur1 = 0;  // the two 4S fields
    std::int32_t Valeur2 = 0;
};

// The records listed: up to the first whose activity is blank.
std::vector<TLigneResultat> LignesResultat(const std::vector<TEnregistrementDbf>& enregistrements);

// The line of a record under the list's heading.
std::string TexteLigne(const TLigneResultat& ligne);
// "h:mm".
std::string TexteDuree(std::int64_t minutes);

// The totals' lines: driving, work, availability, their sum, then the line of the 4S mode (the
// last two digits of M: 0 the highest value x 10, 1 the sums, else counts and durations).
std::vector<std::string> LignesTotaux(const std::vector<TLigneResultat>& lignes, std::int64_t m,
                                      const TMessages& messages);

// Lists the table's records and totals, waiting for a key after each full page and at the end.
void MontreResultats(console::TFenetres& fenetres, const TMessages& messages, const std::filesystem::path& table,
                     std::int64_t m);

}  // namespace karvelon::diag
