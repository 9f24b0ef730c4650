// The USB download key's file list: rows, "X" toggling, select all, the new flags on return and
// the list closing by itself without items.
#include <QTableWidget>
#include <QtTest/QTest>

#include "acquisition/sources/gui/FatDownloadKey.h"
#include "acquisition/sources/gui/uFicFatDownloadkey.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// Supplies a session with two contrasting items: a new driver archive with a download date and a
// period start, and a vehicle archive with only type and holder set. What is left unset lets the
// tests check the defaults as well.
class FicFatDownloadKeyTest : public GuiTest {
protected:
    FicFatDownloadKeyTest() {
        TZem_File1Bfs& carte = session.AddItem();
        carte.Type = 104;
        carte.Holder = "DUPONT JEAN";
        carte.DownloadDate = EncodeDateTime(2024, 3, 15, 10, 45);
        carte.PeriodBegin = EncodeDate(2024, 2, 1);
        carte.New = true;
        TZem_File1Bfs& vu = session.AddItem();
        vu.Type = 105;
        vu.Holder = "AB-123-CD";
    }
    QString Sel(TFicFatDownloadKey& liste, int r) { return liste.Grille->item(r, 0)->text(); }

    TSessionLecture1B session{7};
};

TEST_F(FicFatDownloadKeyTest, Labels) {
    // Covers both ends of the card labels and of the key labels, then the values just outside
    // them, 0 and 107, which must give the placeholder.
    const std::pair<int, std::string> cas[] = {{1, "Carte conducteur"}, {5, "Carte constructeur"},
                                               {101, "RUXFlash"}, {106, "RUXFlash (Carte)"},
                                               {0, "???"}, {107, "???"}};
    for (const auto& [type, libelle] : cas) EXPECT_EQ(LibelleTypeSource(type), libelle);
    EXPECT_EQ(DateOuNA(0), "N/A");
}

TEST_F(FicFatDownloadKeyTest, RowsOfTheSessionItems) {
    TFicFatDownloadKey liste(session);
    EXPECT_EQ(liste.windowTitle(), "Contenu de la Clé de Déchargement");
    ASSERT_EQ(liste.Grille->rowCount(), 2);
    EXPECT_EQ(liste.Grille->horizontalHeaderItem(0)->text(), "Sel");
    EXPECT_EQ(liste.Grille->columnWidth(1), 280);
    EXPECT_EQ(Sel(liste, 0), "X");
    EXPECT_EQ(liste.Grille->item(0, 1)->text(), "Archive conducteur : DUPONT JEAN");
    EXPECT_EQ(liste.Grille->item(0, 2)->text(), "15/03/2024 10:45");
    // The fixture sets no period end, so the date is still 0 and shows as "N/A".
    EXPECT_EQ(liste.Grille->item(0, 4)->text(), "N/A");
    EXPECT_EQ(Sel(liste, 1), "");
}

// Emits the grid's click signal directly, so no mouse position is involved. Row 0 starts with "X";
// the click on row 1 completes the selection, which makes the first select-all clear both rows and
// the second set them again.
TEST_F(FicFatDownloadKeyTest, ClicksToggleAndSelectAllClearsKeepingTheHeader) {
    TFicFatDownloadKey liste(session);
    ShowActive(liste);
    emit liste.Grille->cellClicked(1, 0);
    EXPECT_EQ(Sel(liste, 1), "X");
    emit liste.Grille->cellClicked(1, 2);  // another column changes nothing
    EXPECT_EQ(Sel(liste, 1), "X");
    liste.ToutSelectionner();  // all were "X": cleared
    EXPECT_EQ(Sel(liste, 0), "");
    EXPECT_EQ(Sel(liste, 1), "");
    EXPECT_EQ(liste.Grille->horizontalHeaderItem(0)->text(), "Sel");
    liste.ToutSelectionner();
    EXPECT_EQ(Sel(liste, 0), "X");
}

TEST_F(FicFatDownloadKeyTest, ReturnSetsTheNewFlags) {
    {
        // The inner block destroys the first list, so the one built below starts from the flags it
        // wrote back.
        TFicFatDownloadKey liste(session);
        emit liste.Grille->cellClicked(0, 0);
        emit liste.Grille->cellClicked(1, 0);
        // The clicks have swapped the marks, row 0 losing its "X" and row 1 gaining one, and true
        // copies them to the items.
        liste.Applique(true);
    }
    EXPECT_FALSE(session.Item(0)->New);
    EXPECT_TRUE(session.Item(1)->New);
    TFicFatDownloadKey liste(session);
    // With false the marks are not kept: item 1 enters with "X" and still ends up not new.
    liste.Applique(false);
    EXPECT_FALSE(session.Item(1)->New);
}

TEST_F(FicFatDownloadKeyTest, ClosesByItselfWithoutItems) {
    TSessionLecture1B vide(8);
    TFicFatDownloadKey liste(vide);
    ShowActive(liste);
    // Checks the delay from both sides: still open 500 ms before it is due, then closed within the
    // next 2000 ms.
    QTest::qWait(TFicFatDownloadKey::kDelaiSansItemsMs - 500);
    EXPECT_TRUE(liste.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !liste.isVisible(); }, 2000));
    // Closing by itself must count as a refusal, not as an accepted selection.
    EXPECT_EQ(liste.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace karvelon::acquisition
