#pragma once
// Test-only: a program run in an 80 x 25 terminal of a private tmux server (its own socket, its
// own settings), its screen read and keys typed, its exit code noted in a file of the folder, the
// server ended with the session.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {

class TmuxSession {
public:
    // True when tmux can be run.
    static bool Available();

    // Starts the server, its socket and settings in folder, running command (program and
    // arguments, no shell) in that working folder, with the variables ("NAME=value") added.
    // std::runtime_error when tmux can't start it.
    TmuxSession(const std::string& folder, const std::vector<std::string>& command,
                const std::vector<std::string>& environment = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The 25 lines of the screen, without trailing blanks.
    std::vector<std::string> Screen() const;
    // Waits until a line of the screen holds the text; false after the limit.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // The same, giving the screen read that held it: what stands beside the text then, however
    // soon the program draws something else.
    std::optional<std::vector<std::string>> ScreenWith(const std::string& text,
                                                       std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Keys by tmux's names ("Escape", "Space", "Up") or as plain characters.
    void SendKeys(const std::vector<std::string>& keys) const;
    // The program's exit code once it has ended; nothing when it still runs after the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    ProgramRun Run(const std::vector<std::string>& arguments) const;

    std::string socket_;
    std::string status_;  // the file the program's exit code is written to
};

}  // namespace karvelon::testing
