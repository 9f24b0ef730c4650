// The program Karvelon run as a process on the offscreen platform: a second copy is refused, and
// SIGTERM closes the first through its close query.
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

using namespace std::chrono_literals;

// Starts the real executable in temporary folders and watches it from outside, through its socket
// file, exit codes and written files. The environment is changed in the test process itself,
// because the copies inherit it, and the old values are put back at the end. The first copy must
// be listening before the second starts, otherwise the refusal would not be tested.
class KarvelonProcessTest : public ::testing::Test {
protected:
    KarvelonProcessTest() {
        for (const char* dossier : {"premier", "second", "config", "run"})
            std::filesystem::create_directories(temp.File(dossier));
        // The XDG base directory specification asks for a runtime folder that its owner alone can
        // access.
        std::filesystem::permissions(temp.File("run"), std::filesystem::perms::owner_all);
        Environnement("XDG_CONFIG_HOME", temp.File("config"));
        Environnement("XDG_RUNTIME_DIR", temp.File("run"));
        Environnement("QT_QPA_PLATFORM", "offscreen");
    }
    ~KarvelonProcessTest() override {
        for (const auto& process : lances_)
            if (!process->HasEnded())
                process->Kill(1);  // a failed test leaves no copy running
        for (const auto& [nom, valeur] : anciennes_) {
            // A variable that did not exist before is removed again, since an empty value is not
            // the same as an unset one.
            if (valeur)
                setenv(nom.c_str(), valeur->c_str(), 1);
            else
                unsetenv(nom.c_str());
        }
    }

    void Environnement(const std::string& nom, const std::string& valeur) {
        // The old value is copied before setenv, which may invalidate the pointer returned by
        // getenv.
        const char* ancienne = getenv(nom.c_str());
        anciennes_.emplace_back(nom, ancienne ? std::optional<std::string>(ancienne) : std::nullopt);
        setenv(nom.c_str(), valeur.c_str(), 1);
    }

    // The fixture keeps the process: one a failed test leaves running is killed at the end.
    platform::Process* Lance(const std::string& dossier) {
        platform::ProcessStart start;
        start.program = KARVELON_PROGRAM;
        start.workingFolder = temp.File(dossier);
        start.shown = false;
        std::string erreur;
        auto process = platform::Process::Start(start, &erreur);
        EXPECT_NE(process, nullptr) << erreur;
        if (!process)
            return nullptr;
        // The vector holds unique pointers, so the bare pointer returned stays valid when a second
        // start makes the vector grow.
        lances_.push_back(std::move(process));
        return lances_.back().get();
    }

    // The running copy listens once its window has been shown.
    bool AttendFenetre(platform::Process& process) {
        const std::filesystem::path socket = temp.File("run/karvelon/TORVA_SW.sock");
        // Up to 600 waits of 100 ms give the program about a minute. A process that ends early
        // stops the wait at once.
        for (int i = 0; i < 600; ++i) {
            if (std::filesystem::exists(socket))
                return true;
            if (process.HasEnded())
                return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    karvelon::testing::TempFolder temp;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> anciennes_;
    std::vector<std::unique_ptr<platform::Process>> lances_;
};

TEST_F(KarvelonProcessTest, SecondCopyIsRefusedAndSigtermClosesTheFirst) {
    auto premier = Lance("premier");
    ASSERT_NE(premier, nullptr);
    ASSERT_TRUE(AttendFenetre(*premier));

    auto second = Lance("second");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->WaitFor(60s));
    EXPECT_EQ(second->ExitCode(), 0);
    // An empty working folder shows that the refused copy left before writing its settings.
    EXPECT_TRUE(std::filesystem::is_empty(temp.File("second")));
    EXPECT_FALSE(premier->HasEnded());

    kill(premier->Id(), SIGTERM);
    ASSERT_TRUE(premier->WaitFor(60s));
    EXPECT_EQ(premier->ExitCode(), 0);
    // The settings are read after the exit, once the closing program has written them. The socket
    // must be gone too, so that a later start finds no trace of this one.
    const platform::IniFile ini(temp.File("premier/Karvelon.INI"));
    EXPECT_TRUE(ini.ValueExists("MODE", "ModeFormation"));
    EXPECT_TRUE(ini.ValueExists("MODE", "ModeExpress"));
    EXPECT_TRUE(ini.ValueExists("PARAM", "AfficheFuseauHoraire"));
    EXPECT_TRUE(std::filesystem::exists(temp.File("premier/Karvelon.XML")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("run/karvelon/TORVA_SW.sock")));
}

}  // namespace
}  // namespace karvelon
