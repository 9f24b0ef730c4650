// The program SauvegardeTORVA run as a process on the offscreen platform, with its runtime folder
// and settings store in folders of the test: the locks it takes decide whether it runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "backup/core/uEditionSauvegarde.h"
#include "platform/InstanceLock.h"
#include "platform/Process.h"
#include "platform/testing/EnvironmentGuard.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uVerrouTorva.h"

namespace karvelon::test_SauvegardeProcessTest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The test takes a lock itself to play the part of another running program; this works because the
// started program inherits the environment set here and looks for its locks in the same runtime
// folder.
class SauvegardeProcessTest : public ::testing::Test {
protected:
    SauvegardeProcessTest() {
        for (const char* dossier : {"travail", "config", "run"})
            fs::create_directories(temp.File(dossier));
        // The XDG rules want the runtime folder open to its owner alone, mode 0700.
        fs::permissions(temp.File("run"), fs::perms::owner_all);
        environnement.Set("XDG_CONFIG_HOME", temp.File("config"));
        environnement.Set("XDG_RUNTIME_DIR", temp.File("run"));
        environnement.Set("QT_QPA_PLATFORM", "offscreen");
        platform::SetRuntimeFolder(temp.File("run/karvelon"));
    }
    // Ends a program left running when an assertion stopped the test early.
    ~SauvegardeProcessTest() override {
        if (process_ && !process_->HasEnded())
            process_->Kill(1);
        platform::SetRuntimeFolder({});
    }

    // The fixture owns the process, so the reference is good until the next Lance or the end of
    // the test.
    platform::Process& Lance(std::vector<std::string> arguments) {
        platform::ProcessStart start;
        start.program = SAUVEGARDE_PROGRAM;
        start.arguments = std::move(arguments);
        start.workingFolder = temp.File("travail");
        start.shown = false;
        std::string erreur;
        process_ = platform::Process::Start(start, &erreur);
        // Throws because a gtest ASSERT needs a function that returns void.
        if (!process_)
            throw std::runtime_error(erreur);
        return *process_;
    }

    // Declared first and so destroyed last, after the process object and the environment guard.
    karvelon::testing::TempFolder temp;
    karvelon::testing::EnvironmentGuard environnement;

private:
    std::unique_ptr<platform::Process> process_;
};

TEST_F(SauvegardeProcessTest, StartedAloneBesideTheMainProgramItEndsAtOnce) {
    platform::InstanceLock principal(kNomVerrou);
    ASSERT_TRUE(principal.TryAcquire());
    platform::Process& process = Lance({});
    ASSERT_TRUE(process.WaitFor(60s));
    // Giving way to the other program counts as a normal end, not an error.
    EXPECT_EQ(process.ExitCode(), 0);
}

TEST_F(SauvegardeProcessTest, StartedForAControlBesideAnotherSuchCopyItEndsAtOnce) {
    // With an argument it is this second lock that decides, not the main program's.
    platform::InstanceLock autre(kNomVerrouSauvegarde);
    ASSERT_TRUE(autre.TryAcquire());
    platform::Process& process = Lance({"C_1.XML"});
    ASSERT_TRUE(process.WaitFor(60s));
    EXPECT_EQ(process.ExitCode(), 0);
}

TEST_F(SauvegardeProcessTest, StartedForAControlItRunsBesideTheMainProgramUntilEnded) {
    platform::InstanceLock principal(kNomVerrou);
    ASSERT_TRUE(principal.TryAcquire());
    platform::Process& process = Lance({"C_1.XML"});
    // Up once it holds its own lock, and still running a while later.
    platform::InstanceLock sienne(kNomVerrouSauvegarde);
    bool tenu = false;
    // Polls for about 60 seconds at most. Failing to get the lock means the program holds it; when
    // the test does get it, it lets go at once so that the program can take it.
    for (int i = 0; i < 600 && !tenu && !process.HasEnded(); ++i) {
        tenu = !sienne.TryAcquire();
        if (!tenu)
            sienne.Release();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(tenu);
    // False means that the wait ran out with the program still running.
    EXPECT_FALSE(process.WaitFor(2s));
    // It would not end by itself, so the test asks it to with a signal and checks no exit code.
    kill(process.Id(), SIGTERM);
    ASSERT_TRUE(process.WaitFor(60s));
}

}  // namespace
}  // namespace karvelon::test_SauvegardeProcessTest
