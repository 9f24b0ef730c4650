/*
 * Converts between the scanner's fixed-column parameter line and a set of fifteen text fields, and
 * reads or rewrites the small files that hold it. Reading picks fixed columns and keeps their
 * blanks, while writing gives each field a slot of 5 columns, so both sides have to agree on order
 * and position. Failures to open or write come back as an empty optional or false.
 */
#include "acquisition/disc/LigneParametres.h"

#include <charconv>
#include <exception>
#include <fstream>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongueurChamp = 10;
constexpr std::size_t kColonnesChamp = 5;
constexpr std::size_t kLongueurLigneLue = 4096;  // only the first 75 columns count

// The characters of columns first to last (1-based) that the line holds.
std::string Colonnes(std::string_view ligne, std::size_t premiere, std::size_t derniere) {
    // A line that stops before the field gives an empty string, and one that stops inside it gives
    // the part present.
    if (premiere > ligne.size())
        return {};
    const std::string octets(ligne.substr(premiere - 1, std::min(derniere - premiere + 1, kLongueurChamp)));
    return platform::Cp1252ToUtf8(octets);
}

// A field in its 5 columns.
std::string Champ(const std::string& valeur) {
    // Converted first, so that the padding and the cut count columns of the file and not UTF-8
    // bytes: 1.70 gets one blank in front.
    std::string octets = platform::Utf8ToCp1252(valeur);
    if (octets.size() < kColonnesChamp)
        octets.insert(0, kColonnesChamp - octets.size(), ' ');
    return octets.substr(0, kColonnesChamp);
}

}  // namespace

std::optional<std::string> LitPremiereLigneFichier(const fs::path& chemin) {
    const fs::path fichier = platform::ResolveNoCase(chemin);
    std::error_code erreur;
    std::ifstream in;
    if (fs::is_regular_file(fichier, erreur))
        in.open(fichier, std::ios::binary);
    // An empty file isn't a failure: it opens and yields an empty line.
    if (!in.is_open())
        return std::nullopt;
    std::string octets(kLongueurLigneLue, '\0');
    in.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    octets.resize(static_cast<std::size_t>(in.gcount()));
    // Without a line end, find_first_of gives npos and everything read is the line, 4096 bytes at
    // most.
    return octets.substr(0, octets.find_first_of("\r\n"));
}

bool EcritLigneFichier(const fs::path& fichier, const std::string& ligne) {
    try {
        platform::WriteFileAtomic(platform::ResolveNoCase(fichier), ligne + "\r\n");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string TrimLeadingBlanks(const std::string& texte) {
    std::size_t debut = 0;
    // Written as debut + 1 because size() - 1 would wrap around for an empty text.
    while (debut + 1 < texte.size() && texte[debut] == ' ')
        ++debut;
    return texte.substr(debut);
}

std::optional<std::int64_t> LitEntierChamp(std::string_view texte) {
    // from_chars takes a minus but neither blanks nor a plus, so these go first. Anything left
    // after the digits, even a blank, or a value beyond 64 bits gives no number.
    texte.remove_prefix(std::min(texte.find_first_not_of(' '), texte.size()));
    if (!texte.empty() && texte.front() == '+')
        texte.remove_prefix(1);
    std::int64_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

// Each range ends where a 5-column slot ends but may begin later: S has slot 6 to 10 and is read
// from 8 to 10, so a right-aligned 0 comes back with two blanks before it.
TJeuParametresLecture LitLigneParametres(std::string_view ligne) {
    TJeuParametresLecture jeu;
    jeu.Reserve = Colonnes(ligne, 3, 5);
    jeu.S = Colonnes(ligne, 8, 10);
    jeu.P = Colonnes(ligne, 13, 15);
    jeu.A = Colonnes(ligne, 17, 20);
    jeu.K = Colonnes(ligne, 22, 25);
    jeu.X = Colonnes(ligne, 28, 30);
    jeu.Y = Colonnes(ligne, 33, 35);
    jeu.Z = Colonnes(ligne, 38, 40);
    jeu.O = Colonnes(ligne, 45, 45);
    jeu.U = Colonnes(ligne, 50, 50);
    jeu.C = Colonnes(ligne, 55, 55);
    jeu.M = Colonnes(ligne, 57, 60);
    jeu.T = Colonnes(ligne, 62, 65);
    jeu.D = Colonnes(ligne, 67, 70);
    jeu.L = Colonnes(ligne, 75, 75);
    return jeu;
}

std::string EcritLigneParametres(const TJeuParametresLecture& jeu) {
    std::string ligne;
    // The order of this list is the column layout. Moving an entry shifts the fields that
    // LitLigneParametres finds at fixed places.
    for (const std::string* champ : {&jeu.Reserve, &jeu.S, &jeu.P, &jeu.A, &jeu.K, &jeu.X, &jeu.Y, &jeu.Z, &jeu.O,
                                     &jeu.U, &jeu.C, &jeu.M, &jeu.T, &jeu.D, &jeu.L})
        ligne += Champ(*champ);
    return ligne;
}

std::optional<TJeuParametresLecture> LitFichierParametres(const fs::path& fichier) {
    const std::optional<std::string> ligne = LitPremiereLigneFichier(fichier);
    if (!ligne)
        return std::nullopt;
    return LitLigneParametres(*ligne);
}

bool EcritFichierParametres(const fs::path& fichier, const TJeuParametresLecture& jeu) {
    return EcritLigneFichier(fichier, EcritLigneParametres(jeu));
}

std::string NomFichierJeuParametres(const std::string& numeroJeu) {
    const std::optional<std::int64_t> numero = LitEntierChamp(numeroJeu);
    if (!numero || *numero < 0)
        return "QXPARLE7.MEM";
    // Rebuilt from the number, so leading zeros vanish: 3 gives QXPARLE3.MEM, 07 gives
    // QXPARLE7.MEM and 12 gives QXPARL12.MEM.
    return (*numero < 10 ? "QXPARLE" : "QXPARL") + std::to_string(*numero) + ".MEM";
}

}  // namespace karvelon
