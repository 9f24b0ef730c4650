#pragma once
// The test child: a program the tests start in place of outside programs. It records its
// arguments and a report in its current folder, then follows the lines of CHILD.TXT there
// ("copy FROM TO", "fd N", "sleep MS", "signal N", "exit N"; see child/TestChild.cpp).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace karvelon::testing {

// Full name of the child program.
std::string TestChildProgram();

// The arguments the child recorded in folder; nothing when it has not run there.
std::optional<std::vector<std::string>> ChildArguments(const std::string& folder);

// The child's report in folder, key to value ("folder", "stdout", "nice", "fdN").
std::map<std::string, std::string> ChildReport(const std::string& folder);

}  // namespace karvelon::testing
