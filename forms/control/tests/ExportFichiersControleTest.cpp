// The "Utilitaires" page's file buttons of the control form, offscreen over a started persistence
// module: the export to a chosen folder and the burning through the dialog over a fake burner.
#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/burning/gui/uFrmModuleGravure.h"
#include "forms/burning/testing/FakeBurner.h"
#include "forms/control/uExportFichiersControle.h"
#include "forms/control/uFormControle.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "model/reference/BusinessClassesPyx.h"
#include "platform/testing/EnvironmentGuard.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uFormeChoixChemin.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon::test_ExportFichiersControleTest {
namespace {

namespace fs = std::filesystem;
using Noms = std::vector<std::string>;

// The chooser the test answers: the folder it was preset with, and the one chosen (empty: cancelled).
class TChoixCheminTest final : public TFormAncetre, public IFormeChoixChemin {
public:
    using TFormAncetre::TFormAncetre;
    // Kept in a static, not in the instance: the factory builds the chooser when the button asks
    // for it, so the test reaches the folder it was given and the folder it answers without
    // holding the form.
    void SetDossier(const std::string& dossier) override { Preset() = dossier; }
    std::string GetDossier() const override { return Reponse(); }
    bool Valide() const override { return !Reponse().empty(); }
    // Shared by every chooser of the process, so the fixture's constructor empties both strings
    // before each test.
    static std::string& Preset() {
        static std::string preset;
        return preset;
    }
    static std::string& Reponse() {
        static std::string reponse;
        return reponse;
    }
};

// Stands in for the modal loop: the form's class name is noted, the test's callback runs while the
// form still exists, and the form's own modal result is handed back at once. No user input is
// awaited.
class TExecuteurTest final : public IExecuteurModal {
public:
    TResultatModal Execute(TFormAncetre& forme) override {
        formes.push_back(forme.metaObject()->className());
        // A test that sets no callback leaves the function empty, and calling an empty
        // std::function throws.
        if (pendant) pendant(forme);
        return ResultatModal(forme);
    }
    std::function<void(TFormAncetre&)> pendant;
    std::vector<std::string> formes;
};

class TFenetreTest final : public IFenetrePrincipale {
public:
    bool ControleOuvert() const override { return ouvert; }
    bool ouvert = true;
};

class ExportFichiersControleTest : public karvelon::testing::ReferenceTest {
protected:
    // Installs the window, the runner, the chooser's factory and the notifier before a form
    // exists. The temporary folder is created before TMPDIR names it, so that staging folders land
    // inside the test's own folder, where the burning tests can check that nothing stays behind.
    ExportFichiersControleTest() {
        SetFenetrePrincipale(&fenetre);
        SetExecuteurModal(&executeur);
        EnregistreForme(kFormChoixChemin, [](QWidget* owner) -> TFormAncetre* { return new TChoixCheminTest(owner); });
        TChoixCheminTest::Preset() = "";
        TChoixCheminTest::Reponse() = "";
        fs::create_directories(temporaire);
        environnement.Set("TMPDIR", temporaire);
        SetZemNotifier(&notifier);  // the core's messages in the recorded dialogs, as the program shows them
    }
    // The globals hold the addresses of members, so they are cleared here, before the members go.
    // The form is destroyed first among the objects it uses, while the window and the runner are
    // still registered.
    ~ExportFichiersControleTest() override {
        SetZemNotifier(nullptr);
        forme.reset();
        EnregistreForme(kFormChoixChemin, {});
        SetExecuteurModal(nullptr);
        SetFenetrePrincipale(nullptr);
    }

    // The form on its "Utilitaires" page.
    TFormControle& Forme() {
        forme = std::make_unique<TFormControle>();
        forme->resize(950, 560);
        ShowActive(*forme);
        forme->RefreshAffichage();
        // Entering the page is what brings the file buttons up to date with the main window, so
        // whatever a test wants them to see must be set before this call.
        Page("TabSheet2");
        return *forme;
    }
    // Both names must exist in the form: the results of findChild are used unchecked.
    void Page(const char* nom) {
        forme->findChild<QTabWidget*>("zemPageControl")->setCurrentWidget(forme->findChild<QWidget*>(nom));
    }
    QPushButton& Bouton(const char* nom) { return *forme->findChild<QPushButton*>(nom); }
    // A disabled button would swallow the click and leave the test with a misleading failure
    // further on, hence the check. ASSERT_TRUE returns from this helper alone; the calling test
    // goes on.
    void Clic(const char* nom) {
        ASSERT_TRUE(Bouton(nom).isEnabled()) << nom;
        QTest::mouseClick(&Bouton(nom), Qt::LeftButton);
    }
    // A driver's card reading stored under that name (the control not in ZIP mode).
    void Carte(const std::string& nom, const std::string& contenu) {
        GetControle().SetModeZIP(false);
        // Each call adds a new driver with one reading, so two calls with the same file name give
        // two files that compete for that name in the export.
        TConducteur& conducteur = GetControle().GetrConducteur().AddNew();
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        lecture.SetFileName(nom);
        // The reading holds its bytes as Base64 text. The export has to decode them, which the
        // tests see by reading back the plain contents, such as "dupont".
        lecture.SetDataBinary(EncodeBase64(std::string_view(contenu)));
    }
    // Lists folders as well as files, at every depth, with paths relative to the given folder. The
    // iteration order of a directory is unspecified, so the names are sorted; a folder then comes
    // before its contents, since its name is a prefix of theirs.
    static Noms Fichiers(const fs::path& dossier) {
        Noms noms;
        for (const auto& entree : fs::recursive_directory_iterator(dossier))
            noms.push_back(fs::relative(entree.path(), dossier).string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    TFenetreTest fenetre;
    TExecuteurTest executeur;
    TZemDialogNotifier notifier;
    karvelon::testing::EnvironmentGuard environnement;
    // Built from the base class's temporary folder, which exists before the members of this class
    // are initialised. The constructor's body then creates the folder.
    std::string temporaire = temp.File("tmp");
    std::unique_ptr<TFormControle> forme;
};

TEST_F(ExportFichiersControleTest, TheFilesGoIntoTheChosenFolderWhichTheWorkstationKeeps) {
    Carte("C_DUPONT.DDD", "dupont");
    // Same name, other driver: the first file keeps C_DUPONT.DDD and the second becomes
    // C_DUPONT_2.DDD. The number counts names within this export, so the old file already in the
    // folder is overwritten and doesn't push the first one to _2.
    Carte("C_DUPONT.DDD", "homonyme");
    fs::create_directories(temp.File("avant"));
    fs::create_directories(temp.File("export"));
    temp.WriteFile("export/C_DUPONT.DDD", "ancien");  // left by an earlier export: replaced
    // This folder was created above, which is why the chooser is preset with it; a stored folder
    // that no longer exists gives an empty preset.
    GetPoste().SetCheminExport(temp.File("avant/"));
    TChoixCheminTest::Reponse() = temp.File("export/");
    Forme();
    Clic("BitBtnExporterFichiers");
    EXPECT_EQ(TChoixCheminTest::Preset(), temp.File("avant/"));
    EXPECT_EQ(TakeMessages(), Noms{"2 fichier(s) exportés avec succés"});
    EXPECT_EQ(Fichiers(temp.File("export")), (Noms{"C_DUPONT.DDD", "C_DUPONT_2.DDD"}));
    EXPECT_EQ(temp.ReadFile("export/C_DUPONT.DDD"), "dupont");
    EXPECT_EQ(temp.ReadFile("export/C_DUPONT_2.DDD"), "homonyme");
    EXPECT_EQ(GetPoste().GetCheminExport(), temp.File("export/"));
    // A null override cursor shows that a wait cursor, if one was set during the export, has been
    // taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportFichiersControleTest, TheMessageIsATextOfTheCatalogue) {
    TFormLocalisationConst textes;
    // The translation covers the words without the number: the count is put in front, giving "1
    // file(s) exported".
    ASSERT_TRUE(textes.TraduitLibelle("LabelSFichiersExportes", "file(s) exported"));
    SetTextesFormes(&textes);
    // The catalogue is a local object known to the forms by its address. The guard is declared
    // after it and so runs before it is destroyed, also when an ASSERT leaves the test early.
    const auto remet = qScopeGuard([] { SetTextesFormes(nullptr); });
    Carte("C_DUPONT.DDD", "dupont");
    fs::create_directories(temp.File("export"));
    TChoixCheminTest::Reponse() = temp.File("export/");
    Forme();
    Clic("BitBtnExporterFichiers");
    EXPECT_EQ(TakeMessages(), Noms{"1 file(s) exported"});
}

TEST_F(ExportFichiersControleTest, ACancelledChooserWritesAndShowsNothingAndAMissingFolderIsNotPreset) {
    Carte("C_DUPONT.DDD", "dupont");
    GetPoste().SetCheminExport(temp.File("disparu/"));
    Forme();
    Clic("BitBtnExporterFichiers");
    // The chooser did show, once; its empty answer is what stops the export.
    EXPECT_EQ(executeur.formes.size(), 1u);
    EXPECT_EQ(TChoixCheminTest::Preset(), "");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(GetPoste().GetCheminExport(), temp.File("disparu/"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportFichiersControleTest, AControlWithoutFilesOrAFileThatCannotBeWrittenSaysSo) {
    // Opening a folder for writing fails with the system's "Is a directory", a dependable way to
    // make one file fail while the rest of the export folder stays writable.
    fs::create_directories(temp.File("export/C_MARTIN.DDD"));  // a folder in the file's place
    TChoixCheminTest::Reponse() = temp.File("export/");
    Forme();
    Clic("BitBtnExporterFichiers");
    EXPECT_EQ(TakeMessages(), Noms{"Aucun fichier à exporter dans ce contrôle"});

    Carte("C_MARTIN.DDD", "martin");
    Clic("BitBtnExporterFichiers");
    Noms messages = TakeMessages();
    // A single message: when no file could be written, the error isn't followed by a count of
    // exported files.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible d'enregistrer le fichier\r\nC_MARTIN.DDD : Is a directory");
    EXPECT_TRUE(fs::is_directory(temp.File("export/C_MARTIN.DDD")));

    // The file that can't be written is named, and the export goes on with the others.
    Carte("C_DUPONT.DDD", "dupont");
    Clic("BitBtnExporterFichiers");
    messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Impossible d'enregistrer le fichier\r\nC_MARTIN.DDD : Is a directory");
    EXPECT_EQ(messages[1].substr(0, 2), "1 ") << messages[1];  // one file exported
    EXPECT_EQ(temp.ReadFile("export/C_DUPONT.DDD"), "dupont");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportFichiersControleTest, TheBurningDialogWritesTheRootHoldingOneDatedFolderRemovedAfterwards) {
    Carte("C_DUPONT.DDD", "dupont");
    Carte("C_MARTIN.C1B", "martin");
    karvelon::testing::TFakeBurner graveur;
    Forme().ExportFichiers().Graveur = &graveur;
    fs::path racine;
    Noms contenu;
    // The folders are looked at from inside the dialog's run because they are gone once the click
    // returns. The cast to a reference throws if another form is run.
    executeur.pendant = [&](TFormAncetre& dialogue) {
        racine = dynamic_cast<TfrmModuleGravure&>(dialogue).Logique().DossierAGraver;
        contenu = Fichiers(racine);
    };
    Clic("BitBtnGraverFichiers");
    ASSERT_EQ(executeur.formes, Noms{"karvelon::TfrmModuleGravure"});
    // The burnt root lies two levels below TMPDIR, in a staging folder of its own, and that outer
    // folder must disappear too: the last check wants TMPDIR empty.
    EXPECT_EQ(racine.parent_path().parent_path(), fs::path(temporaire));
    ASSERT_EQ(contenu.size(), 3u);  // the dated folder and its two files
    // The sorted list starts with the folder, so its name is taken from there. The test doesn't
    // fix the date's text, just that both files lie under it.
    const std::string date = contenu[0];
    EXPECT_EQ(contenu, (Noms{date, date + "/C_DUPONT.DDD", date + "/C_MARTIN.C1B"}));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(fs::exists(racine));
    EXPECT_TRUE(fs::is_empty(temporaire));
}

TEST_F(ExportFichiersControleTest, AFileNamedWithALeadingDotIsRemovedWithTheStagingFolders) {
    // A name starting with a dot is a hidden file on Unix. A cleanup that listed the folder
    // without hidden entries would miss it, and the folder, not being empty, would stay.
    Carte(".C_DUPONT.DDD", "dupont");
    karvelon::testing::TFakeBurner graveur;
    Forme().ExportFichiers().Graveur = &graveur;
    Noms contenu;
    executeur.pendant = [&](TFormAncetre& dialogue) {
        contenu = Fichiers(dynamic_cast<TfrmModuleGravure&>(dialogue).Logique().DossierAGraver);
    };
    Clic("BitBtnGraverFichiers");
    ASSERT_EQ(contenu.size(), 2u);
    EXPECT_EQ(contenu[1], contenu[0] + "/.C_DUPONT.DDD");
    EXPECT_TRUE(fs::is_empty(temporaire));
}

TEST_F(ExportFichiersControleTest, BurningAControlWithoutFilesShowsNoDialog) {
    karvelon::testing::TFakeBurner graveur;
    Forme().ExportFichiers().Graveur = &graveur;
    Clic("BitBtnGraverFichiers");
    EXPECT_EQ(TakeMessages(), Noms{"Aucun fichier à exporter dans ce contrôle"});
    EXPECT_TRUE(executeur.formes.empty());
    EXPECT_TRUE(fs::is_empty(temporaire));
}

// A file that can't be written into the staging folder is named; the others are burnt, and with
// none written no dialog shows.
TEST_F(ExportFichiersControleTest, BurningGoesOnWithoutAFileThatCannotBeWritten) {
    // 252 letters and the 4 of ".DDD" make 256, one more than the 255 bytes common file systems
    // allow for a name.
    const std::string tropLong = std::string(252, 'T') + ".DDD";  // 256 bytes: no folder takes it
    Carte(tropLong, "long");
    karvelon::testing::TFakeBurner graveur;
    Forme().ExportFichiers().Graveur = &graveur;
    Clic("BitBtnGraverFichiers");
    EXPECT_EQ(TakeMessages(), Noms{"Impossible d'enregistrer le fichier\r\n" + tropLong + " : File name too long"});
    EXPECT_TRUE(executeur.formes.empty());
    EXPECT_TRUE(fs::is_empty(temporaire));

    Carte("C_DUPONT.DDD", "dupont");
    Noms contenu;
    executeur.pendant = [&](TFormAncetre& dialogue) {
        contenu = Fichiers(dynamic_cast<TfrmModuleGravure&>(dialogue).Logique().DossierAGraver);
    };
    Clic("BitBtnGraverFichiers");
    // The long file is still in the control, so its message comes back on the second click, but
    // this time one file was written and the dialog runs with the dated folder and that file.
    EXPECT_EQ(TakeMessages(), Noms{"Impossible d'enregistrer le fichier\r\n" + tropLong + " : File name too long"});
    ASSERT_EQ(contenu.size(), 2u);
    EXPECT_EQ(contenu[1], contenu[0] + "/C_DUPONT.DDD");
    EXPECT_TRUE(fs::is_empty(temporaire));
}

TEST_F(ExportFichiersControleTest, TheButtonsFollowTheMainWindowsOpenControlWhenTheirPageIsEntered) {
    // Set before the form is made, because the page is entered while Forme() runs.
    fenetre.ouvert = false;
    Forme();
    EXPECT_FALSE(Bouton("BitBtnExporterFichiers").isEnabled());
    EXPECT_FALSE(Bouton("BitBtnGraverFichiers").isEnabled());
    fenetre.ouvert = true;
    Page("TabSheetDetail");
    EXPECT_FALSE(Bouton("BitBtnExporterFichiers").isEnabled());  // another page: not looked at
    Page("TabSheet2");
    EXPECT_TRUE(Bouton("BitBtnExporterFichiers").isEnabled());
    EXPECT_TRUE(Bouton("BitBtnGraverFichiers").isEnabled());
}

}  // namespace
}  // namespace karvelon::test_ExportFichiersControleTest
