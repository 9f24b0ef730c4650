// Model-bound grids over the toy model: weighted columns, the Delete key, sorting and the
// current row.
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>

#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

using karvelon::testing::GuiTest;

// The fixture's dossier holds Martin, Durand and Petit in that order, and the list handle reaches
// them through the root handle. Emptying the root or changing the dossier therefore shows up in
// whichever grid is bound to the list.
class GridsTest : public GuiTest {
protected:
    GridsTest() : space(ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        for (const char* nom : {"Martin", "Durand", "Petit"}) dossier->GetrPersonne().AddNew().SetNom(nom);
        root.SetValue(dossier);
        list.SetRoot(&root, "rPersonne");
    }

    // A grid whose client area is width pixels wide.
    void Place(TzemBoldGrid& grid, int width) {
        // Without a frame or a vertical scroll bar the viewport is as wide as the grid, so the
        // expected column widths can be worked out from width alone.
        grid.setFrameShape(QFrame::NoFrame);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(width, 150);
        grid.show();
        ProcessEvents();
    }

    // Reads the grid's own model, so the texts come in the order shown, which differs from the
    // list's order once a sort is on.
    std::vector<std::string> ViewTexts(const TzemBoldGrid& grid, int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            texts.push_back(ToStdString(grid.model()->index(row, column).data().toString()));
        return texts;
    }

    // Members are destroyed in reverse order, so both handles go before the space that holds their
    // objects.
    TModelSpace space;
    TDossier* dossier = nullptr;
    TModelReferenceHandle root;
    TModelListHandle list;
};

TEST_F(GridsTest, ColumnsShareTheWidthByWeight) {
    TzemBoldSortingGrid grid;
    grid.SetBoldHandle(&list);
    grid.AddColumn("Nom", "nom", 100);
    grid.AddColumn("Prénom", "prenom", 100);
    grid.AddColumn("Naissance", "naissance", 200);
    Place(grid, 600);
    ASSERT_EQ(grid.viewport()->width(), 600);
    const std::vector<int> widths{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2), grid.columnWidth(3)};
    // Column 0 has a fixed 11 pixels. The weights share 584: 100 of 400 gives 146, and 200 of 400
    // gives 292, of which the last column shows 3 less, 289.
    EXPECT_EQ(widths, (std::vector<int>{11, 146, 146, 289}));
    // Columns are numbered from 1 here, after the fixed one. The widths are shared out again at
    // once, with no call from the test.
    grid.Column(3).SetLargeur(0);  // reads as 100
    EXPECT_EQ(grid.Column(3).GetLargeur(), 100);
    EXPECT_EQ(grid.columnWidth(1), 195);  // 584 / 300 x 100 = 194.67
    EXPECT_EQ(GridColumnWidths(600, 11, {}), std::vector<int>{});
    // Weights that add up to zero leave nothing to divide by, and the result is empty just as it
    // is without columns.
    EXPECT_EQ(GridColumnWidths(600, 11, {0, 0}), std::vector<int>{});
    EXPECT_EQ(GridColumnWidths(600, 11, {50}), std::vector<int>{581});
}

TEST_F(GridsTest, NoColumnIsNarrowerThanItsTitle) {
    struct Case {
        int Client;
        std::vector<int> Weights, Titles, Widths;
    };
    // In the second case 498 pixels are shared, and weight alone would give the middle column
    // 50/660 of them, about 38, less than its title's 45. The two narrow columns get their titles'
    // widths and the first keeps 425, for a total of 495. In the third case the columns add up to
    // more than the client width.
    const Case cases[] = {
        {600, {100, 100, 200}, {30, 30, 40}, {146, 146, 289}},  // room enough: the weights alone
        {514, {580, 50, 30}, {120, 45, 25}, {425, 45, 25}},     // the wide column gives the room
        {100, {50, 50}, {60, 60}, {60, 60}},                    // too narrow for both: the titles win
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = GridColumnWidthsForTitles(c.Client, 11, c.Weights, c.Titles);
        EXPECT_EQ(widths, c.Widths) << c.Client;
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_GE(widths[i], c.Titles[i]);
    }
    // The grid asks for the room of its titles, and its columns show them whole.
    TzemBoldGrid grid;
    grid.AddColumn(QString::fromUtf8("Description"), "nom", 580);
    grid.AddColumn(QString::fromUtf8("Durée"), "nom", 50);
    grid.AddColumn(QString::fromUtf8("Ok"), "nom", 30);
    Place(grid, 60);
    grid.resize(grid.minimumSizeHint().width(), 100);
    const std::vector<int> titres = grid.TitleWidths();
    ASSERT_EQ(titres.size(), 3u);
    // TitleWidths() has no entry for the fixed column 0, so grid column i matches title i - 1.
    for (int i = 1; i <= 3; ++i) EXPECT_GE(grid.columnWidth(i), titres[static_cast<std::size_t>(i) - 1]) << i;
    EXPECT_GT(titres[1], grid.horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromUtf8("Durée")));
}

TEST_F(GridsTest, RowsFollowTheListAndTheModel) {
    TzemBoldGrid grid;
    grid.AddColumn("Nom", "nom");
    // The path goes from each person back to the shared dossier, so one change of its title has to
    // reach three rows.
    grid.AddColumn("Dossier", "rDossier.titre");
    grid.SetBoldHandle(&list);
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Martin", "Durand", "Petit"}));
    dossier->SetTitre("Contrôle B");
    EXPECT_EQ(ViewTexts(grid, 2), (std::vector<std::string>{"Contrôle B", "Contrôle B", "Contrôle B"}));
    dossier->GetrPersonne()[1]->SetNom("Dupont");
    dossier->GetrPersonne().AddNew().SetNom("Leroy");
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Martin", "Dupont", "Petit", "Leroy"}));
    // An edit in the grid is written through to the model object. Once the column is read-only,
    // setData refuses and returns false.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 1), "Martinez"));
    EXPECT_EQ(dossier->GetrPersonne()[0]->GetNom(), "Martinez");
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
    grid.Column(1).ReadOnly = true;
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), "Autre"));
    root.SetValue(nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(GridsTest, CurrentRowAndListFollowEachOther) {
    TzemBoldSortingGrid grid;
    grid.AddColumn("Nom", "nom");
    grid.SetBoldHandle(&list);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    list.SetCurrentIndex(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.SetValueOrderCol(1);  // Durand, Martin, Petit
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Durand", "Martin", "Petit"}));
    EXPECT_EQ(grid.currentIndex().row(), 2);  // Petit is still current
    // Row 0 of the sorted view is Durand, who is at position 1 in the list. The row has to be
    // translated back before the list's current element is set.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(list.CurrentElement(), dossier->GetrPersonne()[1]);  // Durand
}

TEST_F(GridsTest, SortColumnAndDirection) {
    TzemBoldSortingGrid grid;
    grid.AddColumn("Nom", "nom");
    grid.SetBoldHandle(&list);
    EXPECT_EQ(grid.GetValueOrderCol(), -1);
    // The direction can be chosen while no column is sorted, and it applies as soon as one is.
    grid.SetValueOrderDescending(true);
    grid.SetValueOrderCol(1);
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Petit", "Martin", "Durand"}));
    grid.SetValueOrderCol(2);  // beyond the columns: ignored
    grid.SetValueOrderCol(7);
    EXPECT_EQ(grid.GetValueOrderCol(), 1);
    EXPECT_TRUE(grid.GetValueOrderDescending());
    grid.SetValueOrderDescending(false);
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Durand", "Martin", "Petit"}));
    // -1 removes the sort, and the rows return to the order of the list, which sorting has left
    // alone.
    grid.SetValueOrderCol(-1);
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Martin", "Durand", "Petit"}));
    // The click lands 5 pixels inside the header of column 1, at its position in the viewport.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(grid.GetValueOrderCol(), 1);
}

TEST_F(GridsTest, DeleteKey) {
    TzemBoldSortingGrid grid;
    grid.AddColumn("Nom", "nom");
    grid.SetBoldHandle(&list);
    list.SetCurrentIndex(1);
    // The current row is Durand. With the key disallowed the count stays at 3, and Down then moves
    // to Petit, the row deleted below.
    grid.SetAllowKeyDelete(false);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dossier->GetrPersonne().Count(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);  // other keys move as usual
    EXPECT_EQ(list.CurrentIndex(), 2);
    grid.SetAllowKeyDelete(true);
    QTest::keyClick(&grid, Qt::Key_Delete);
    ASSERT_EQ(dossier->GetrPersonne().Count(), 2);
    EXPECT_EQ(ViewTexts(grid, 1), (std::vector<std::string>{"Martin", "Durand"}));
    // The key is still allowed here, so this shows that deletion needs both settings.
    grid.SetAllowDelete(false);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dossier->GetrPersonne().Count(), 2);
}

TEST_F(GridsTest, ListOrSpaceGoingAway) {
    // This test owns its space and its list handle by pointer, so that it can destroy them one at
    // a time while the grid stays alive.
    auto other = std::make_unique<TModelSpace>(ToyModel());
    other->Activate();
    other->Create<TPersonne>().SetNom("Seul");
    auto people = std::make_unique<TModelListHandle>();
    people->SetClass(*other, TPersonne::StaticClassInfo());
    TzemBoldGrid grid;
    grid.AddColumn("Nom", "nom");
    grid.SetBoldHandle(people.get());
    EXPECT_EQ(grid.model()->rowCount(), 1);
    // The space goes first: the handle still exists but has no more objects to offer, and the grid
    // is left with no rows. When the handle goes too, the grid drops its pointer.
    other.reset();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    people.reset();
    EXPECT_EQ(grid.BoldHandle(), nullptr);
}

}  // namespace
}  // namespace karvelon::toy
