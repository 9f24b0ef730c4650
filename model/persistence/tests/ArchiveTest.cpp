// The control archive: entries added, replaced, renamed, deleted and read back; damaged archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/persistence/zemArchive.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

class ArchiveTest : public ::testing::Test {
protected:
    std::filesystem::path Zip() const { return temp.File("C.ZIP"); }

    // An archive holding the given entries.
    void Make(std::initializer_list<std::pair<const char*, const char*>> entries) const {
        // True allows the file to be missing, and the archive is then created; with false a
        // missing file raises.
        TZemArchive archive(Zip(), true);
        for (const auto& [name, bytes] : entries) archive.Replace(name, bytes);
        // Without this call the entries would be lost, since they are written on Close and not by
        // the destructor.
        archive.Close();
    }

    testing::TempFolder temp;
};

TEST_F(ArchiveTest, EntriesAreWrittenOnCloseAndReadBack) {
    {
        TZemArchive archive(Zip(), true);
        // The length is given because the bytes start with a NUL, which would end a plain literal
        // at once and store an empty entry.
        archive.Replace("CtrlEntreprise.DAT", std::string("\0\1\2", 3));
        archive.Replace("F.DDD", std::string(100000, 'x'));
        EXPECT_FALSE(std::filesystem::exists(Zip()));  // nothing on disk before Close
        archive.Close();
    }
    TZemArchive archive(Zip(), false);
    EXPECT_EQ(archive.Names(), (std::vector<std::string>{"CtrlEntreprise.DAT", "F.DDD"}));
    EXPECT_EQ(archive.Extract("ctrlentreprise.dat"), std::string("\0\1\2", 3));
    EXPECT_EQ(archive.Extract("F.DDD")->size(), 100000u);
    EXPECT_EQ(archive.Extract("G.DDD"), std::nullopt);
    // The second argument caps the size: the entry's 100000 bytes exceed 1000, so the read raises
    // instead of returning a cut text.
    EXPECT_THROW(archive.Extract("F.DDD", 1000), EArchiveError);
}

TEST_F(ArchiveTest, ReplaceRenameAndDeleteFindNamesInAnyCase) {
    Make({{"A.DAT", "a"}, {"B.DAT", "b"}});
    {
        TZemArchive archive(Zip(), false);
        // Replaces A.DAT rather than adding a second entry; otherwise the Delete of A.DAT below
        // would leave one behind and the final list would hold three names.
        archive.Replace("a.dat", "nouveau");
        EXPECT_TRUE(archive.Rename("b.dat", "C.DAT"));
        EXPECT_FALSE(archive.Rename("C.DAT", "A.DAT"));  // taken
        EXPECT_FALSE(archive.Rename("C.DAT", "a.dat"));  // taken in another case
        EXPECT_FALSE(archive.Rename("X.DAT", "Y.DAT"));
        EXPECT_TRUE(archive.Delete("A.DAT"));
        EXPECT_FALSE(archive.Delete("A.DAT"));
        archive.Replace("D.DAT", "d");
        archive.Close();
    }
    TZemArchive archive(Zip(), false);
    EXPECT_EQ(archive.Names(), (std::vector<std::string>{"C.DAT", "D.DAT"}));
    EXPECT_EQ(archive.Extract("C.DAT"), "b");
}

TEST_F(ArchiveTest, ChangesNotClosedAreDropped) {
    Make({{"A.DAT", "a"}});
    {
        TZemArchive archive(Zip(), false);
        archive.Replace("A.DAT", "perdu");
        // Both a replacement and a deletion are pending when the block ends, and neither may reach
        // the disk.
        archive.Delete("A.DAT");
    }
    EXPECT_EQ(TZemArchive(Zip(), false).Extract("A.DAT"), "a");
}

TEST_F(ArchiveTest, MissingOrDamagedArchivesRaise) {
    EXPECT_THROW(TZemArchive(Zip(), false), EArchiveError);
    temp.WriteFile("C.ZIP", "ceci n'est pas une archive");
    // Even when creation is allowed, an existing file that is no archive raises and must not be
    // overwritten.
    EXPECT_THROW(TZemArchive(Zip(), true), EArchiveError);
    EXPECT_EQ(temp.ReadFile("C.ZIP"), "ceci n'est pas une archive");
}

TEST_F(ArchiveTest, ADamagedEntryRaisesWhenRead) {
    const std::string bytes(5000, 'z');
    Make({{"A.DAT", bytes.c_str()}});
    std::string zip = temp.ReadFile("C.ZIP");
    const std::size_t data = zip.find("A.DAT") + 5;  // compressed data follows the local header's name
    // XOR with a non-zero value is sure to change each byte it touches. The search found the first
    // occurrence of the name, in the local header, so the directory at the end stays intact:
    // opening succeeds and only the read fails.
    for (std::size_t i = data; i < data + 8 && i < zip.size(); ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5A);
    temp.WriteFile("C.ZIP", zip);
    TZemArchive archive(Zip(), false);
    EXPECT_THROW(archive.Extract("A.DAT"), EArchiveError);
}

TEST_F(ArchiveTest, AClosedArchiveRefusesFurtherWork) {
    TZemArchive archive(Zip(), true);
    // An archive without entries may be closed; what is refused is any use after that, a second
    // Close included.
    archive.Close();
    EXPECT_THROW(archive.Names(), EArchiveError);
    EXPECT_THROW(archive.Close(), EArchiveError);
}

}  // namespace
}  // namespace karvelon
