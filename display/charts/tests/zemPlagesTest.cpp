/*
 * Checks how a date window keeps, corrects and limits its position, and how the containers, scroll
 * bars and observers tied to it follow. Dates are day numbers, with the time of day as the
 * fraction. One table of cases runs the clamping and start rules through a single parameterised
 * test. The other tests each build their own bars or containers around the fixture's window,
 * change one side and read the result on the other. Callbacks and observers are counted, since the
 * number of notifications is part of what is checked.
 */
#include "display/core/zemPlages.h"

#include <gtest/gtest.h>

#include "display/charts/zemConteneurs.h"
#include "display/charts/zemScrollBars.h"
#include "display/core/zemLocalizer.h"
#include "display/testing/GuiTest.h"

namespace karvelon::test_zemPlages {
namespace {

class PlageTest : public testing::GuiTest {
protected:
    TzemPlage plage;
    int positionChanges = 0;
    // Starts at a value no case asks for, so a callback that never ran can't pass as a correct
    // one.
    TDateTime lastPosition = -1;
    // Call it after the set-up steps: changes made before it are not counted.
    void Watch() {
        plage.OnPositionChange = [this](TzemPlage&, TDateTime position) {
            ++positionChanges;
            lastPosition = position;
        };
    }
};

class CountingObserver : public IObserver {
public:
    void Update(ISubject*, TSubjectStatus*) override { ++count; }
    int count = 0;
};

// One row holds the settings, the date asked for and the three values read back. An expectedMax of
// 0 goes with a window without bounds.
struct PlageCase {
    const char* name;
    TAmplitudeMove mode;
    double amplitude;
    int jourMin, jourMax;  // 0, 0: no bounds
    bool finIncluse;
    TDateTime position;
    bool correctionAffectation;
    TDateTime expectedAffectee;
    TDateTime expectedDebut;
    TDateTime expectedMax;
};

const TDateTime kMay15 = EncodeDateTime(2024, 5, 15, 14, 0);
// A whole day number, because the bounds are integers; adding 0.5 gives noon of that day.
const int kJ10 = 45300;

// An included end adds a day to jourMax, so finIncluseSingleDay ends at kJ10 + 1. In finExclue the
// end stays at kJ10 + 3, and the latest start is that less the amplitude of 1: kJ10 + 5 falls back
// to kJ10 + 2. When the range is shorter than the amplitude, the minimum wins and the maximum
// moves out to kJ10 + 5. Months start on a Monday before the 1st: 29 April for May 2024, but 25
// March for April, although 1 April is itself a Monday.
const PlageCase kCases[] = {
    {"unbounded", amAutomatique, 1, 0, 0, true, kMay15, false, kMay15, kMay15, 0},
    {"weekCorrection", amSemaine, 7, 0, 0, true, kMay15, true, EncodeDate(2024, 5, 13), EncodeDate(2024, 5, 13), 0},
    {"monthMay", amMois, 42, 0, 0, true, EncodeDate(2024, 5, 15), false, EncodeDate(2024, 5, 15),
     EncodeDate(2024, 4, 29), 0},
    {"monthApril", amMois, 42, 0, 0, true, EncodeDate(2024, 4, 10), false, EncodeDate(2024, 4, 10),
     EncodeDate(2024, 3, 25), 0},
    {"finIncluseSingleDay", amJour, 1, kJ10, kJ10, true, kJ10 + 0.5, false, kJ10, kJ10, kJ10 + 1},
    {"finExclue", amJour, 1, kJ10, kJ10 + 3, false, kJ10 + 5, false, kJ10 + 2, kJ10 + 2, kJ10 + 3},
    {"rangeShorterThanAmplitude", amAutomatique, 5, kJ10, kJ10 + 1, true, kJ10 + 9, false, kJ10, kJ10, kJ10 + 5},
    {"belowMin", amSemaine, 7, kJ10, kJ10 + 30, true, kJ10 - 50, false, kJ10, kJ10, kJ10 + 31},
};

class PlageCases : public PlageTest, public ::testing::WithParamInterface<PlageCase> {};

TEST_P(PlageCases, MovesClampsAndStarts) {
    const PlageCase& c = GetParam();
    plage.SetAmplitudeMove(c.mode);
    plage.SetAmplitude(c.amplitude);
    plage.SetFinIncluse(c.finIncluse);
    plage.SetPositionMinMax(c.jourMin, c.jourMax);
    Watch();
    // Must be on before the position is assigned: it turns Wednesday 15 May into Monday 13 May in
    // weekCorrection.
    plage.CorrectionAffectation = c.correctionAffectation;
    plage.SetPositionAffectee(c.position);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), c.expectedAffectee);
    EXPECT_DOUBLE_EQ(plage.GetDebut(), c.expectedDebut);
    EXPECT_DOUBLE_EQ(plage.GetPositionMax(), c.expectedMax);
    // Clamping or correcting the date must not raise a second event.
    EXPECT_EQ(positionChanges, 1);
    EXPECT_DOUBLE_EQ(lastPosition, c.position);  // the requested date, not the corrected one
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Plage, PlageCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without bounds the bar has no scale to map a thumb position to a date, so a drop is ignored and
// the thumb stays at 5000. Line steps still work: one moves by 0.1 day for an amplitude of 1.
TEST_F(PlageTest, UnboundedBarSitsInTheMiddleAndIgnoresThumbDrops) {
    TzemNGScrollBar bar;
    bar.SetzemPlage(&plage);
    plage.SetAmplitude(1);
    plage.SetPositionAffectee(kMay15);
    EXPECT_EQ(bar.value(), 5000);
    int pos = 1234;
    bar.Scroll(scPosition, pos);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), kMay15);
    EXPECT_EQ(bar.value(), 5000);
    bar.Scroll(scLineDown, pos);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), kMay15 + 0.1);
}

// The bar's unit is the hour: day 10 gives 240. The end, day 12, is hour 288, and the maximum is
// 288 - 24 = 264, the last start that still shows a whole day.
TEST_F(PlageTest, DayModeBarCountsHoursAndTakesAThumbDrop) {
    TzemConteneur conteneur;
    conteneur.SetzemPlage(&plage);
    plage.SetAmplitudeMove(amJour);
    TzemNGScrollBar bar;
    bar.SetzemPlage(&plage);
    EXPECT_EQ(bar.GetLargeChange(), 24);
    plage.SetPositionMinMax(10, 11);  // with the end included: 10 to 12
    EXPECT_EQ(bar.minimum(), 240);
    EXPECT_EQ(bar.maximum(), 264);
    int pos = 250;
    bar.Scroll(scPosition, pos);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), 250 / 24.0);
    EXPECT_EQ(bar.value(), 250);
    // 250 + 24 would be 274; the slider stops at its maximum of 264, which is day 11.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);  // Qt's own action reaches the plage
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), 264 / 24.0);
}

// A bar value is year * 12 + month - 1, so 2024 * 12 + 4 is May 2024 and a line step leads to 1
// June.
TEST_F(PlageTest, MonthModeBarCountsMonths) {
    plage.SetAmplitudeMove(amMois);
    TzemNGScrollBar bar;
    bar.SetzemPlage(&plage);
    plage.SetPositionMinMax(static_cast<int>(EncodeDate(2024, 1, 1)), static_cast<int>(EncodeDate(2024, 12, 31)));
    EXPECT_EQ(bar.minimum(), 2024 * 12);
    EXPECT_EQ(bar.maximum(), 2025 * 12);  // the included end is 1 January 2025
    int pos = 2024 * 12 + 4;
    bar.Scroll(scPosition, pos);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), EncodeDate(2024, 5, 1));
    bar.Scroll(scLineDown, pos);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), EncodeDate(2024, 6, 1));
}

TEST_F(PlageTest, NoContainerGivesAmplitudeZero) {
    EXPECT_EQ(plage.GetAmplitude(), 0);
    plage.SetAmplitude(0);
    EXPECT_EQ(plage.GetAmplitude(), 0);
}

// The span runs from the first container's start to the end of the shifted one: 6 + 1 = 7.
TEST_F(PlageTest, AmplitudeSpansTheContainers) {
    TzemConteneur a, b;
    a.SetzemPlage(&plage);
    b.SetzemPlage(&plage);
    b.SetDecalage(6);
    EXPECT_DOUBLE_EQ(plage.GetAmplitude(), 7);
}

TEST_F(PlageTest, UnchangedDecalageJourNotifiesNothing) {
    CountingObserver observer;
    plage.Attach(&observer);
    Watch();
    plage.SetDecalageJour(0);
    EXPECT_EQ(observer.count, 0);
    EXPECT_EQ(positionChanges, 0);
    plage.SetDecalageJour(2);
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(positionChanges, 1);
    // The observer is a local while the window belongs to the fixture and outlives it, so it must
    // be detached here.
    plage.Detach(&observer);
}

// Both the amplitude and the position change, yet observers hear of it once. A period whose end
// comes before its start leaves everything as it was.
TEST_F(PlageTest, SetPeriodeSizesTheContainerAndNotifiesOnce) {
    TzemConteneur conteneur;
    conteneur.SetzemPlage(&plage);
    CountingObserver observer;
    plage.Attach(&observer);
    plage.SetPeriode(kMay15, kMay15 + 3);
    EXPECT_EQ(observer.count, 1);
    EXPECT_DOUBLE_EQ(conteneur.GetAmplitude(), 3);
    EXPECT_DOUBLE_EQ(plage.GetAmplitude(), 3);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), kMay15);
    plage.SetPeriode(kMay15 + 3, kMay15);  // ignored
    EXPECT_EQ(observer.count, 1);
    plage.Detach(&observer);
}

TEST_F(PlageTest, SetPeriodeWithoutContainerSetsThePosition) {
    plage.SetPeriode(kMay15, kMay15 + 3);
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), kMay15);
}

// A seven-day window starting on a Monday gets its week number; from another day it gets plain
// dates. The last day shown is the start + 6, hence 13/05 to 19/05. A one-day window is named by
// its day only when it starts at midnight; from 14:00 both ends are written with their hours.
TEST_F(PlageTest, PeriodLabels) {
    plage.SetAmplitudeMove(amMois);
    plage.SetPositionAffectee(EncodeDate(2024, 5, 15));
    EXPECT_EQ(plage.GetLibellePeriode(), "mai 2024");  // without localizer too
    plage.zemLocalizer = &localizer;
    plage.SetAmplitudeMove(amSemaine);
    plage.SetAmplitude(7);
    plage.SetPositionAffectee(EncodeDate(2024, 5, 13));
    EXPECT_EQ(plage.GetLibellePeriode(), "Semaine 20 : 13/05 au 19/05");
    plage.SetPositionAffectee(EncodeDate(2024, 5, 15));
    EXPECT_EQ(plage.GetLibellePeriode(), "Du 15/05 au 21/05");
    plage.SetAmplitudeMove(amJour);
    plage.SetAmplitude(1);
    EXPECT_EQ(plage.GetLibellePeriode(), "mercredi 15 mai");
    plage.SetPositionAffectee(kMay15);
    EXPECT_EQ(plage.GetLibellePeriode(), "Du 14:00 mercredi 15 mai au 14:00 jeudi 16 mai");
    plage.SetAmplitudeMove(amHeure);
    EXPECT_EQ(plage.GetLibellePeriode(), "");
    // The month label above did without a localizer, but the day label comes out empty without
    // one.
    plage.zemLocalizer = nullptr;
    plage.SetAmplitudeMove(amJour);
    EXPECT_EQ(plage.GetLibellePeriode(), "");
}

// The day of the month is dropped: both steps land on the 1st.
TEST_F(PlageTest, MonthStepsWrapTheYear) {
    EXPECT_DOUBLE_EQ(TzemPlage::MoisSuivant(EncodeDate(2024, 12, 20)), EncodeDate(2025, 1, 1));
    EXPECT_DOUBLE_EQ(TzemPlage::MoisPrecedent(EncodeDate(2024, 1, 20)), EncodeDate(2023, 12, 1));
}

// The container and the bar outlive the window they point to, so its end must reset their pointers
// to null.
TEST_F(PlageTest, FreedPlageIsForgotten) {
    TzemConteneur conteneur;
    TzemNGScrollBar bar;
    {
        TzemPlage local;
        conteneur.SetzemPlage(&local);
        bar.SetzemPlage(&local);
    }
    EXPECT_EQ(conteneur.GetzemPlage(), nullptr);
    EXPECT_EQ(bar.GetzemPlage(), nullptr);
    EXPECT_EQ(conteneur.Titre(), "manque zemPlage ...");
}

}  // namespace
}  // namespace karvelon::test_zemPlages
