// The activity-type selector and the totals display.
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "display/panels/zemActivitePanels.h"
#include "display/testing/GuiTest.h"

namespace karvelon::test_ActivitePanels {
namespace {

using karvelon::testing::GuiTest;

// Shows one selector and collects each type it reports, so that a test can check both the button
// states and the exact notifications.
class ActivitePanelsTest : public GuiTest {
protected:
    ActivitePanelsTest() {
        panel.OnCTDRClick = [this](TzemActivitePanelCTDR& sender, TActiviteType type) {
            EXPECT_EQ(&sender, &panel);
            reported.push_back(type);
        };
        panel.show();
    }

    void Click(TActiviteType type) { QTest::mouseClick(&panel.Bouton(type), Qt::LeftButton); }

    TzemActivitePanelCTDR panel;
    std::vector<TActiviteType> reported;
};

TEST_F(ActivitePanelsTest, SelectorLayout) {
    EXPECT_EQ(panel.size(), QSize(103, 28));
    // Buttons 22 wide stand 3 apart: 3 + 22 + 3 = 28, then 53 and 78. The last one ends at 100,
    // and the margin of 3 makes the width 103.
    const int lefts[] = {3, 28, 53, 78};
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i)
        EXPECT_EQ(panel.Bouton(kTypesCTDR[i]).geometry(), QRect(lefts[i], 3, 22, 22));
    EXPECT_FALSE(panel.Bouton(atRepos).icon().isNull());
}

TEST_F(ActivitePanelsTest, ReleasingTheOnlyButtonDown) {
    struct Case {
        bool AcceptInconnu;
        bool StaysDown;
        std::vector<TActiviteType> Reported;
    };
    // Clicking the only pressed button releases it and reports atInconnu when that is accepted;
    // otherwise it stays down and nothing is reported.
    for (const Case& c : {Case{true, false, {atInconnu}}, Case{false, true, {}}}) {
        SCOPED_TRACE(c.AcceptInconnu);
        panel.SetAcceptInconnu(c.AcceptInconnu);
        panel.SetActiviteType(atConduite);
        // Drops what the previous case collected, so that only the click below counts.
        reported.clear();
        Click(atConduite);
        EXPECT_EQ(panel.FlagConduite(), c.StaysDown);
        EXPECT_EQ(reported, c.Reported);
    }
}

TEST_F(ActivitePanelsTest, ClickingAnotherTypeReleasesTheFirst) {
    panel.SetActiviteType(atConduite);
    EXPECT_TRUE(reported.empty());  // setting the type reports nothing
    Click(atTravail);
    EXPECT_FALSE(panel.FlagConduite());
    EXPECT_TRUE(panel.FlagTravail());
    EXPECT_EQ(panel.ActiviteType(), atTravail);
    // The released button adds no report of its own.
    EXPECT_EQ(reported, std::vector<TActiviteType>{atTravail});
}

TEST_F(ActivitePanelsTest, TypesAndFlags) {
    panel.SetActiviteTypes({atConduite, atRepos});
    EXPECT_TRUE(panel.FlagConduite());
    EXPECT_TRUE(panel.FlagRepos());
    EXPECT_EQ(panel.ActiviteType(), atConduite);
    // Setting several types reports once, with the type ActiviteType gives, unlike
    // SetActiviteType.
    EXPECT_EQ(reported, std::vector<TActiviteType>{atConduite});
    EXPECT_EQ(panel.ActiviteTypes(), (TActiviteTypes{atConduite, atRepos}));
    for (TActiviteType none : {atInconnu, atMultiple}) {
        panel.SetActiviteType(none);
        EXPECT_TRUE(panel.ActiviteTypes().Empty());
    }
    panel.SetFlag(atDispo, true);
    EXPECT_EQ(panel.ActiviteType(), atDispo);
    // Still the single report from the start: neither SetActiviteType nor SetFlag added one.
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ActivitePanelsTest, TotalsDisplay) {
    TZemActiviteDisplayCTDR_Kms totals;
    // Totals are fractions of a day, so 1.5 / 24 shows as 01:30.
    totals.SetConduite(1.5 / 24);
    totals.SetTravail(25.0 / 24);  // the time of day: 01:00
    totals.SetKms(412);
    EXPECT_EQ(totals.Label(atConduite).text(), "01:30");
    EXPECT_EQ(totals.Label(atTravail).text(), "01:00");
    EXPECT_EQ(totals.Label(atRepos).text(), "");
    EXPECT_EQ(totals.LabelKms().text(), "(412)");
    EXPECT_EQ(totals.Label(atDispo).objectName(), "XXXX_LabelDispo");
    // Text width depends on the font, so it is measured rather than written as a number.
    QLabel probe("AA:AA", &totals);  // the width the first label takes with that text
    probe.adjustSize();
    const int pair = probe.width();
    EXPECT_EQ(totals.Bouton(atConduite).geometry(), QRect(3, 3, 22, 22));
    EXPECT_EQ(totals.Label(atConduite).pos(), QPoint(31, 6));
    EXPECT_EQ(totals.Bouton(atTravail).x(), 31 + pair + 6);
    // Each of the four pairs takes 22 for the button, 6 of gap, the label and 6 more; the
    // kilometres follow the fourth.
    EXPECT_EQ(totals.LabelKms().pos(), QPoint(3 + 4 * (28 + pair + 6), 6));
}

}  // namespace
}  // namespace karvelon::test_ActivitePanels
