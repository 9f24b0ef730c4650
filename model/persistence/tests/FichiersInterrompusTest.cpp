// Stored files after crashes and hostile files: saves cut short, temporaries left behind, control
// files the index can't read, archives flushed to disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/framework/zemModelXml.h"
#include "model/persistence/tests/PersistanceFixture.h"
#include "model/persistence/uIndexControles.h"
#include "model/persistence/zemArchive.h"
#include "platform/FileOps.h"

namespace karvelon::testing {
namespace {

namespace fs = std::filesystem;

class FichiersInterrompusTest : public PersistanceTest {
protected:
    std::vector<std::string> Indexes(TDataModulePersistance& module) const {
        std::vector<std::string> names;
        for (const TControleRef* ref : module.Reference().AllInstances<TControleRef>())
            names.push_back(ref->GetFileName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

constexpr const char* kControle = "<object class=\"Controle\" id=\"1\">\n<lieuType><content>2</content></lieuType>\n</object>\n";

TEST_F(FichiersInterrompusTest, SavesCutShortAreNeverListedAndTheirTemporariesGoAtStart) {
    const std::pair<const char*, bool> files[] = {  // name, left at start
        {"Controle/E75JD20060314093000A.XML", true},
        {"Controle/x.TMP", true},  // a control file left under the temporary extension: repaired
        {"Controle/.E75JD20060314093000A.XML.3094820553.tmp", false},  // cut short, earlier versions
        {"Controle/.E75JD20060314093000A.XML.17.part", false},
        {"Controle/E75JD20060314093000A.ZIP.a1B2c3", false},  // archive save killed, earlier versions
        {"Controle/E75JD20060314093000A.ZIP.Qz4xW9", false},
        {"Controle/E75JD20060314093000A.ZIP.notes1", true},  // not an archive
        {".Karvelon.XML.99.part", false},
    };
    for (const auto& [name, kept] : files) {
        const std::string_view name_(name);
        // Leftover archives get the zip signature PK 3 4, notes1 gets plain text, and the others
        // an XML cut in the middle of an element. The name pattern alone would condemn notes1, so
        // the content must decide.
        const std::string bytes = name_.find(".ZIP.") != std::string_view::npos
                                      ? (name_.ends_with("notes1") ? "mes notes" : "PK\3\4cut")
                                      : "<object class=\"Controle\" id=\"1\">\n<lieuType><content>1";
        temp.WriteFile("travail/" + std::string(name), name_.ends_with("A.XML") ? kControle : bytes);
    }
    // Replaces the signature with nothing: an empty leftover must go too.
    temp.WriteFile("travail/Controle/E75JD20060314093000A.ZIP.Qz4xW9", "");

    auto module = Start();
    for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(Travail(name)), kept) << name;

    // A save cut short now: its temporary is neither repaired nor listed.
    platform::AtomicFile coupe(Controle("R75JM20090305140709B.XML"));
    // Never committed, so the bytes stay in the temporary while the rebuild runs:
    // R75JM20090305140709B.XML must not be in the index, and the temporary still in use must not
    // be removed.
    coupe.Write("<object class=\"Controle\"");
    module->RebuildControleRefList();
    // x.TMP survived the start and is now listed as x.XML, even though its content is cut short.
    EXPECT_EQ(Indexes(*module), (std::vector<std::string>{"E75JD20060314093000A.XML", "x.XML"}));
    EXPECT_TRUE(fs::exists(coupe.TemporaryPath()));
    EXPECT_TRUE(notifier.Messages.empty());
}

TEST_F(FichiersInterrompusTest, AControlFileThatCantBeReadIsLeftOutAndNamed) {
    temp.WriteFile("travail/Controle/E75JD20060314093000A.XML", kControle);
    temp.WriteFile("travail/Controle/E75JD20060314093000B.XML", "");
    // Growing an empty file to one byte past the limit makes it unreadable to the index without
    // writing real content.
    fs::resize_file(Controle("E75JD20060314093000B.XML"), kMaxModelFileBytes + 1);
    temp.WriteFile("travail/Controle/E75JD20060314093000C.XML", kControle);
    auto module = Start();
    EXPECT_NO_THROW(module->RebuildControleRefList());
    // B is left out while A and C, on either side of it by name, are listed: one bad file doesn't
    // end the rebuild.
    EXPECT_EQ(Indexes(*module), (std::vector<std::string>{"E75JD20060314093000A.XML", "E75JD20060314093000C.XML"}));
    ASSERT_EQ(notifier.Messages.size(), 1u);
    EXPECT_EQ(notifier.Messages[0].rfind("Fichiers de contrôle illisibles", 0), 0u) << notifier.Messages[0];
    EXPECT_NE(notifier.Messages[0].find("\r\nE75JD20060314093000B.XML : "), std::string::npos) << notifier.Messages[0];
}

// A removal can join the text around it into a new element. In the first case, taking out x and
// its tags joins rSub and Lecture into a new start tag, so y goes as well and only z is left. In
// the third, the first start tag pairs with the first end tag, so y and the last end tag stay.
TEST(IndexControlesObsoletes, ElementsJoinedByACutGoToo) {
    const std::pair<std::string, std::string> cases[] = {
        {"<rSub<rSubLecture>x</rSubLecture>Lecture>y</rSubLecture>z", "z"},
        {"<Sub<SubLecture>1</SubLecture>Lecture>2</SubLecture><a/>", "<a/>"},
        {"<rSubLecture><rSubLecture>x</rSubLecture>y</rSubLecture>", "y</rSubLecture>"},
        {"<rSubLecture></rSubLecture>", ""},
        {"<rSubLecture>a</rSubLecture><rSubLecture>b", "<rSubLecture>b"},
    };
    for (const auto& [line, expected] : cases) {
        std::string text = line;
        EXPECT_TRUE(RetireElementsObsoletes(text)) << line;
        EXPECT_EQ(text, expected) << line;
    }
    std::string many;
    // Two thousand elements on one line: all must go, and the element after them must stay whole.
    for (int i = 0; i < 2000; ++i) many += "<SubLecture><content>Lecture." + std::to_string(i) + "</content></SubLecture>";
    many += "<lieuType><content>3</content></lieuType>";
    EXPECT_TRUE(RetireElementsObsoletes(many));
    EXPECT_EQ(many, "<lieuType><content>3</content></lieuType>");
}

// ---- the archive ----

TEST(ArchiveSauvegarde, IsFlushedBeforeAndAfterItsRename) {
    TempFolder temp;
    const fs::path zip = temp.File("C.ZIP");
    std::vector<std::pair<fs::path, bool>> flushed;  // path, archive in place at the time
    // Records at each flush whether the archive already has its final name, which reveals the
    // order of flush and rename.
    platform::SetSyncObserver([&](const fs::path& path) { flushed.emplace_back(path, fs::exists(zip)); });
    {
        TZemArchive archive(zip, true);
        archive.Replace("CtrlEntreprise.DAT", std::string(5000, 'd'));
        archive.Close();
    }
    // The observer refers to locals, so it's removed before an ASSERT can leave the test.
    platform::SetSyncObserver(nullptr);
    ASSERT_EQ(flushed.size(), 2u);
    // Appending an empty part adds the closing separator that temp.Path() has.
    EXPECT_EQ(flushed[0].first.parent_path() / "", fs::path(temp.Path()));
    EXPECT_TRUE(platform::IsAtomicWriteTemporary(flushed[0].first.filename().string())) << flushed[0].first;
    EXPECT_FALSE(flushed[0].second);
    EXPECT_EQ(flushed[1].first / "", fs::path(temp.Path()));
    // The second flush is of the folder, after the rename: it makes the new name itself last
    // through a crash.
    EXPECT_TRUE(flushed[1].second);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(TZemArchive(zip, false).Extract("ctrlentreprise.dat"), std::string(5000, 'd'));
}

TEST(ArchiveSauvegarde, KeepsEntriesOnUpdateAndRemovesAnArchiveLeftEmpty) {
    TempFolder temp;
    const fs::path zip = temp.File("C.ZIP");
    {
        TZemArchive archive(zip, true);
        // 70000 bytes exceed a 16-bit length, and the entry must come through the later update of
        // B unchanged.
        archive.Replace("A.DDD", std::string(70000, 'a'));
        archive.Replace("B.DDD", "b");
        archive.Close();
    }
    {
        TZemArchive archive(zip, false);
        archive.Replace("B.DDD", "nouveau");
        archive.Close();
    }
    {
        TZemArchive archive(zip, false);
        EXPECT_EQ(archive.Extract("A.DDD"), std::string(70000, 'a'));
        EXPECT_EQ(archive.Extract("B.DDD"), "nouveau");
        archive.Delete("A.DDD");
        archive.Delete("B.DDD");
        // With no entry left, closing removes the file instead of writing an empty archive.
        archive.Close();
    }
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

}  // namespace
}  // namespace karvelon::testing
