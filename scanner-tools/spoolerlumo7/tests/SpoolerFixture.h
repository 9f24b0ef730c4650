#pragma once
// A temporary program folder for the port switch, stub commands that record their runs, and a
// stub "systemctl" first on the search path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace karvelon::spooler {

class SpoolerFixture : public ::testing::Test {
protected:
    SpoolerFixture() {
        const char* path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        previousPath_ = hadPath_ ? path : "";
        ::setenv("PATH", (bin_.Path() + ":" + previousPath_).c_str(), 1);
    }
    ~SpoolerFixture() override {
        if (hadPath_)
            ::setenv("PATH", previousPath_.c_str(), 1);
        else
            ::unsetenv("PATH");
    }

    // An executable script in folder that records "tag arguments" and exits with the code.
    std::string Stub(const testing::TempFolder& folder, const std::string& name, const std::string& tag,
                     int exitCode = 0) const {
        const std::string file = folder.WriteFile(
            name, "#!/bin/sh\necho \"" + tag + " $*\" >> '" + log_.File("runs.log") + "'\nexit " +
                      std::to_string(exitCode) + "\n");
        ::chmod(file.c_str(), 0755);
        return file;
    }
    void Batches() const {
        Stub(program_, "spoolstop.bat", "stop");
        Stub(program_, "SpoolStart.BAT", "start");
    }
    void Systemctl(int exitCode) const { Stub(bin_, "systemctl", "systemctl", exitCode); }

    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        std::istringstream in(log_.ReadFile("runs.log"));
        for (std::string line; std::getline(in, line);)
            runs.push_back(line);
        return runs;
    }

    testing::TempFolder program_;
    testing::TempFolder bin_;
    testing::TempFolder log_;

private:
    bool hadPath_ = false;
    std::string previousPath_;
};

}  // namespace karvelon::spooler
