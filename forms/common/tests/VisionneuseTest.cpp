// A reading's source file handed to a stub viewer (a script writing its arguments to a file).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "forms/common/uVisionneuse.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/zemArchive.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon::test_Visionneuse {
namespace {

namespace fs = std::filesystem;

// Stands in for the main window: it decides in which directory the viewer is looked for and
// records the files announced to it, so a test can check both without a real window.
class FenetreTest final : public IFenetrePrincipale {
public:
    std::string Repertoire;
    std::vector<std::string> Fichiers;
    std::string RepertoireExecutable() const override { return Repertoire; }
    void AjouteFichierVisionneuse(const std::string& fichier) override { Fichiers.push_back(fichier); }
};

class VisionneuseTest : public testing::FormesTest {
protected:
    // The fake window has to be installed before a test displays anything. Its directory is the
    // one where Visionneuse() writes the script.
    VisionneuseTest() {
        fenetre.Repertoire = temp.Path() + "exe/";
        SetFenetrePrincipale(&fenetre);
        controle = &module->Controle().Create<TControle>();
        lecture = &module->Controle().Create<TLecture>();
    }
    // The global pointer is cleared while fenetre still exists; the member is destroyed right
    // after this body and the pointer would dangle.
    ~VisionneuseTest() override { SetFenetrePrincipale(nullptr); }

    // The stub viewer: its arguments, one per line, in "arguments" once it is done.
    void Visionneuse() {
        // The script writes to a .part file and renames it at the end, so "arguments" appears with
        // its full content and the polling in Arguments() can't read half of it. Each argument
        // gets its own line, so a path split in two would show as two lines.
        const std::string script = temp.WriteFile(
            "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                                temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
        // Without the execute permission the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
    }
    // The viewer's arguments, waited for (empty when it never ran).
    std::string Arguments(bool attendu = true) {
        // A run that is expected may take up to 20 seconds but the wait ends as soon as the file
        // exists. A run that must not happen can only be shown by waiting, so that case costs the
        // full second.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(attendu ? 20 : 1);
        while (!fs::exists(temp.File("arguments")) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return temp.ReadFile("arguments");
    }
    // The callback's name appears in no expected path, so a display using it in place of the
    // reading's own name would fail the comparisons.
    void Affiche() { AfficheFichierSource(*lecture, *controle, [] { return std::string("F__SECOURS.C1B"); }); }
    fs::path Temp() const { return fs::path(temp.Path()) / "travail" / "Temp"; }

    FenetreTest fenetre;
    TControle* controle = nullptr;
    TLecture* lecture = nullptr;
};

TEST_F(VisionneuseTest, AnOddNameReachesTheViewerAsOneUnchangedArgument) {
    Visionneuse();
    // Spaces, quotes, $HOME, backquotes and the semicolon would be split, expanded or run by a
    // shell if the path were pasted into a command line; the test expects a single line, identical
    // to the path.
    const std::string nom = "Jean 'Dupont' $HOME `id` ; -x.C1B";
    lecture->SetFileName(nom);
    // The reading holds its bytes as Base64 text, while the file on disk must hold the decoded
    // "carte".
    lecture->SetDataBinary(EncodeBase64(std::string("carte")));
    Affiche();
    const std::string chemin = (Temp() / nom).string();
    EXPECT_EQ(Arguments(), chemin + "\n");
    EXPECT_EQ(temp.ReadFile("travail/Temp/" + nom), "carte");
    EXPECT_EQ(fenetre.Fichiers, std::vector<std::string>{chemin});
}

TEST_F(VisionneuseTest, ZipModeTakesTheEntryOfTheCurrentControlsArchive) {
    Visionneuse();
    controle->SetModeZIP(true);
    // The reading gets no binary data here, so the expected content can only come from this
    // archive. It is closed before the display needs it.
    TZemArchive archive(module->GetControleZIPFileName(), true);
    archive.Replace("F_CARTE.C1B", "de l'archive");
    archive.Close();
    lecture->SetFileName("F_CARTE.C1B");
    Affiche();
    EXPECT_EQ(Arguments(), (Temp() / "F_CARTE.C1B").string() + "\n");
    EXPECT_EQ(temp.ReadFile("travail/Temp/F_CARTE.C1B"), "de l'archive");
}

// Visionneuse() is not called, so exe/DumpLens does not exist.
TEST_F(VisionneuseTest, AMissingViewerIsNamed) {
    lecture->SetFileName("CARTE.C1B");
    lecture->SetDataBinary(EncodeBase64(std::string("carte")));
    Affiche();
    // Stops the test here when there is no message, as back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().Type, TMsgDlgType::mtError);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Fichier manquant : DumpLens"});
}

TEST_F(VisionneuseTest, AFileThatCantBeWrittenIsNamedAndNothingStarts) {
    Visionneuse();
    // The directory is replaced by a plain file of the same name, so no file can be created below
    // it.
    fs::remove_all(Temp());
    temp.WriteFile("travail/Temp", "un fichier");
    lecture->SetFileName("CARTE.C1B");
    lecture->SetDataBinary(EncodeBase64(std::string("carte")));
    Affiche();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Impossible d'enregistrer le fichier : " + (Temp() / "CARTE.C1B").string()});
    EXPECT_EQ(Arguments(false), "");
}

TEST_F(VisionneuseTest, ZipModeWithoutEntryStartsNothing) {
    Visionneuse();
    controle->SetModeZIP(true);
    TZemArchive archive(module->GetControleZIPFileName(), true);
    archive.Replace("F_CARTE.C1B", "de l'archive");
    archive.Close();
    // Neither name is an entry of the archive, which holds F_CARTE.C1B alone.
    for (const char* nom : {"", ".."}) {
        lecture->SetFileName(nom);
        Affiche();
    }
    // One wait after the loop covers both names, since a run for either would have left the same
    // file.
    EXPECT_EQ(Arguments(false), "");
    EXPECT_TRUE(fenetre.Fichiers.empty());
}

}  // namespace
}  // namespace karvelon::test_Visionneuse
