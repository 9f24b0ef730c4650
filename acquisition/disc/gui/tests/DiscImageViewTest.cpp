// The disc-image view: its segments text, its answer to the segments query and the events raised
// by the user's gestures on the 24-hour ring.
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "acquisition/disc/gui/DiscImageView.h"
#include "display/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

// Four quarters of the day: driving 00-06, rest 06-12, work 12-18, availability 18-24.
const QString kQuarts = "C,0,360,10;R,360,720,0;T,720,1080,0;D,1080,1440,0;";

// Each case is read and written again, so the expected text shows both what was dropped and how
// the rest was normalised, with a semicolon closing each item.
TEST(SegmentsVue, TextInAndOut) {
    struct Case {
        const char* texte;
        const char* relu;
    } cases[] = {
        {"", ""},
        {"C,360,510,120;T,510,600,0;", "C,360,510,120;T,510,600,0;"},
        {"C,360,510,120;T,510,600,0;trailing", "C,360,510,120;T,510,600,0;"},
        {"C,360,510;R,0,60,0;", "R,0,60,0;"},          // too few parts: skipped
        {"C,x,510,0;D,-5,2000,y;", "D,0,1440,0;"},     // minutes kept in the day, km not a number: 0
        {" R , 10 , 20 , 3 ;", "R,10,20,3;"},
    };
    for (const Case& c : cases) EXPECT_EQ(EcritSegments(LitSegments(c.texte)), c.relu) << c.texte;
}

// The callbacks write each event as a line of text in one list, so a test checks the kind, the
// values and the order of events in one comparison.
class DiscImageViewTest : public testing::GuiTest {
protected:
    DiscImageViewTest() {
        // With no image loaded the ring lies in the full 400 pixel square: centre at 200, 200,
        // radii 112 and 180, middle circle 146. One minute is then about 0.64 pixels along that
        // circle.
        vue.resize(400, 400);
        vue.setActivities(kQuarts);
        vue.OnSelectionChange = [this](int i) { evenements.push_back("selection " + std::to_string(i)); };
        vue.OnSegmentSizeChange = [this](int i, bool debut, int minute) {
            evenements.push_back("limite " + std::to_string(i) + (debut ? " debut " : " fin ") + std::to_string(minute));
        };
        vue.OnSegmentDivide = [this](int i) { evenements.push_back("divise " + std::to_string(i)); };
        vue.OnActivityTypeChange = [this](int i, char lettre) {
            evenements.push_back("type " + std::to_string(i) + " " + lettre);
        };
        vue.OnActivityInsertion = [this](int debut, int fin) {
            evenements.push_back("insertion " + std::to_string(debut) + " " + std::to_string(fin));
        };
        vue.OnManualCenter = [this] { evenements.push_back("centre"); };
    }

    void Souris(QEvent::Type type, QPointF point, Qt::MouseButton bouton = Qt::LeftButton,
                Qt::KeyboardModifiers touches = Qt::NoModifier) {
        // Follows Qt's convention: a release no longer lists its button as held, and a move names
        // no button of its own but lists the held one.
        const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
        QMouseEvent event(type, point, vue.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : bouton,
                          boutons, touches);
        QApplication::sendEvent(&vue, &event);
    }
    // Presses at the first minute, moves through the others and releases at the last.
    void Glisse(std::initializer_list<double> minutes) {
        const double premiere = *minutes.begin();
        Souris(QEvent::MouseButtonPress, vue.PointMinute(premiere));
        // The first minute is sent again as a move; it adds a step of 0 and stays under the drag
        // threshold.
        for (const double minute : minutes) Souris(QEvent::MouseMove, vue.PointMinute(minute));
        Souris(QEvent::MouseButtonRelease, vue.PointMinute(*(minutes.end() - 1)));
    }
    void Clic(QPointF point) {
        Souris(QEvent::MouseButtonPress, point);
        Souris(QEvent::MouseButtonRelease, point);
    }
    // Empties the list as it hands it over, so the next check sees only later events.
    std::vector<std::string> Evenements() { return std::exchange(evenements, {}); }

    DiscImageView vue;
    std::vector<std::string> evenements;
};

TEST_F(DiscImageViewTest, TheSegmentsQueryAnswersWhatWasLastSent) {
    DiscImageView neuve;
    EXPECT_EQ(neuve.Query(kQuerySegments, "confp6.ini"), "");
    EXPECT_EQ(vue.Query(kQuerySegments, "confp6.ini"), kQuarts);
    EXPECT_EQ(vue.Query(7, "confp6.ini"), "");
    vue.setActivities("C,1,2,0;");
    EXPECT_EQ(vue.Query(kQuerySegments, ""), "C,1,2,0;");
}

TEST_F(DiscImageViewTest, TheRingRunsClockwiseFromNoon) {
    const QPointF c = vue.Centre();
    const struct {
        double minute;
        QPointF direction;
    } cases[] = {{0, {0, -1}}, {360, {1, 0}}, {720, {0, 1}}, {1080, {-1, 0}}};
    for (const auto& cas : cases) {
        const QPointF d = vue.PointMinute(cas.minute) - c;
        // The scalar product measures how far the point lies in the expected direction: 146 here,
        // against an inner radius of 112. A ring turned the other way would give -146 at 360.
        EXPECT_GT(d.x() * cas.direction.x() + d.y() * cas.direction.y(), vue.RayonInterieur()) << cas.minute;
        // Half an hour further on, the last case also covers the wrap: for 1110 the arc tangent
        // yields -330, to which a day is added.
        EXPECT_NEAR(vue.MinuteAuPoint(vue.PointMinute(cas.minute + 30)), cas.minute + 30, 0.01);
    }
}

TEST_F(DiscImageViewTest, AClickSelectsTheSegmentUnderIt) {
    Clic(vue.PointMinute(180));
    EXPECT_EQ(vue.selectedIndex(), 0);
    Clic(vue.PointMinute(900));
    EXPECT_EQ(vue.selectedIndex(), 2);
    Clic(vue.PointMinute(900));  // the same: no event
    // The press misses the ring, so no gesture starts and the release can't clear the selection.
    Clic(vue.Centre());          // off the ring: nothing
    EXPECT_EQ(vue.selectedIndex(), 2);
    EXPECT_EQ(Evenements(), (std::vector<std::string>{"selection 0", "selection 2"}));
    vue.setSelectedIndex(1);  // set by the user of the view: no event
    // Only indexes 0 to 3 exist, so 9 means no selection.
    vue.setSelectedIndex(9);
    EXPECT_EQ(vue.selectedIndex(), -1);
    EXPECT_TRUE(Evenements().empty());
}

TEST_F(DiscImageViewTest, ADragOnTheRingInsertsAnActivityFromItsStartToItsEnd) {
    // The press at 500 is 140 minutes from the nearest limit, far outside the tolerance of about
    // 9.4, so the drag draws an activity.
    Glisse({500, 530, 560, 600});
    Glisse({600, 560, 500});         // drawn backwards: the same activity
    // The steps add up to 80 minutes, and 1400 + 80 = 1480 comes back to 40. Taken as they stand,
    // the end lies before the start.
    Glisse({1400, 1420, 1435, 10, 40});  // over midnight
    EXPECT_EQ(Evenements(), (std::vector<std::string>{"insertion 500 600", "insertion 500 600", "insertion 1400 40"}));
}

TEST_F(DiscImageViewTest, ADragFromALimitMovesIt) {
    Glisse({360, 380, 400});   // the start of the rest (ties with the end of the driving)
    // Pressed 3 minutes past 1080, where the work ends and the availability starts; the start
    // wins. The view doesn't apply the drags itself, so these limits are still those of kQuarts.
    Glisse({1083, 1060});      // near the start of the availability
    // The last segment's end at 1440 is just as near as the start at 0, and again the start wins.
    Glisse({2, 20});           // midnight: the start of the driving
    vue.setActivities("C,60,120,0;");
    // The pointer stops at minute 0, which is reported as 1440 because an end is being moved.
    Glisse({120, 100, 0});     // an end dragged to midnight ends at 24:00
    EXPECT_EQ(Evenements(), (std::vector<std::string>{"limite 1 debut 400", "limite 3 debut 1060", "limite 0 debut 20",
                                                      "limite 0 fin 1440"}));
}

TEST_F(DiscImageViewTest, DivideChangeTypeAndRecentre) {
    const QPointF travail = vue.PointMinute(900);
    QMouseEvent double_(QEvent::MouseButtonDblClick, travail, vue.mapToGlobal(travail), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&vue, &double_);
    const auto menu = vue.MenuContextuel(travail);
    // The divide action precedes the types in the menu, hence the order of the events expected
    // below.
    for (QAction* action : menu->actions())
        if (action->text() == "Repos" || action->text() == "Diviser le segment") action->trigger();
    EXPECT_EQ(vue.MenuContextuel(vue.Centre())->actions().size(), 1);  // off the ring: centring only
    const QPointF avant = vue.Centre();
    // Centring is the last action in the menu. It captured its point when the menu was built, so
    // no pointer position is needed to trigger it.
    vue.MenuContextuel(avant + QPointF(20, 10))->actions().back()->trigger();
    EXPECT_NEAR(vue.Centre().x(), avant.x() + 20, 0.5);
    EXPECT_NEAR(vue.Centre().y(), avant.y() + 10, 0.5);
    // Going back to the old centre with Ctrl raises a second centre event. No release is needed,
    // since this press starts no gesture.
    Souris(QEvent::MouseButtonPress, avant, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_NEAR(vue.Centre().x(), avant.x(), 0.5);
    EXPECT_EQ(Evenements(), (std::vector<std::string>{"divise 2", "divise 2", "type 2 R", "centre", "centre"}));
}

TEST_F(DiscImageViewTest, DrawsTheImagesAndTheRing) {
    karvelon::testing::TempFolder folder;
    QImage front(300, 300, QImage::Format_RGB32);
    front.fill(QColor(250, 250, 240));
    QImage back(300, 300, QImage::Format_RGB32);
    back.fill(QColor(40, 40, 40));
    ASSERT_TRUE(front.save(QString::fromStdString(folder.File("front.jpg")), "JPG"));
    ASSERT_TRUE(back.save(QString::fromStdString(folder.File("back.jpg")), "JPG"));
    vue.LoadImages(QString::fromStdString(folder.File("front.jpg")), QString::fromStdString(folder.File("back.jpg")), "K");
    EXPECT_TRUE(vue.FrontLoaded());
    EXPECT_TRUE(vue.BackLoaded());
    EXPECT_EQ(vue.BrandCode(), "K");
    vue.setFrontZoom(50);
    // A negative zoom is kept as 0, meaning fitted to its zone.
    vue.setBackZoom(-3);
    EXPECT_EQ(vue.frontZoom(), 50);
    EXPECT_EQ(vue.backZoom(), 0);
    // Fitted again before the picture is taken, as the positions checked below depend on the
    // fitted size.
    vue.setFrontZoom(0);
    const QImage image = KeepImage(vue, "ring");
    // The front zone is about 267 pixels wide, so the centre lies near 133 instead of 200.
    EXPECT_LT(vue.Centre().x(), 200);  // the front takes the left part beside the back
    const QPoint conduite = vue.PointMinute(180).toPoint();
    // The segment is half transparent over a nearly white front, so the test compares red with
    // green instead of expecting an exact colour.
    const QColor couleur = image.pixelColor(conduite);
    EXPECT_GT(couleur.red(), couleur.green() + 60) << "driving shows in its colour";
    // Pixel 333 is the middle of the back zone, which runs from about 267 to 400. The bare
    // background has a grey of 64 and the back image about 40, so the limit of 60 tells them
    // apart.
    EXPECT_LT(qGray(image.pixel(333, 200)), 60) << "the back image beside the front";
    // A file that doesn't exist leaves a null image in place of the one loaded before.
    vue.LoadImages(folder.File("missing.jpg").c_str(), "", " ");
    EXPECT_FALSE(vue.FrontLoaded());
}

}  // namespace
}  // namespace karvelon
