// The folder import: generated card and vehicle-unit files are listed with their holder or
// vehicle and dates, other entries are passed over, and the selected rows go to the import.
#include <QRegularExpression>
#include <QTableWidget>

#include "acquisition/sources/gui/tests/RecordingImport.h"
#include "acquisition/sources/gui/uFormImportFichier.h"
#include "display/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition {
namespace {

using karvelon::testing::GuiTest;

// The first folder holds a card file, a vehicle-unit file, a text file and a subfolder; the second
// holds one vehicle-unit file. The folder dialog is replaced by a callback that answers from
// reponses, so a test fills that queue before it clicks.
class FormImportFichierTest : public GuiTest {
protected:
    FormImportFichierTest() {
        const auto carte = karvelon::testing::MakeCardFile(
                               karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver))
                               .Build();
        const auto vu = karvelon::testing::MakeVuTransfer(
                            karvelon::testing::TypicalVuContent(EncodeDateTime(2024, 3, 15, 10, 0)))
                            .Build();
        // The prefixes A_ to D_ make the names sort in the order in which the tests expect the
        // rows.
        premier.WriteFile("A_CARTE.C1B", carte);
        premier.WriteFile("B_VU.V1B", vu);
        premier.WriteFile("C_TEXTE.TXT", std::string_view("pas un fichier"));
        std::filesystem::create_directory(std::filesystem::path(premier.Path()) / "SOUS");
        second.WriteFile("D_VU.V1B", vu);
    }
    std::unique_ptr<TFormImportFichier> Form() {
        // The callback notes the title it is given and takes the first answer off the queue. An
        // empty optional stands for a cancelled dialog, and so does an exhausted queue.
        return std::make_unique<TFormImportFichier>(import, [this](const QString& titre) {
            titres.push_back(titre.toStdString());
            std::optional<std::filesystem::path> reponse;
            if (!reponses.empty()) {
                reponse = reponses.front();
                reponses.erase(reponses.begin());
            }
            return reponse;
        });
    }
    // QTableWidget returns null for a cell that was never filled, which is read here as an empty
    // text, so the empty last row can be checked like the others.
    QString Cell(QTableWidget& grille, int r, int c) {
        QTableWidgetItem* item = grille.item(r, c);
        return item ? item->text() : QString();
    }

    karvelon::testing::TempFolder premier;
    karvelon::testing::TempFolder second;
    testing::RecordingImport import;
    std::vector<std::optional<std::filesystem::path>> reponses;
    std::vector<std::string> titres;
};

TEST_F(FormImportFichierTest, ListsTheTachographFilesOfTheFolder) {
    auto form = Form();
    QTableWidget& grille = *form->StringGridRecupFiles;
    // The grid keeps one empty row at its end: no file gives one row, and two files give three.
    EXPECT_EQ(grille.rowCount(), 1);
    EXPECT_EQ(grille.horizontalHeaderItem(1)->text(), "Chauff./Immat.");
    reponses = {std::filesystem::path(premier.Path())};
    form->ButtonSelDirClick();
    EXPECT_EQ(titres, std::vector<std::string>{"Selection d'un repertoire"});
    ASSERT_EQ(grille.rowCount(), 3);  // two files and the empty row
    EXPECT_EQ(Cell(grille, 0, 0), "A_CARTE.C1B");
    EXPECT_EQ(Cell(grille, 0, 1), "DUPONT JEAN");
    EXPECT_EQ(Cell(grille, 1, 0), "B_VU.V1B");
    EXPECT_EQ(Cell(grille, 1, 1), "AB-123-CD");
    for (int r = 0; r < 2; ++r) {
        const QRegularExpression dateHeure("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$");
        EXPECT_TRUE(dateHeure.match(Cell(grille, r, 2)).hasMatch()) << Cell(grille, r, 2).toStdString();
        // For "15/03/2024 10:00", mid(6, 4) is "2024" and mid(3, 2) is "03", giving "202403". With
        // the year in front, comparing the strings compares the months; the days are not compared.
        EXPECT_LE(Cell(grille, r, 2).mid(6, 4) + Cell(grille, r, 2).mid(3, 2),
                  Cell(grille, r, 3).mid(6, 4) + Cell(grille, r, 3).mid(3, 2));
        EXPECT_EQ(Cell(grille, r, 4), "non/non");
    }
    EXPECT_EQ(Cell(grille, 2, 0), "");
}

TEST_F(FormImportFichierTest, ASecondFolderAppendsAndACancelChangesNothing) {
    auto form = Form();
    reponses = {std::filesystem::path(premier.Path()), std::nullopt,
                std::filesystem::path(second.Path())};
    // The three clicks use up the three answers: two rows from the first folder, none from the
    // cancel, one from the second folder. With the empty row that makes four, and the new file
    // takes row 2, where the empty row was.
    for (int i = 0; i < 3; ++i) form->ButtonSelDirClick();
    QTableWidget& grille = *form->StringGridRecupFiles;
    ASSERT_EQ(grille.rowCount(), 4);
    EXPECT_EQ(Cell(grille, 2, 0), "D_VU.V1B");
}

TEST_F(FormImportFichierTest, ImportSendsTheSelectedFilesAsFileSources) {
    auto form = Form();
    reponses = {std::filesystem::path(premier.Path())};
    form->ButtonSelDirClick();
    QTableWidget& grille = *form->StringGridRecupFiles;
    // The selection covers rows 0 to 2, yet two deliveries are expected, so the import has to pass
    // over the row without a file.
    grille.setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 4), true);  // with the empty row
    form->ButtonImportClick();
    ASSERT_EQ(import.remises.size(), 2U);
    EXPECT_EQ(import.remises[0].code, "CF");
    // Only the file name is compared, since the folder is a temporary one.
    EXPECT_EQ(std::filesystem::path(import.remises[0].nomFichier).filename().string(), "A_CARTE.C1B");
    EXPECT_EQ(import.remises[1].code, "TF");
    EXPECT_FALSE(import.remises[1].donnees.empty());
}

TEST_F(FormImportFichierTest, AFolderWithoutTachographFilesListsNothing) {
    auto form = Form();
    karvelon::testing::TempFolder vide;
    vide.WriteFile("notes.txt", std::string_view("texte"));
    reponses = {std::filesystem::path(vide.Path())};
    form->ButtonSelDirClick();
    EXPECT_EQ(form->StringGridRecupFiles->rowCount(), 1);
    // With nothing listed or selected, the click must end without any delivery.
    form->ButtonImportClick();
    EXPECT_TRUE(import.remises.empty());
}

}  // namespace
}  // namespace karvelon::acquisition
