#include "acquisition/disc/Lumo7Externe.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/CodePage.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongueurChamp = 10;
constexpr std::size_t kLongueurLigneLue = 4096;  // only the first 75 columns count
constexpr std::int64_t kChercheDebut = 3000;
constexpr auto kPasAttente = std::chrono::milliseconds(200);
constexpr int kCodeAbandon = 1;

// The characters of columns first to last (1-based) that the line holds.
std::string Colonnes(std::string_view ligne, std::size_t premiere, std::size_t derniere) {
    if (premiere > ligne.size())
        return {};
    const std::string octets(ligne.substr(premiere - 1, std::min(derniere - premiere + 1, kLongueurChamp)));
    return platform::Cp1252ToUtf8(octets);
}

// A whole number written with optional leading blanks and sign, nothing else.
std::optional<std::int64_t> Entier(std::string_view texte) {
    texte.remove_prefix(std::min(texte.find_first_not_of(' '), texte.size()));
    if (!texte.empty() && texte.front() == '+')
        texte.remove_prefix(1);
    std::int64_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

// The first line of a text file (its first bytes at the most); nothing when it can't be opened.
std::optional<std::string> PremiereLigne(const fs::path& fichier) {
    std::error_code erreur;
    std::ifstream in;
    if (fs::is_regular_file(fichier, erreur))
        in.open(fichier, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    std::string octets(kLongueurLigneLue, '\0');
    in.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    octets.resize(static_cast<std::size_t>(in.gcount()));
    return octets.substr(0, octets.find_first_of("\r\n"));
}

struct TProgrammeLumo7 {
    char Mode;
    const char* Fichier;
    bool Visible;
    int T;
};

constexpr TProgrammeLumo7 kProgrammes[] = {
    {'A', "QXLECTSD.EXE", false, 30},
    {'S', "QXSEMISD.EXE", false, 300},
    {'D', "QXDIAG7.EXE", true, 300},
};

const TProgrammeLumo7* ProgrammeDuMode(char mode) {
    for (const TProgrammeLumo7& programme : kProgrammes)
        if (programme.Mode == mode)
            return &programme;
    return nullptr;
}

// The program file in any case, also without ".EXE"; the name as given when there is none.
fs::path CheminProgramme(const fs::path& folder, const std::string& fichier) {
    if (auto trouve = platform::FindNoCase(folder, fichier))
        return *trouve;
    if (auto trouve = platform::FindNoCase(folder, fs::path(fichier).stem().string()))
        return *trouve;
    return folder / fichier;
}

}  // namespace

std::string TrimLeadingBlanks(const std::string& texte) {
    std::size_t debut = 0;
    while (debut + 1 < texte.size() && texte[debut] == ' ')
        ++debut;
    return texte.substr(debut);
}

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

std::string NomFichierJeuParametres(const std::string& numeroJeu) {
    const std::optional<std::int64_t> numero = Entier(numeroJeu);
    if (!numero || *numero < 0)
        return "QXPARLE7.MEM";
    return (*numero < 10 ? "QXPARLE" : "QXPARL") + std::to_string(*numero) + ".MEM";
}

std::int64_t MinuteDebutDisque(TDateTime heureDebut) {
    const std::int64_t minute = DelphiRound(heureDebut * 24 * 60);
    return minute == 0 ? kChercheDebut : minute;
}

std::string ParametresLecture(const TJeuParametresLecture& jeu, std::int64_t minuteDebut, const std::string& filtre) {
    const std::string m = std::to_string(Entier(jeu.M).value_or(0));
    std::string items;
    const auto item = [&items](char lettre, const std::string& valeur) {
        items += ' ';
        items += lettre;
        items += '=';
        items += valeur;
    };
    item('M', m);
    item('K', TrimLeadingBlanks(jeu.K));
    item('A', TrimLeadingBlanks(jeu.A));
    item('P', TrimLeadingBlanks(jeu.P));
    item('S', TrimLeadingBlanks(jeu.S));
    item('T', TrimLeadingBlanks(jeu.T));
    item('D', TrimLeadingBlanks(jeu.D));
    item('U', jeu.U);
    item('H', std::to_string(minuteDebut));
    item('O', jeu.O);
    item('L', jeu.L);
    item('C', jeu.C);
    item('X', TrimLeadingBlanks(jeu.X));
    item('Y', TrimLeadingBlanks(jeu.Y));
    item('Z', TrimLeadingBlanks(jeu.Z));
    item('Q', "");
    item('U', filtre);
    return items;
}

std::chrono::milliseconds DelaiAttente(int t) {
    using Jours = std::chrono::duration<std::int64_t, std::ratio<86400>>;
    return Jours(static_cast<std::int64_t>(t) * 150);
}

bool TLumo7Externe::LoadParametresLecture(const std::string& fileName) {
    const std::optional<std::string> ligne = PremiereLigne(platform::ResolveNoCase(fileName));
    if (!ligne)
        return false;
    JeuParametresLecture = LitLigneParametres(*ligne);
    return true;
}

bool TLumo7Externe::LoadJeuParametres(const std::string& numeroJeu, const std::string& folder) {
    return LoadParametresLecture((fs::path(folder) / NomFichierJeuParametres(numeroJeu)).string());
}

int TLumo7Externe::RunProgrammeAndWait(const std::string& programme, const std::string& parametres,
                                       const std::string& folder, bool visible, int t) {
    AbandonLecture = false;
    platform::ProcessStart start;
    start.program = programme;
    start.arguments = {parametres};
    start.workingFolder = folder;
    start.highPriority = true;
    start.shown = visible;
    const std::unique_ptr<platform::Process> process = platform::Process::Start(start);
    if (!process)
        return -1;
    platform::WaitOptions attente;
    attente.step = kPasAttente;
    attente.pump = TraiteMessages;
    attente.abort = [this] { return AbandonLecture; };
    attente.limit = DelaiAttente(t);
    attente.killedExitCode = kCodeAbandon;
    return platform::WaitPumping(*process, attente);
}

bool TLumo7Externe::RunModuleLumo7(char mode, const std::string& w, const std::string& u, const std::string& folder,
                                   TDateTime heureDebut) {
    const TProgrammeLumo7* programme = ProgrammeDuMode(mode);
    if (!programme)
        return false;
    const std::int64_t minuteDebut = MinuteDebutDisque(heureDebut);
    LoadJeuParametres("", folder);
    const std::string parametres =
        mode == 'D' ? "B K W=" + w : ParametresLecture(JeuParametresLecture, minuteDebut, u);
    const fs::path chemin = CheminProgramme(folder, programme->Fichier);
    return RunProgrammeAndWait(chemin.string(), parametres, chemin.parent_path().string(), programme->Visible,
                               programme->T) == 0;
}

TLumo7Externe& GetLumo7Externe() {
    static TLumo7Externe instance;
    return instance;
}

}  // namespace karvelon
