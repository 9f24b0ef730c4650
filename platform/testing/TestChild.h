#pragma once
// The test child: a program the tests start in place of outside programs. It records its
// arguments and a report in its current folder, then follows the lines of CHILD.TXT there
// ("copy FROM TO", "fd N", "sleep MS", "await FILE", "out TEXT", "err TEXT", "outs N", "cat FILE",
// "signal N", "exit N"; see child/TestChild.cpp).
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace karvelon::testing {

// Full name of the child program.
std::string TestChildProgram();

// The arguments the child recorded in folder; nothing when it has not run there, or while it is
// still writing them (its report, written after them, is not there yet).
std::optional<std::vector<std::string>> ChildArguments(const std::string& folder);

// The child's report in folder, key to value ("folder", "stdout", "nice", "fdN").
std::map<std::string, std::string> ChildReport(const std::string& folder);

// Where this program's standard output goes, as the child reports its own: "null" (the null
// device), "other" or "closed".
inline std::string StandardOutputKind() {
    struct stat out {};
    struct stat null {};
    if (::fstat(1, &out) != 0)
        return "closed";
    const bool isNull = ::stat("/dev/null", &null) == 0 && S_ISCHR(out.st_mode) && out.st_rdev == null.st_rdev;
    return isNull ? "null" : "other";
}

}  // namespace karvelon::testing
