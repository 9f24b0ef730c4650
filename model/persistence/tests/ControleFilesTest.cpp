// Control files and their archive: renames, the company-control data, the index rebuild.
#include <cmath>
#include <filesystem>

#include "model/persistence/tests/PersistanceFixture.h"
#include "model/persistence/zemArchive.h"
#include "tacho/download/zemFileName1B.h"

namespace karvelon::testing {
namespace {

// Writes the four bytes with the lowest first, as the streams below need them: 999, or 0x3E7,
// becomes E7 03 00 00.
std::string Int32(std::int32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}
// A company-control stream whose link list names an owner that it does not hold: refused.
std::string StreamRefused() { return Int32(0) + std::string(4, '\0') + Int32(0) + Int32(999) + "0001" + Int32(0); }
// A stream that ends inside its master record: an error.
std::string StreamBroken() { return Int32(0) + std::string(4, '\0') + Int32(5); }

// Starts a fresh persistence module for each test, on top of the base fixture's temporary folder
// and notifier. Tests that must prove something was stored on disk start a second module, so that
// nothing can come from the first one's memory.
class ControleFilesTest : public PersistanceTest {
protected:
    ControleFilesTest() : module(Start()) {}

    // Replace overwrites an entry of the same name and the others stay, so a test that reuses an
    // archive name has to remove the old file first.
    void WriteArchive(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> entries) {
        TZemArchive archive(Controle(name), true);
        for (const auto& [entry, bytes] : entries) archive.Replace(entry, bytes);
        archive.Close();
    }

    std::unique_ptr<TDataModulePersistance> module;
};

// ---- renames ----

TEST_F(ControleFilesTest, BothFilesAreRenamedToTheNewBase) {
    module->SetControleFile("PyxA.XML");
    temp.WriteFile("travail/Controle/PyxA.XML", "xml");
    temp.WriteFile("travail/Controle/PyxA.ZIP", "zip");
    const std::string base = Controle("E75JD20060314093000X");
    // The bases carry no extension; one call has to move both the .XML and the .ZIP file.
    EXPECT_TRUE(module->RenameControleFiles(module->GetControleBaseFileName(), base));
    EXPECT_EQ(temp.ReadFile("travail/Controle/E75JD20060314093000X.XML"), "xml");
    EXPECT_EQ(temp.ReadFile("travail/Controle/E75JD20060314093000X.ZIP"), "zip");
    EXPECT_FALSE(std::filesystem::exists(Controle("PyxA.XML")));
    EXPECT_FALSE(std::filesystem::exists(Controle("PyxA.ZIP")));
}

TEST_F(ControleFilesTest, NothingIsRenamedOntoAnotherControl) {
    struct Case {
        const char* existing;  // a file of another control under the new base
    };
    // One taken name is enough to block the whole rename, be it the data file, the archive or a
    // name that differs only in case. The pair must stay complete: moving one file and refusing
    // the other would separate a control from its archive.
    for (const char* existing : {"E75JD20060314093000X.XML", "E75JD20060314093000X.ZIP", "e75jd20060314093000x.xml"}) {
        SCOPED_TRACE(existing);
        // Each round starts from an empty folder, otherwise the file left by the previous case
        // would block the rename and hide what this case checks.
        std::filesystem::remove_all(Controle(""));
        module->SetControleFile("PyxA.XML");
        temp.WriteFile("travail/Controle/PyxA.XML", "xml");
        temp.WriteFile("travail/Controle/PyxA.ZIP", "zip");
        temp.WriteFile(std::string("travail/Controle/") + existing, "autre");
        EXPECT_FALSE(module->RenameControleFiles(Controle("PyxA"), Controle("E75JD20060314093000X")));
        EXPECT_EQ(temp.ReadFile("travail/Controle/PyxA.XML"), "xml");
        EXPECT_EQ(temp.ReadFile("travail/Controle/PyxA.ZIP"), "zip");
        EXPECT_EQ(temp.ReadFile(std::string("travail/Controle/") + existing), "autre");
    }
}

TEST_F(ControleFilesTest, RenamesWithMissingFilesOrEqualNames) {
    EXPECT_TRUE(module->RenameControleFiles(Controle("A"), Controle("B")));  // nothing bound
    module->SetControleFile("PyxA.XML");
    temp.WriteFile("travail/Controle/PyxA.XML", "xml");
    // Equal names succeed without work; the file must not be taken for another control's, nor be
    // lost.
    EXPECT_TRUE(module->RenameControleFiles(Controle("PyxA"), Controle("PyxA")));
    EXPECT_EQ(temp.ReadFile("travail/Controle/PyxA.XML"), "xml");
    EXPECT_TRUE(module->RenameControleFiles(Controle("PyxA"), Controle("R75JM20090305140709AB")));  // no archive
    EXPECT_EQ(temp.ReadFile("travail/Controle/R75JM20090305140709AB.XML"), "xml");
    EXPECT_TRUE(module->RenameControleFiles(Controle("PyxB"), Controle("PyxC")));  // no file at all
    temp.WriteFile("travail/Controle/old.xml", "minuscules");
    // The file is old.xml in lower case, yet it is found from its base name and comes out with the
    // upper-case extension, as New.XML.
    EXPECT_TRUE(module->RenameControleFiles(Controle("old"), Controle("New")));  // found in any case
    EXPECT_EQ(temp.ReadFile("travail/Controle/New.XML"), "minuscules");
}

// ---- company-control data ----

TEST_F(ControleFilesTest, ANewCompanyControlOpensSilently) {
    module->SetControleFile("PyxA.XML");
    // The two numbers are the period in days. They must arrive in Debut and Fin, and as there is
    // no archive yet, a first data object is created without a message and without writing a file.
    module->LoadControleEntreprise(40000, 40028);
    ASSERT_NE(module->ControleEntreprise(), nullptr);
    TFakeControleEntreprise& entreprise = Entreprise(*module);
    ASSERT_NE(entreprise.Donnees, nullptr);
    EXPECT_EQ(entreprise.Donnees->ID(), kFirstObjectID);
    EXPECT_EQ(entreprise.Debut, 40000);
    EXPECT_EQ(entreprise.Fin, 40028);
    EXPECT_TRUE(notifier.Messages.empty());
    EXPECT_FALSE(std::filesystem::exists(Controle("PyxA.ZIP")));
}

TEST_F(ControleFilesTest, CompanyControlDataIsSavedAndReadBack) {
    module->SetControleFile("PyxA.XML");
    module->LoadControleEntreprise(40000, 40028);
    Entreprise(*module).Donnees->Texte = "dossiers de l'entreprise";
    // Another entry is put in the archive before the save, to show that saving adds the company
    // data beside it and does not rebuild the file.
    WriteArchive("PyxA.ZIP", {{"F.DDD", "carte"}});
    module->SaveControleEntreprise(module->GetControleZIPFileName());

    auto other = Start();
    other->SetControleFile("PyxA.XML");
    // A period different from the one used before the save: Debut is then 1, which shows that it
    // comes from this call and not from the stored data.
    other->LoadControleEntreprise(1, 2);
    TFakeControleEntreprise& entreprise = Entreprise(*other);
    ASSERT_NE(entreprise.Donnees, nullptr);
    EXPECT_EQ(entreprise.Donnees->Texte, "dossiers de l'entreprise");
    EXPECT_EQ(entreprise.GetCount(), 1);
    EXPECT_EQ(entreprise.Debut, 1);
    EXPECT_TRUE(notifier.Messages.empty());
    EXPECT_EQ(TZemArchive(Controle("PyxA.ZIP"), false).Extract("F.DDD"), "carte");
}

TEST_F(ControleFilesTest, SavingWithoutCompanyControlWritesNothing) {
    module->SaveControleEntreprise(Controle("PyxA.ZIP"));
    EXPECT_FALSE(std::filesystem::exists(Controle("PyxA.ZIP")));
}

TEST_F(ControleFilesTest, AnUnreadableEntryIsReportedKeptAsideAndGivesAnEmptySpace) {
    // The mark at the end of the message tells the two failures apart: #1 for a stream whose
    // content is refused, #2 for one that breaks off while being read.
    const std::pair<std::string, const char*> cases[] = {{StreamRefused(), " (#1)"}, {StreamBroken(), " (#2)"}};
    for (const auto& [bytes, mark] : cases) {
        SCOPED_TRACE(mark);
        notifier.Messages.clear();
        std::filesystem::remove(Controle("PyxA.ZIP"));
        WriteArchive("PyxA.ZIP", {{"F.DDD", "carte"}, {"CtrlEntreprise.DAT", bytes}});
        module->SetControleFile("PyxA.XML");
        module->LoadControleEntreprise(40000, 40028);
        ASSERT_EQ(notifier.Messages.size(), 1u);
        EXPECT_EQ(notifier.Messages[0], std::string("Erreur d'ouverture du fichier \"CtrlEntreprise.DAT\"") + mark);
        TFakeControleEntreprise& entreprise = Entreprise(*module);
        EXPECT_EQ(entreprise.GetCount(), 0);
        // Unlike a new control, which gets a first data object, an unreadable entry leaves the
        // space empty; the period is still set.
        EXPECT_EQ(entreprise.Donnees, nullptr);
        EXPECT_EQ(entreprise.Fin, 40028);

        TZemArchive archive(Controle("PyxA.ZIP"), false);
        // The entry has left its usual name, so the next load will not meet the same bytes again,
        // but they are kept whole under another name.
        EXPECT_FALSE(archive.Contains("CtrlEntreprise.DAT"));
        const std::vector<std::string> names = archive.Names();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(archive.Extract("F.DDD"), "carte");
        // The order of the names is not assumed: of the two entries, the one that is not F.DDD is
        // the one set aside.
        const std::string& aside = names[0] == "F.DDD" ? names[1] : names[0];
        EXPECT_TRUE(aside.starts_with("CtrlEntreprise-illisible-")) << aside;
        EXPECT_EQ(archive.Extract(aside), bytes);
    }
}

TEST_F(ControleFilesTest, AnArchiveThatCannotBeOpenedRaises) {
    temp.WriteFile("travail/Controle/PyxA.ZIP", "pas une archive");
    module->SetControleFile("PyxA.XML");
    // Here the archive itself is at fault, not one entry, so nothing can be set aside: the error
    // goes up to the caller and the file keeps its content.
    EXPECT_THROW(module->LoadControleEntreprise(40000, 40028), EArchiveError);
    EXPECT_EQ(Entreprise(*module).Fin, -1);  // the period is not copied
    EXPECT_EQ(temp.ReadFile("travail/Controle/PyxA.ZIP"), "pas une archive");
}

// ---- entries of the current control's archive ----

TEST_F(ControleFilesTest, ArchiveEntriesExtractedForTheOpenControl) {
    EXPECT_EQ(module->ExtraitFichierArchiveControle("C_1.DDD"), std::nullopt);  // no control file
    module->SetControleFile("PyxA.XML");
    EXPECT_EQ(module->ExtraitFichierArchiveControle("C_1.DDD"), std::nullopt);  // no archive
    WriteArchive("PyxA.ZIP", {{"C_1.DDD", "carte"}, {"M_2.DDD", std::string("v\0u", 3)}});
    EXPECT_EQ(module->ExtraitFichierArchiveControle("c_1.ddd"), "carte");
    EXPECT_EQ(module->ExtraitFichierArchiveControle("M_2.DDD"), std::string("v\0u", 3));
    EXPECT_EQ(module->ExtraitFichierArchiveControle("ABSENT.DDD"), std::nullopt);
    temp.WriteFile("travail/Controle/PyxB.ZIP", "pas une archive");
    module->SetControleFile("PyxB.XML");
    // A file that is no archive counts as "entry not found" here, whereas LoadControleEntreprise
    // raises on it.
    EXPECT_EQ(module->ExtraitFichierArchiveControle("C_1.DDD"), std::nullopt);
}

// ---- the index of stored controls ----

TEST_F(ControleFilesTest, RebuildIndexesEveryControlFile) {
    // The name alone supplies the date, 14/03/2006 09:30:00, and the summary, in which the
    // underscore becomes a space; the place type is read from the content.
    temp.WriteFile("travail/Controle/E75JD20060314093000TRANSPORTS_EXEMPLE.XML",
                   "<object class=\"Controle\" id=\"1\">\n<lieuType><content>2</content></lieuType>\n</object>\n");
    // No x.XML exists, so this file is renamed to it and indexed. The next one, y.TMP, has a y.XML
    // beside it and is left alone. With the two long names that makes four references; the archive
    // is not counted.
    temp.WriteFile("travail/Controle/x.TMP", "<lieuType><content>1</content></lieuType>");
    temp.WriteFile("travail/Controle/y.TMP", "tmp");
    temp.WriteFile("travail/Controle/y.XML", "xml");
    // In this form of name the caret stands for a slash, so 12^07 shows as 12/07. The rSubLecture
    // line is there to be removed by the rebuild.
    temp.WriteFile("travail/Controle/12^07_2_R75JM20090305140709AB.XML",
                   "<rSubLecture><content>Lecture.3</content></rSubLecture>\n");
    temp.WriteFile("travail/Controle/E75JD20060314093000TRANSPORTS_EXEMPLE.ZIP", "");
    module->RebuildControleRefList();

    std::map<std::string, TControleRef*> byName;
    for (TControleRef* ref : module->Reference().AllInstances<TControleRef>()) byName[ref->GetFileName()] = ref;
    ASSERT_EQ(byName.size(), 4u);

    const TControleRef& exemple = *byName.at("E75JD20060314093000TRANSPORTS_EXEMPLE.XML");
    // The tolerance is in days: 1e-9 is under a tenth of a millisecond, enough to absorb rounding
    // only.
    EXPECT_NEAR(exemple.GetDateHeureControle(), EncodeDateTime(2006, 3, 14, 9, 30, 0), 1e-9);
    EXPECT_EQ(exemple.GetResume(), "E 75 JD 14/03/2006 TRANSPORTS EXEMPLE");
    EXPECT_EQ(exemple.GetLieuType(), 2);
    EXPECT_NEAR(exemple.GetFileDateHeure(), NowLocalDateTime(), 1.0 / 24);

    EXPECT_EQ(byName.at("x.XML")->GetLieuType(), 1);
    EXPECT_EQ(temp.ReadFile("travail/Controle/y.TMP"), "tmp");
    // Without a place type in the content the reference holds -1, which keeps it apart from the
    // real type 0.
    EXPECT_EQ(byName.at("y.XML")->GetLieuType(), -1);

    const TControleRef& set = *byName.at("12^07_2_R75JM20090305140709AB.XML");
    // The control date is the time of the rebuild, within a minute, and not the 05/03/2009 found
    // in the name, which appears only in the summary.
    EXPECT_NEAR(set.GetDateHeureControle(), NowLocalDateTime(), 1.0 / 1440);
    EXPECT_EQ(set.GetResumeSET(), "12/07 R 75 JM 05/03/2009 AB");
    EXPECT_EQ(temp.ReadFile("travail/Controle/12^07_2_R75JM20090305140709AB.XML"), "\r\n");  // cleaned

    EXPECT_EQ(etat.EnAttente.size(), 4u);
    // A rebuild adds references and does not clear the earlier ones: 4 + 4 gives 8, so a caller
    // that wants a clean index has to empty it first.
    module->RebuildControleRefList();
    EXPECT_EQ(module->Reference().AllInstances<TControleRef>().size(), 8u);
}

TEST_F(ControleFilesTest, RebuildOfAMissingFolderFindsNothing) {
    // Points the workstation at a folder that was never created; the rebuild must end normally
    // with no reference instead of raising.
    GetPoste(module->Reference()).SetCheminFichierControle(temp.Path() + "absent/");
    module->RebuildControleRefList();
    EXPECT_TRUE(module->Reference().AllInstances<TControleRef>().empty());
}

}  // namespace
}  // namespace karvelon::testing
