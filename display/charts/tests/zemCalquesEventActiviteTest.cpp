/*
 * Checks what the activity layer paints and how it reacts, on one day of a chart 460 pixels wide.
 * Several tests render the container to an image and count the pixels of one colour in a single
 * column, found from a time through DateToX and EcranX. Painting also places the handles among the
 * layer's click zones, so a test about handles must render after a selection and before reading
 * the zones. Two tests need no chart: they call the static functions for the context text and the
 * month outline.
 */
#include "display/charts/zemCalquesEventActivite.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemConteneurs.h"
#include "display/charts/zemScrollBars.h"
#include "display/charts/tests/ChartFixture.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemCalquesEventActivite {
namespace {

using testing::ScriptTime;

// One driver day (UTC, shown as local time without offset).
const char* const kJournee = R"(
Activite -2/15:00 06:00 R 1 0
Activite 06:00 07:00 C 1 0
Activite 07:00 08:00 C 1 0
Activite 08:00 08:10 R 1 0
Activite 08:10 09:00 T 1 0
Activite 09:00 09:20 R 1 0
Activite 09:20 10:00 D 0 0
Activite 10:00 11:00 C 1 0
Activite 11:00 1/11:00 R 1 0
)";

const QColor kRouge(255, 0, 0), kVert(0, 128, 0), kJaune(255, 255, 0);

class CalqueActiviteTest : public testing::ChartFixture {
protected:
    void SetUp() override {
        Charge(kJournee);  // chart 460 x 160
        echelle.SetParent(&conteneur);
        calque.SetParent(&conteneur);
        calque.SetzemEventQuery(query.get());
        plage.SetPositionMinMax(static_cast<int>(ScriptTime("-2/00:00")), static_cast<int>(ScriptTime("1/00:00")));
        plage.SetPositionAffectee(ScriptTime("00:00"));
        bar.SetzemPlage(&plage);
    }
    void TearDown() override {
        calque.SetParent(nullptr);
        echelle.SetParent(nullptr);
        testing::ChartFixture::TearDown();
    }
    int X(const char* time) const { return calque.EcranX(calque.DateToX(ScriptTime(time))); }
    int Colonne(const QImage& image, int x, const QColor& color) const {
        return testing::CountPixels(image, QRect(x, 0, 1, image.height()), color);
    }
    void Clique(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        testing::CliqueSur(conteneur, {x, y}, modifiers);
    }
    // Searches only the activities the layer now holds, so the index changes with the window; -1
    // when none starts exactly then.
    int Index(const char* start) const {
        for (int i = 0; i < calque.Activites().GetCount(); ++i)
            if (calque.Activites().GetItem(i)->GetstartDateLocal() == ScriptTime(start)) return i;
        return -1;
    }

    TzemCalqueEchelleTemps echelle;
    TzemCalqueEventActivite calque;
    TzemNGScrollBar bar;
};

TEST_F(CalqueActiviteTest, BarsHaveTheHeightOfTheirKind) {
    KeepImageOnFailure(conteneur, "activity-heights");
    ASSERT_EQ(calque.RHeight(), 160);
    const QImage image = testing::RenderWidget(conteneur);
    EXPECT_EQ(Colonne(image, X("08:05"), kVert), 10);   // 10 min rest: 1/16
    EXPECT_EQ(Colonne(image, X("09:10"), kVert), 40);   // 20 min rest: 1/4
    EXPECT_EQ(Colonne(image, X("06:30"), kRouge), 160); // driving: full height
    EXPECT_EQ(echelle.TypeGraduation, 4);  // 19 px per hour
}

TEST_F(CalqueActiviteTest, NotchesSeparateTwoDrivingBars) {
    const QImage image = testing::RenderWidget(conteneur);
    const int x = X("07:00");
    const int y = calque.EcranY(80);
    // Two full-height red bars that meet would look like one, so a white notch is cut at half
    // height, 80 of 160. At height 120 the same column is red again: the notch does not split the
    // bars all the way up.
    EXPECT_EQ(image.pixelColor(x + 2, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(x - 2, y - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(x + 2, calque.EcranY(120)), kRouge);
    EXPECT_EQ(image.pixelColor(X("10:30"), y), kRouge);  // no notch between driving and rest
}

TEST_F(CalqueActiviteTest, UncertainCardStateIsHatched) {
    const QImage image = testing::RenderWidget(conteneur);
    // The 09:20 activity is the one with 0 as its first number in the script. Five minutes are
    // left off at each end and the area runs from height 70 down to 10, to keep clear of the
    // edges; hatching must then colour some of it but less than half.
    const QRect interieur(X("09:25"), calque.EcranY(70), X("09:55") - X("09:25"), 60);
    const int jaunes = testing::CountPixels(image, interieur, kJaune);
    EXPECT_GT(jaunes, 0);
    EXPECT_LT(jaunes, interieur.width() * interieur.height() / 2);
}

TEST_F(CalqueActiviteTest, RestLabelRule) {
    struct Case {
        const char* start;
        bool label;
    };
    // From 15:00 two days before to 06:00 is 24 + 15 = 39 hours: the label gives the whole rest,
    // not the 6 hours inside the window. Ten minutes get no label, and neither does the rest from
    // 11:00, which is 24 hours long but runs past the right end of the window.
    const Case cases[] = {{"-2/15:00", true}, {"08:00", false}, {"11:00", false}};
    for (const Case& c : cases) {
        const int i = Index(c.start);
        ASSERT_GE(i, 0) << c.start;
        const auto barre = calque.Barre(i);
        ASSERT_TRUE(barre.has_value());
        const auto texte = calque.TexteRepos(*static_cast<TEventActivite*>(calque.Activites().GetItem(i)), *barre);
        EXPECT_EQ(texte.has_value(), c.label) << c.start;
        if (c.label) {
            EXPECT_EQ(*texte, "39h00");
        }
    }
}

TEST_F(CalqueActiviteTest, ClickSelectsAndHandlesShowForOneUncutActivity) {
    // Height 50 is inside the work bar but above a long rest, which is a quarter of 160, or 40,
    // high; the same y thus hits at 08:30 and misses at 11:30.
    const int y = calque.EcranY(50);
    Clique(X("08:30"), y);
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetItem(0)->GetstartDateLocal(), ScriptTime("08:10"));
    KeepImage(conteneur, "activity-selected");
    int poignees = 0;
    for (int i = 0; i < calque.Zones().GetCount(); ++i) poignees += calque.Zones().GetItem(i).Poignee != 0;
    EXPECT_EQ(poignees, 3);
    EXPECT_NE(calque.Zones().GetItem(0).Poignee, 0);

    Clique(X("06:30"), y, Qt::ControlModifier);
    ASSERT_EQ(selection.GetCount(), 2);
    // The handles date from the last painting; without a new one those of the single selection
    // could still be counted.
    testing::RenderWidget(conteneur);
    poignees = 0;
    for (int i = 0; i < calque.Zones().GetCount(); ++i) poignees += calque.Zones().GetItem(i).Poignee != 0;
    EXPECT_EQ(poignees, 0);

    selection.Clear();
    Clique(X("11:30"), y);  // above the rest bar: nothing
    EXPECT_EQ(selection.GetCount(), 0);
    Clique(X("11:30"), calque.EcranY(10));
    ASSERT_EQ(selection.GetCount(), 1);
    testing::RenderWidget(conteneur);
    poignees = 0;
    for (int i = 0; i < calque.Zones().GetCount(); ++i) poignees += calque.Zones().GetItem(i).Poignee != 0;
    EXPECT_EQ(poignees, 2);  // cut on the right: no end handle
}

TEST(TexteContexteTest, VehicleFirstThenDriver) {
    TID1BConducteur conducteur(2, "Anne", "Martin", "1000000012345678");
    TID1BVehicule vehicule(2, "VF1ABCDEFGH123456", "AB-123-CD");
    struct Case {
        TID1B* first;
        TID1B* second;
        std::string expected;
    };
    // The last case adds the driver first and still expects the vehicle alone: the order of adding
    // does not count and the two texts are not joined.
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {&conducteur, nullptr, conducteur.GetLibelle()},
        {&vehicule, nullptr, vehicule.GetLibelle()},
        {&conducteur, &vehicule, vehicule.GetLibelle()},
    };
    for (const Case& c : cases) {
        // Neither an activity without a context nor, in the first case, one whose context is empty
        // gives any text.
        TEventActivite sans(atConduite, 0, 1, atInconnu, false, 0.5, 0, "", "");
        EXPECT_EQ(TzemCalqueEventActiviteAncetre::TexteContexte(sans), "");
        TEventActivite a(atConduite, 0, 1, atInconnu, false, 0.5, 0, "", "");
        auto context = std::make_shared<TEventContext>();
        for (TID1B* id : {c.first, c.second})
            if (id != nullptr) context->Add(std::make_unique<TSubContextKilometrage>(id));
        a.SetContext(context);
        EXPECT_EQ(TzemCalqueEventActiviteAncetre::TexteContexte(a), c.expected) << c.expected;
    }
}

// Counts the pixels of r that differ. The right and bottom of a QRect are its last pixels, hence
// the <= in both loops; r must lie inside both images.
int Differences(const QImage& a, const QImage& b, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += a.pixelColor(x, y) != b.pixelColor(x, y);
    return n;
}

// The insertion and context-start marks draw their icon and, after it, the context text in the
// top margin; without a context only the icon is drawn.
TEST_F(CalqueActiviteTest, StartMarksCarryTheContextText) {
    TID1BVehicule vehicule(2, "VF1ABCDEFGH123456", "AB-123-CD");
    auto* a = static_cast<TEventActivite*>(calque.Activites().GetItem(Index("06:00")));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(calque.TailleContexte(), 6);  // 0.6 x the 10 px top margin
    const QImage sansMarque = testing::RenderWidget(conteneur);
    const int x = X("06:00");
    struct Case {
        std::uint8_t marque;
        bool contexte;
        int iconLeft;  // control x of the icon
        bool text;
    };
    // Mark 1 centres its 7 pixel icon on the start, from x - 3 to x + 3; mark 2 begins it just
    // after, at x + 1.
    const Case cases[] = {{1, false, x - 3, false}, {1, true, x - 3, true}, {2, true, x + 1, true}};
    for (const Case& c : cases) {
        a->MarqueDebut = c.marque;
        a->SetContext(c.contexte ? std::make_shared<TEventContext>(std::make_unique<TSubContextKilometrage>(&vehicule))
                                 : nullptr);
        KeepImageOnFailure(conteneur, "activity-start-mark");
        const QImage image = testing::RenderWidget(conteneur);
        EXPECT_GT(Differences(image, sansMarque, QRect(c.iconLeft, 0, 7, 7)), 0) << int(c.marque);
        // Starts 8 pixels after the icon's left edge, past its 7, so only the text can make a
        // difference here.
        const QRect apres(c.iconLeft + 8, 0, 60, conteneur.Marge().Haut);
        EXPECT_EQ(Differences(image, sansMarque, apres) > 0, c.text) << int(c.marque);
    }
    a->MarqueDebut = 0;
    // The context was built on the address of a local vehicle, while the activity lives on after
    // this function.
    a->SetContext(nullptr);
}

TEST_F(CalqueActiviteTest, ScrollBarMovesTheWindow) {
    KeepImage(conteneur, "activity-day");
    int pos = 0;
    // One unit of the bar is an hour: 24 less moves the window back one day.
    bar.Scroll(scPageUp, pos = bar.value() - 24);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), ScriptTime("-1/00:00"));
    EXPECT_EQ(calque.Activites().GetCount(), 1);  // the long rest only
    KeepImage(conteneur, "activity-previous-day");
    const QImage image = testing::RenderWidget(conteneur);
    EXPECT_EQ(Colonne(image, X("-1/12:00"), kVert), 40);
}

TEST_F(CalqueActiviteTest, DestroyedQueryIsForgotten) {
    // The query goes while the layer is still attached to it. The layer must drop its pointer and
    // its activities, since the painting below would otherwise read destroyed objects.
    query.reset();
    EXPECT_EQ(calque.GetzemEventQuery(), nullptr);
    EXPECT_EQ(calque.Activites().GetCount(), 0);
    testing::RenderWidget(conteneur);
}

TEST(MonthOutlineTest, FirstAndLastDaysOfTheMonth) {
    struct Case {
        TDateTime day;
        bool left, right, top, bottom;
    };
    // May has 31 days, so the last seven start at 31 - 6 = 25; February 2024 has 29, so the 29th
    // closes the month. In these cases left is set for the 1st alone and right for the last day
    // alone.
    const Case cases[] = {
        {EncodeDate(2024, 5, 1), true, false, true, false},
        {EncodeDate(2024, 5, 31), false, true, false, true},
        {EncodeDate(2024, 5, 15), false, false, false, false},
        {EncodeDate(2024, 5, 7), false, false, true, false},  // the first seven days touch the top
        {EncodeDate(2024, 5, 8), false, false, false, false},
        {EncodeDate(2024, 5, 24), false, false, false, false},
        {EncodeDate(2024, 5, 25), false, false, false, true},  // the last seven touch the bottom
        {EncodeDate(2024, 2, 29), false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const auto l = TzemCalqueEventActiviteUnJour::LimitesMois(c.day);
        EXPECT_EQ(l.gauche, c.left);
        EXPECT_EQ(l.droite, c.right);
        EXPECT_EQ(l.haut, c.top);
        EXPECT_EQ(l.bas, c.bottom);
    }
}

}  // namespace
}  // namespace karvelon::test_zemCalquesEventActivite
