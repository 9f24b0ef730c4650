// The download key's parameter dialog and insertion choice, driven against a key in memory.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include "acquisition/serial/gui/tests/FakeCle.h"
#include "acquisition/serial/gui/uFicFatRuxFlash.h"
#include "acquisition/serial/gui/uFicParamRuxFlash.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;
using testing::FakeCle;

// Shared by the tests of both dialogs, since each of them erases through EffaceCle and so asks the
// same question.
const std::string kQuestion = "Etes vous certain de vouloir effacer le contenu de la clef RUXFlash ?";

// Gives each test a key in memory with firmware 1005, where all contents may be chosen, and a
// different content in each mode so that mixed-up rows show.
class ParamRuxFlashTest : public GuiTest {
protected:
    ParamRuxFlashTest() {
        cle.params.NumeroSerie = "0000012345";
        cle.params.VersionFirmware = "1005";
        cle.params.Modes[1].Contenu = cmCarteTachy;
        cle.params.Modes[2].Contenu = cmCarte;
        cle.versions = {"1005", "1006"};
    }
    // Builds and fills the dialog on first use, so a test can still change the key's parameters
    // before calling it. Later calls return the same dialog, and only a reset of the pointer makes
    // it read the key again.
    TformParamRuxflash& Dialogue() {
        if (!dialogue) {
            dialogue = std::make_unique<TformParamRuxflash>(cle, "FRA");
            dialogue->Remplit();
        }
        return *dialogue;
    }

    // Declared before the dialog, which keeps a reference to it: members are destroyed in reverse
    // order, so the dialog goes first.
    FakeCle cle;
    std::unique_ptr<TformParamRuxflash> dialogue;
};

TEST_F(ParamRuxFlashTest, FillsFromTheKeysParameters) {
    TformParamRuxflash& d = Dialogue();
    EXPECT_EQ(d.windowTitle(), "Paramétrage RuxFlash");
    // The fixture sets neither the durations nor the periods, so these values are the ones the
    // key's parameters start with.
    EXPECT_EQ(d.spedDureePeriodeCourte->value(), 10);
    EXPECT_EQ(d.spedDureePeriodeLongue->value(), 20);
    EXPECT_EQ(d.cmbPeriode[2]->currentText(), "Courte");
    EXPECT_EQ(d.ComboBox[0]->currentText(), "Tachygraphe");
    EXPECT_EQ(d.ComboBox[1]->currentText(), "Carte+Tachy");
    EXPECT_EQ(d.ComboBox[2]->currentText(), "Carte");
    EXPECT_EQ(d.lbSerialNumber->text(), "RUXFlash n° 0000012345 - Logiciel v.1.005");
    ASSERT_EQ(d.ListVersions->count(), 2);
    // Rows must follow the order of the key's version list, because the update finds the version
    // by row number.
    EXPECT_EQ(d.ListVersions->item(1)->text(), "V 1.006");
}

TEST_F(ParamRuxFlashTest, FirmwareDecidesWhatMayBeChosen) {
    struct Cas {
        std::string version;
        bool actives;
        QString apresCarte;
    };
    const Cas cas[] = {{"1001", false, "Tachygraphe"}, {"abcd", false, "Tachygraphe"},
                       {"1004", true, "Tachygraphe"},  {"1005", true, "Carte"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        cle.params.VersionFirmware = c.version;
        cle.params.Modes[0].Contenu = cmTachygraphe;
        // The dialog reads the firmware version when it is filled, so each case needs a new one.
        dialogue.reset();
        TformParamRuxflash& d = Dialogue();
        EXPECT_EQ(d.ComboBox[0]->isEnabled(), c.actives);
        EXPECT_EQ(d.CheckBoxModeDebug->isEnabled(), c.actives);
        EXPECT_EQ(d.lbModeDechargement->isEnabled(), c.actives);
        d.ComboBox[0]->setCurrentIndex(2);
        // Setting the index from code does not emit activated, so the signal is sent by hand to
        // run the firmware check. With "1004" the choice of item 2 falls back to item 0; with
        // "1005" it stays.
        emit d.ComboBox[0]->activated(2);
        EXPECT_EQ(d.ComboBox[0]->currentText(), c.apresCarte);
    }
}

TEST_F(ParamRuxFlashTest, OkWritesTheControlsToTheKey) {
    TformParamRuxflash& d = Dialogue();
    d.spedDureePeriodeCourte->setValue(12);
    d.cmbPeriode[0]->setCurrentIndex(1);
    d.cbAvecVitesse[2]->setChecked(true);
    d.ComboBox[0]->setCurrentIndex(1);
    d.CheckBoxModeDebug->setChecked(true);
    d.CheckBox1->setChecked(true);
    d.Applique();
    EXPECT_EQ(cle.params.PeriodeCourte, 12);
    EXPECT_EQ(cle.params.Modes[0].Periode, 1);
    EXPECT_TRUE(cle.params.Modes[2].AvecVitesse);
    EXPECT_EQ(cle.params.Modes[0].Contenu, cmCarteTachy);
    EXPECT_EQ(cle.params.Modes[2].Contenu, cmCarte);
    EXPECT_EQ(cle.params.ModeDebug, '1');
    // The serial number has no input control; it survives because Applique starts from the key's
    // current parameters and changes the edited fields alone.
    EXPECT_EQ(cle.params.NumeroSerie, "0000012345");
    EXPECT_EQ(cle.demandes, std::vector<std::string>{"ecriture"});
    // The tick for proposing updates goes to the key by its own call, apart from the parameters.
    EXPECT_TRUE(cle.autorisation);
}

// The first click narrows the window because the dialog opens at the detailed width; the second
// brings back both the width and the button's text.
TEST_F(ParamRuxFlashTest, DetailSwitchesTheWidth) {
    TformParamRuxflash& d = Dialogue();
    ShowActive(d);
    EXPECT_EQ(d.width(), 616);
    QTest::mouseClick(d.BoutonDetail, Qt::LeftButton);
    EXPECT_EQ(d.width(), 338);
    EXPECT_EQ(d.BoutonDetail->text(), "Détail <<");
    QTest::mouseClick(d.BoutonDetail, Qt::LeftButton);
    EXPECT_EQ(d.width(), 616);
    EXPECT_EQ(d.BoutonDetail->text(), "&Détail >>");
}

TEST_F(ParamRuxFlashTest, EraseAsksRequestsAndWaits) {
    struct Cas {
        int reponse;
        int looks;  // -1: the key stays busy
        std::vector<std::string> demandes;
        std::vector<std::string> messages;
    };
    // A refusal sends nothing to the key. A confirmed erasure sends one request and then reports
    // success, or an error when the key is still busy at the end of the delay.
    const Cas cas[] = {
        {mrNo, 3, {}, {kQuestion}},
        {mrYes, 3, {"effacement"}, {kQuestion, "Contenu efface"}},
        {mrYes, -1, {"effacement"}, {kQuestion, "****A TRADUIRE : Erreur lors de l'effacement"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.looks);
        cle.demandes.clear();
        cle.looksAvantLibre = c.looks;
        dialogs.Answer(c.reponse);
        // All cases share one dialog, so each one also relies on the previous one having unlocked
        // it.
        TformParamRuxflash& d = Dialogue();
        // Shortens the wait for the case in which the key stays busy, which runs until the delay
        // is over.
        d.DelaiEffacementMs = 200;
        d.Effacer();
        EXPECT_EQ(cle.demandes, c.demandes);
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_FALSE(d.Occupe());
        EXPECT_TRUE(d.BoutonEffacer->isEnabled());
    }
}

TEST_F(ParamRuxFlashTest, ClosingIsRefusedWhileErasing) {
    TformParamRuxflash& d = Dialogue();
    ShowActive(d);
    dialogs.Answer(mrYes);
    cle.looksAvantLibre = 5;
    bool pendant = false;
    // Effacer does not return until the wait is over, but it keeps processing messages. The timer
    // therefore fires in the middle of it, while the key is still busy, and tries to close the
    // dialog from there.
    QTimer::singleShot(15, &d, [&] {
        pendant = d.Occupe() && !d.BoutonEffacer->isEnabled();
        d.reject();
    });
    d.Effacer();
    EXPECT_TRUE(pendant);
    EXPECT_TRUE(d.isVisible());
    // The question and the result message: the refused close did not cut the erasure short.
    EXPECT_EQ(TakeMessages().size(), 2U);
}

TEST_F(ParamRuxFlashTest, UpdateInstallsTheChosenVersion) {
    TformParamRuxflash& d = Dialogue();
    d.CheckBox1->setChecked(true);
    // Row 1 stands for "1006", the second entry of the fixture's version list.
    d.ListVersions->setCurrentRow(1);
    cle.looksAvantLibre = 10;
    int pourcentageVu = 0;
    // Samples the bar during the wait, the one time it is shown and fed with the key's percentage.
    QTimer::singleShot(25, &d, [&] { pourcentageVu = d.Progression->value(); });
    d.MiseAJour();
    EXPECT_EQ(cle.demandes, std::vector<std::string>{"maj 1006"});
    EXPECT_GT(pourcentageVu, 0);
    EXPECT_FALSE(cle.executeUpdate);  // restored
    EXPECT_TRUE(d.Progression->isHidden());
    // Ticked at the start of the test, so this shows that the update itself clears the box.
    EXPECT_FALSE(d.CheckBox1->isChecked());
    EXPECT_TRUE(d.BoutonMAJ->isEnabled());
}

// Prepares one selected and one unselected insertion, and replaces the dialogs the choice opens
// with functions that log their call in demandes. No modal window blocks a test, and the log also
// shows the order of the calls.
class ChoixRuxFlashTest : public GuiTest {
protected:
    ChoixRuxFlashTest() {
        TResumeInsertion vu;
        vu.Nom = "AB-123";
        vu.Selection = true;
        TResumeInsertion carte = vu;
        carte.Nom = "%%SdtCARTE_CONDUCTEUR%%";
        carte.Selection = false;
        cle.insertions = {vu, carte};
        // Logs title and prompt as one text and confirms each time; an empty saisieDonnee thus
        // means an empty password, not a cancelled entry.
        dialogues.SaisieMasquee = [this](const QString& titre, const QString& invite,
                                         QString& saisie) {
            demandes.push_back((titre + "|" + invite).toStdString());
            saisie = saisieDonnee;
            return true;
        };
        dialogues.OuvreParametres = [this](IRuxFlashCle&, const QString&) {
            demandes.push_back("parametres");
            return int(mrOk);
        };
    }
    std::unique_ptr<TFicheChoixFatRuxFlash> Choix(TVerrouAcces verrou = {}) {
        const THashMotDePasse hash = [](const std::string& t) {
            return t == "secret" ? 42 : 7;
        };
        return std::make_unique<TFicheChoixFatRuxFlash>(cle, "FRA", verrou, hash, dialogues);
    }

    FakeCle cle;
    TDialoguesCle dialogues;
    std::vector<std::string> demandes;
    QString saisieDonnee;
};

TEST_F(ChoixRuxFlashTest, LinesAndSelection) {
    cle.params.ModeDebug = '1';
    auto choix = Choix();
    // Two insertions plus the system line that debug mode adds.
    ASSERT_EQ(choix->Liste->count(), 3);
    EXPECT_TRUE(choix->Liste->item(1)->text().startsWith("Carte conducteur - Decharge le "));
    EXPECT_EQ(choix->Liste->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(choix->Liste->item(1)->checkState(), Qt::Unchecked);
    // Swaps the two ticks, so the selection read back from the key can't be the one it started
    // with. The system line keeps its initial tick, hence the dump.
    choix->Liste->item(0)->setCheckState(Qt::Unchecked);
    choix->Liste->item(1)->setCheckState(Qt::Checked);
    bool dump = false;
    EXPECT_EQ(choix->Valide(dump), mrOk);
    EXPECT_TRUE(dump);
    EXPECT_FALSE(cle.insertions[0].Selection);
    EXPECT_TRUE(cle.insertions[1].Selection);
}

TEST_F(ChoixRuxFlashTest, NothingCheckedIsCancel) {
    cle.params.ModeDebug = '1';
    auto choix = Choix();
    choix->ToutSelectionner();  // a line was unchecked: all checked
    for (int i = 0; i < 3; ++i) EXPECT_EQ(choix->Liste->item(i)->checkState(), Qt::Checked);
    choix->ToutSelectionner();  // all unchecked
    // Starts as true to show that Valide clears it.
    bool dump = true;
    EXPECT_EQ(choix->Valide(dump), mrCancel);
    EXPECT_FALSE(dump);
    // This insertion started selected: Valide writes the ticks to the key even when its result is
    // mrCancel.
    EXPECT_FALSE(cle.insertions[0].Selection);
}

TEST_F(ChoixRuxFlashTest, SelectAllIsDisabledWithoutLines) {
    cle.insertions.clear();
    EXPECT_FALSE(Choix()->BoutonTout->isEnabled());
}

TEST_F(ChoixRuxFlashTest, KeyParametersBehindTheLock) {
    TVerrouAcces verrou;
    verrou.Hash = 42;
    verrou.Invite = "Veuillez saisir le mot de passe";
    verrou.Titre = "Paramétrage RuxFlash";
    struct Cas {
        std::optional<std::int32_t> hash;
        QString saisie;
        std::vector<std::string> demandes;
    };
    const std::string question = "Paramétrage RuxFlash|Veuillez saisir le mot de passe :";
    // Without a hash the parameters open with no question. A wrong or an empty password stops
    // after the question.
    const Cas cas[] = {
        {std::nullopt, "", {"parametres"}},
        {42, "secret", {question, "parametres"}},
        {42, "faux", {question}},
        {42, "", {question}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie.toStdString());
        demandes.clear();
        saisieDonnee = c.saisie;
        verrou.Hash = c.hash;
        auto choix = Choix(verrou);
        // Shown first, so that the later check on visibility proves the choice was closed.
        choix->show();
        choix->ParametresCle();
        EXPECT_EQ(demandes, c.demandes);
        // Holds for each case, the right password included: visiting the parameters ends the
        // choice without a transfer.
        EXPECT_EQ(choix->Resultat(), mrCancel);
        EXPECT_FALSE(choix->isVisible());
    }
}

TEST_F(ChoixRuxFlashTest, EraseClosesTheChoice) {
    auto choix = Choix();
    choix->show();
    dialogs.Answer(mrYes);
    choix->Effacer();
    EXPECT_EQ(cle.demandes, std::vector<std::string>{"effacement"});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{kQuestion, "Contenu efface"}));
    // A confirmed erasure ends the choice as a cancel, so the caller transfers nothing.
    EXPECT_EQ(choix->Resultat(), mrCancel);
    EXPECT_FALSE(choix->isVisible());
}

}  // namespace
}  // namespace karvelon::acquisition
