#pragma once
// The disc-scanner programs seen from the main program: the reading parameters of QXPARLE7.MEM,
// the command line built from them, and the start of a program with the wait for its end.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "acquisition/disc/LigneParametres.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// The disc's start in minutes after midnight from a time of day; 3000 (find the start on the
// disc) for midnight.
std::int64_t MinuteDebutDisque(TDateTime heureDebut);

// The items of the reading program's command line, each a blank, a letter, "=" and a value,
// closed by the disc-symbol filter.
std::string ParametresLecture(const TJeuParametresLecture& jeu, std::int64_t minuteDebut, const std::string& filtre);

// The longest wait for a program of time-out value t: t × 150 days.
std::chrono::milliseconds DelaiAttente(int t);

// The scanner programs and the state of their runs.
class TLumo7Externe {
public:
    TJeuParametresLecture JeuParametresLecture;
    // Set by the abort button while a program runs; cleared when a run starts.
    bool AbandonLecture = false;
    // The user interface's pending events, called every 200 ms while a program runs (none when
    // empty).
    std::function<void()> TraiteMessages;

    // Fills the set from the first line of the file; false, the set unchanged, when the file
    // can't be opened.
    bool LoadParametresLecture(const std::string& fileName);
    // The same for the file of the set number, looked for in folder (empty: the current folder).
    bool LoadJeuParametres(const std::string& numeroJeu, const std::string& folder = "");

    // Starts the program with the parameters as its one argument, in the working folder, at high
    // priority, shown or hidden, and waits for its end while the user interface runs. An abort
    // or the time-out kills it (exit code 1). The exit code, or -1 when it can't be started.
    int RunProgrammeAndWait(const std::string& programme, const std::string& parametres, const std::string& folder,
                            bool visible, int t);

    // Runs the scanner program of mode "A" (automatic reading), "S" (semi-automatic entry) or
    // "D" (test and set-up, language w) from folder, with the parameters of QXPARLE7.MEM there,
    // the disc-symbol filter u and the disc's start time. True when it ended with exit code 0.
    bool RunModuleLumo7(char mode, const std::string& w, const std::string& u, const std::string& folder,
                        TDateTime heureDebut);
};

// The process-wide instance the disc-entry form uses.
TLumo7Externe& GetLumo7Externe();

}  // namespace karvelon
