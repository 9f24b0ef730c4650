/*
 * Checks the month chart, a grid of day cells seven to a row, each cell with its own day layer,
 * moved as a whole by setting one date. The tests set a size or a date, then read back the cell
 * geometry, the first moment of a layer and the dates given to the position and click callbacks.
 * The last test also sets a query and reads the cells after RefreshConteneurs.
 */
#include "display/charts/uActiviteMois.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include "display/charts/tests/ChartFixture.h"

namespace karvelon::test_uActiviteMois {
namespace {

using testing::ScriptTime;

class ActiviteMoisTest : public testing::ChartFixture {
protected:
    // Must stay declared before owner, whose initializer reads it.
    TActiviteMois* mois = CreateComposite<TActiviteMois>(nullptr);
    std::unique_ptr<TActiviteMois> owner{mois};
};

TEST_F(ActiviteMoisTest, CellsOfA520By260View) {
    mois->resize(520, 260);
    ShowActive(*mois);  // a hidden widget gets its resize when shown
    EXPECT_EQ(mois->Case(0).geometry(), QRect(0, 20, 71, 40));
    // Index 8 is row 1, column 1: x = 1 x 71 and y = 20 + 1 x 40. Index 41 is row 5, column 6, so
    // 6 x 71 = 426 and 20 + 5 x 40 = 220.
    EXPECT_EQ(mois->Case(8).geometry(), QRect(71, 60, 71, 40));
    EXPECT_EQ(mois->Case(41).geometry(), QRect(426, 220, 71, 40));
    EXPECT_EQ(mois->LabelJour(2).x(), 142);
    EXPECT_EQ(mois->LabelJour(0).text().toStdString(), "Lundi");
    EXPECT_EQ(mois->ScrollBar().geometry(), QRect(504, 20, 16, 234));
}

TEST_F(ActiviteMoisTest, FirstRowShowsThePreviousMonthAndClicksGiveTheDate) {
    mois->SetZemLocalizer(&localizer);
    TDateTime position = 0, clic = 0;
    mois->OnPositionChange = [&position](TActiviteMois&, TDateTime d) { position = d; };
    mois->OnCalqueClick = [&clic](TActiviteMois&, TDateTime d) { clic = d; };
    mois->SetPosition(EncodeDate(2024, 4, 10));
    EXPECT_EQ(position, EncodeDate(2024, 4, 10));
    EXPECT_EQ(mois->CalqueJour(0).Debut(), EncodeDate(2024, 3, 25));  // 1 April is a Monday
    EXPECT_EQ(mois->CalqueJour(7).Debut(), EncodeDate(2024, 4, 1));
    EXPECT_EQ(mois->Case(7).Titre(), "01/04");
    EXPECT_EQ(mois->GetLibellePeriode(), "avril 2024");
    mois->SetPosition(EncodeDate(2024, 5, 15));
    // 1 May 2024 is a Wednesday, so its own week already shows days of April and no extra week is
    // put in front.
    EXPECT_EQ(mois->CalqueJour(0).Debut(), EncodeDate(2024, 4, 29));

    mois->Case(3).DispatchClick(EncodeDateTime(2024, 5, 2, 12, 0));
    EXPECT_EQ(clic, EncodeDateTime(2024, 5, 2, 12, 0));
}

TEST_F(ActiviteMoisTest, CellsShowTheQueryDays) {
    Charge(R"(
Activite -1/20:00 06:00 R 1 0
Activite 06:00 10:00 C 1 0
Activite 10:00 1/06:00 R 1 0
)");
    mois->resize(520, 260);
    mois->SetPosition(ScriptTime("00:00"));  // 2 March 2026: the grid starts on 23 February
    mois->SetzemEventQuery(query.get());
    EXPECT_EQ(mois->GetzemEventQuery(), query.get());
    mois->RefreshConteneurs();
    const int cellule = static_cast<int>(ScriptTime("00:00") - mois->CalqueJour(0).Debut());
    EXPECT_EQ(cellule, 7);
    // An activity counts as soon as it overlaps the day, so the one begun the evening before and
    // the one ending the next morning are included.
    EXPECT_EQ(mois->CalqueJour(cellule).Activites().GetCount(), 3);
    KeepImage(*mois, "month");
    const QImage image = testing::RenderWidget(mois->Case(cellule));
    const int x = mois->CalqueJour(cellule).EcranX(mois->CalqueJour(cellule).DateToX(ScriptTime("08:00")));
    EXPECT_GT(testing::CountPixels(image, QRect(x, 0, 1, image.height()), QColor(255, 0, 0)), 10);
}

}  // namespace
}  // namespace karvelon::test_uActiviteMois
