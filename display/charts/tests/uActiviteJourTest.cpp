/*
 * Checks the day view on a short scripted day, from the choice of charts to the zoom, the
 * read-only state and the mouse. The holder kind decides which charts exist: one for a driver, two
 * stacked for a vehicle, none for a company. Queries and the read-only state given to the view
 * reach the charts whether they are set before or after the charts are built. The zoom buttons
 * change the amplitude of both charts, and of an attached strip of block graphs, around the middle
 * of the shown window.
 */
#include "display/charts/uActiviteJour.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>

#include "display/charts/tests/ChartFixture.h"
#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemParamsBlockGraph.h"

namespace karvelon::test_uActiviteJour {
namespace {

using testing::ScriptTime;

// The ten-minute rest at 08:00 is the detail that matters: the two vehicle charts draw its bar at
// different heights.
const char* const kJournee = R"(
Activite -1/20:00 06:00 R 1 0
Activite 06:00 08:00 C 1 0
Activite 08:00 08:10 R 1 0
Activite 08:10 10:00 C 1 0
Activite 10:00 1/06:00 R 1 0
)";

const QColor kVert(0, 128, 0);

class ActiviteJourTest : public testing::ChartFixture {
protected:
    void SetUp() override {
        Charge(kJournee);
        // Twenty days on either side leave room for the widest window, 8 days, which reaches 4
        // days from its centre.
        plage.SetPositionMinMax(static_cast<int>(ScriptTime("-20/00:00")), static_cast<int>(ScriptTime("20/00:00")));
        plage.SetPositionAffectee(ScriptTime("00:00"));
        jour->SetzemPlage(&plage);
    }
    // Paints the chart afresh and counts one colour in the single pixel column of the given time.
    // 08:05 is the middle of a bar only about 4 px wide, which keeps the count off its edges.
    int Colonne(TActiviteJourInterne& interne, const char* time, const QColor& color) {
        const TzemCalqueEventActivite& calque = interne.CalqueActivite();
        const int x = calque.EcranX(calque.DateToX(ScriptTime(time)));
        const QImage image = testing::RenderWidget(interne.Conteneur());
        return testing::CountPixels(image, QRect(x, 0, 1, image.height()), color);
    }

    TActiviteJour* jour = CreateComposite<TActiviteJour>(nullptr);
    // Initialised from jour, so it must stay declared after it. The view has no parent widget, and
    // this pointer is what deletes it.
    std::unique_ptr<TActiviteJour> owner{jour};
    std::unique_ptr<TzemEventQuery> convoyeur = std::make_unique<TzemEventQuery>();
};

TEST_F(ActiviteJourTest, AVehicleDayStacksTheDriverSlotOverTheCoDriverSlot) {
    jour->resize(600, 450);
    jour->SetzemEventQuery(query.get());
    convoyeur->SetzemEventBase(&base);
    jour->SetzemEventQueryConvoyeur(convoyeur.get());
    jour->SetTypeProprietaire(tpVehicule);
    ShowActive(*jour);
    KeepImage(*jour, "vehicle-day");
    TActiviteJourInterne* conducteur = jour->ActiviteJourInterne1();
    TActiviteJourInterne* coConducteur = jour->ActiviteJourInterne2();
    ASSERT_NE(conducteur, nullptr);
    ASSERT_NE(coConducteur, nullptr);
    // The height is shared 5 to 4 between the driver and the co-driver: 450 gives 250 and 200, and
    // the 900 set further down gives 500 and 400.
    EXPECT_EQ(conducteur->geometry(), QRect(0, 0, 600, 250));
    EXPECT_EQ(coConducteur->geometry(), QRect(0, 250, 600, 200));
    EXPECT_EQ(conducteur->parentWidget(), jour);
    EXPECT_EQ(coConducteur->parentWidget(), jour);
    EXPECT_EQ(conducteur->Conteneur().GetzemPlage(), &plage);
    EXPECT_TRUE(coConducteur->Conteneur().LogoEteHiverVisible);

    // The co-driver's activities and day codes come from the second query, but the events of that
    // chart still come from the main one.
    EXPECT_EQ(coConducteur->CalqueActivite().GetzemEventQuery(), convoyeur.get());
    EXPECT_EQ(coConducteur->CalqueCJ().GetzemEventQuery(), convoyeur.get());
    EXPECT_EQ(coConducteur->CalqueEvenement().GetzemEventQuery(), query.get());
    // The ten-minute rest: a sixteenth of the driver chart, the whole co-driver chart.
    EXPECT_EQ(Colonne(*conducteur, "08:05", kVert), 14);
    EXPECT_EQ(Colonne(*coConducteur, "08:05", kVert), coConducteur->CalqueActivite().RHeight());
    // The 200 px chart keeps 167 px for its bars, 33 less than its height. Taking the same 33 off
    // the driver's 250 px leaves 217, and a sixteenth of that, 13.6, rounds to the 14 expected
    // above.
    EXPECT_EQ(coConducteur->CalqueActivite().RHeight(), 167);

    // The zoom buttons stay over the charts at the top right.
    EXPECT_EQ(jour->childAt(590, 8), &jour->BitBtnZoomMoins());
    // A click on a zoom button must not take the keyboard focus away from the chart.
    EXPECT_EQ(jour->BitBtnZoomPlus().focusPolicy(), Qt::NoFocus);

    jour->resize(600, 900);
    EXPECT_EQ(conducteur->height(), 500);
    EXPECT_EQ(coConducteur->geometry(), QRect(0, 500, 600, 400));
}

TEST_F(ActiviteJourTest, ChangingTheHolderKindRebuildsTheCharts) {
    jour->resize(600, 450);
    jour->SetzemEventQuery(query.get());
    // Set while no chart exists, so the view has to remember the state and pass it on when it
    // builds them.
    jour->SetReadOnly(true);
    EXPECT_EQ(jour->ActiviteJourInterne1(), nullptr);

    jour->SetTypeProprietaire(tpConducteur);
    // A QPointer turns null when its object is deleted, which lets the test see that the change of
    // kind really destroyed the old chart and didn't just hide it.
    QPointer<TActiviteJourInterne> chauffeur = jour->ActiviteJourInterne1();
    ASSERT_NE(chauffeur, nullptr);
    EXPECT_EQ(jour->ActiviteJourInterne2(), nullptr);
    EXPECT_EQ(chauffeur->geometry(), QRect(0, 0, 600, 450));
    EXPECT_EQ(chauffeur->objectName(), "ActiviteJourInterne1");
    EXPECT_EQ(chauffeur->CalqueActivite().GetzemEventQuery(), query.get());
    EXPECT_TRUE(chauffeur->CalqueActivite().GetReadOnly());
    EXPECT_TRUE(chauffeur->CalqueEvenement().GetReadOnly());
    EXPECT_FALSE(chauffeur->CalqueActivite().GetNoHeightChange());

    // Setting the same kind again must not rebuild, or pointers held to the chart and its layers
    // would dangle for no reason.
    jour->SetTypeProprietaire(tpConducteur);  // the same kind keeps the charts
    EXPECT_EQ(jour->ActiviteJourInterne1(), chauffeur.data());

    jour->SetTypeProprietaire(tpVehicule);
    EXPECT_TRUE(chauffeur.isNull());
    ASSERT_NE(jour->ActiviteJourInterne2(), nullptr);
    EXPECT_EQ(jour->ActiviteJourInterne1()->height(), 250);
    EXPECT_TRUE(jour->ActiviteJourInterne2()->CalqueActivite().GetNoHeightChange());
    EXPECT_TRUE(jour->ActiviteJourInterne2()->CalqueCJ().GetReadOnly());

    // Queries and the read-only state set later reach the built charts.
    jour->SetzemEventQueryConvoyeur(convoyeur.get());
    EXPECT_EQ(jour->ActiviteJourInterne2()->CalqueActivite().GetzemEventQuery(), convoyeur.get());
    TzemEventQuery autre;
    jour->SetzemEventQuery(&autre);
    EXPECT_EQ(jour->ActiviteJourInterne1()->CalqueCJ().GetzemEventQuery(), &autre);
    EXPECT_EQ(jour->ActiviteJourInterne2()->CalqueEvenement().GetzemEventQuery(), &autre);
    EXPECT_EQ(jour->ActiviteJourInterne2()->CalqueCJ().GetzemEventQuery(), convoyeur.get());
    jour->SetReadOnly(false);
    EXPECT_FALSE(jour->ActiviteJourInterne1()->CalqueCJ().GetReadOnly());
    EXPECT_FALSE(jour->ActiviteJourInterne2()->CalqueActivite().GetReadOnly());

    // A company has no day chart, so both slots are emptied, and the zoom that follows must cope
    // with null charts.
    jour->SetTypeProprietaire(tpEntreprise);
    EXPECT_EQ(jour->ActiviteJourInterne1(), nullptr);
    EXPECT_EQ(jour->ActiviteJourInterne2(), nullptr);
    jour->ZoomPlusClick();  // nothing to zoom
}

TEST_F(ActiviteJourTest, ZoomStopsAtThreeHoursAndAtEightDays) {
    jour->SetTypeProprietaire(tpVehicule);
    const TzemConteneur& premier = jour->ActiviteJourInterne1()->Conteneur();
    const TzemConteneur& second = jour->ActiviteJourInterne2()->Conteneur();
    struct Pas {
        bool plus;
        double amplitude;
        bool plusActif;
        bool moinsActif;
    };
    // Each step starts from the amplitude left by the one before, so the order matters. Amplitudes
    // are in days: 0.125 is three hours. The repeated steps at 0.125 and 8 check that a click
    // beyond a limit changes nothing. Halving and doubling are exact in floating point, so plain
    // equality is enough.
    const Pas pas[] = {
        {true, 0.5, true, true},    {true, 0.25, true, true},   {true, 0.125, false, true},
        {true, 0.125, false, true}, {false, 0.25, true, true},  {false, 0.5, true, true},
        {false, 1, true, true},     {false, 2, true, true},     {false, 4, true, true},
        {false, 8, true, false},    {false, 8, true, false},
    };
    for (const Pas& p : pas) {
        if (p.plus) jour->ZoomPlusClick();
        else jour->ZoomMoinsClick();
        EXPECT_EQ(premier.GetAmplitude(), p.amplitude);
        EXPECT_EQ(second.GetAmplitude(), p.amplitude);
        EXPECT_EQ(jour->BitBtnZoomPlus().isEnabled(), p.plusActif) << p.amplitude;
        EXPECT_EQ(jour->BitBtnZoomMoins().isEnabled(), p.moinsActif) << p.amplitude;
    }
    // Zooming keeps the window's centre: the 8 days are centred on the day shown at first.
    EXPECT_EQ(plage.GetPositionAffectee() + 4, ScriptTime("12:00"));
}

TEST_F(ActiviteJourTest, TheBlockGraphZoomsAndLocksWithTheView) {
    TzemBlockGraph blockGraph;
    blockGraph.resize(400, 101);
    auto strip = std::make_unique<TzemParamsBlockGraph>();
    TzemParamsGraph& graphe = strip->zemParamsGraphsConducteur.Add();
    graphe.TypeGraph = tgCond1;
    graphe.ClassParams = "TzemParamsGraphPanelStandard";
    graphe.Hauteur = 100;
    graphe.zemEventQuery = query.get();
    strip->SetZemBlockGraph(&blockGraph);
    strip->SetzemPlage(&plage);
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O");
    ASSERT_EQ(blockGraph.Blocs().size(), 1u);
    const TzemConteneur& bloc = *blockGraph.Blocs()[0]->Conteneur();
    // The strip starts at its own amplitude, a quarter of a day, while the view's chart shows a
    // whole day.
    EXPECT_EQ(bloc.GetAmplitude(), 0.25);

    jour->SetzemParamsBlockGraph(strip.get());
    jour->SetTypeProprietaire(tpConducteur);
    jour->ZoomPlusClick();
    // The strip halves its own 0.25 and doesn't copy the 0.5 now shown by the view. The two zoom
    // clicks that follow take it through 0.25 to 0.5.
    EXPECT_EQ(strip->Amplitude(), 0.125);
    EXPECT_EQ(bloc.GetAmplitude(), 0.125);
    jour->ZoomMoinsClick();
    jour->ZoomMoinsClick();
    EXPECT_EQ(bloc.GetAmplitude(), 0.5);
    jour->SetReadOnly(true);
    EXPECT_TRUE(blockGraph.GetReadOnly());
    EXPECT_TRUE(blockGraph.Blocs()[0]->CalqueDonnees()->GetReadOnly());
    jour->RefreshConteneurs();

    blockGraph.Vider();  // its blocks link the strip's graphs
    strip.reset();       // the view forgets a strip that goes
    EXPECT_EQ(jour->GetzemParamsBlockGraph(), nullptr);
    // With the strip gone, these calls act on the view's own charts and must not reach for the
    // deleted object.
    jour->ZoomPlusClick();
    jour->SetReadOnly(false);
    jour->RefreshConteneurs();
    // The view followed its own path: 1, 0.5, 1 and 2 while the strip was attached, then back to 1
    // with this last click.
    EXPECT_EQ(jour->ActiviteJourInterne1()->Conteneur().GetAmplitude(), 1);
}

TEST_F(ActiviteJourTest, MouseMovesOverAChartReachTheOwnerWithTheDate) {
    jour->resize(520, 200);  // chart 450 px for the day
    jour->SetTypeProprietaire(tpConducteur);
    jour->SetzemEventQuery(query.get());
    ShowActive(*jour);
    TzemCalqueEvent* sender = nullptr;
    TDateTime position = 0;
    // Called before sendEvent returns, so the captured locals are still alive. The sender is kept
    // from the first call, the date from the last.
    jour->OnMouseMove = [&](TzemCalqueEvent& calque, TDateTime date) {
        if (sender == nullptr) sender = &calque;  // every layer reports; the activities first
        position = date;
    };
    TzemConteneur& conteneur = jour->ActiviteJourInterne1()->Conteneur();
    // The chart begins 60 px from the left, and 225 is half of its 450 px, hence 12:00.
    const QPointF at(60 + 225, 100);  // the middle of the day
    QMouseEvent move(QEvent::MouseMove, at, conteneur.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&conteneur, &move);
    EXPECT_EQ(sender, &jour->ActiviteJourInterne1()->CalqueActivite());
    // The tolerance of 1e-9 day is under a tenth of a millisecond, so the reported date must not
    // be rounded to the minute.
    EXPECT_NEAR(position, ScriptTime("12:00"), 1e-9);
}

}  // namespace
}  // namespace karvelon::test_uActiviteJour
