// The download key's choice end to end on the offscreen platform: the real key source on a
// pseudo-terminal with a simulated key holding one driver card, the choice over it, and the
// card's data handed to a recording import as "CC", which decodes into the card's reading.
#include <QListWidget>
#include <QtTest/QTest>

#include "acquisition/serial/gui/RuxFlashCle.h"
#include "acquisition/serial/gui/tests/DecodeFlux.h"
#include "acquisition/serial/gui/uFicFatRuxFlash.h"
#include "acquisition/serial/tests/RuxFlashTestSupport.h"
#include "acquisition/serial/uZemSource1BRuxFlash.h"
#include "acquisition/sources/gui/QtUiDispatcher.h"
#include "acquisition/sources/gui/tests/RecordingImport.h"
#include "acquisition/testing/FakeDownloadKey.h"
#include "acquisition/testing/RecordingSerialPort.h"
#include "acquisition/testing/RuxFlashImage.h"
#include "display/testing/GuiTest.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition {
namespace {

namespace kt = karvelon::testing;

class CleBoutEnBoutTest : public kt::GuiTest {
protected:
    void TearDown() override { source.reset(); }

    // What the source tray does with the key's source: card data to the card import.
    void Recoit(TZem_SourceEventType event, std::uint32_t id, std::int32_t index) {
        evenements.push_back(event);
        if (event != dsetDataAvailable) return;
        TByteStream flux;
        source->ReadSessionData(id, flux, index);
        if (source->GetDataType(id, 0) == kTypeRuxFlashCarte) {
            import.ImportLectureCarte("", flux, 0, "CC");
        } else {
            import.ImportLectureVU("", flux, "TT");
        }
    }
    bool Vu(TZem_SourceEventType event) const {
        return std::find(evenements.begin(), evenements.end(), event) != evenements.end();
    }

    kt::PtyPair line;
    kt::FakeDownloadKey key{line};
    kt::SerialPortLog log;
    kt::TempFolder dossier;
    QtUiDispatcher ui;
    testing::RecordingImport import;
    std::vector<TZem_SourceEventType> evenements;
    std::unique_ptr<TZem_Source1BRuxFlash> source;
};

TEST_F(CleBoutEnBoutTest, CardInsertionChosenAndImportedAsACard) {
    const std::vector<std::uint8_t> carte =
        kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    kt::KeyImageBuilder image;
    image.AddCard(0, carte);
    image.WriteTo(key);

    source = std::make_unique<TZem_Source1BRuxFlash>(line.PortName(), -1, false,
                                                      TOptionsRuxFlash{log.Factory(), false});
    source->SetDispatcher(&ui);
    testing::DelaisDeTest(source->Thread()->Delais);
    source->Thread()->PauseChangementVitesse = 10;
    source->SetRepertoireUpdate(dossier.Path());
    source->OnEvent = [this](TZem_Source&, TZem_SourceEventType event, std::uint32_t id,
                             std::int32_t index) { Recoit(event, id, index); };
    key.Start();
    source->Demarre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vu(dsetConnected); }, 20000));

    TRuxFlashCleSource cle(*source);
    TFicheChoixFatRuxFlash choix(cle, "FRA", {}, {}, {});
    ASSERT_EQ(choix.Liste->count(), 1);  // the card alone, no system line out of debug mode
    const QString ligne = choix.Liste->item(0)->text();
    EXPECT_TRUE(ligne.startsWith("DUPONT_JEAN - Decharge le ")) << ligne.toStdString();
    EXPECT_TRUE(ligne.endsWith("(Du 28/11/2006 au 30/11/2006)")) << ligne.toStdString();
    EXPECT_EQ(choix.Liste->item(0)->checkState(), Qt::Checked);  // not read yet
    bool avecDump = true;
    ASSERT_EQ(choix.Valide(avecDump), mrOk);
    EXPECT_FALSE(avecDump);

    source->SetSessionRequest(source->SessionID(), "", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vu(dsetDisconnecting); }, 20000));
    ASSERT_EQ(import.remises.size(), 1U);
    EXPECT_EQ(import.remises[0].code, "CC");
    EXPECT_EQ(import.remises[0].donnees, carte);

    TzemLecture lecture;
    EXPECT_TRUE(testing::DecodeFlux(import.remises[0].donnees, "C_CARTE.DDD", true, lecture));
}

}  // namespace
}  // namespace karvelon::acquisition
