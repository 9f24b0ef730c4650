// Files and folders of the shell: copies, check values, temporary folders and emptying a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "platform/testing/TempFolder.h"
#include "shell/core/uFichiersUtils.h"

namespace karvelon {
namespace {

namespace fs = std::filesystem;

// Runs the shell's file helpers on real files and folders. The fixture holds a temporary folder,
// and the tests build their sources, targets and expected paths from it. Tests of the
// temporary-folder functions also redirect TMPDIR into that folder through a guard, which must
// stay alive while those functions run. The random string test needs no folder, so it does without
// the fixture.
class FichiersTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
};

TEST_F(FichiersTest, CheckValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"abc", "BAA942D5"},
        {"[PARAMS]\r\nCP_RapportsAvecGraphique=0\r\n", "7C335E82"},
        {"fichier 83", "4ED4C4"},  // no leading zeros
    };
    // Each pass overwrites the same f.ini, so after the loop it holds the last row's content. The
    // any-case lookup below relies on that when it expects 4ED4C4.
    for (const auto& [content, expected] : cases) {
        folder.WriteFile("f.ini", content);
        EXPECT_EQ(CalculeCodeControleFichier(folder.File("f.ini")), expected) << content;
    }
    EXPECT_EQ(CalculeCodeControleFichier(folder.File("F.INI")), "4ED4C4");  // any case
    EXPECT_THROW(CalculeCodeControleFichier(folder.File("absent.ini")), std::runtime_error);
    // A folder raises just as a missing file does, whereas an empty file is valid and gives an
    // empty check value.
    EXPECT_THROW(CalculeCodeControleFichier(folder.Path()), std::runtime_error);
}

fs::perms Permissions(const std::string& path) { return fs::status(path).permissions(); }

TEST_F(FichiersTest, CopyFileIfMissingKeepsTheProgramsExecutable) {
    const std::string source = folder.WriteFile("QXLECTSD", "new program");
    // Mode 0750 has execute bits that a newly written file would not normally get, so equal
    // permissions show that the mode was copied along with the bytes.
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::string dest = folder.File("travail/qxlectsd");
    fs::create_directories(folder.File("travail"));

    CopyFileIfMissing(source, dest, false);
    EXPECT_EQ(folder.ReadFile("travail/qxlectsd"), "new program");
    EXPECT_EQ(Permissions(dest), Permissions(source));

    folder.WriteFile("travail/qxlectsd", "old program");
    CopyFileIfMissing(source, dest, false);
    EXPECT_EQ(folder.ReadFile("travail/qxlectsd"), "old program");
    // The existing qxlectsd counts as the target although the case differs, so no second file
    // appears. The check below needs a case-sensitive file system.
    CopyFileIfMissing(source, folder.File("travail/QXLECTSD"), false);  // found in any case
    EXPECT_FALSE(fs::exists(folder.File("travail/QXLECTSD")));

    // Drops the execute bits first, so the forced copy must bring back the source's mode and
    // cannot just keep the target's.
    fs::permissions(dest, fs::perms::owner_read | fs::perms::owner_write);
    CopyFileIfMissing(source, dest, true);
    EXPECT_EQ(folder.ReadFile("travail/qxlectsd"), "new program");
    EXPECT_EQ(Permissions(dest), Permissions(source));

    CopyFileIfMissing(folder.File("absent"), dest, true);  // a failed copy changes nothing
    EXPECT_EQ(folder.ReadFile("travail/qxlectsd"), "new program");
    CopyFileIfMissing(source, folder.File("nowhere/x"), false);
    EXPECT_FALSE(fs::exists(folder.File("nowhere")));
    // The one entry left is qxlectsd: neither the forced copy nor the failed ones leave a partial
    // or extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("travail")), fs::directory_iterator()), 1);
}

TEST_F(FichiersTest, EmptyingAFolderKeepsSubFoldersAndHiddenFiles) {
    folder.WriteFile("vide/a.txt", "a");
    folder.WriteFile("vide/B", "b");
    folder.WriteFile("vide/.cache", "c");
    folder.WriteFile("vide/sous/d.txt", "d");
    VideRepertoire(folder.File("vide"));
    EXPECT_FALSE(fs::exists(folder.File("vide/a.txt")));
    EXPECT_FALSE(fs::exists(folder.File("vide/B")));
    EXPECT_TRUE(fs::exists(folder.File("vide/.cache")));
    EXPECT_TRUE(fs::exists(folder.File("vide/sous/d.txt")));
    VideRepertoire(folder.File("absent"));  // ignored
}

// Points $TMPDIR at a folder for one test.
class TmpDirGuard {
public:
    explicit TmpDirGuard(const std::string& path) {
        // An empty optional means TMPDIR was unset, which lets the destructor unset it again
        // instead of leaving it set to an empty text.
        if (const char* value = std::getenv("TMPDIR")) saved_ = value;
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~TmpDirGuard() { saved_ ? ::setenv("TMPDIR", saved_->c_str(), 1) : ::unsetenv("TMPDIR"); }

private:
    std::optional<std::string> saved_;
};

TEST_F(FichiersTest, TemporaryFolders) {
    const TmpDirGuard tmp(folder.File("tmp"));  // missing: made on demand
    EXPECT_EQ(GetRepertoireTemp(), folder.File("tmp/"));

    // Groups of 8, 4, 4, 4 and 12 signs without the digit 2, the same set that ChaineAleatoire is
    // held to below. The closing slash is part of the returned path.
    const std::regex name("[013-9A-Z]{8}-[013-9A-Z]{4}-[013-9A-Z]{4}-[013-9A-Z]{4}-[013-9A-Z]{12}/");
    const std::string first = CreeRepertoireTempAleatoire();
    const std::string second = CreeRepertoireTempAleatoire();
    EXPECT_NE(first, second);
    for (const std::string& made : {first, second}) {
        ASSERT_TRUE(made.starts_with(folder.File("tmp/"))) << made;
        EXPECT_TRUE(std::regex_match(made.substr(folder.File("tmp/").size()), name)) << made;
        EXPECT_EQ(Permissions(made), fs::perms::owner_all) << made;
    }

    std::string base;
    std::string dated;
    // Fills both arguments: dated is base followed by a name such as 2024_03_14___09_05_00/.
    CreeRepertoireTempDate(base, dated);
    ASSERT_TRUE(dated.starts_with(base)) << dated;
    EXPECT_TRUE(std::regex_match(dated.substr(base.size()), std::regex("\\d{4}_\\d\\d_\\d\\d___\\d\\d_\\d\\d_\\d\\d/")))
        << dated;
    EXPECT_TRUE(fs::is_directory(dated));
}

TEST_F(FichiersTest, AFolderThatCannotBeMadeRaises) {
    folder.WriteFile("fichier", "x");
    const TmpDirGuard tmp(folder.File("fichier"));  // a file, not a folder
    EXPECT_ANY_THROW(GetRepertoireTemp());
    EXPECT_ANY_THROW(CreeRepertoireTempAleatoire());
}

TEST(ChaineAleatoire, SignsAndSizes) {
    EXPECT_EQ(ChaineAleatoire(0), "");
    EXPECT_EQ(ChaineAleatoire(-3), "");
    // With 35 possible signs, 5000 draws make it practically certain that Z, the last of the set,
    // turns up. A range that stops one short would fail here.
    const std::string text = ChaineAleatoire(5000);
    EXPECT_EQ(text.size(), 5000u);
    EXPECT_EQ(text.find('2'), std::string::npos);
    EXPECT_EQ(text.find_first_not_of("013456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_NE(text.find('Z'), std::string::npos);
    EXPECT_NE(ChaineAleatoire(12), ChaineAleatoire(12));
}

}  // namespace
}  // namespace karvelon
