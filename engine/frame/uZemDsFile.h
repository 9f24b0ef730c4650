#pragma once
// Rule text file: numbered texts of one section of an 8-bit (Windows-1252) text file.
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/frame/uzemDictionnaireDonnee.h"
#include "platform/CodePage.h"  // Cp1252ToUtf8, the text decoding

namespace karvelon {

// Numbered rule texts 0 to 300, each at most 80 characters (UTF-8), all empty when created.
constexpr int kTailleFIArray = 301;
constexpr std::size_t kLongueurTexteRegle = 80;
using TFIArray = std::array<std::string, kTailleFIArray>;

// Default name of the rule text file and of its section.
inline constexpr const char* kNomFichierTexte = "DSFRENCH.INI";
inline constexpr const char* kNomSectionTexte = "FrmEdGene";

class TDsFile {
public:
    explicit TDsFile(std::string NomFichier) : nomFichier_(std::move(NomFichier)) {}

    const std::string& NomFichier() const { return nomFichier_; }

    // Reads the entries Mini..Maxi of the section into Table (entries outside 0..300 are not
    // kept). Result 1 when at least one entry was stored, 2 when there is no file name or no such
    // file, -1 otherwise.
    //
    // A section is selected by a header line whose text between "[" and the next "]" contains
    // Section (exact case); before that, text from ";" on is a comment. The lines after the
    // header, up to the next line holding "[", are entries "NNN...²text²...": NNN the number on
    // three decimal digits (a line without them is skipped), the text running from the first
    // "²" to the next "²" or the end of the line, cut to 80 characters. A line without "²" is
    // skipped; a number above Maxi ends the reading. A later entry replaces an earlier one of the
    // same number; the line that ends a section is not itself read as a header. Every line is
    // read, the last one too when no line end follows it.
    int Load(const std::string& Section, TFIArray& Table, int Maxi, int Mini) const;

private:
    std::string nomFichier_;
};

// Genre -1 or -2 clears the file name; otherwise an empty name becomes "DSFRENCH.INI". When the
// file Dossier + NomFichier (the folder used as given, with its own trailing separator) does not
// exist the name is cleared. Then the section is read into Table; the result is TDsFile::Load's.
int LoadFichierTexte(int Genre, const std::string& Dossier, std::string NomFichier, int Maxi,
                     int Mini, TFIArray& Table, const std::string& Section);

// A rule module's texts 0..300: Table is emptied, then filled from the folder, file and section
// of REPFICHIERTEXTE, NOMFICHIERTEXTE and NOMSECTION in Dico when LireDictionnaire is set (else
// no folder, "DSFRENCH.INI" and "FrmEdGene"). The result is LoadFichierTexte's.
int ChargeTextesRegles(const TZemDictionnaireDonnee& Dico, bool LireDictionnaire,
                       TFIArray& Table);

}  // namespace karvelon
