// The vehicle-unit download form against the simulated vehicle unit on a pseudo-terminal: the
// download ends in one import, the trace follows the information level, and the settings file
// is written on close and read back.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <sstream>

#include "acquisition/serial/gui/uFormTachygraphe.h"
#include "acquisition/sources/gui/tests/RecordingImport.h"
#include "acquisition/testing/FakeVehicleUnit.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition {
namespace {

namespace kt = karvelon::testing;
using karvelon::testing::GuiTest;

const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);

// Sets the chosen level below, equal to and above the message's level, then adds the time prefix.
// Just the level 1 message with level 0 chosen gives no line.
TEST(LigneTraceTest, LevelAndTime) {
    const TDateTime instant = EncodeDateTime(2024, 3, 15, 10, 45, 7);
    struct Cas {
        int niveauMessage;
        int niveauChoisi;
        bool heure;
        std::optional<std::string> ligne;
    };
    const Cas cas[] = {
        {0, 0, false, "SDebut1"}, {1, 0, false, std::nullopt}, {1, 1, false, "SDebut1"},
        {1, 2, false, "SDebut1"}, {0, 2, true, "10:45:07 : SDebut1"},
    };
    // Default format settings are put in place first, because the expected "10:45:07" depends on
    // the long time format.
    const FormatSettingsGuard formats{TZemFormatSettings{}};
    for (const Cas& c : cas) {
        EXPECT_EQ(LigneTrace("SDebut1", c.niveauMessage, c.niveauChoisi, c.heure, instant), c.ligne)
            << c.niveauMessage << c.niveauChoisi;
    }
}

// The first Lit finds no INI file in the fresh folder and so shows the defaults; the second reads
// what Ecrit wrote.
TEST(ReglagesTachyTest, DefaultsAndRoundTrip) {
    kt::TempFolder dossier;
    const std::filesystem::path ini = std::filesystem::path(dossier.Path()) / "VideTachy.INI";
    const TDateTime aujourdhui = EncodeDate(2024, 3, 15);
    const TReglagesTachy defaut = TReglagesTachy::Lit(ini, aujourdhui);
    EXPECT_FALSE(defaut.Activites);
    EXPECT_EQ(defaut.ComPort, -1);
    EXPECT_EQ(defaut.DateDebut, aujourdhui);
    TReglagesTachy r;
    // Evenements, whose key lies between these two, stays false, so a mix-up of neighbouring keys
    // would show in the read-back.
    r.Activites = r.Vitesse = true;
    r.ComPort = 2;
    r.DateDebut = EncodeDate(2024, 1, 2);
    r.DateFin = EncodeDate(2024, 1, 5);
    r.Ecrit(ini);
    const TReglagesTachy relu = TReglagesTachy::Lit(ini, aujourdhui);
    EXPECT_TRUE(relu.Activites);
    EXPECT_FALSE(relu.Evenements);
    EXPECT_TRUE(relu.Vitesse);
    EXPECT_EQ(relu.ComPort, 2);
    EXPECT_EQ(relu.DateDebut, r.DateDebut);
    EXPECT_EQ(relu.DateFin, r.DateFin);
    // The raw text is checked too, since a round trip alone would also succeed if both directions
    // shared another date format.
    EXPECT_EQ(platform::IniFile(ini).ReadString("Interface", "DD", ""), "02/01/2024");
}

// Joins the form to a simulated vehicle unit over a pseudo-terminal, with a temporary folder for
// its files and a recording import as receiver. The constructor loads the transfer into the unit,
// but the unit answers only once vu.Start has been called, which Lance does.
class FormTachygrapheTest : public GuiTest {
protected:
    FormTachygrapheTest() {
        content = kt::TypicalVuContent(kDownload);
        download = kt::MakeVuTransfer(content);
        vu.LoadTransfer(download.Blocks());
    }

    // Forms built in the same test share one INI path, so a second form can read what the first
    // one saved. Index 1, the simulated line, is chosen after construction and so replaces the
    // port the settings gave.
    std::unique_ptr<TFormTachygraphe> Form() {
        TOptionsTachygraphe options;
        options.FichierIni = std::filesystem::path(dossier.Path()) / "VideTachy.INI";
        options.Ports = {"/dev/aucun", line.PortName()};
        // Answers with a fixed path in the temporary folder, the file SauvegardeTexte is later
        // checked against.
        options.ChoixSauvegarde = [this] {
            return std::optional(std::filesystem::path(dossier.Path()) / "trace.txt");
        };
        auto form = std::make_unique<TFormTachygraphe>(import, options);
        form->cbPort->setCurrentIndex(1);
        return form;
    }
    // Runs the download and waits for the thread's end.
    void Lance(TFormTachygraphe& form) {
        vu.Start();
        form.LectureAutomatique();
        EXPECT_FALSE(form.BoutonLecture->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.BoutonLecture->isEnabled(); }, 60000));
        ProcessEvents();
    }

    kt::TempFolder dossier;
    // Declared before vu, which is built on it; members are destroyed in reverse order, so the
    // unit goes first.
    kt::PtyPair line;
    kt::FakeVehicleUnit vu{line};
    kt::VuTransferContent content;
    kt::VuTransferBuilder download;
    testing::RecordingImport import;
};

// The period runs from the first to the last generated day and the four data boxes are ticked, so
// the import is expected to receive exactly the bytes of download.Build().
TEST_F(FormTachygrapheTest, AutomaticReadingImportsOneVehicleUnitStream) {
    auto form = Form();
    form->dtDebut->setDate(ToQDate(content.days.front().date));
    form->dtFin->setDate(ToQDate(content.days.back().date));
    for (QCheckBox* box : {form->cbActivites, form->cbEvenements, form->cbVitesse,
                           form->cbDonneesTechniques}) {
        box->setChecked(true);
    }
    // Level 0 lets only level 0 messages into the trace, which the loop below relies on when it
    // wants each line to start with "SDebut".
    form->cbNiveau->setCurrentIndex(0);
    ShowActive(*form);
    Lance(*form);
    ASSERT_EQ(import.remises.size(), 1U);
    EXPECT_EQ(import.remises[0].code, "TT");
    EXPECT_EQ(import.remises[0].nomFichier, "");
    EXPECT_EQ(import.remises[0].donnees, download.Build());
    EXPECT_FALSE(form->isVisible());  // closed after the import

    // An empty trace would split into one empty line and fail the "SDebut" test.
    const QStringList lignes = form->Trace->toPlainText().split('\n');
    ASSERT_FALSE(lignes.isEmpty());
    for (const QString& ligne : lignes) EXPECT_TRUE(ligne.startsWith("SDebut")) << ligne.toStdString();

    const TByteStream& flux = import.remises[0].donnees;
    // The source holds just a pointer to this stream, so the stream must stay alive until
    // FillLecture is done.
    std::istringstream stream(std::string(flux.begin(), flux.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    // The import got an empty file name, so the analysis is given one here, without the "C_" that
    // marks a card.
    source.binaryFileName = "M_TACHY.DDD";
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime date = 0;
    ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    EXPECT_GT(lecture.Getevents().GetCount(), 0);
}

// Source index 1 asks for the card held by the unit instead of the unit's own data. The import
// must then carry the code "CC", not "TT", and the card file's bytes unchanged.
TEST_F(FormTachygrapheTest, CardThroughTheVehicleUnitIsImportedAsACard) {
    const auto card = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    vu.LoadCard(card);
    auto form = Form();
    form->cbSource->setCurrentIndex(1);
    form->cbNiveau->setCurrentIndex(2);
    form->cbHeure->setChecked(true);
    Lance(*form);
    ASSERT_EQ(import.remises.size(), 1U);
    EXPECT_EQ(import.remises[0].code, "CC");
    EXPECT_EQ(import.remises[0].donnees, card);
    const QString trace = form->Trace->toPlainText();
    // The separator before the text shows that cbHeure added the time; level 2 is chosen so that
    // messages of the three levels pass.
    EXPECT_TRUE(trace.contains(" : SDebut6")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("SCommunicationEtabli"));
}

// The session fails on opening the port, so the unit is never started. The button must still be
// enabled again, and comparing with a one-element list demands exactly one message.
TEST_F(FormTachygrapheTest, AFailedSessionShowsErrorAndImportsNothing) {
    auto form = Form();
    form->cbPort->setCurrentIndex(0);  // no such port
    form->LectureAutomatique();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->BoutonLecture->isEnabled(); }, 20000));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Erreur"});
    EXPECT_TRUE(import.remises.empty());
}

TEST_F(FormTachygrapheTest, SettingsWrittenOnCloseAndReadBack) {
    {
        auto form = Form();
        form->cbActivites->setChecked(true);
        form->cbDonneesTechniques->setChecked(true);
        form->dtDebut->setDate(QDate(2024, 1, 2));
        form->dtFin->setDate(QDate(2024, 1, 5));
        ShowActive(*form);
        form->close();
    }
    auto relu = Form();
    EXPECT_TRUE(relu->cbActivites->isChecked());
    EXPECT_FALSE(relu->cbVitesse->isChecked());
    EXPECT_TRUE(relu->cbDonneesTechniques->isChecked());
    EXPECT_EQ(relu->dtDebut->date(), QDate(2024, 1, 2));
    EXPECT_EQ(relu->dtFin->date(), QDate(2024, 1, 5));
    // The fallback -9 differs from both the expected 1 and the default -1 of Lit, so a missing key
    // cannot pass for a saved one.
    EXPECT_EQ(platform::IniFile(std::filesystem::path(dossier.Path()) / "VideTachy.INI")
                  .ReadInteger("Interface", "ComPort", -9),
              1);
}

TEST_F(FormTachygrapheTest, ParametersButtonAndTraceSaving) {
    auto form = Form();
    const int hauteur = form->BoutonParametres->height();
    form->BasculeParametres();
    // Any change of height will do, so the test does not depend on which state the form starts in.
    EXPECT_NE(form->BoutonParametres->height(), hauteur);
    form->Trace->setPlainText("ligne 1\nligne 2");
    form->SauvegardeTexte();
    EXPECT_EQ(platform::ReadFileBounded(std::filesystem::path(dossier.Path()) / "trace.txt", 1000),
              "ligne 1\nligne 2");
}

// LectureEnCours must be false as soon as close returns, so the session has to be ended within the
// closing itself. ProcessEvents then runs whatever was still queued, and neither an import nor a
// message may come of it.
TEST_F(FormTachygrapheTest, ClosingDuringTheSessionStopsItAndImportsNothing) {
    auto form = Form();
    vu.Start();
    form->LectureAutomatique();
    form->close();
    EXPECT_FALSE(form->LectureEnCours());
    ProcessEvents();
    EXPECT_TRUE(import.remises.empty());
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace karvelon::acquisition
