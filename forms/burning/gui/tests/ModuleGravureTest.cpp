/*
 * Checks the burning dialog against a fake burner whose disc, speeds and capabilities each test
 * sets before opening the dialog. Clicks and keys go to the real controls; the test then moves the
 * burner on with SetProgress and Finish, and waits with Attend, since the dialog learns of
 * progress and of the end through its timers. Messages are taken after each step, so that the next
 * check sees only new ones. Loops over false and true run the same steps for the main and the
 * backup program, or for success and failure, and the burner's counters add up across the passes.
 */
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

#include "forms/burning/gui/tests/GravureFixture.h"
#include "forms/burning/testing/FakeBurner.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::testing {
namespace {

using enum TCapaciteLecteur;
using Strings = std::vector<std::string>;

// One burner serves all the dialogs a test opens, so its settings and counters carry over from one
// Ouvre to the next.
class ModuleGravureTest : public GravureTest {
protected:
    ModuleGravureTest() {
        temp.WriteFile("staging/20261217/C_1.XML", std::string(5000, 'x'));
        temp.WriteFile("staging/20261217/C_1.ZIP", std::string(3000, 'z'));
    }

    // Hides the base class's Ouvre; a test that needs another folder calls GravureTest::Ouvre with
    // the burner itself.
    TfrmModuleGravure& Ouvre(bool sauvegarde = false) { return GravureTest::Ouvre(graveur, Staging(), sauvegarde); }
    std::string Staging() const { return temp.File("staging"); }
    // Clicks "Graver" and answers the question with the given result (none: no question expected).
    void Grave(std::optional<int> reponse = mrYes) {
        // Queued before the click, because the question is asked and answered before mouseClick
        // returns.
        if (reponse)
            dialogs.Answer(*reponse);
        QTest::mouseClick(&Bouton("BitBtnGraver"), Qt::LeftButton);
    }
    // Leaves the burner writing: the caller must call Finish to let the dialog end. An ASSERT that
    // fails here leaves only this helper, not the test that called it.
    void GraveEtConfirme() {
        Grave();
        ASSERT_EQ(TakeMessages().size(), 1u);  // the question
        ASSERT_TRUE(graveur.Running());
    }
    Strings TextesVitesses() {
        Strings textes;
        for (int i = 0; i < Combo("ComboBoxVitesses").count(); ++i)
            textes.push_back(Combo("ComboBoxVitesses").itemText(i).toStdString());
        return textes;
    }

    TempFolder temp;
    TFakeBurner graveur;
};

TEST_F(ModuleGravureTest, ADeviceLayerNotReadyGivesItsMessageAndDisablesTheTopPanel) {
    for (bool sauvegarde : {false, true}) {
        graveur.Ready = false;
        Ouvre(sauvegarde);
        // The two programs word this message differently, which is why both are run.
        EXPECT_EQ(TakeMessages(), Strings{sauvegarde ? "Erreur initialisation ASPI"
                                                     : "Erreur lors de l'initialisation du Module ASPI"});
        EXPECT_FALSE(Panneau().isEnabled());
        EXPECT_FALSE(Bouton("BitBtnGraver").isEnabled());
        EXPECT_TRUE(Bouton("BitBtnFermer").isEnabled());
    }
}

TEST_F(ModuleGravureTest, OnlyACdrDvdrOrDvdramWriterEnablesTheButtons) {
    // One of dcWriteCDR, dcWriteDVDR and dcWriteDVDRAM is enough. The fourth row has the other
    // writing capabilities and none of these three, and the buttons stay off.
    const struct {
        TCapacitesLecteur capacites;
        bool actifs;
    } cas[] = {
        {{dcReadCDR, dcWriteCDR}, true},
        {{dcWriteDVDR}, true},
        {{dcWriteDVDRAM}, true},
        {{dcReadCDR, dcReadDVD, dcWriteCDRW, dcWriteDVDRW, dcWriteDVDPLUSR, dcWriteDVDPLUSRW}, false},
        {{}, false},
    };
    for (const auto& c : cas) {
        graveur.DriveCapabilities = c.capacites;
        Ouvre();
        // The top panel stays enabled even for a drive that cannot write, so that another drive
        // can be chosen.
        EXPECT_TRUE(Panneau().isEnabled());
        EXPECT_EQ(Bouton("BitBtnGraver").isEnabled(), c.actifs) << c.capacites.ToBits();
        EXPECT_EQ(Bouton("BitBtnEffacer").isEnabled(), c.actifs) << c.capacites.ToBits();
        EXPECT_EQ(Combo("ComboBoxLecteurs").currentText(), "0,1,0 FAKE CDRW");
        EXPECT_EQ(graveur.SelectedDrive, "0,1,0 FAKE CDRW");
    }
}

TEST_F(ModuleGravureTest, TheDebugModeListsTheCapabilitiesInTheirOrderExceptInTheBackupProgram) {
    // Given out of order on purpose: the text expected below follows a set order, whatever the
    // order here, and ends with a separator after the last name.
    graveur.DriveCapabilities = {dcUnderrunProtection, dcWriteDVDRAM, dcReadCDR, dcWriteCDR};
    // A program-wide switch; the fixture's destructor turns it off again.
    SetModeMiseAuPoint(true);
    Ouvre();
    EXPECT_EQ(TakeMessages(), Strings{"dcReadCDR, dcWriteCDR, dcWriteDVDRAM, dcUnderrunProtection, "});
    // The switch is still on, but Ouvre(true) clears the logic's ModeMiseAuPoint, so nothing is
    // listed.
    Ouvre(true);
    EXPECT_EQ(TakeMessages(), Strings{});
}

TEST_F(ModuleGravureTest, TheVolumeLabelIsTsAndTheDate) {
    Ouvre();
    // The clock of the fixture stands at 17 December 2026: year, month and day in two digits each
    // give 261217.
    EXPECT_EQ(graveur.VolumeName, "TS261217");
}

TEST_F(ModuleGravureTest, TheCdSpeedListHasNoDuplicateAndKeepsTheChoiceWhileInRange) {
    TZemFormatSettings formats = CurrentZemFormatSettings();
    // The labels use this separator, so it is set here rather than taken from the current
    // settings.
    formats.ThousandSeparator = ".";
    const FormatSettingsGuard garde(formats);
    graveur.DriveSpeeds = {1764, 2822, 4234, 5645, 7056};
    Ouvre();
    // The burner's speeds rise while the list falls, with "Max" in front. The factors match 176.4
    // KB/s for 1X: 4234 / 176.4 gives 24X.
    const Strings attendues{"Max", "40X (7.056 KB/s)", "32X (5.645 KB/s)", "24X (4.234 KB/s)",
                            "16X (2.822 KB/s)", "10X (1.764 KB/s)"};
    EXPECT_EQ(TextesVitesses(), attendues);
    EXPECT_EQ(Combo("ComboBoxVitesses").currentIndex(), 0);

    Combo("ComboBoxVitesses").setCurrentIndex(3);
    // A choice made by code does not emit activated, so the signal the dialog waits for is sent
    // separately.
    Combo("ComboBoxVitesses").activated(3);
    Combo("ComboBoxVitesses").showPopup();  // the list is built again
    Combo("ComboBoxVitesses").hidePopup();
    EXPECT_EQ(TextesVitesses(), attendues);
    EXPECT_EQ(Combo("ComboBoxVitesses").currentText(), "24X (4.234 KB/s)");

    // The chosen entry's speed is the one written with.
    graveur.SpeedsSet.clear();
    GraveEtConfirme();
    // Entry 3 of the list is 24X, and its speed in KB/s is what reaches the burner.
    EXPECT_EQ(graveur.SpeedsSet, (std::vector<int>{4234}));
    graveur.Finish(false);
    ASSERT_TRUE(Attend([&] { return !dialogue->isVisible(); }));
    TakeMessages();

    // A slower disc: the choice is out of range, the first entry is taken.
    graveur.MaxSpeed = 2822;
    Ouvre();
    Combo("ComboBoxVitesses").setCurrentIndex(3);
    Combo("ComboBoxVitesses").activated(3);
    // Two speeds and "Max" make three entries, so the last index is 2 and the chosen 3 no longer
    // fits.
    graveur.DriveSpeeds = {1764, 2822};
    Combo("ComboBoxVitesses").showPopup();
    Combo("ComboBoxVitesses").hidePopup();
    EXPECT_EQ(TextesVitesses(), (Strings{"Max", "16X (2.822 KB/s)", "10X (1.764 KB/s)"}));
    EXPECT_EQ(Combo("ComboBoxVitesses").currentIndex(), 0);
}

TEST_F(ModuleGravureTest, DvdSpeedsReadWithADecimalAndMaxLeavesTheDriveItsOwn) {
    graveur.Medium = TTypeMedia::DVD;
    graveur.MaxSpeed = 11080;
    graveur.DriveSpeeds = {5540, 11080};
    Ouvre();
    // DVD factors match 1385 KB/s for 1X: 11080 gives 8,0X and 5540 gives 4,0X. Unlike on a CD,
    // the speed is written without a thousands separator.
    EXPECT_EQ(TextesVitesses(), (Strings{"Max", "8,0X (11080 KB/s)", "4,0X (5540 KB/s)"}));
    graveur.SpeedsSet.clear();
    GraveEtConfirme();
    // "Max" is sent as 0 and not as the highest speed of the list.
    EXPECT_EQ(graveur.SpeedsSet, (std::vector<int>{0}));
}

TEST_F(ModuleGravureTest, LackOfSpaceShowsBothSizesOnTwoLinesAndWritesNothing) {
    TZemFormatSettings formats = CurrentZemFormatSettings();
    formats.ThousandSeparator = " ";
    const FormatSettingsGuard garde(formats);
    // In blocks of 2048 bytes: 1000 blocks are 1,95 MB and 1200000 blocks are 2 343,75 MB.
    graveur.FreeBlocks = 1000;
    graveur.ImageBlocks = 1200000;
    for (bool sauvegarde : {false, true}) {
        Ouvre(sauvegarde);
        // No answer is queued, as the lack of space must be told before any question.
        Grave(std::nullopt);
        EXPECT_EQ(TakeMessages(), Strings{"Espace disponible sur le cd : 1,95 MB.\nCe support ne suffit pas pour graver "
                                          "les données : 2 343,75 MB"});
        EXPECT_EQ(graveur.Writes, 0);
        // The session prepared to measure the image must be given up on this path too.
        EXPECT_FALSE(graveur.PreparedFolder);
        EXPECT_EQ(Controle<QLabel>("LabelStatut").text(), "");
    }
}

TEST_F(ModuleGravureTest, AnEmptyFolderAsksNothingAndNoWritesNothing) {
    TempFolder vide;
    GravureTest::Ouvre(graveur, vide.Path());
    Grave(std::nullopt);
    // With nothing to burn, the click ends without a message.
    EXPECT_EQ(TakeMessages(), Strings{});
    EXPECT_EQ(graveur.Writes, 0);
    EXPECT_EQ(Controle<QLabel>("LabelStatut").text(), "");

    Ouvre();
    Grave(mrNo);
    // The write test below expects 26 blocks for this same folder: 26 * 2048 bytes are 0,05 MB.
    EXPECT_EQ(TakeMessages(), Strings{"Etes-vous sûrs de vouloir graver les données ? (0,05 MB)"});
    EXPECT_EQ(graveur.Writes, 0);
    EXPECT_FALSE(graveur.PreparedFolder);  // the prepared session is cancelled
    EXPECT_TRUE(Bouton("BitBtnGraver").isEnabled());
}

TEST_F(ModuleGravureTest, ClosingIsRefusedWhileBusyAndEscapeNeverClosesTheBackupVariant) {
    Ouvre();
    GraveEtConfirme();
    EXPECT_FALSE(Panneau().isEnabled());
    // The button, Escape and a direct close() all have to be refused while the write runs.
    QTest::mouseClick(&Bouton("BitBtnFermer"), Qt::LeftButton);
    QTest::keyClick(dialogue.get(), Qt::Key_Escape);
    dialogue->close();
    EXPECT_TRUE(dialogue->isVisible());
    graveur.Finish(false);
    ASSERT_TRUE(Attend([&] { return !dialogue->isVisible(); }));
    TakeMessages();

    for (bool sauvegarde : {false, true}) {
        Ouvre(sauvegarde);
        QTest::keyClick(dialogue.get(), Qt::Key_Escape);
        // The main program's dialog has closed and the backup program's is still open.
        EXPECT_EQ(dialogue->isVisible(), sauvegarde);
    }
    // Acts on the backup dialog left open by the last pass: its button closes it although Escape
    // does not.
    QTest::mouseClick(&Bouton("BitBtnFermer"), Qt::LeftButton);
    EXPECT_FALSE(dialogue->isVisible());
}

TEST_F(ModuleGravureTest, EraseAsksShowsItsPercentageAndEndsWithItsMessage) {
    Ouvre();
    int bips = 0;
    // Replaces the system beep by a counter; the dialog looks Bip up at each beep, so setting it
    // after opening is enough.
    dialogue->Bip = [&bips] { ++bips; };
    QTest::mouseClick(&Bouton("BitBtnEffacer"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Strings{"Le disque n'est pas effaçable"});
    EXPECT_EQ(graveur.Erases, 0);

    graveur.Erasable = true;
    dialogs.Answer(mrNo);
    QTest::mouseClick(&Bouton("BitBtnEffacer"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Strings{"Toutes les données du disque vont être effacées, continuer ?"});
    EXPECT_EQ(graveur.Erases, 0);

    for (bool echec : {false, true}) {
        dialogs.Answer(mrYes);
        QTest::mouseClick(&Bouton("BitBtnEffacer"), Qt::LeftButton);
        TakeMessages();
        // The counter runs over both passes, and the refused attempts above have not moved it.
        ASSERT_EQ(graveur.Erases, echec ? 2 : 1);
        EXPECT_EQ(Controle<QLabel>("LabelStatut").text(), "Effacement en cours.");
        EXPECT_FALSE(Bouton("BitBtnGraver").isEnabled());
        EXPECT_FALSE(Combo("ComboBoxVitesses").isEnabled());
        // The first value is the erase percentage; the second, used by a write, counts blocks.
        graveur.SetProgress(40, 0);
        EXPECT_TRUE(Attend([&] { return Progression().value() == 40; }));
        EXPECT_EQ(Progression().maximum(), 100);
        graveur.Finish(echec);
        // The end is noticed by a timer, so the message comes some time after Finish.
        ASSERT_TRUE(Attend([&] { return !dialogs.Messages().empty(); }));
        EXPECT_EQ(TakeMessages(), Strings{echec ? "Erreur lors de l'effacement du disque."
                                                : "Effacement réalisé avec succès."});
        EXPECT_EQ(bips, echec ? 2 : 1);
        EXPECT_TRUE(Bouton("BitBtnGraver").isEnabled());
        EXPECT_TRUE(Combo("ComboBoxVitesses").isEnabled());
        EXPECT_EQ(Progression().value(), 0);
        EXPECT_EQ(Controle<QLabel>("LabelStatut").text(), "");
        // An erase leaves the dialog open so that the disc can then be burnt; a write closes it.
        EXPECT_TRUE(dialogue->isVisible());
    }
}

TEST_F(ModuleGravureTest, AWriteShowsItsProgressAndItsEndEjectsAndClosesWithCancel) {
    for (bool echec : {false, true}) {
        graveur.Disc = {true, 1, 21456};
        GravureTest::Ouvre(graveur, Staging());
        // Ouvre has shown the dialog without a modal loop; it is hidden so that ShowModal can show
        // it again through the runner.
        dialogue->hide();
        // Takes the place of the modal loop: it shows the form, plays the script that burns and
        // waits for the close, then returns the form's result.
        struct Executeur : IExecuteurModal {
            std::function<void()> Script;
            TResultatModal Execute(TFormAncetre& forme) override {
                ShowActive(forme);
                ProcessEvents();
                Script();
                return ResultatModal(forme);
            }
        } executeur;
        executeur.Script = [&] {
            GraveEtConfirme();
            EXPECT_EQ(Controle<QLabel>("LabelStatut").text(), "Gravure du CD.");
            // The third value of Disc is the start block expected when a disc with a session is
            // present.
            EXPECT_EQ(graveur.WriteStartBlock, 21456);  // after the disc's session
            graveur.SetProgress(0, 3);
            EXPECT_TRUE(Attend([&] { return Progression().value() == 3; }));
            EXPECT_EQ(Progression().maximum(), 26);  // the image's blocks
            graveur.Finish(echec, "boom");
            ASSERT_TRUE(Attend([&] { return !dialogue->isVisible(); }));
        };
        // The runner is a local object, so it must be uninstalled before the pass ends.
        SetExecuteurModal(&executeur);
        // Success and failure give the same result; only DerniereGravureReussie, checked below,
        // tells them apart.
        EXPECT_EQ(dialogue->ShowModal(), TFormAncetreDetail::Annule);
        SetExecuteurModal(nullptr);
        EXPECT_EQ(TakeMessages(), Strings{echec ? "Erreur lors de la gravure du Cd : boom" : "Gravure réalisée avec succès."});
        EXPECT_EQ(graveur.Ejects, echec ? 2 : 1);
        EXPECT_EQ(dialogue->DerniereGravureReussie(), !echec);
        EXPECT_FALSE(graveur.PreparedFolder);
    }
}

TEST_F(ModuleGravureTest, AWriteWithoutADiscStartsAtTheFirstBlock) {
    // No disc, but the other two values are filled in: they must be ignored and the write start at
    // 0.
    graveur.Disc = {false, 3, 5000};
    Ouvre();
    GraveEtConfirme();
    EXPECT_EQ(graveur.WriteStartBlock, 0);
    graveur.Finish(false);
    ASSERT_TRUE(Attend([&] { return !dialogue->isVisible(); }));
    TakeMessages();
}

}  // namespace
}  // namespace karvelon::testing
