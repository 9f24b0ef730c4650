/*
 * Checks how a chart container turns dates into pixels and passes clicks, moves, hints, titles and
 * refreshes between a plage and the layers attached to it. The fixture sets up a one-day window,
 * the tests attach layers with SetParent and then drive the container or the plage, and counting
 * layers record what reached them. The order of the SetParent calls matters, because it decides
 * which layer is asked first for a click and whose hint wins. The later tests need no container:
 * they call the zone list and the tick functions directly and compare positions, kinds and labels
 * with values worked out by hand.
 */
#include "display/charts/zemConteneurs.h"

#include <gtest/gtest.h>

#include <string>

#include <QtWidgets/QLabel>

#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/testing/GuiTest.h"

namespace karvelon::test_zemConteneurs {
namespace {

// A layer that accepts what it is told to and counts what it gets.
class TCalqueTemoin : public TzemCalqueCustom {
public:
    void RefreshCalque() override { ++refreshes; }
    // One flag answers for single and double clicks alike, so clearing acceptClick refuses both.
    bool CanCalqueClick() override { return acceptClick; }
    bool CanCalqueDblClick() override { return acceptClick; }
    bool CanCalqueMouseMove(TShiftState, int, int) override { return acceptMove; }
    void DoCalqueClick() override { ++clicks; }
    void DoCalqueDblClick() override { ++doubleClicks; }
    void DoCalqueMouseMove(TShiftState, int, int) override { ++moves; }
    bool acceptClick = true;
    bool acceptMove = true;
    // The counts are never reset, so an expected value covers everything the layer received since
    // it was made.
    int clicks = 0, doubleClicks = 0, moves = 0, refreshes = 0;
};

// The window is the one day of 15 May 2024, drawn on 600 - 60 - 10 = 530 px; the pixel values in
// the tests rest on these numbers.
class ConteneurTest : public testing::GuiTest {
protected:
    void SetUp() override {
        conteneur.resize(600, 100);
        conteneur.SetzemPlage(&plage);
        conteneur.SetMarge(&TMarge::Gauche, 60);
        conteneur.SetMarge(&TMarge::Droite, 10);
        plage.SetAmplitudeMove(amJour);
        plage.SetPositionAffectee(EncodeDate(2024, 5, 15));
    }
    // Declared before the container and therefore destroyed after it, so the pointer given to
    // SetzemPlage stays valid for the container's whole life.
    TzemPlage plage;
    TzemConteneur conteneur;
};

// Noon is half of the window, 0.5 x 530 = 265 px from the left margin, and EcranX adds that margin
// of 60 to reach 325. XToDate must lead back from 265 to the same noon.
TEST_F(ConteneurTest, MapsDatesToPixels) {
    TCalqueTemoin calque;
    calque.SetParent(&conteneur);
    const TDateTime midi = EncodeDateTime(2024, 5, 15, 12, 0);
    EXPECT_EQ(calque.RWidth(), 530);
    EXPECT_EQ(calque.DateToX(midi), 265);
    EXPECT_EQ(calque.EcranX(calque.DateToX(midi)), 325);
    EXPECT_DOUBLE_EQ(calque.XToDate(265), midi);
    // Distances are capped: 5000 days out gives the same pixel as 1000 days out, which is 1000 x
    // 530 = 530000.
    EXPECT_EQ(calque.DateToX(calque.Debut() + 5000), calque.DateToX(calque.Debut() + 1000));
    EXPECT_EQ(calque.DateToX(calque.Debut() + 1000), 530000);
    conteneur.SetAmplitude(0);
    EXPECT_EQ(calque.DateToX(midi), 0);  // no window, no failure
}

// Layers are asked in the order they were attached. The read-only activity layer comes first but
// does not take the click, so it goes to back and front gets none, while the plage is told once as
// well. Once back refuses, the same click falls through to front.
TEST_F(ConteneurTest, ClickReachesTheFirstAcceptingLayerMovesReachAll) {
    TCalqueTemoin back, front;
    TzemCalqueEventActivite lectureSeule;
    lectureSeule.ModeLectureSeule = true;
    lectureSeule.SetParent(&conteneur);
    back.SetParent(&conteneur);
    front.SetParent(&conteneur);
    int plageClicks = 0;
    plage.OnCalqueClick = [&](TzemPlage&, TDateTime) { ++plageClicks; };
    conteneur.DispatchClick(plage.GetDebut());
    conteneur.DispatchMouseMove({}, 5, 5);
    EXPECT_EQ(plageClicks, 1);
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(front.clicks, 0);
    EXPECT_EQ(back.moves, 1);
    EXPECT_EQ(front.moves, 1);
    back.acceptClick = false;
    conteneur.DispatchClick(plage.GetDebut());
    EXPECT_EQ(front.clicks, 1);
}

// A layer that switches its hint on over the left part of the container, as the events layer does
// over its buttons, and asks for a resize cursor there.
class TCalqueBulle : public TCalqueTemoin {
public:
    explicit TCalqueBulle(std::string texte) : texte_(std::move(texte)) {}
    // Replaces the counting version, so moves stays at 0 for this layer. Hint and cursor depend on
    // the last x alone: below 100 both are on, from 100 they are switched off again.
    void DoCalqueMouseMove(TShiftState, int x, int) override {
        SetShowHint(x < 100);
        SetHint(texte_);
        SetCurseur(x < 100 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }

private:
    std::string texte_;
};

// The layer attached last is the front one, and its hint wins while its hints are on. The back
// layer's text holds markup, to show that the tooltip carries it escaped while Bulle returns it
// unchanged.
TEST_F(ConteneurTest, HintOfTheFrontMostLayerWithHintsOnShowsAsPlainText) {
    TCalqueBulle back("<b>arri\xC3\xA8re</b>"), front("devant");
    back.SetParent(&conteneur);
    front.SetParent(&conteneur);
    struct Case {
        int x;
        bool frontOn;
        std::string bulle;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {50, true, "devant", Qt::SizeHorCursor},
        {50, false, "<b>arri\xC3\xA8re</b>", Qt::SizeHorCursor},
        {300, true, "", Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        conteneur.DispatchMouseMove({}, c.x, 5);
        // The move just before has switched the hints of both layers on again, so the front one
        // must be switched off after the dispatch, not before it.
        if (!c.frontOn) front.SetShowHint(false);
        EXPECT_EQ(conteneur.Bulle(), c.bulle) << c.x;
        const QString tip = conteneur.toolTip();
        EXPECT_EQ(tip.isEmpty(), c.bulle.empty());
        EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));  // markup in a hint stays text
        // The escaped tag must appear exactly when the shown hint is the back layer's, the one
        // whose text starts with '<'.
        if (!c.bulle.empty()) EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;")) == (c.bulle[0] == '<'));
        EXPECT_EQ(conteneur.cursor().shape(), c.cursor);
    }
    conteneur.DispatchMouseMove({}, 50, 5);
    front.SetParent(nullptr);  // a layer that goes takes its hint with it
    EXPECT_EQ(conteneur.Bulle(), "<b>arri\xC3\xA8re</b>");
}

// The offset of 1 moves the container's window one day past the start of the plage. A double click
// at +0.5 lies before that window and reaches the layer but not the plage; one at +1.5 lies inside
// it and reaches the plage.
TEST_F(ConteneurTest, DoubleClickOutsideTheWindowSkipsThePlage) {
    TCalqueTemoin calque;
    calque.SetParent(&conteneur);
    conteneur.SetDecalage(1);
    int plageDoubleClicks = 0;
    plage.OnCalqueDoubleClick = [&](TzemPlage&, TDateTime) { ++plageDoubleClicks; };
    conteneur.DispatchDblClick(plage.GetDebut() + 0.5);
    EXPECT_EQ(plageDoubleClicks, 0);
    EXPECT_EQ(calque.doubleClicks, 1);
    conteneur.DispatchDblClick(plage.GetDebut() + 1.5);
    EXPECT_EQ(plageDoubleClicks, 1);
}

// Updating twice must not append the complement twice, so the title has to be built afresh from
// the format each time.
TEST_F(ConteneurTest, TitleShowsTheComplementOnceAndTheCentreDate) {
    conteneur.SetTitreFormat("dd/mm");
    conteneur.SetTitreComplement(" X");
    conteneur.UpdateTitre();
    conteneur.UpdateTitre();
    EXPECT_EQ(conteneur.Titre(), "15/05 X");
    conteneur.SetTitreComplement("");
    conteneur.SetTitrePosition(TTitrePosition::tpCenter);
    conteneur.SetTitreFormat("ddd dd/mm hh:nn");
    // No UpdateTitre comes before this check: the setters alone must bring the title up to date.
    // The centre of the day's window is 12:00, and 15 May 2024 is a Wednesday.
    EXPECT_EQ(conteneur.Titre(), "mer. 15/05 12:00");
    plage.SetEchelleStandard(false);
    conteneur.UpdateTitre();
    EXPECT_EQ(conteneur.Titre(), "");
}

// The parent must be a container: any other widget, here a label, raises, and the layer is left
// without a container rather than half attached.
TEST_F(ConteneurTest, LayerOutsideAContainerIsRefused) {
    TCalqueTemoin calque;
    QLabel label;
    EXPECT_THROW(calque.SetParent(&label), EZEMCalqueCreate);
    EXPECT_EQ(calque.zemConteneur(), nullptr);
    calque.SetParent(nullptr);  // allowed
}

// Without a plage there is no date window to draw: the title falls back to a placeholder, the
// strip where the scale would draw has no black pixel, and a hit test finds no activity.
TEST_F(ConteneurTest, LayerWithoutPlageDrawsNothingAndNeverFails) {
    TzemConteneur seul;
    seul.resize(200, 80);
    TzemCalqueEchelleTemps echelle;
    TzemCalqueEventActivite activites;
    echelle.SetParent(&seul);
    activites.SetParent(&seul);
    EXPECT_EQ(seul.Titre(), "???");
    const QImage image = testing::RenderWidget(seul);
    EXPECT_EQ(testing::CountPixels(image, QRect(20, 60, 160, 15), Qt::black), 0);
    EXPECT_EQ(activites.ActiviteAt(10, 10), nullptr);
}

TEST_F(ConteneurTest, PlageMovesRefreshTheLayers) {
    TCalqueTemoin calque;
    calque.SetParent(&conteneur);
    plage.LigneSuivante();
    // Exactly one refresh for one move; attaching the layer must not have counted as one.
    EXPECT_EQ(calque.refreshes, 1);
}

// Zooming in halves the amplitude from 1 to 0.5, so the start has to move 0.25 day later to keep
// noon in the middle; zooming out moves it back.
TEST_F(ConteneurTest, ZoomKeepsTheCentre) {
    const TDateTime centre = plage.GetPositionAffectee() + conteneur.GetAmplitude() / 2;
    ConteneurZoomPlus(conteneur);
    EXPECT_DOUBLE_EQ(conteneur.GetAmplitude(), 0.5);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee() + conteneur.GetAmplitude() / 2, centre);
    ConteneurZoomMoins(conteneur);
    EXPECT_DOUBLE_EQ(conteneur.GetAmplitude(), 1);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee() + conteneur.GetAmplitude() / 2, centre);
}

// The two 5 x 5 handles lie over the body zone, whose handle number is 0. At (2, 2) all three
// overlap and the handle added last wins; at (8, 8) the body alone is hit. The body's corners are
// given in reverse, so its zone must be normalised to be found at all.
TEST(ZoneMouseListTest, HandlesComeFirst) {
    TZoneMouseList zones;
    zones.Add(QRect(QPoint(10, 10), QPoint(0, 0)), 1, 0);  // normalised
    zones.Add(QRect(0, 0, 5, 5), 1, 1);
    zones.Add(QRect(0, 0, 5, 5), 1, 2);
    zones.PrioritePoignees();
    ASSERT_NE(zones.ZoneAt(2, 2), nullptr);
    EXPECT_EQ(zones.ZoneAt(2, 2)->Poignee, 2);
    EXPECT_EQ(zones.ZoneAt(8, 8)->Poignee, 0);
    EXPECT_EQ(zones.ZoneAt(11, 11), nullptr);
}

// ---- scales ----

struct ChoixCase {
    int rwidth;
    double amplitude;
    int type;
};

// The choice depends on rwidth / (amplitude x 24): 866 px for one day is about 36 px an hour and
// gives type 5. The limits belong to the lower type, so exactly 4800 px an hour is still 9 and one
// pixel more is 10. An amplitude of 0 must give type 1 without a division by zero.
TEST(EchelleTest, GraduationTypeFollowsPixelsPerHour) {
    const ChoixCase cases[] = {{866, 1, 5},        {500, 42, 1},           {240, 10, 2},
                               {24 * 14, 1, 4},    {24 * 100, 1, 7},       {72, 1, 2},  // 3 px an hour: not above
                               {73, 1, 3},         {24 * 4800, 1, 9},      {24 * 4800 + 1, 1, 10},
                               {500, 0, 1}};
    for (const ChoixCase& c : cases) EXPECT_EQ(ChoixGraduation(c.rwidth, c.amplitude), c.type) << c.rwidth;
}

// The kind and label of a case describe its first tick. In the first case the window opens at
// 08:10, so half-hour ticks run from 08:30 to 08:00 the next day: 47 steps, 48 ticks. In the last
// one, 60 days from 1 January 2024 end on 1 March because of the leap year, which puts a third
// month tick on the edge.
TEST(EchelleTest, FirstAndLastTicksFollowTheWindow) {
    FormatSettingsGuard formats;
    struct Case {
        TDateTime debut;
        double amplitude;
        int rwidth, type;
        TDateTime premiere, derniere;
        std::size_t count;
        TGraduationKind kind;
        const char* libelle;
    };
    const TDateTime minuit = EncodeDate(2024, 5, 13);
    const Case cases[] = {
        {minuit + 490.0 / 1440, 1, 866, 5, minuit + 510.0 / 1440, minuit + 1 + 480.0 / 1440, 48, gkPetite, ""},
        // A window from midnight: ticks on both of its edges.
        {minuit, 1, 866, 5, minuit, minuit + 1, 49, gkGrande, "00"},
        {minuit, 1, 24 * 14, 4, minuit, minuit + 1, 25, gkPetite, "00"},
        {minuit, 1, 24 * 20, 3, minuit, minuit + 1, 25, gkGrande, "lun. 13/05"},
        {minuit, 7, 240, 2, minuit, minuit + 7, 8, gkPetite, "13"},
        {minuit, 1.0 / 24, 2400, 7, minuit, minuit + 1.0 / 24, 13, gkGrande, "00:00"},
        {EncodeDate(2024, 1, 1), 60, 500, 1, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1), 3, gkGrande, "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<TGraduation> ticks = GraduationsTemps(c.debut, c.amplitude, c.rwidth, c.type, true);
        ASSERT_EQ(ticks.size(), c.count);
        EXPECT_EQ(ticks.front().x, DateToXFenetre(c.premiere, c.debut, c.amplitude, c.rwidth));
        EXPECT_EQ(ticks.back().x, DateToXFenetre(c.derniere, c.debut, c.amplitude, c.rwidth));
        EXPECT_EQ(ticks.front().kind, c.kind);
        EXPECT_EQ(ticks.front().libelle, c.libelle);
    }
    const std::vector<TGraduation> ticks = GraduationsTemps(cases[0].debut, 1, 866, 5, true);
    EXPECT_EQ(ticks[1].kind, gkGrande);
    EXPECT_EQ(ticks[1].libelle, "09");
}

// A 16 px label plus a gap of 2 px needs 18 px. At 330 px an hour is 13.75 px wide, so some labels
// must go, but at least half stay; at 620 px it is about 25.8 px and all of them fit.
TEST(EchelleTest, HourLabelsNeverOverprintOnANarrowChart) {
    const TDateTime debut = EncodeDate(2024, 12, 10);
    const TTextWidth largeur = [](const std::string& text) { return 8 * static_cast<int>(text.size()); };  // "hh": 16 px
    struct Case {
        int rwidth;
        bool tous;  // every hour label stays
    };
    for (const Case c : {Case{330, false}, Case{866, true}, Case{620, true}}) {
        SCOPED_TRACE(c.rwidth);
        std::vector<TGraduation> ticks = GraduationsTemps(debut, 1, c.rwidth, ChoixGraduation(c.rwidth, 1), true);
        const std::size_t avant = ticks.size();
        int libelles = 0;
        for (const TGraduation& g : ticks) libelles += g.libelle.empty() ? 0 : 1;
        RetireLibellesChevauchants(ticks, largeur);
        ASSERT_EQ(ticks.size(), avant) << "every tick stays";
        // Starts far to the left, so the first label passes even where it hangs over the left
        // edge.
        int fin = -1000, gardes = 0;
        for (const TGraduation& g : ticks) {
            if (g.libelle.empty()) continue;
            EXPECT_GE(g.x - 8, fin + 2) << g.libelle;
            fin = g.x + 8;
            ++gardes;
        }
        EXPECT_EQ(gardes == libelles, c.tous);
        EXPECT_GE(gardes, libelles / 2);
    }
}

// The 42 days from 10 December hold a single first of the month, 1 January, which is labelled with
// its year.
TEST(EchelleTest, MonthTicks) {
    const TDateTime debut = EncodeDate(2024, 12, 10);
    const std::vector<TGraduation> ticks = GraduationsTemps(debut, 42, 500, 1, true);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].kind, gkGrande);
    EXPECT_EQ(ticks[0].libelle, "2025");
}

// A distance of 0 gives no ticks. With a step of 250 the ticks are 0, 250, 500 and 750, as the one
// at the full 1000 km is left out; with a step of 10, 35 km gives 0, 10, 20 and 30.
TEST(EchelleTest, DistanceTicks) {
    const TTextWidth largeur = [](const std::string&) { return 50; };
    EXPECT_TRUE(GraduationsDistance(1, 1, 0, epdAuto, 500, largeur).Graduations.empty());
    // 1000 km on 200 px: a 50 px label spans 250 km.
    const TGraduationsDistance auto250 = GraduationsDistance(1, 1, 1000, epdAuto, 200, largeur);
    EXPECT_DOUBLE_EQ(auto250.Pas, 250);
    ASSERT_EQ(auto250.Graduations.size(), 4u);
    EXPECT_EQ(auto250.Graduations[0].x, 200);  // 0 km at the right edge
    EXPECT_EQ(auto250.Graduations[1].libelle, "250");
    const TGraduationsDistance km10 = GraduationsDistance(1, 1, 35, epdKm10, 350, largeur);
    EXPECT_EQ(km10.Graduations.size(), 4u);
}

}  // namespace
}  // namespace karvelon::test_zemConteneurs
