/*
 * Drives a terminal program through a private tmux server. The constructor writes the settings,
 * then starts a detached session whose shell runs the program and records its exit code in a file.
 * Later calls each run a short tmux client on the same socket to capture the screen or type keys,
 * and the waits poll the screen or the exit file until a deadline.
 */
#include "scanner-console/testing/TmuxSession.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/Process.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {

namespace {

constexpr auto kPas = std::chrono::milliseconds(50);
constexpr const char* kSession = "qx";

// tmux along PATH, empty when there is none.
std::string Tmux() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH element means the current folder: "/opt/bin::/bin" tries /opt/bin/tmux,
        // ./tmux, then /bin/tmux.
        const std::string candidate = (folder.empty() ? "." : folder) + "/tmux";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

}  // namespace

bool TmuxSession::Available() { return !Tmux().empty(); }

TmuxSession::TmuxSession(const std::string& folder, const std::vector<std::string>& command,
                         const std::vector<std::string>& environment)
    : socket_(folder + "/tmux.socket"), status_(folder + "/exit-status") {
    const std::string settings = folder + "/tmux.conf";
    // remain-on-exit keeps the last screen readable after the program ends; without it the pane,
    // and with it the session, would close. The status line is off because it would take one of
    // the 25 lines.
    std::ofstream(settings) << "set -g remain-on-exit on\nset -g status off\nset -g history-limit 0\n";
    std::vector<std::string> arguments = {"-f", settings, "new-session", "-d", "-s", kSession,
                                          "-x", "80", "-y", "25", "-c", folder};
    for (const std::string& variable : environment) {
        arguments.push_back("-e");
        arguments.push_back(variable);
    }
    // A shell notes the program's exit code: the tmux server does not always collect it.
    arguments.insert(arguments.end(), {"--", "/bin/sh", "-c", "status=$1; shift; \"$@\"; echo $? > \"$status\"", "sh",
                                       status_});
    // The words after "sh" become $1 onwards: the status file first, which the script shifts away,
    // then the command. "$@" passes them on unsplit, so spaces in arguments need no quoting.
    arguments.insert(arguments.end(), command.begin(), command.end());
    // The server it starts keeps the client's outputs: they go nowhere, never to a pipe read here.
    platform::ProcessStart start;
    start.program = Tmux();
    start.arguments = {"-u", "-S", socket_};
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    start.shown = false;
    const std::unique_ptr<platform::Process> client =
        Available() ? platform::Process::Start(start) : nullptr;
    // The session is detached, so this waits for the tmux client to finish, not for the program.
    if (!client || client->Wait() != 0)
        throw std::runtime_error("tmux cannot start the program");
}

TmuxSession::~TmuxSession() { Run({"kill-server"}); }

ProgramRun TmuxSession::Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"-u", "-S", socket_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(Tmux(), all);
}

std::vector<std::string> TmuxSession::Screen() const {
    std::vector<std::string> lines;
    std::istringstream in(Run({"capture-pane", "-p", "-t", kSession}).output);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    // Callers can index 25 lines even when the capture gave fewer, as after a failed call; the
    // added ones are empty.
    lines.resize(25);
    return lines;
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds limit) const {
    return ScreenWith(text, limit).has_value();
}

std::optional<std::vector<std::string>> TmuxSession::ScreenWith(const std::string& text,
                                                                std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The test comes after the body, so a limit of zero still reads the screen once. Text that
    // runs over two screen lines is not found.
    do {
        std::vector<std::string> screen = Screen();
        for (const std::string& line : screen)
            if (line.find(text) != std::string::npos)
                return screen;
        std::this_thread::sleep_for(kPas);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys", "-t", kSession};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Run(arguments);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        std::ifstream file(status_);
        std::string line;
        // Reaching the end of the file before a newline means the shell has not finished writing:
        // "1" alone is read again later, "1" with its newline is taken.
        if (std::getline(file, line) && !file.eof())
            return std::stoi(line);
        std::this_thread::sleep_for(kPas);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

}  // namespace karvelon::testing
