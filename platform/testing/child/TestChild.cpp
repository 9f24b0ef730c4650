// A small program the tests start in place of outside programs. In its current folder it writes
// ARGS.TXT (each argument followed by a NUL byte) and REPORT.TXT ("folder=", "stdout=" null or
// other, "nice=" lines), then follows the lines of CHILD.TXT when there is one:
//   copy FROM TO   copies a file (names taken from the current folder)
//   fd N           adds "fdN=open" or "fdN=closed" to the report
//   sleep MS       sleeps
//   await FILE     waits until the file exists (a minute at most): the test's go-ahead
//   out TEXT       writes TEXT and a new line on its standard output, err TEXT on its error
//   outs N         writes N numbered lines ("line 0", "line 1", ...) on its standard output
//   cat FILE       writes the file's bytes as they are on its standard output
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
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/testing/TestChild.h"

namespace {

namespace fs = std::filesystem;

// Unbuffered, so that the two outputs keep the order of the script.
void WriteBytes(int fd, const std::string& line) {
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t count = ::write(fd, line.data() + done, line.size() - done);
        if (count < 0 && errno != EINTR)
            return;
        if (count > 0)
            done += static_cast<std::size_t>(count);
    }
}

void WriteLine(int fd, const std::string& text) { WriteBytes(fd, text + "\n"); }

void WriteReport(int argc, char** argv) {
    std::ofstream arguments("ARGS.TXT", std::ios::binary);
    for (int i = 1; i < argc; ++i)
        arguments << argv[i] << '\0';
    // Written whole before the report that tells the caller the arguments are there.
    arguments.close();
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
    } else if (verb == "await") {
        std::string file;
        words >> file;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!fs::exists(file) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else if (verb == "out" || verb == "err") {
        std::string text;
        std::getline(words >> std::ws, text);
        WriteLine(verb == "out" ? 1 : 2, text);
    } else if (verb == "cat") {
        std::string file;
        words >> file;
        std::ifstream in(file, std::ios::binary);
        WriteBytes(1, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    } else if (verb == "outs") {
        int count = 0;
        words >> count;
        for (int i = 0; i < count; ++i)
            WriteLine(1, "line " + std::to_string(i));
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
