// The backup window on the offscreen platform: the tree, the control named at start, the
// destination and its buttons, the folder backup with the file-exists dialog, the settings.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include "backup/app/tests/FenetreSauvegardeFixture.h"
#include "backup/app/uFormFichierExisteDeja.h"
#include "shell/core/uEdition.h"

namespace karvelon::test_FormSauvegardeTest {
namespace {

using namespace karvelon::test_sauvegarde;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Drives the real window through its named controls. The fixture supplies A.XML with its archive
// A.ZIP (January 2026), B.XML (February 2026) and C.XML (July 2025). Ouvre must come before the
// helpers that look up a control, since they search the window it creates.
class FormSauvegardeTest : public FenetreSauvegardeTest {
protected:
    void Clique(const char* bouton) { QTest::mouseClick(&Controle<QPushButton>(bouton), Qt::LeftButton); }
    // Chooses the folder as destination before filling in its path; the text alone would leave a
    // CD choice in force.
    void VersDossier(const fs::path& dossier) {
        Controle<QRadioButton>("RadioButtonRepertoire").setChecked(true);
        Controle<QLineEdit>("EditRepertoire").setText(QString::fromStdString(dossier.string()));
    }
    // The assertion leaves just this helper, so a missing item is reported as a failure while the
    // calling test goes on.
    static void Coche(QTreeWidgetItem* item, Qt::CheckState etat) {
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, etat);
    }
    Strings Cible() const { return Noms(cible); }
};

TEST_F(FormSauvegardeTest, TheTreeShowsYearsMonthsAndControlsWithTheirCounts) {
    // Set before the window opens, so that the label can show it from the start.
    SetFileVersion("1.2.3.4");
    Ouvre();
    EXPECT_EQ(fenetre->windowTitle(), "Sauvegarde TORVA");
    EXPECT_GE(fenetre->minimumWidth(), 750);
    EXPECT_GE(fenetre->minimumHeight(), 500);
    EXPECT_EQ(Controle<QLabel>("LabelVersion").text(), "1.2.3.4");
    // Finding the text at position 0 makes this a test of the prefix; what follows it is left
    // open.
    EXPECT_EQ(QApplication::applicationDisplayName().toStdString().rfind("T.O.R.V.A. (V1.02-4)", 0), 0u);
    // The version is held outside the fixture, so the test clears it itself for those that run
    // after it.
    SetFileVersion("");
    ASSERT_EQ(Arbre().topLevelItemCount(), 2);
    // Years stand in ascending order, and the counts are of controls, not files: A.ZIP adds
    // nothing to 2026.
    EXPECT_EQ(Arbre().topLevelItem(0)->text(0), "2025 (1)");
    EXPECT_EQ(Arbre().topLevelItem(1)->text(0), "2026 (2)");
    EXPECT_NE(Noeud({"2026 (2)", "févr. (1)", "B.XML"}), nullptr);
    EXPECT_TRUE(Arbre().isEnabled());
    EXPECT_TRUE(Controle<QCheckBox>("CheckBoxPurge").isEnabled());
    // The branch is opened so that the kept image shows a month and a control as well as the
    // years.
    Noeud({"2026 (2)"})->setExpanded(true);
    Noeud({"2026 (2)", "févr. (1)"})->setExpanded(true);
    KeepImage(*fenetre, "fenetre");
}

TEST_F(FormSauvegardeTest, TickingAYearTicksItsMonthsAndControlsAndParentsShowTheMixedState) {
    Ouvre();
    Coche(Noeud({"2026 (2)"}), Qt::Checked);
    EXPECT_EQ(Noeud({"2026 (2)", "janv. (1)", "A.XML"})->checkState(0), Qt::Checked);
    EXPECT_EQ(Noeud({"2026 (2)", "févr. (1)"})->checkState(0), Qt::Checked);
    EXPECT_EQ(Noeud({"2026 (2)", "févr. (1)", "B.XML"})->checkState(0), Qt::Checked);
    EXPECT_EQ(Noeud({"2025 (1)"})->checkState(0), Qt::Unchecked);
    // Asks the window's logic rather than the tree, which proves that the ticks reached the data
    // the backup works from.
    EXPECT_EQ(ControlesCoches(fenetre->Logique().Annees()).size(), 2u);

    // January holds one control, so clearing it leaves the month unticked, not mixed. The year is
    // mixed because B.XML is still ticked.
    Coche(Noeud({"2026 (2)", "janv. (1)", "A.XML"}), Qt::Unchecked);
    EXPECT_EQ(Noeud({"2026 (2)"})->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Noeud({"2026 (2)", "janv. (1)"})->checkState(0), Qt::Unchecked);
    // Stops the test here if the list is empty, since front() below needs an element.
    ASSERT_EQ(ControlesCoches(fenetre->Logique().Annees()).size(), 1u);
    EXPECT_EQ(ControlesCoches(fenetre->Logique().Annees()).front()->Nom, "B.XML");

    Coche(Noeud({"2026 (2)"}), Qt::Unchecked);
    EXPECT_TRUE(ControlesCoches(fenetre->Logique().Annees()).empty());
}

// The stored settings ask for a purge, yet a start with a control's name must keep the source: the
// box stays ticked but disabled, and the backup ignores it.
TEST_F(FormSauvegardeTest, StartedWithAControlsNameTicksAndShowsItDisabledAndNeverPurges) {
    {
        // The inner scope ends the store's life before the window is opened and reads these
        // settings.
        platform::SettingsStore store;
        store.OpenKey(kCleSauvegarde, true);
        store.WriteInteger("CheckBoxPurge", 1);
        store.WriteString("EditRepertoire", cible.string());
    }
    // Lower case on purpose: the name must match B.XML whatever its case.
    Ouvre({"b.xml"});
    EXPECT_FALSE(Arbre().isEnabled());
    EXPECT_FALSE(Controle<QCheckBox>("CheckBoxPurge").isEnabled());
    EXPECT_TRUE(Controle<QCheckBox>("CheckBoxPurge").isChecked());
    QTreeWidgetItem* feuille = Noeud({"2026 (2)", "févr. (1)", "B.XML"});
    ASSERT_NE(feuille, nullptr);
    EXPECT_EQ(feuille->checkState(0), Qt::Checked);
    EXPECT_TRUE(feuille->parent()->isExpanded());
    EXPECT_TRUE(feuille->parent()->parent()->isExpanded());
    EXPECT_EQ(Arbre().currentItem(), feuille);
    // The year is mixed because the named control is ticked and A.XML, in the same year, is not.
    EXPECT_EQ(Noeud({"2026 (2)"})->checkState(0), Qt::PartiallyChecked);

    // The test picks no destination itself: the folder comes from the stored settings, and with no
    // stored radio button the window falls back on the folder.
    Clique("BitBtnExecution");
    EXPECT_EQ(TakeMessages(), Strings{"1 fichier(s) exportés avec succés"});
    EXPECT_EQ(Cible(), Strings{"B.XML"});
    EXPECT_TRUE(Source("B.XML"));
}

TEST_F(FormSauvegardeTest, AnUnknownNameTicksNothingAndReportsNothingToCopyOrBurn) {
    for (const char* radio : {"RadioButtonRepertoire", "RadioButtonCD"}) {
        Ouvre({"INCONNU.XML"});
        EXPECT_TRUE(ControlesCoches(fenetre->Logique().Annees()).empty());
        // The path is needed for the folder turn: with an empty one the execution button is
        // disabled and the click would do nothing.
        Controle<QLineEdit>("EditRepertoire").setText(QString::fromStdString(cible.string()));
        Controle<QRadioButton>(radio).setChecked(true);
        Clique("BitBtnExecution");
        EXPECT_EQ(TakeMessages(), Strings{std::string(radio) == "RadioButtonCD" ? "Aucun fichier à graver."
                                                                                : "Aucun fichier à copier."});
        // No dialog may open, which for the CD means that the burning dialog is not reached when
        // there is nothing to burn.
        EXPECT_EQ(executeur.Executions, 0);
    }
}

TEST_F(FormSauvegardeTest, AFolderBackupCopiesTheControlAndItsArchiveAndPurgesThemWhenAsked) {
    Ouvre();
    Coche(Noeud({"2026 (2)", "janv. (1)"}), Qt::Checked);
    VersDossier(cible);
    Controle<QCheckBox>("CheckBoxPurge").setChecked(true);
    Clique("BitBtnExecution");
    // The message counts files, so one control with its archive gives 2.
    EXPECT_EQ(TakeMessages(), Strings{"2 fichier(s) exportés avec succés"});
    EXPECT_EQ(Cible(), (Strings{"A.XML", "A.ZIP"}));
    EXPECT_FALSE(Source("A.XML"));
    EXPECT_FALSE(Source("A.ZIP"));
    EXPECT_TRUE(Source("B.XML"));

    // Second run in the same window, with the purge still ticked: a missing folder must stop the
    // backup before anything is copied, purged or created. The labels keep their first counts
    // after the purge, which is why the path below still starts with "2026 (2)".
    VersDossier(travail.temp.File("absent"));
    Coche(Noeud({"2026 (2)", "févr. (1)", "B.XML"}), Qt::Checked);
    Clique("BitBtnExecution");
    EXPECT_EQ(TakeMessages(), Strings{"Ce chemin n'existe pas :\n" + travail.temp.File("absent")});
    EXPECT_FALSE(fs::exists(travail.temp.File("absent")));
    EXPECT_TRUE(Source("B.XML"));
}

TEST_F(FormSauvegardeTest, TheDestinationEnablesTheFolderAndTheExecution) {
    Ouvre();
    QPushButton& parcourir = Controle<QPushButton>("BitBtnParcourir");
    QPushButton& execution = Controle<QPushButton>("BitBtnExecution");
    VersDossier("");
    EXPECT_TRUE(parcourir.isEnabled());
    EXPECT_TRUE(Controle<QLineEdit>("EditRepertoire").isEnabled());
    EXPECT_FALSE(execution.isEnabled());
    Controle<QLineEdit>("EditRepertoire").setText("/x");
    EXPECT_TRUE(execution.isEnabled());
    // Emptied before switching to the CD, to show that the CD needs no path for the execution
    // button to be enabled.
    Controle<QLineEdit>("EditRepertoire").clear();
    Controle<QRadioButton>("RadioButtonCD").setChecked(true);
    EXPECT_FALSE(parcourir.isEnabled());
    EXPECT_FALSE(Controle<QLineEdit>("EditRepertoire").isEnabled());
    EXPECT_TRUE(execution.isEnabled());
}

TEST_F(FormSauvegardeTest, TheBrowseButtonPutsTheChosenFolderIntoTheEdit) {
    std::vector<std::string> initiaux;
    std::optional<std::string> choix = "/media/cle/";
    // Takes the place of the folder dialog, and is set before Ouvre because the window gets these
    // options when it is built. It captures choix by reference, so the test can change the answer
    // between two clicks.
    optionsFenetre.ChoisitDossier = [&](const std::string& initial) {
        initiaux.push_back(initial);
        return choix;
    };
    Ouvre();
    VersDossier("/srv");
    Clique("BitBtnParcourir");
    EXPECT_EQ(Controle<QLineEdit>("EditRepertoire").text(), "/media/cle/");
    // An empty answer stands for a cancelled choice and must leave the text alone.
    choix.reset();
    Clique("BitBtnParcourir");
    EXPECT_EQ(Controle<QLineEdit>("EditRepertoire").text(), "/media/cle/");
    // The second call starts from the folder chosen by the first, so the initial folder is read
    // from the edit at each click.
    EXPECT_EQ(initiaux, (Strings{"/srv", "/media/cle/"}));
}

TEST_F(FormSauvegardeTest, TheFolderChooserIsTheProgramsOwnByDefault) {
    // With ChoisitDossier left unset, the window opens its own dialog through the modal runner,
    // where this script cancels it.
    executeur.Script = [&](TFormAncetre& forme) {
        EXPECT_EQ(forme.NomClasseForme(), "TFormChoixChemin");
        QTest::mouseClick(forme.findChild<QPushButton*>("BitBtnAnnuler"), Qt::LeftButton);
    };
    Ouvre();
    VersDossier(cible);
    Clique("BitBtnParcourir");
    EXPECT_EQ(executeur.Executions, 1);
    EXPECT_EQ(Controle<QLineEdit>("EditRepertoire").text().toStdString(), cible.string());
}

TEST_F(FormSauvegardeTest, TheFileExistsDialogRefusesBadNamesRenamesInTheSameFolderAndAsksAgain) {
    // Both names are taken, so that the first rename collides as well and the question is asked a
    // second time.
    std::ofstream(cible / "B.XML") << "ancien";
    std::ofstream(cible / "B2.XML") << "autre";
    std::vector<std::string> noms;
    // Runs once for each dialog; the number of names collected so far tells the first from the
    // second.
    executeur.Script = [&](TFormAncetre& forme) {
        auto& dialogue = dynamic_cast<TFormFichierExisteDeja&>(forme);
        noms.push_back(dialogue.findChild<QLabel*>("LabelNomFichier")->text().toStdString());
        auto* edit = dialogue.findChild<QLineEdit*>("EditNouveauNom");
        EXPECT_FALSE(edit->isEnabled());
        KeepImage(dialogue, "fichier-existe");
        QTest::mouseClick(dialogue.findChild<QRadioButton*>("RadioButtonRenommer"), Qt::LeftButton);
        EXPECT_TRUE(edit->isEnabled());
        if (noms.size() == 1) {
            // A name of blanks and the original name in another case are both refused, and the
            // dialog stays open for a new try.
            for (const char* refuse : {"  ", "b.xml"}) {
                edit->setText(refuse);
                dialogue.BitBtnOkClick();
                EXPECT_TRUE(dialogue.isVisible());
            }
            EXPECT_EQ(TakeMessages(), (Strings{"Le nom de fichier ne peut être vide",
                                               "Le nom de fichier doit être différent de l'origine"}));
            // The dialog accepts this name, as it differs from the original; the collision is
            // found afterwards and brings the second dialog.
            edit->setText("B2.XML");  // exists too
        } else {
            // The blanks around the name are trimmed: the file arrives as B3.XML.
            edit->setText(" B3.XML ");
        }
        QTest::mouseClick(dialogue.findChild<QPushButton*>("BitBtnOk"), Qt::LeftButton);
        EXPECT_FALSE(dialogue.isVisible());
    };
    Ouvre({"B.XML"});
    VersDossier(cible);
    Clique("BitBtnExecution");
    // The second dialog names the file that collided last, B2.XML, not the original.
    EXPECT_EQ(noms, (Strings{"B.XML", "B2.XML"}));
    EXPECT_EQ(TakeMessages(), Strings{"1 fichier(s) exportés avec succés"});
    EXPECT_EQ(Cible(), (Strings{"B.XML", "B2.XML", "B3.XML"}));
    EXPECT_EQ(travail.temp.ReadFile("cible/B.XML"), "ancien");
    EXPECT_EQ(travail.temp.ReadFile("cible/B2.XML"), "autre");
}

TEST_F(FormSauvegardeTest, TheFileExistsDialogOverwritesOrSkips) {
    // Overwriting is the choice ticked at the start, so OK alone replaces the file, and Cancel
    // skips it.
    for (const char* bouton : {"BitBtnOk", "BitBtnAnnuler"}) {
        SCOPED_TRACE(bouton);
        // Written again at each turn, because the first one overwrites it.
        std::ofstream(cible / "B.XML") << "ancien";
        executeur.Script = [&](TFormAncetre& forme) {
            EXPECT_EQ(forme.windowTitle(), "Le fichier existe déjà ...");
            EXPECT_TRUE(forme.findChild<QRadioButton*>("RadioButtonEcraser")->isChecked());
            QTest::mouseClick(forme.findChild<QPushButton*>(bouton), Qt::LeftButton);
        };
        Ouvre({"B.XML"});
        VersDossier(cible);
        Clique("BitBtnExecution");
        const bool ecrase = std::string(bouton) == "BitBtnOk";
        // Skipping the single ticked file ends with the same message as having ticked none.
        EXPECT_EQ(TakeMessages(), Strings{ecrase ? "1 fichier(s) exportés avec succés" : "Aucun fichier à copier."});
        // Checks both ways: the old content must be gone after OK and intact after Cancel.
        EXPECT_EQ(travail.temp.ReadFile("cible/B.XML") == "ancien", !ecrase);
    }
}

TEST_F(FormSauvegardeTest, TheSettingsComeBackAtTheNextStart) {
    Ouvre();
    VersDossier(cible);
    Controle<QCheckBox>("CheckBoxPurge").setChecked(true);
    // The switch to the CD disables the folder edit, but its text must be stored all the same.
    Controle<QRadioButton>("RadioButtonCD").setChecked(true);
    QTest::mouseClick(&Controle<QPushButton>("BitBtnFermer"), Qt::LeftButton);
    EXPECT_FALSE(fenetre->isVisible());

    // Ouvre builds the new window while the closed one still exists, and then replaces it.
    Ouvre();
    EXPECT_TRUE(Controle<QRadioButton>("RadioButtonCD").isChecked());
    EXPECT_EQ(Controle<QLineEdit>("EditRepertoire").text().toStdString(), cible.string());
    EXPECT_TRUE(Controle<QCheckBox>("CheckBoxPurge").isChecked());
    EXPECT_FALSE(Controle<QPushButton>("BitBtnParcourir").isEnabled());
}

TEST_F(FormSauvegardeTest, FilesLeftOutOfTheTreeAreNamedOnceShown) {
    // "hier" cannot be read as a date, so the file has no year or month to be listed under.
    travail.EcritMain("mauvais.XML", "<object class=\"Controle\" id=\"1\"><controleDate><content>hier</content>"
                                     "</controleDate></object>");
    Ouvre();
    const Strings messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // Checks the start of the message up to the file's name; the reason after it is left open.
    EXPECT_EQ(messages[0].rfind("Fichiers de contrôle illisibles, absents de la liste :\nmauvais.XML : ", 0), 0u)
        << messages[0];
    EXPECT_EQ(Arbre().topLevelItemCount(), 2);
}

// The tool beside a folder named "Backup" finds the main program's reference-model file in the
// working folder whatever its case, and lists the control folder that file names.
TEST_F(FormSauvegardeTest, TheWindowListsTheControlFolderOfTheReferenceFileFoundInAnyCase) {
    const fs::path dossier = travail.temp.File("ailleurs/");
    fs::create_directories(dossier);
    // The folder is saved in the reference file itself, the one place from which the window can
    // learn it in this test.
    GetPoste(travail.module->Reference()).SetCheminFichierControle(dossier.string());
    travail.module->SaveReference();
    // A single control is copied, so the tree of this folder, one year, cannot be confused with
    // the fixture's two.
    fs::copy_file(travail.dossier / "B.XML", dossier / "B.XML");
    const std::string reference = travail.temp.File("reference.XML");
    // Moved aside so that the working folder holds the reference under no other name than the one
    // each turn gives it.
    fs::rename(travail.FichierReference(), reference);
    // The pairs vary the case of the folder "Backup", of the program's name and of the file's name
    // and extension.
    for (const auto& [programme, fichier] : {std::pair{"/opt/Backup/KarvelonBACKUP", "karvelon.xml"},
                                             std::pair{"/opt/backup/TORVA-BBACKUP", "torva-b.XML"}}) {
        SCOPED_TRACE(programme);
        fs::copy_file(reference, travail.Travail() + fichier);
        SetNomProgramme(programme);
        // The true leaves the control folder out of the options, so the window has to find it
        // through the reference file.
        Ouvre({}, true);
        EXPECT_EQ(fenetre->Logique().DossierControle(), dossier.string());
        ASSERT_EQ(Arbre().topLevelItemCount(), 1);
        EXPECT_NE(Noeud({"2026 (1)", "févr. (1)", "B.XML"}), nullptr);
        // Removed so that the next turn can find its own file and not this one.
        fs::remove(travail.Travail() + fichier);
    }
    // The program's name is held outside the fixture, so it is reset for the tests that follow.
    SetNomProgramme("");
}

}  // namespace
}  // namespace karvelon::test_FormSauvegardeTest
