/*
 * Reads back what the test child left in a folder: its arguments as a list and its report as a
 * map. The report's presence is the sign that the arguments are complete, so a caller can repeat
 * ChildArguments until it gives a value.
 */
#include "platform/testing/TestChild.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace karvelon::testing {

namespace {

// An empty file gives an empty string, not nullopt, so a child started without arguments yields an
// empty list.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string TestChildProgram() { return KARVELON_TEST_CHILD; }

std::optional<std::vector<std::string>> ChildArguments(const std::string& folder) {
    if (!std::filesystem::exists(std::filesystem::path(folder) / "REPORT.TXT"))
        return std::nullopt;
    const std::optional<std::string> bytes = ReadWhole(std::filesystem::path(folder) / "ARGS.TXT");
    if (!bytes)
        return std::nullopt;
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    // A NUL ends each argument rather than separating two, so empty ones survive: "a", NUL, NUL
    // gives "a" and "".
    for (std::string::size_type end; (end = bytes->find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(bytes->substr(start, end - start));
    return arguments;
}

std::map<std::string, std::string> ChildReport(const std::string& folder) {
    std::map<std::string, std::string> report;
    std::ifstream in(std::filesystem::path(folder) / "REPORT.TXT");
    for (std::string line; std::getline(in, line);) {
        // Only the first '=' splits, so a value may hold more of them. A repeated key keeps its
        // last value.
        const std::string::size_type equal = line.find('=');
        if (equal != std::string::npos)
            report[line.substr(0, equal)] = line.substr(equal + 1);
    }
    return report;
}

}  // namespace karvelon::testing
