/*
 * Exercises file operations on real temporary folders: renaming without overwriting, atomic
 * writing, bounded reading, listing and making folders. An atomic write fills a temporary in the
 * target's folder, flushes it, renames it to the final name and then flushes the folder. Such
 * temporaries have a recognisable name, so that leftovers of an interrupted write can be swept
 * away later.
 */
#include "platform/FileOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <iterator>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

TEST(RenameNoReplace, MovesOnlyOntoAFreeName) {
    TempFolder folder;
    folder.WriteFile("a.xml", "first");
    folder.WriteFile("B.XML", "second");
    EXPECT_FALSE(RenameNoReplace(folder.File("a.xml"), folder.File("B.XML")));
    EXPECT_FALSE(RenameNoReplace(folder.File("a.xml"), folder.File("b.xml")));  // any case
    EXPECT_EQ(folder.ReadFile("B.XML"), "second");
    EXPECT_TRUE(RenameNoReplace(folder.File("a.xml"), folder.File("c.xml")));
    EXPECT_EQ(folder.ReadFile("c.xml"), "first");
    EXPECT_FALSE(fs::exists(folder.File("a.xml")));
    // A missing source gives false like an occupied target, so the result alone does not tell the
    // two apart.
    EXPECT_FALSE(RenameNoReplace(folder.File("missing"), folder.File("d.xml")));
}

TEST(WriteFileAtomic, ReplacesTheFileWholeAndLeavesNoTemporary) {
    TempFolder folder;
    WriteFileAtomic(folder.File("control.xml"), "one");
    WriteFileAtomic(folder.File("control.xml"), "two");
    EXPECT_EQ(folder.ReadFile("control.xml"), "two");
    // A single entry after two writes shows that neither left its temporary behind.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST(WriteFileAtomic, FailureLeavesTheOldFile) {
    TempFolder folder;
    WriteFileAtomic(folder.File("control.xml"), "kept");
    // The parent folder is not made on demand: a path through a folder that does not exist throws.
    EXPECT_THROW(WriteFileAtomic(folder.File("missing/control.xml"), "x"), fs::filesystem_error);
    EXPECT_EQ(folder.ReadFile("control.xml"), "kept");
}

TEST(WriteFileAtomic, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    TempFolder folder;
    std::vector<std::pair<fs::path, bool>> flushed;  // path, final file present at the time
    // The observer is called at each flush and notes whether the final name exists at that moment,
    // which makes the order of flush and rename visible.
    SetSyncObserver([&](const fs::path& path) { flushed.emplace_back(path, fs::exists(folder.File("c.xml"))); });
    WriteFileAtomic(folder.File("c.xml"), "one");
    // The observer captures locals by reference and stays set after the write, so it is cleared
    // before an assertion can leave the test.
    SetSyncObserver(nullptr);
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_TRUE(IsAtomicWriteTemporary(flushed[0].first.filename().string())) << flushed[0].first;
    // At the first flush c.xml must still be absent: renaming before the data is on disk could
    // leave an incomplete file under the final name after a power cut.
    EXPECT_FALSE(flushed[0].second);
    // Appending an empty part gives the path a trailing separator, so the flushed folder compares
    // equal to folder.Path() whether or not it was reported with one.
    EXPECT_EQ(fs::path(flushed[1].first) / "", fs::path(folder.Path()));
    EXPECT_TRUE(flushed[1].second);
}

TEST(AtomicFile, TemporaryIsRecognisedAndRemovedUnlessCommitted) {
    TempFolder folder;
    {
        // The inner block ends without a commit, so leaving it must delete the temporary and never
        // create the final file.
        AtomicFile file(folder.File("E75JD20060314093000X.XML"));
        file.Write("<cut short");
        EXPECT_TRUE(IsAtomicWriteTemporary(file.TemporaryPath().filename().string())) << file.TemporaryPath();
        EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// Names up to the folder's limit of 255 bytes are written; the temporary keeps within the limit
// by shortening its stem, and never cuts a character in two.
TEST(AtomicFile, LongNamesUpToTheLimitAreWritten) {
    std::vector<std::string> names;
    for (const std::size_t length : {237u, 238u, 239u, 254u, 255u})
        names.push_back(std::string(length - 4, 'N') + ".XML");
    // The loop stops at exactly 250 bytes, and five ASCII bytes bring both names to 255. The
    // leading Z shifts every "é" by one byte, so a cut at the same length within the accents
    // splits a letter in one of the two names.
    std::string accents;
    while (accents.size() < 250) accents += "\xC3\xA9";  // "é", two bytes
    names.push_back(accents + "X.XML");                     // 255 bytes
    names.push_back("Z" + accents + ".XML");                // 255 bytes, the cut falling inside an "é"
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        TempFolder folder;
        {
            AtomicFile file(folder.File(name));
            const std::string temporary = file.TemporaryPath().filename().string();
            EXPECT_LE(temporary.size(), 255u);
            EXPECT_TRUE(IsAtomicWriteTemporary(temporary)) << temporary;
            // The temporary is named .stem.number.part. Position size - 6 is the last digit, so
            // rfind finds the dot before the number. For ".ab.12.part", 11 characters, the search
            // starts at 5 and finds 3, and substr(1, 2) gives "ab".
            const std::string stem = temporary.substr(1, temporary.rfind('.', temporary.size() - 6) - 1);
            EXPECT_EQ(name.substr(0, stem.size()), stem);
            // A UTF-8 continuation byte has 10 as its top bits. If the first byte left out were
            // one, the cut would have split a character; a stem kept whole has no such byte to
            // test.
            EXPECT_TRUE(stem.size() == name.size() || (static_cast<unsigned char>(name[stem.size()]) & 0xC0) != 0x80);
        }
        WriteFileAtomic(folder.File(name), "whole");
        EXPECT_EQ(folder.ReadFile(name), "whole");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
    TempFolder folder;
    EXPECT_THROW(WriteFileAtomic(folder.File(std::string(256, 'N')), "x"), fs::filesystem_error);  // beyond the limit
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(AtomicFile, StaleTemporariesAreRemovedAndNothingElse) {
    // A match needs a leading dot, a stem that is not empty, a number of decimal digits only, and
    // .part or .tmp in lower case at the very end. Thus "..12.part" fails for its empty stem and
    // "12a" for its letter.
    const std::pair<const char*, bool> names[] = {
        {".E75JD20060314093000X.XML.1234.part", true},
        {".E75JD20060314093000X.XML.3094820553.tmp", true},  // as earlier versions named them
        {".Karvelon.INI.7.part", true},
        {"x.TMP", false},
        {".x.XML.12a.part", false},
        {".x.XML..part", false},
        {"..12.part", false},
        {".x.XML.12.TMP", false},
        {"x.XML.12.part", false},
        {".x.XML.12.part.XML", false},
    };
    TempFolder folder;
    for (const auto& [name, temporary] : names) {
        EXPECT_EQ(IsAtomicWriteTemporary(name), temporary) << name;
        folder.WriteFile(name, "x");
    }
    // A folder whose name fits the pattern must survive the sweep, which removes files only.
    fs::create_directory(folder.File(".folder.XML.1.part"));
    RemoveAtomicWriteTemporaries(folder.Path());
    for (const auto& [name, temporary] : names)
        EXPECT_EQ(fs::exists(folder.File(name)), !temporary) << name;
    EXPECT_TRUE(fs::is_directory(folder.File(".folder.XML.1.part")));
    // Sweeping a folder that does not exist must pass without an exception.
    RemoveAtomicWriteTemporaries(folder.File("absent"));
}

TEST(ReadFileBounded, RefusesLargerFiles) {
    TempFolder folder;
    folder.WriteFile("f.bin", std::string(100, 'x'));
    // The bound is inclusive: 100 bytes fit a limit of 100 and are refused at 99.
    EXPECT_EQ(ReadFileBounded(folder.File("f.bin"), 100).size(), 100u);
    EXPECT_THROW(ReadFileBounded(folder.File("f.bin"), 99), std::runtime_error);
    EXPECT_THROW(ReadFileBounded(folder.File("none"), 99), std::runtime_error);
}

// Files of every size around the read's own steps, read whole by path and through their folder,
// with the time of their last change; the bound and the missing files as ReadFileBounded has them.
TEST(FolderFiles, ReadsWholeFilesWithTheirTimes) {
    TempFolder folder;
    FolderFiles files(folder.Path());
    for (const std::size_t size : {0u, 1u, 4095u, 65536u, 65537u, 200000u}) {
        std::string bytes(size, 'x');
        // The repeating alphabet exposes a lost or repeated block: 65536 is 16 more than a
        // multiple of 26, so the letters after it would no longer line up.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        const std::string name = "f" + std::to_string(size);
        folder.WriteFile(name, bytes);
        const FileContent content = files.Read(name, 200000);
        EXPECT_EQ(content.Bytes, bytes) << size;
        EXPECT_EQ(ReadFileBounded(folder.File(name), 200000), bytes) << size;
        struct stat status {};
        ASSERT_EQ(::stat(folder.File(name).c_str(), &status), 0);
        EXPECT_EQ(content.ModifiedSeconds, status.st_mtim.tv_sec);
    }
    EXPECT_THROW(files.Read("f65537", 65536), std::runtime_error);
    EXPECT_THROW(files.Read("none", 10), std::runtime_error);
    EXPECT_THROW(FolderFiles(folder.File("none")).Read("f1", 10), std::runtime_error);
}

TEST(ListFolder, GivesEachEntryWithItsType) {
    TempFolder folder;
    folder.WriteFile("a.txt", "a");
    folder.WriteFile("sub/b.txt", "b");
    std::vector<FolderEntry> entries = ListFolder(folder.Path());
    // The test relies on no listing order; sorting by name gives the indexes below a fixed
    // meaning.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "a.txt");
    EXPECT_TRUE(entries[0].Regular);
    EXPECT_EQ(entries[1].Name, "sub");
    EXPECT_FALSE(entries[1].Regular);
    // A missing folder gives an empty list, the same answer as a folder without entries.
    EXPECT_TRUE(ListFolder(folder.File("none")).empty());
}

TEST(MakeFolders, MakesParentsAndAcceptsExisting) {
    TempFolder folder;
    EXPECT_TRUE(MakeFolders(folder.File("a/b/c")));
    EXPECT_TRUE(MakeFolders(folder.File("a/b/c")));
    folder.WriteFile("file", "x");
    // A plain file where a parent folder is needed gives false, not an exception.
    EXPECT_FALSE(MakeFolders(folder.File("file/sub")));
}

}  // namespace
}  // namespace karvelon::platform
