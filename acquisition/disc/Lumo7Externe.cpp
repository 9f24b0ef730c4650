/*
 * Builds the command line of an external scanner program, starts it and waits for its end.
 * RunModuleLumo7 is the full path: the mode selects a program, the parameter file in the folder
 * refreshes the set held by the object, and the exit code decides success. The object keeps its
 * parameter set between runs, while the abort flag is cleared at the start of each.
 */
#include "acquisition/disc/Lumo7Externe.h"

#include <filesystem>
#include <optional>

#include "platform/FileNames.h"
#include "platform/Process.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kChercheDebut = 3000;
constexpr auto kPasAttente = std::chrono::milliseconds(200);
// Not 0, so RunModuleLumo7 reports an aborted or timed-out run as false.
constexpr int kCodeAbandon = 1;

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
    // Tries QXLECTSD.EXE, then QXLECTSD, in any case.
    if (auto trouve = platform::FindNoCase(folder, fichier))
        return *trouve;
    if (auto trouve = platform::FindNoCase(folder, fs::path(fichier).stem().string()))
        return *trouve;
    return folder / fichier;
}

}  // namespace

std::int64_t MinuteDebutDisque(TDateTime heureDebut) {
    // The time is a fraction of a day, so 0.25 gives 360. A date part would count too: 1.25 gives
    // 1800. Times that round to minute 0 are treated as midnight.
    const std::int64_t minute = DelphiRound(heureDebut * 24 * 60);
    return minute == 0 ? kChercheDebut : minute;
}

std::string ParametresLecture(const TJeuParametresLecture& jeu, std::int64_t minuteDebut, const std::string& filtre) {
    // M is sent as a whole number, and as 0 when the field isn't one.
    const std::string m = std::to_string(LitEntierChamp(jeu.M).value_or(0));
    std::string items;
    const auto item = [&items](char lettre, const std::string& valeur) {
        items += ' ';
        items += lettre;
        items += '=';
        items += valeur;
    };
    item('M', m);
    // Right-aligned fields lose their padding, while the one-column fields U, O, L and C go out as
    // read. With the default line and start 3000 the items begin M=1200 K=0.95 A=1.70 P=0 S=0.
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
    // The letter U appears twice: earlier with the set's own field, here with the filter as the
    // last item.
    item('U', filtre);
    return items;
}

std::chrono::milliseconds DelaiAttente(int t) {
    using Jours = std::chrono::duration<std::int64_t, std::ratio<86400>>;
    // Counted in 64 bits: 300 gives 45000 days, or 3888000000000 milliseconds, far beyond a 32-bit
    // number.
    return Jours(static_cast<std::int64_t>(t) * 150);
}

bool TLumo7Externe::LoadParametresLecture(const std::string& fileName) {
    std::optional<TJeuParametresLecture> jeu = LitFichierParametres(fileName);
    if (!jeu)
        return false;
    // Replaced only after a successful read, so a failure keeps the earlier set.
    JeuParametresLecture = std::move(*jeu);
    return true;
}

bool TLumo7Externe::LoadJeuParametres(const std::string& numeroJeu, const std::string& folder) {
    return LoadParametresLecture((fs::path(folder) / NomFichierJeuParametres(numeroJeu)).string());
}

int TLumo7Externe::RunProgrammeAndWait(const std::string& programme, const std::string& parametres,
                                       const std::string& folder, bool visible, int t) {
    // Cleared before the start, or an abort left from an earlier run would end this one at once.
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
    // Reads the live flag through this, so the object has to outlive the wait. The flag is a plain
    // bool and should be set on the waiting thread, for instance from TraiteMessages.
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
    // The result isn't checked: when the file can't be opened, the set already held is used. Mode
    // D sends only the language and uses neither the set, the filter nor the start time.
    LoadJeuParametres("", folder);
    const std::string parametres =
        mode == 'D' ? "B K W=" + w : ParametresLecture(JeuParametresLecture, minuteDebut, u);
    const fs::path chemin = CheminProgramme(folder, programme->Fichier);
    return RunProgrammeAndWait(chemin.string(), parametres, chemin.parent_path().string(), programme->Visible,
                               programme->T) == 0;
}

TLumo7Externe& GetLumo7Externe() {
    // Created at the first call and shared by all callers, along with its parameter set and abort
    // flag.
    static TLumo7Externe instance;
    return instance;
}

}  // namespace karvelon
