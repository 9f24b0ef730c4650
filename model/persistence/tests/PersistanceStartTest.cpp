// Start-up of the persistence module, the reference file, saving and discarding, bulk deletions.
#include <filesystem>
#include <functional>

#include "model/framework/testing/ToyModel.h"
#include "model/persistence/tests/PersistanceFixture.h"
#include "platform/FileOps.h"

namespace karvelon::testing {
namespace {

// Writes a reference file holding one workstation with the given attributes.
void WriteReference(const std::string& file, const std::function<void(TPoste&)>& fill) {
    // The file is made through a separate space of the reference model, so it exists on disk
    // before any module is started and start-up has to read it like a real one.
    TModelSpace space(ModelPyx());
    space.Activate();
    fill(space.Create<TPoste>());
    // The first test deletes the whole working folder before each case, so the parent folder may
    // have to be made again before the write.
    platform::MakeFolders(std::filesystem::path(file).parent_path());
    platform::WriteFileAtomic(file, SaveModelSpaceToXml(space));
}

// The control folder comes from the INI file when it gives a value, else from the path stored in
// the reference file, else from the default "Controle\\". Each row of the table settles one of
// these choices.
TEST_F(PersistanceTest, ControlFolderByPrecedence) {
    struct Case {
        const char* iniName;
        const char* ini;
        const char* stored;
        const char* expected;
        const char* complet;  // after the working folder when relative
    };
    // The second row spells file name, section and key in lower case, so it passes only if all
    // three are matched without regard to case; its path also gains the missing final backslash.
    // In the third row the INI value is empty and counts as absent, so the stored "Ancien\\"
    // stands.
    const Case cases[] = {
        {"Karvelon.INI", "[PARAM]\r\nControlDirectory=D:\\Ctrl\r\n", "", "D:\\Ctrl\\", "D:\\Ctrl\\"},
        {"karvelon.ini", "[param]\ncontroldirectory=Archives\\2009\n", "Ancien\\", "Archives\\2009\\",
         "travail/Archives\\2009\\"},
        {"Karvelon.INI", "[PARAM]\nControlDirectory=\n", "Ancien\\", "Ancien\\", "travail/Ancien\\"},
        {"", "", "", "Controle\\", "travail/Controle\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Without this an INI file of an earlier row would still be there for the last row, which
        // writes none and expects the default.
        std::filesystem::remove_all(Travail(""));
        WriteReference(Travail("Karvelon.XML"), [&c](TPoste& poste) { poste.SetCheminFichierControle(c.stored); });
        if (*c.iniName != '\0') temp.WriteFile(std::string("travail/") + c.iniName, c.ini);
        auto module = Start();
        const TPoste& poste = GetPoste(module->Reference());
        EXPECT_EQ(poste.GetCheminFichierControle(), c.expected);
        const std::string complet = poste.GetCheminFichierControleComplet();
        // An absolute path such as "D:\\Ctrl\\" must come back unchanged, while a relative one
        // gets the temporary folder in front. Either form is accepted, and the text is printed on
        // failure.
        EXPECT_TRUE(complet == c.complet || complet == temp.Path() + c.complet) << complet;
    }
    // A control folder given as a folder of this system is created.
    std::filesystem::remove_all(Travail(""));
    // The path is written without its final delimiter; the expectation below shows that a slash is
    // added to it, where the backslash paths of the table get a backslash.
    temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nControlDirectory=" + temp.Path() + "ctrl/2009\n");
    auto module = Start();
    EXPECT_EQ(GetPoste(module->Reference()).GetCheminFichierControle(), temp.Path() + "ctrl/2009/");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "ctrl/2009"));
}

TEST_F(PersistanceTest, FirstStartGivesDefaultsCreatesFoldersAndSetsTheDates) {
    auto module = Start();
    EXPECT_TRUE(module->Reference().IsActive());
    const TPoste& poste = GetPoste(module->Reference());
    EXPECT_EQ(poste.GetCheminFichierControle(), "Controle\\");
    EXPECT_EQ(poste.GetCheminTemporaire(), "Temp\\");
    EXPECT_EQ(poste.GetCheminImportFichierCarte(), temp.Path() + "exe/ImportFichierCarte/");
    EXPECT_EQ(poste.GetCheminImportFichierTachy(), temp.Path() + "exe/ImportFichierTachy/");
    EXPECT_EQ(poste.GetCheminImportCleMemoire(), temp.Path() + "exe/ImportCleMemoire/");
    EXPECT_EQ(poste.GetCheminImportFichierCarteComplet(), temp.Path() + "exe/ImportFichierCarte/");
    // The two relative defaults end up under the working folder and the three import folders under
    // the executable's folder, which is why the list mixes both roots.
    for (const char* folder : {"travail/Controle", "travail/Temp", "exe/ImportFichierCarte", "exe/ImportFichierTachy",
                               "exe/ImportCleMemoire"})
        EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + folder)) << folder;
    EXPECT_EQ(poste.GetrSession().Count(), 1);

    // Nothing is stored yet, so start-up itself supplies the values: the object ends with 2 and an
    // offset of 1, and the global date settings agree with local and summer time switched on.
    EXPECT_EQ(poste.GetEnableDecalage(), 2);
    EXPECT_EQ(poste.GetDecalageFuseau(), 1);
    EXPECT_TRUE(GetDateSettings().EnableLocalTime);
    EXPECT_TRUE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 1);
    EXPECT_FALSE(std::filesystem::exists(Travail("Karvelon.XML")));  // saved only when asked

    // The second start now reads a file instead of applying first-start values, and the 2 written
    // by the first start must survive that round trip.
    module->SaveReference();
    auto again = Start();
    EXPECT_EQ(GetPoste(again->Reference()).GetEnableDecalage(), 2);
}

TEST_F(PersistanceTest, ConfiguredDateSettingsAreKept) {
    // Every value differs from what a first start would give (1 against 2, offset 3 against 1), so
    // a default that overwrote a stored setting would show.
    WriteReference(Travail("Karvelon.XML"), [](TPoste& poste) {
        poste.SetEnableDecalage(1);
        poste.SetNotDecalageEteHiver(true);
        poste.SetDecalageFuseau(3);
        poste.SetCheminTemporaire("D:\\Tmp\\");
    });
    auto module = Start();
    const TPoste& poste = GetPoste(module->Reference());
    EXPECT_EQ(poste.GetEnableDecalage(), 1);
    EXPECT_EQ(poste.GetDecalageFuseau(), 3);
    EXPECT_EQ(poste.GetCheminTemporaire(), "D:\\Tmp\\");
    // EnableDecalage 1 together with NotDecalageEteHiver true leaves both flags off, yet the
    // offset of 3 is still carried into the global settings.
    EXPECT_FALSE(GetDateSettings().EnableLocalTime);
    EXPECT_FALSE(GetDateSettings().EnableSummerTime);
    EXPECT_EQ(GetDateSettings().OffsetHours, 3);
}

TEST_F(PersistanceTest, AnUnreadableReferenceFileRaisesAndIsKept) {
    // The text names a class the model does not have and leaves its elements open. Start-up must
    // raise and not fall back to an empty space, which a later save would write over the user's
    // file.
    temp.WriteFile("travail/Karvelon.XML", "<modelspace model=\"ModelPyx\"><object class=\"Inconnue\" id=\"1\">");
    EXPECT_THROW(Start(), EModelLoadError);
    EXPECT_EQ(temp.ReadFile("travail/Karvelon.XML"),
              "<modelspace model=\"ModelPyx\"><object class=\"Inconnue\" id=\"1\">");
}

TEST_F(PersistanceTest, FileNamesOfTheModule) {
    auto module = Start();
    EXPECT_EQ(module->NomFichierReference(), Travail("Karvelon.XML"));
    EXPECT_EQ(module->NomFichierIni(), Travail("Karvelon.INI"));
    // No control file is bound yet, so the base name is empty, and the XML and ZIP names must then
    // be empty too instead of a bare extension.
    EXPECT_EQ(module->GetControleBaseFileName(), "");
    EXPECT_EQ(module->GetControleXMLFileName(), "");
    EXPECT_EQ(module->GetControleZIPFileName(), "");
    EXPECT_EQ(module->ControleEntreprise(), nullptr);

    // Base and archive names are derived from the bound name by replacing its last four
    // characters: "PyxA1B2.XML" gives "PyxA1B2" and "PyxA1B2.ZIP". Binding alone does not activate
    // the space.
    module->SetControleFile("PyxA1B2.XML");
    EXPECT_EQ(module->GetControleBaseFileName(), Controle("PyxA1B2"));
    EXPECT_EQ(module->GetControleXMLFileName(), Controle("PyxA1B2.XML"));
    EXPECT_EQ(module->GetControleZIPFileName(), Controle("PyxA1B2.ZIP"));
    EXPECT_FALSE(module->Controle().IsActive());
}

TEST_F(PersistanceTest, AControlFileIsBoundReadAndSaved) {
    auto module = Start();
    module->SetControleFile("PyxA1B2.XML");
    module->Controle().Activate();  // no file yet: empty
    EXPECT_EQ(module->Controle().Count(), 0);
    // The 2 passed here is the number of TPersonne objects expected after the file is read back at
    // the end.
    toy::AddToyDossier(module->Controle(), 2, 1);
    module->SaveControle();
    ASSERT_TRUE(std::filesystem::exists(Controle("PyxA1B2.XML")));

    module->SetControleFile("Autre.XML");  // deactivates the space
    EXPECT_FALSE(module->Controle().IsActive());
    module->SaveControle();  // inactive: nothing
    EXPECT_FALSE(std::filesystem::exists(Controle("Autre.XML")));
    // The space was emptied of this control by the change of file, so the two persons counted
    // below can only come from the disk.
    module->SetControleFile("PyxA1B2.XML");
    module->Controle().Activate();
    EXPECT_EQ(module->Controle().AllInstances<toy::TPersonne>().size(), 2u);
}

TEST_F(PersistanceTest, DiscardModeRevertsChangesAndKeepsTheIndex) {
    auto module = Start();
    // This reference is used again after the discard, so the test also requires that a persistent
    // object stays at the same address through it.
    TPoste& poste = GetPoste(module->Reference());
    poste.SetFDCNom("Brigade");
    module->SaveReference();
    const std::string saved = temp.ReadFile("travail/Karvelon.XML");

    etat.ActiveDirectory = true;
    etat.Niveau = 0;
    // Both conditions are needed: the directory flag set and a level of 0 or less. Below, -1 also
    // qualifies, 1 does not, and level 0 without the flag does not either.
    EXPECT_TRUE(module->ModeAbandon());
    // The two edits are of different kinds: the name is persistent and must go back to "Brigade",
    // while the index entry is transient and must still be there after the call.
    poste.SetFDCNom("Autre");
    module->Reference().Create<TControleRef>().SetFileName("E75JD20060314093000X.XML");
    module->SaveReference();
    EXPECT_EQ(poste.GetFDCNom(), "Brigade");
    ASSERT_EQ(module->Reference().AllInstances<TControleRef>().size(), 1u);
    EXPECT_EQ(module->Reference().AllInstances<TControleRef>()[0]->GetFileName(), "E75JD20060314093000X.XML");
    EXPECT_EQ(temp.ReadFile("travail/Karvelon.XML"), saved);

    etat.Niveau = -1;
    EXPECT_TRUE(module->ModeAbandon());
    etat.Niveau = 1;
    EXPECT_FALSE(module->ModeAbandon());
    // With the mode off, the same call writes again, so the file must now differ from the copy
    // taken at the start.
    poste.SetFDCNom("Nouvelle");
    module->SaveReference();
    EXPECT_NE(temp.ReadFile("travail/Karvelon.XML"), saved);
    etat.ActiveDirectory = false;
    etat.Niveau = 0;
    EXPECT_FALSE(module->ModeAbandon());
}

TEST_F(PersistanceTest, DeleteAllInstancesOfAClass) {
    auto module = Start();
    TModelSpace& space = module->Reference();
    for (int i = 0; i < 3; ++i) space.Create<TPays>();
    space.Create<TMarque>();
    // An unknown class name is accepted and deletes nothing. The next call shows that names are
    // matched without regard to case, since "pays" empties TPays and leaves TMarque alone.
    module->DeleteAllInstances("Inconnue");
    EXPECT_EQ(space.AllInstances<TPays>().size(), 3u);
    module->DeleteAllInstances("pays");
    EXPECT_TRUE(space.AllInstances<TPays>().empty());
    EXPECT_EQ(space.AllInstances<TMarque>().size(), 1u);
    module->DeleteAllInstances("AncetreListe");  // subclasses too
}

TEST_F(PersistanceTest, DeleteInfractionReferencesKeepsGravitiesAndRegulations) {
    auto module = Start();
    TModelSpace& space = module->Reference();
    TInfractionType& type = space.Create<TInfractionType>();
    TInfractionListe& liste = space.Create<TInfractionListe>();
    // Adding the list to the type's role also creates a link object,
    // TLienInfractionTypeInfractionListe, which is checked further down to have gone with its
    // ends.
    type.GetrInfractionListe().Add(&liste);
    TInfractionGroupe& groupe = space.Create<TInfractionGroupe>();
    TInfractionSousGroupe& sousGroupe = space.Create<TInfractionSousGroupe>();
    sousGroupe.SetrInfractionGroupe(&groupe);
    type.SetrInfractionSousGroupe(&sousGroupe);
    TInfractionGravite& gravite = space.Create<TInfractionGravite>();
    // The type points to this gravity, so the test would catch a deletion that spread from the
    // type to the object it refers to.
    type.SetrInfractionGravite(&gravite);
    space.Create<TInfractionReglementation>();

    module->DeleteInfractionReferences();
    EXPECT_TRUE(space.AllInstances<TInfractionType>().empty());
    EXPECT_TRUE(space.AllInstances<TInfractionListe>().empty());
    EXPECT_TRUE(space.AllInstances<TInfractionSousGroupe>().empty());
    EXPECT_TRUE(space.AllInstances<TInfractionGroupe>().empty());
    EXPECT_TRUE(space.AllInstances<TLienInfractionTypeInfractionListe>().empty());
    EXPECT_EQ(space.AllInstances<TInfractionGravite>().size(), 1u);
    EXPECT_EQ(space.AllInstances<TInfractionReglementation>().size(), 1u);
    // The method ends with a save of the reference space. Start-up writes no reference file, so
    // its presence here proves that save, and no change may remain pending.
    EXPECT_TRUE(std::filesystem::exists(Travail("Karvelon.XML")));
    EXPECT_FALSE(space.HasChanges());
}

}  // namespace
}  // namespace karvelon::testing
