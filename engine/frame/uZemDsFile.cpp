/*
 * Fills a fixed table with the numbered texts of one section of a Windows-1252 file, converted to
 * UTF-8. ChargeTextesRegles chooses folder, file and section and empties the table,
 * LoadFichierTexte settles the file name, and TDsFile::Load reads line by line. Load writes only
 * the entries it finds, so a caller that skips ChargeTextesRegles keeps the table's earlier
 * content elsewhere.
 */
#include "engine/frame/uZemDsFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace karvelon {

namespace {

// Searched as a single byte, so lines must be split before their conversion to UTF-8, where this
// character takes two.
constexpr char kSeparateurTexte = static_cast<char>(0xB2);  // "²" in Windows-1252

// A folder is not a regular file and gives false; the error_code overload keeps file system errors
// from throwing.
bool FichierExiste(const std::string& nom) {
    std::error_code ec;
    return !nom.empty() && std::filesystem::is_regular_file(nom, ec);
}

// A header line selects the section when its text between "[" and the next "]" holds it.
bool EnteteChoisie(const std::string& ligne, const std::string& section) {
    const std::size_t ouvre = ligne.find('[');
    if (ouvre == std::string::npos) return false;
    const std::size_t ferme = ligne.find(']', ouvre + 1);
    if (ferme == std::string::npos) return false;
    // Containing is enough: "FrmEdGene" also selects "[FrmEdGene2]", and an empty section selects
    // any complete header.
    return platform::Cp1252ToUtf8(ligne.substr(ouvre + 1, ferme - ouvre - 1)).find(section) !=
           std::string::npos;
}

// Number on the first three characters, or -1 when they are not three decimal digits.
int NumeroEntree(const std::string& ligne) {
    if (ligne.size() < 3) return -1;
    int numero = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (ligne[i] < '0' || ligne[i] > '9') return -1;
        numero = numero * 10 + (ligne[i] - '0');
    }
    return numero;
}

// Reads lines split at LF, without their CR; the last line is returned even without a line end.
bool LitLigne(std::istream& in, std::string& ligne) {
    if (!std::getline(in, ligne)) return false;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    return true;
}

}  // namespace

int TDsFile::Load(const std::string& Section, TFIArray& Table, int Maxi, int Mini) const {
    if (!FichierExiste(nomFichier_)) return 2;
    std::ifstream in(nomFichier_, std::ios::binary);
    if (!in) return 2;

    bool stocke = false;
    bool dansSection = false;
    std::string ligne;
    while (LitLigne(in, ligne)) {
        if (!dansSection) {
            const std::string utile = ligne.substr(0, ligne.find(';'));
            dansSection = !utile.empty() && EnteteChoisie(utile, Section);
            continue;
        }
        // A "[" anywhere in the line closes the section, even inside a text. Reading goes on, so a
        // later matching header opens it again.
        if (ligne.find('[') != std::string::npos) {
            dansSection = false;
            continue;
        }
        const std::size_t debut = ligne.find(kSeparateurTexte);
        const int numero = NumeroEntree(ligne);
        if (debut == std::string::npos || numero < 0 || numero < Mini) continue;
        // This leaves the whole file, not just the section, so entries have to be in ascending
        // order to be read in full.
        if (numero > Maxi) break;
        const std::size_t fin = ligne.find(kSeparateurTexte, debut + 1);
        // In "012x²ABC²" the marks are at 4 and 8, giving 8 - 4 - 1 = 3 characters.
        const std::size_t longueur = (fin == std::string::npos ? ligne.size() : fin) - debut - 1;
        // Maxi may exceed the table, so this bound protects the write.
        if (numero < kTailleFIArray) {
            // The cut is made before conversion, while one byte is one character, so no UTF-8
            // sequence is split.
            Table[static_cast<std::size_t>(numero)] =
                platform::Cp1252ToUtf8(ligne.substr(debut + 1, std::min(longueur, kLongueurTexteRegle)));
            stocke = true;
        }
    }
    return stocke ? 1 : -1;
}

int LoadFichierTexte(int Genre, const std::string& Dossier, std::string NomFichier, int Maxi,
                     int Mini, TFIArray& Table, const std::string& Section) {
    if (Genre == -1 || Genre == -2)
        NomFichier.clear();
    else if (NomFichier.empty())
        NomFichier = kNomFichierTexte;
    // With the name cleared, Dossier alone goes to Load, which returns 2 unless Dossier itself
    // names a regular file.
    if (!FichierExiste(Dossier + NomFichier)) NomFichier.clear();
    return TDsFile(Dossier + NomFichier).Load(Section, Table, Maxi, Mini);
}

int ChargeTextesRegles(const TZemDictionnaireDonnee& Dico, bool LireDictionnaire,
                       TFIArray& Table) {
    std::string dossier, nom = kNomFichierTexte, section = kNomSectionTexte;
    if (LireDictionnaire) {
        dossier = Dico.LitTexte("REPFICHIERTEXTE", dossier);
        nom = Dico.LitTexte("NOMFICHIERTEXTE", nom);
        section = Dico.LitTexte("NOMSECTION", section);
    }
    Table.fill(std::string());
    return LoadFichierTexte(0, dossier, nom, kTailleFIArray - 1, 0, Table, section);
}

}  // namespace karvelon
