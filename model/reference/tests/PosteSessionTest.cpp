// The workstation and session of a reference space, absolute folders and the working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

// The working folder belongs to the program and not to the space, and some tests change it. The
// constructor therefore sets it again for each test.
class PosteSessionTest : public ::testing::Test {
protected:
    PosteSessionTest() : space(ModelPyx()) {
        SetRepertoireTravail("/travail/pyx");
        space.Activate();
    }
    TModelSpace space;
};

TEST_F(PosteSessionTest, AbsolutePaths) {
    // A path counts as absolute with a drive letter followed by ":\", two leading backslashes or a
    // leading slash. Anything else is appended to the working folder after a slash, its own
    // backslashes kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Controle\\", "/travail/pyx/Controle\\"},
        {"", "/travail/pyx/"},
        {"D:\\Ctrl\\", "D:\\Ctrl\\"},
        {"\\\\srv\\ctrl\\", "\\\\srv\\ctrl\\"},
        {"/srv/ctrl/", "/srv/ctrl/"},
        {"\\ctrl\\", "/travail/pyx/\\ctrl\\"},  // one backslash: not a network path
        {"DD:\\x", "/travail/pyx/DD:\\x"},     // ":\" not at the second character
        {"C:", "/travail/pyx/C:"},
    };
    for (const auto& [path, absolute] : cases) EXPECT_EQ(CheminAbsolu(path), absolute) << path;
    // For file access the backslashes become slashes, so one stored form works with
    // std::filesystem.
    EXPECT_EQ(CheminFichier("/travail/pyx/Controle\\2009\\"), std::filesystem::path("/travail/pyx/Controle/2009/"));
}

TEST_F(PosteSessionTest, TrailingDelimiter) {
    // The added delimiter follows the path's own style: a slash if it contains only slashes, and a
    // backslash if it contains a backslash or no delimiter at all.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\Ctrl", "D:\\Ctrl\\"}, {"D:\\Ctrl\\", "D:\\Ctrl\\"}, {"/srv/ctrl", "/srv/ctrl/"},
        {"/srv/ctrl/", "/srv/ctrl/"}, {"Ctrl", "Ctrl\\"},       {"/srv\\ctrl", "/srv\\ctrl\\"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(AvecDelimiteurFinal(path), expected) << path;
}

TEST_F(PosteSessionTest, WorkstationFoldersAreMadeAbsolute) {
    TPoste& poste = GetPoste(space);
    poste.SetCheminFichierControle("Controle\\");
    EXPECT_EQ(poste.GetCheminFichierControleComplet(), "/travail/pyx/Controle\\");
    poste.SetCheminFichierControle("D:\\Ctrl\\");
    EXPECT_EQ(poste.GetCheminFichierControleComplet(), "D:\\Ctrl\\");
    poste.SetCheminExport("Export\\");
    // Changed after the export folder was stored, to show that full paths are worked out at each
    // call and not when the folder is set.
    SetRepertoireTravail("/ailleurs/");
    EXPECT_EQ(poste.GetCheminExportComplet(), "/ailleurs/Export\\");
    // No temporary folder was set, so the result is the working folder itself.
    EXPECT_EQ(poste.GetCheminTemporaireComplet(), "/ailleurs/");
    TFDCType& force = space.Create<TFDCType>();
    force.SetLogoChemin("logo.bmp");
    EXPECT_EQ(force.GetLogoCheminComplet(), "/ailleurs/logo.bmp");
}

TEST_F(PosteSessionTest, AnEmptySpaceGetsOneLinkedWorkstationAndSession) {
    TPoste& poste = GetPoste(space);
    TSession& session = GetSession(space);
    EXPECT_EQ(session.GetrPoste(), &poste);
    ASSERT_EQ(poste.GetrSession().Count(), 1);
    EXPECT_EQ(&GetPoste(space), &poste);
    EXPECT_EQ(&GetSession(space), &session);
    // Repeated calls must return the same objects: one workstation and one session, and the
    // dictionary adds a third object below.
    EXPECT_EQ(space.Count(), 2);

    TDictionnaire& dico = GetDictionnaire(space);
    EXPECT_EQ(&GetDictionnaire(space), &dico);
    EXPECT_EQ(dico.GetrSession(), &session);
    EXPECT_EQ(space.Count(), 3);
}

TEST_F(PosteSessionTest, SessionFirstThenWorkstation) {
    TSession& session = GetSession(space);
    // Asking in the reverse order must link the same pair and not create a second one.
    EXPECT_EQ(session.GetrPoste(), &GetPoste(space));
    EXPECT_EQ(space.AllInstances<TPoste>().size(), 1u);
    EXPECT_EQ(space.AllInstances<TSession>().size(), 1u);
}

TEST_F(PosteSessionTest, AnExistingSessionJoinsANewWorkstation) {
    // Created directly, so it has no workstation yet. The new workstation must adopt it instead of
    // getting another session.
    TSession& session = space.Create<TSession>();
    TPoste& poste = GetPoste(space);
    EXPECT_EQ(session.GetrPoste(), &poste);
    EXPECT_EQ(space.AllInstances<TSession>().size(), 1u);
}

TEST_F(PosteSessionTest, WorkstationFoldersAreCreatedWithTheirParents) {
    testing::TempFolder temp;
    SetRepertoireTravail(temp.Path() + "travail");
    TPoste& poste = GetPoste(space);
    // Two levels below a working folder that does not exist either, so the parents have to be
    // created as well.
    poste.SetCheminFichierControle("Controle\\2009\\");
    poste.SetCheminTemporaire("Temp\\");
    poste.SetCheminImportFichierCarte(temp.Path() + "exe/ImportFichierCarte\\");
    poste.SetCheminImportFichierTachy(temp.Path() + "exe/ImportFichierTachy\\");
    poste.SetCheminImportCleMemoire(temp.Path() + "exe/ImportCleMemoire\\");
    EXPECT_TRUE(CreeRepertoiresPoste(poste));
    for (const char* folder : {"travail/Controle/2009", "travail/Temp", "exe/ImportFichierCarte",
                               "exe/ImportFichierTachy", "exe/ImportCleMemoire"})
        EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + folder)) << folder;

    // A plain file where a parent folder is needed makes creation impossible, which must come back
    // as false.
    temp.WriteFile("fichier", "x");
    poste.SetCheminTemporaire(temp.Path() + "fichier/Temp\\");
    EXPECT_FALSE(CreeRepertoiresPoste(poste));
}

}  // namespace
}  // namespace karvelon
