#pragma once
// What the semi-automatic entry's tests share: hand-reading scripts for the simulated scanner and
// the records of a written table.
#include <cstdint>
#include <string>
#include <vector>

namespace karvelon::testing {

// A run of the day: minutes first to last (from 0) under one activity key.
struct HandRun {
    char letter;  // "C", "T", "D", "R"
    int first;
    int last;
};

// The simulator's hand states for the runs, one at each end of a run, then the end key (40) at
// the position given.
inline std::string HandScript(const std::vector<HandRun>& runs, int endPosition) {
    std::string script;
    for (const HandRun& run : runs) {
        const int code = run.letter == 'C' ? 4 : run.letter == 'T' ? 8 : run.letter == 'D' ? 16 : 32;
        script += "hand = " + std::to_string(code) + " " + std::to_string(run.first) + "\n";
        script += "hand = " + std::to_string(code) + " " + std::to_string(run.last) + "\n";
    }
    return script + "hand = 40 " + std::to_string(endPosition) + "\n";
}

// The first characters of each record of a table (DS_JOU to DS_FIM: day, letter, start, end).
inline std::vector<std::string> RecordStarts(const std::string& table) {
    std::vector<std::string> starts;
    if (table.size() < 706)
        return starts;
    const std::size_t count = static_cast<unsigned char>(table[4]) + 256u * static_cast<unsigned char>(table[5]);
    for (std::size_t i = 0; i < count && 705 + (i + 1) * 66 <= table.size(); ++i)
        starts.push_back(table.substr(705 + i * 66 + 4, 10));
    return starts;
}

// A whole record of the semi-automatic entry from its day, letter, start and end.
inline std::string SemiRecord(const std::string& start) {
    return "    " + start + "   00000" + std::string(28 + 16, ' ');
}

}  // namespace karvelon::testing
