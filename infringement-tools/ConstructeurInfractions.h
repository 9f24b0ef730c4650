#pragma once
// The reference-file builder: a list of infringements (CSV, fields separated by ";") becomes an
// infringement reference file in one of three formats. The input, header and internal-infringements
// files are bytes copied as they stand; the output is written whole or not at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "infringement-tools/FichierReference.h"

namespace karvelon {

enum class TFormatInfractions { Bulgare = 0, France2010 = 1, Complement = 2 };

// The format names as the window lists them.
inline constexpr const char* kNomsFormatsInfractions[] = {
    "Format Bulgare / Bulgarian format",
    "Décret sanctions France 2010 / Special format France 2010",
    "Fichier complémentaire / Special infringement file"};

inline constexpr const char* kEntreeIntrouvable = "Fichier d'entrée introuvable / Input file not found";
inline constexpr const char* kErreurConversion = "Erreur de conversion / Build error";
inline constexpr const char* kConversionTerminee = "Conversion terminée / File complete";

// The names of the files read beside the input, found in the folder in any case.
struct TFichiersAnnexes {
    const char* entete;
    const char* internes;  // nullptr: none
};
TFichiersAnnexes FichiersAnnexes(TFormatInfractions format);

// The fields of an input line, numbered from 1: Champ(champs, n) is empty beyond the last.
std::vector<std::string_view> ChampsCsv(std::string_view ligne);
std::string_view Champ(const std::vector<std::string_view>& champs, std::size_t numero);

// A code that is never converted (its first 10 characters compared exactly).
bool CodeExclu(std::string_view code);
// Format 1's internal code of an infringement code (empty when the table has none).
std::string_view CodeInterne2010(std::string_view code);
// Format 1's regulation: "CEE" is "UE".
std::string_view ReglementationFrance2010(std::string_view valeur);
// Format 2's regulation: "CEE" is "UE", "ARV1"/"OLR1" "OTR1", "ARV2"/"OLR2" "OTR2".
std::string_view ReglementationComplement(std::string_view valeur);

// Appends the empty line and the I lines of one input line; false (nothing appended) for a heading
// (no digit in field 1) or an excluded code.
bool AjouteInfraction(TEcrivainReference& ecrivain, std::string_view ligne, TFormatInfractions format);

// The output name once the complementary format is chosen: "INFRACTION-C." + the three characters
// before a final "REF" (any case), else "INFRACTION-C.xxx.REF".
std::string NomSortieComplement(std::string_view nom);

// The lines of a text (CR, LF or CR LF end a line).
std::vector<std::string_view> LignesTexte(std::string_view texte);

enum class TIssueConstruction { Terminee, EntreeIntrouvable, ErreurConversion };

// Builds the output from the input; the header and internal-infringements files are looked up
// in dossierAnnexes. On any error the output is left as it was.
TIssueConstruction ConstruitFichierInfractions(const std::filesystem::path& entree,
                                               const std::filesystem::path& sortie,
                                               TFormatInfractions format,
                                               const std::filesystem::path& dossierAnnexes);

}  // namespace karvelon
