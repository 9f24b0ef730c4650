// A small program the tests start in place of outside programs. In its current folder it writes
// ARGS.TXT (each argument followed by a NUL byte) and REPORT.TXT ("folder=", "stdout=" null or
// other, "nice=" lines), then follows the lines of CHILD.TXT when there is one:
//   copy FROM TO   copies a file (names taken from the current folder)
//   fd N           adds "fdN=open" or "fdN=closed" to the report
//   sleep MS       sleeps
//   signal N       raises the signal
//   exit N         ends with that code (the end of the lines ends with 0)
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/testing/TestChild.h"

namespace {

namespace fs = std::filesystem;

void WriteReport(int argc, char** argv) {
    std::ofstream arguments("ARGS.TXT", std::ios::binary);
    for (int i = 1; i < argc; ++i)
        arguments << argv[i] << '\0';
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    std::ofstream report("REPORT.TXT", std::ios::binary);
    report << "folder=" << fs::current_path().string() << "\n"
           << "stdout=" << karvelon::testing::StandardOutputKind() << "\n"
           << "nice=" << nice << "\n";
}

// Follows one line of CHILD.TXT; false when the line ends the program.
bool Follow(const std::string& line, int& exitCode) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "copy") {
        std::string from, to;
        words >> from >> to;
        std::error_code ignored;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ignored);
    } else if (verb == "fd") {
        int fd = -1;
        words >> fd;
        std::ofstream report("REPORT.TXT", std::ios::binary | std::ios::app);
        report << "fd" << fd << "=" << (::fcntl(fd, F_GETFD) >= 0 ? "open" : "closed") << "\n";
    } else if (verb == "sleep") {
        int ms = 0;
        words >> ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (verb == "signal") {
        int signal = 0;
        words >> signal;
        ::raise(signal);
    } else if (verb == "exit") {
        words >> exitCode;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    WriteReport(argc, argv);
    std::ifstream script("CHILD.TXT");
    int exitCode = 0;
    for (std::string line; std::getline(script, line);)
        if (!Follow(line, exitCode))
            break;
    return exitCode;
}
