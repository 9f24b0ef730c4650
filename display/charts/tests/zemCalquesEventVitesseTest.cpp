#include "display/charts/zemCalquesEventVitesse.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>

#include "display/charts/zemConteneurs.h"
#include "display/charts/tests/ChartFixture.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemUtils.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemCalquesEventVitesse {
namespace {

using testing::ScriptTime;

const QColor kRouge(255, 0, 0), kVert(0, 128, 0), kBleu(0, 0, 255);

// One day on 1440 px (a pixel a minute), 240 px high, speeds from 0 to 120 km/h.
class VitesseTest : public testing::JourLectureFixture {
protected:
    void SetUp() override {
        Montre(255);
        calque.speedmax = 120;
        calque.SetParent(&conteneur);
        calque.SetzemEventQuery(&query);
    }
    void TearDown() override {
        calque.SetParent(nullptr);
        testing::JourLectureFixture::TearDown();
    }
    // n seconds at speed v from start.
    void Record(const char* start, int n, std::uint8_t v) {
        const std::vector<std::uint8_t> speeds(static_cast<size_t>(n), v);
        lecture.Getevents().Add(std::make_unique<TEventVitesse>(speeds, n, ScriptTime(start)));
    }
    void Prepare() {
        lecture.Getevents().Sort();
        lecture.Getevents().MarkVitesseBlocks(-1);
        conteneur.RefreshCalques();
    }
    void Souris(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at(x, 100);
        QMouseEvent event(type, at, conteneur.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&conteneur, &event);
    }
    // The curve pixels of a column above the baseline.
    int Courbe(const QImage& image, int x) const {
        const QRect colonne(x, 0, 1, calque.EcranY(0));
        return testing::CountPixels(image, colonne, kRouge) + testing::CountPixels(image, colonne, kVert) +
               testing::CountPixels(image, colonne, kBleu);
    }

    TzemCalqueEventVitesse calque;
    std::vector<std::pair<TDateTime, TDateTime>> zooms;
};

TEST_F(VitesseTest, SpeedHeightAndGapToTheBaseline) {
    Record("10:00", 60, 90);
    Record("10:05", 60, 60);  // not contiguous: a new run
    Prepare();
    ASSERT_EQ(calque.RHeight(), 240);
    EXPECT_EQ(calque.HauteurVitesse(90), 180);
    ASSERT_EQ(calque.Vitesses().GetCount(), 2);
    KeepImageOnFailure(conteneur, "speed-gap");
    const QImage image = testing::RenderWidget(conteneur);
    const int y90 = calque.EcranY(180);
    // The three curves of the first record lie on the 90 km/h line, the mean drawn last.
    EXPECT_EQ(image.pixelColor(X("10:00") + 1, y90), kBleu);
    // Between the runs every curve is down on the baseline.
    EXPECT_EQ(Courbe(image, X("10:03")), 0);
    EXPECT_GT(Courbe(image, X("10:05")), 0);  // rises again at the second run's start
    EXPECT_EQ(image.pixelColor(X("10:05") + 1, calque.EcranY(120)), kBleu);
}

// The pictures of the layer drawn step by step, one line at a time, kept in the test data: the
// layer draws the same pixels. The day holds two hours of one-second records with a gap, and
// records of a minute of which one lies within the one before it.
struct TImageVitesse {
    const char* nom;
    TzemCalqueEventVitesseMode mode;
    bool zoomSeconde;
    const char* debut;  // of a 10-minute window, nullptr for the day
};

TEST_F(VitesseTest, PicturesMatchTheStepByStepDrawing) {
    for (int s = 0; s < 7200; ++s) {
        if (s >= 3600 && s < 3900) continue;
        const std::uint8_t vitesse[] = {static_cast<std::uint8_t>((s * 7) % 120)};
        lecture.Getevents().Add(std::make_unique<TEventVitesse>(vitesse, 1, ScriptTime("08:00") + s / 86400.0));
    }
    Record("10:30", 60, 100);
    Record("10:30:30", 30, 20);  // within the one before, which holds its last second
    Record("10:31", 60, 60);
    Record("10:32", 60, 90);
    Prepare();
    const TImageVitesse images[] = {{"vitesse-jour", calqueEventVitesseModeTemps, false, nullptr},
                                    {"vitesse-jour-secondes", calqueEventVitesseModeTemps, true, nullptr},
                                    {"vitesse-distance", calqueEventVitesseModeDistance, false, nullptr},
                                    {"vitesse-zoom-secondes", calqueEventVitesseModeTemps, true, "10:25"},
                                    {"vitesse-zoom-debut", calqueEventVitesseModeTemps, true, "08:55"}};
    for (const TImageVitesse& image : images) {
        calque.mode = image.mode;
        calque.ZoomSeconde = image.zoomSeconde;
        if (image.debut != nullptr) {
            conteneur.SetAmplitude(10.0 / 1440);
            plage.SetPositionAffectee(ScriptTime(image.debut));
        }
        conteneur.RefreshCalques();
        const QImage obtenue = testing::RenderWidget(conteneur).convertToFormat(QImage::Format_RGB32);
        const QString chemin = QDir(KARVELON_CHART_TEST_DATA).filePath(QString(image.nom) + ".png");
        const QImage attendue = QImage(chemin).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(obtenue, attendue) << image.nom << ": drawn into " << testing::SaveImage(obtenue, image.nom);
    }
}

TEST_F(VitesseTest, ZoomRequestsFromADragAndADoubleClick) {
    calque.OnZoomSpeed = [this](TzemEventQuery* q, TzemPlage* p, TDateTime dd, TDateTime df) {
        EXPECT_EQ(q, &query);
        EXPECT_EQ(p, &plage);
        zooms.emplace_back(dd, df);
    };
    Prepare();
    // A 4-minute drag from 10:00: the 10 minutes around its middle.
    Souris(QEvent::MouseButtonPress, X("10:00"), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseMove, X("10:04"), Qt::NoButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, X("10:04"), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_TRUE(SameDateTime(zooms[0].first, ScriptTime("09:57")));
    EXPECT_TRUE(SameDateTime(zooms[0].second, ScriptTime("10:07")));
    // A longer drag is asked as dragged, backwards too.
    Souris(QEvent::MouseButtonPress, X("12:00"), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, X("11:30"), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_TRUE(SameDateTime(zooms[1].first, ScriptTime("11:30")));
    EXPECT_TRUE(SameDateTime(zooms[1].second, ScriptTime("12:00")));

    // The double click, and the release the system sends after it, start no drag.
    Souris(QEvent::MouseButtonPress, X("10:00"), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, X("10:00"), Qt::LeftButton, Qt::NoButton);
    Souris(QEvent::MouseButtonDblClick, X("10:00"), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, X("10:00"), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(zooms.size(), 4u);  // the first click's own zoom, then the double click's
    EXPECT_TRUE(SameDateTime(zooms[3].first, ScriptTime("09:42")));
    EXPECT_TRUE(SameDateTime(zooms[3].second, ScriptTime("10:02")));
    Souris(QEvent::MouseButtonPress, X("10:00"), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, X("10:10"), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(zooms.size(), 4u);  // the press after a double click is ignored
}

TEST_F(VitesseTest, ExportWritesTheMeasuredRangeOnly) {
    Record("10:00", 60, 36);
    Record("10:01", 60, 72);
    Prepare();
    std::vector<std::string> tout;
    calque.ExportVitesses(tout, 0, 0);
    EXPECT_EQ(tout.size(), 120u);

    // A right press in per-second mode measures a range: 10:00 to 10:01, bounds included.
    calque.ZoomSeconde = true;
    Souris(QEvent::MouseButtonPress, X("10:00"), Qt::RightButton, Qt::RightButton);
    Souris(QEvent::MouseMove, X("10:01"), Qt::NoButton, Qt::RightButton);
    Souris(QEvent::MouseButtonRelease, X("10:01"), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(calque.ModeReticule(), 2);
    KeepImage(conteneur, "speed-range");
    std::vector<std::string> plage;
    calque.ExportVitesses(plage, 0, 0);
    ASSERT_EQ(plage.size(), 61u);
    const TDateTime premiere = ScriptTime("10:00");
    EXPECT_EQ(plage.front(), "02/03/2026 " + ZemTimeToStr(premiere) + ";36;10,000");
    EXPECT_EQ(plage.back(), "02/03/2026 " + ZemTimeToStr(ScriptTime("10:01")) + ";72;20,000");

    // With a period the records are taken afresh from the query and cut to it.
    std::vector<std::string> periode;
    calque.ExportVitesses(periode, ScriptTime("10:00:30"), ScriptTime("10:00:39"));
    EXPECT_EQ(periode.size(), 10u);

    const auto textes = calque.TextesPlage();
    ASSERT_GE(textes.size(), 8u);
    EXPECT_EQ(textes[3].texte, "Min:36 Km/h");
    EXPECT_EQ(textes[4].texte, "Max:72 Km/h");
    EXPECT_EQ(textes[6].texte, "620,0 m");  // 60 s at 10 m/s and 1 s at 20 m/s
    EXPECT_EQ(textes[7].texte, "0,6 Km/h/s");
    calque.ClearSelection();
    EXPECT_EQ(calque.ModeReticule(), 0);
}

TEST_F(VitesseTest, ReticlesArePinnedAndTheirBoxStaysInside) {
    Record("10:00", 60, 50);
    Prepare();
    calque.AvecReticule = true;
    for (const int x : {X("08:00"), X("09:00")}) {
        Souris(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
    }
    ASSERT_EQ(calque.Reticules().size(), 2u);
    EXPECT_EQ(calque.ModeReticule(), 1);
    testing::RenderWidget(conteneur);
    Souris(QEvent::MouseButtonPress, X("09:00"), Qt::RightButton, Qt::RightButton);  // empties them
    EXPECT_TRUE(calque.Reticules().empty());

    struct Case {
        int x;
        int left;
    };
    const Case cases[] = {{1300, 1300}, {1380, 1380}, {1381, 1292}, {1460, 1371}};  // width 1480
    for (const Case& c : cases) EXPECT_EQ(calque.BoiteReticule(c.x, 0).left(), c.left) << c.x;
    EXPECT_EQ(calque.BoiteReticule(0, 0).size(), QSize(92, 80));
    EXPECT_EQ(calque.BoiteReticule(0, 1).size(), QSize(92, 96));
    calque.ZoomSeconde = true;
    EXPECT_EQ(calque.BoiteReticule(0, 1).size(), QSize(90, 52));

    const auto seconde = calque.TextesReticule(-1, 0, ScriptTime("10:00:10"));
    ASSERT_EQ(seconde.size(), 3u);
    EXPECT_EQ(seconde[1].texte, "50 Km/h");
    const auto vide = calque.TextesReticule(-1, 0, ScriptTime("11:00"));
    EXPECT_EQ(vide[1].texte, "--- Km/h");
}

// Spans of zero: before the scale is set, or a chart narrower than its margins.
TEST_F(VitesseTest, ZeroSpansGiveZero) {
    Record("10:00", 60, 90);
    Prepare();
    calque.speedmax = 0;
    EXPECT_EQ(calque.HauteurVitesse(90), 0);
    EXPECT_EQ(calque.DistanceToX(5), 0);  // DistanceMax 0
    calque.mode = calqueEventVitesseModeDistance;
    calque.RefreshCalque();
    calque.speedmax = 120;
    EXPECT_GT(calque.DistanceMax, 0);
    testing::RenderWidget(conteneur);
    conteneur.resize(40, 255);  // width = both margins
    EXPECT_EQ(calque.XToDateSeconde(30), ScriptTime("00:00"));
    calque.mode = calqueEventVitesseModeTemps;
    calque.ZoomSeconde = true;
    testing::RenderWidget(conteneur);
    conteneur.resize(1480, 255);
    calque.speedmin = calque.speedmax = 0;
    testing::RenderWidget(conteneur);
}

TEST_F(VitesseTest, UncertainDrivingButtonsCarryAHint) {
    testing::ParseEvents("Activite 09:00 09:30 C 2 0\nActivite 09:30 10:00 C 1 0\n", lecture.Getevents());
    calque.ShowActiviteIncertaine = true;
    Prepare();
    ASSERT_EQ(calque.Boutons().GetCount(), 1);
    const QRect zone = calque.Boutons().GetItem(0).Zone;
    EXPECT_EQ(zone.left(), X("09:00"));
    EXPECT_EQ(zone.width(), 30);
    EXPECT_EQ(zone.top(), conteneur.height() - 3);
    const std::string hint = calque.TexteHintBouton(calque.Boutons().GetItem(0));
    EXPECT_EQ(hint.rfind("Du 02/03/2026 09:00", 0), 0u) << hint;
}

}  // namespace
}  // namespace karvelon::test_zemCalquesEventVitesse
