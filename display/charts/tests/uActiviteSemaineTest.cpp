/*
 * Checks the week chart: seven one-day rows over a time scale, driven by a TzemPlage that holds
 * the position and its bounds. Wheel turns on the frame or the scroll bar only raise a counter; a
 * later Tick turns that counter into whole days, moves the plage and empties the counter. The
 * tests call Tick by hand, so they decide which turns share a tick. The last test gives the chart
 * a query and follows it, with the read-only setting, down to the layers of the rows.
 */
#include "display/charts/uActiviteSemaine.h"

#include <gtest/gtest.h>

#include <QtGui/QWheelEvent>

#include "display/charts/tests/ChartFixture.h"

namespace karvelon::test_uActiviteSemaine {
namespace {

using testing::ScriptTime;

class ActiviteSemaineTest : public testing::ChartFixture {
protected:
    void SetUp() override {
        semaine->resize(600, 400);
        semainePlage.SetAmplitudeMove(amSemaine);
        semainePlage.zemLocalizer = &localizer;
        semaine->SetzemPlage(&semainePlage);
        // Four weeks each way around Monday 2 March 2026, wide enough that only the bounds test
        // reaches a limit.
        semainePlage.SetPositionMinMax(static_cast<int>(ScriptTime("-28/00:00")), static_cast<int>(ScriptTime("28/00:00")));
        semainePlage.SetPositionAffectee(ScriptTime("00:00"));
    }
    // Wheel turns of angle (eighths of a degree; negative turns down) sent to the widget.
    static void Molette(QWidget& widget, int tours, int angle) {
        for (int i = 0; i < tours; ++i) {
            QWheelEvent event(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&widget, &event);
        }
    }
    // Days the week moved from its start.
    double Deplacement() const { return semainePlage.GetPositionAffectee() - ScriptTime("00:00"); }

    TActiviteSemaine* semaine = CreateComposite<TActiviteSemaine>(nullptr);
    std::unique_ptr<TActiviteSemaine> owner{semaine};
    TzemPlage semainePlage;
};

TEST_F(ActiviteSemaineTest, SevenRowsOverTheScaleBesideTheScrollBar) {
    ShowActive(*semaine);
    // Rows (400 - 30 - 4) / 7 = 52 high, 600 - 16 - 2 wide.
    EXPECT_EQ(semaine->FrameMouseWheel().geometry(), QRect(0, 0, 600, 400));
    EXPECT_EQ(semaine->Ligne(0).geometry(), QRect(0, 0, 582, 52));
    // Seven rows of 52 end at 364, where the scale starts; the scroll bar has that same height and
    // stops level with the last row.
    EXPECT_EQ(semaine->Ligne(6).geometry(), QRect(0, 312, 582, 52));
    EXPECT_EQ(semaine->LigneEchelle().geometry(), QRect(0, 364, 582, 30));
    EXPECT_EQ(semaine->ScrollBar().geometry(), QRect(583, 0, 16, 364));
    EXPECT_EQ(semaine->GetzemPlage(), &semainePlage);
    EXPECT_EQ(semaine->Ligne(3).Titre(), "jeu. 05/03");  // the week of Monday 2 March 2026
    EXPECT_TRUE(semaine->Ligne(3).LogoEteHiverVisible);
    EXPECT_FALSE(semaine->CalqueReposJ(3).GetVisible());
    EXPECT_EQ(semainePlage.GetAmplitude(), 7);
}

struct CasMolette {
    int tours;
    int angle;
    double deplacement;
};

TEST_F(ActiviteSemaineTest, TenWheelStepsInOneTickMoveTheWeekByOneDay) {
    // Ten steps of 120 make a day and the remainder is cut: 19 steps give 1 day, not 2. Twenty
    // turns of -60 add up to -1200, ten steps, hence 1 day; 25 turns of -24 add up to -600, five
    // steps, hence none. Turning up goes back in time.
    const CasMolette cas[] = {
        {9, -120, 0},  {10, -120, 1}, {19, -120, 1}, {20, -120, 2},
        {9, 120, 0},   {10, 120, -1}, {20, -60, 1},  // a fine-grained wheel: half steps
        {25, -24, 0},                                  // five steps in fifths
    };
    for (const CasMolette& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.tours << " x " << c.angle);
        semainePlage.SetPositionAffectee(ScriptTime("00:00"));
        Molette(semaine->FrameMouseWheel(), c.tours, c.angle);
        semaine->FrameMouseWheel().Tick();
        EXPECT_EQ(Deplacement(), c.deplacement);
        // The leftover steps are dropped with the used ones: after 19 steps the counter holds 0,
        // not 9.
        EXPECT_EQ(semaine->FrameMouseWheel().GetCompteurMolette(), 0);
    }
}

TEST_F(ActiviteSemaineTest, StepsDroppedByATickDoNotAddUpAndTheBarCountsToo) {
    Molette(semaine->FrameMouseWheel(), 9, -120);
    semaine->FrameMouseWheel().Tick();
    // Carried over, 9 + 9 steps would pass ten and move a day.
    Molette(semaine->FrameMouseWheel(), 9, -120);
    semaine->FrameMouseWheel().Tick();
    EXPECT_EQ(Deplacement(), 0);

    // The scroll bar does not scroll by itself: its turns join the count.
    Molette(semaine->ScrollBar(), 10, -120);
    EXPECT_EQ(Deplacement(), 0);
    semaine->FrameMouseWheel().Tick();
    EXPECT_EQ(Deplacement(), 1);

    // Entering the frame forgets the turns made elsewhere.
    Molette(semaine->FrameMouseWheel(), 15, -120);
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), semaine->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&semaine->FrameMouseWheel(), &entree);
    // Without the enter event the 15 steps would have moved one more day.
    semaine->FrameMouseWheel().Tick();
    EXPECT_EQ(Deplacement(), 1);
}

TEST_F(ActiviteSemaineTest, TheWheelStopsAtTheBounds) {
    // The last allowed start is 28 - 7 = 21 days on, since the week shown must end by the maximum;
    // 30 steps would ask for day 24.
    semainePlage.SetPositionAffectee(ScriptTime("21/00:00"));
    Molette(semaine->FrameMouseWheel(), 30, -120);
    semaine->FrameMouseWheel().Tick();
    EXPECT_EQ(semainePlage.GetPositionAffectee(), semainePlage.GetPositionMax() - 7);  // not 3 days on
}

TEST_F(ActiviteSemaineTest, RowsShowTheQueryAndFollowItsSettings) {
    Charge(R"(
Activite -1/20:00 06:00 R 1 0
Activite 06:00 10:00 C 1 0
Activite 10:00 1/06:00 R 1 0
)");
    semaine->SetzemEventQuery(query.get());
    EXPECT_EQ(semaine->GetzemEventQuery(), query.get());
    EXPECT_EQ(semaine->CalqueCJ(6).GetzemEventQuery(), query.get());
    EXPECT_EQ(semaine->CalqueReposJ(6).GetzemEventQuery(), query.get());
    EXPECT_EQ(semaine->CalqueEvenement(6).GetzemEventQuery(), query.get());
    EXPECT_EQ(semaine->Echelle().GetzemEventQuery(), query.get());
    semaine->SetReadOnly(true);
    EXPECT_TRUE(semaine->GetReadOnly());
    EXPECT_TRUE(semaine->CalqueEvenement(4).GetReadOnly());
    EXPECT_TRUE(semaine->CalqueCJ(4).GetReadOnly());

    semaine->RefreshConteneurs();
    EXPECT_EQ(semaine->CalqueActivite(0).Activites().GetCount(), 3);  // Monday 2 March
    // Tuesday sees only the rest that began on Monday at 10:00 and runs to 06:00.
    EXPECT_EQ(semaine->CalqueActivite(1).Activites().GetCount(), 1);
    EXPECT_EQ(semaine->CalqueActivite(0).TailleContexte(), 5);
    ShowActive(*semaine);
    const QImage image = KeepImage(*semaine, "week");
    const TzemCalqueEventActivite& lundi = semaine->CalqueActivite(0);
    const int x = lundi.EcranX(lundi.DateToX(ScriptTime("08:00")));
    const QImage ligne = testing::RenderWidget(semaine->Ligne(0));
    // Driving takes the full layer height, so a one-pixel column in the middle of the 06:00 to
    // 10:00 bar is red from top to bottom.
    EXPECT_EQ(testing::CountPixels(ligne, QRect(x, 0, 1, ligne.height()), QColor(255, 0, 0)), lundi.RHeight());
    // Wednesday has no activity: only the dotted driving line.
    EXPECT_LE(testing::CountPixels(testing::RenderWidget(semaine->Ligne(2)), QRect(x, 0, 1, 52), QColor(255, 0, 0)), 1);
}

}  // namespace
}  // namespace karvelon::test_uActiviteSemaine
