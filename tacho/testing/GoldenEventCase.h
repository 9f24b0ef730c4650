#pragma once
// Golden cases over an event list: a script in, an operation, the canonical dump out.
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::testing {

struct GoldenEventCase {
    const char* name;
    // Runs the operation on the reading's event list; may set the reading's EtatActivite.
    std::function<void(TzemLecture&)> run;
    const char* input;
    const char* expected;
    TEtatActivite etat = eaInconnu;  // expected EtatActivite of the reading afterwards
    TDateTime base = 0;              // base day of the dump; 0 for the default one
};

inline std::ostream& operator<<(std::ostream& out, const GoldenEventCase& c) { return out << c.name; }

// The text without blank lines and without the indentation of each line.
inline std::string Golden(const std::string& text) {
    std::istringstream in(text);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos) result += line.substr(first) + "\n";
    }
    return result;
}

// Parses the input into the reading, runs the case and returns the dump.
inline std::string RunGolden(const GoldenEventCase& c, TzemLecture& lecture) {
    ParseEvents(c.input, lecture.Getevents());
    c.run(lecture);
    return DumpEvents(lecture.Getevents(), c.base != 0 ? c.base : DefaultScriptBase());
}

inline std::string GoldenName(const GoldenEventCase& c) { return c.name; }

}  // namespace karvelon::testing
