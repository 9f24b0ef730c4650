// The builder's window: default names, format changes, browsing and its messages.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "display/testing/GuiTest.h"
#include "infringement-tools/infrac/FormInfrac.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::testing {
namespace {

// Replaces the file dialog, which would wait for a user, by a function that records its request as
// "folder|proposal" and returns a prepared answer. That answer is empty at first, which stands for
// a cancelled dialog.
class FormInfracTest : public GuiTest {
protected:
    FormInfracTest() {
        fenetre.ChoisitFichier = [this](const QString& dossier, const QString& propose) {
            demandes.push_back((dossier + '|' + propose).toStdString());
            return reponse;
        };
        fenetre.Entree()->setText(QString::fromStdString(temp.File("in.csv")));
        fenetre.Sortie()->setText(QString::fromStdString(temp.File("out.REF")));
    }
    // Joins both lines with "|", so one comparison also shows which line holds the text and that
    // the other is empty.
    std::string Messages() const {
        return (fenetre.Message1()->text() + '|' + fenetre.Message2()->text()).toStdString();
    }

    // Has to come before the window, whose initializer uses its path; members are initialized in
    // the order of their declaration.
    TempFolder temp;
    TFormInfrac fenetre{false, temp.Path(), QStringLiteral("/prog")};
    std::vector<std::string> demandes;
    QString reponse;
};

TEST_F(FormInfracTest, DefaultNamesDependOnTheArgument) {
    const TFormInfrac sans(false, temp.Path(), QString());
    EXPECT_EQ(sans.Entree()->text(), ".csv");
    EXPECT_EQ(sans.Sortie()->text(), "INFRACTION-C.xxx.REF");
    EXPECT_EQ(sans.Format(), TFormatInfractions::Complement);
    EXPECT_EQ(sans.windowTitle(), "TORVA - Liste des Infractions / Infringements Builder");
    const TFormInfrac avec(true, temp.Path(), QString());
    EXPECT_EQ(avec.Entree()->text(), "torva-infrac-in.csv");
    // The name stays although the complementary format is checked from the start, because the
    // initial check does not run the renaming.
    EXPECT_EQ(avec.Sortie()->text(), "torva-infrac-out.txt");
}

// Three builds in a row, each with one more file in place. First there is no input, then the input
// without the header file, and at last both.
TEST_F(FormInfracTest, BuildingShowsItsOutcome) {
    fenetre.BoutonPreparer()->click();
    EXPECT_EQ(Messages(), "Fichier d'entrée introuvable / Input file not found|");

    temp.WriteFile("in.csv", "12;a\r\n");
    temp.WriteFile("out.REF", "ancien");
    fenetre.BoutonPreparer()->click();
    EXPECT_EQ(Messages(), "|Erreur de conversion / Build error");
    // A failed conversion has to leave the earlier output as it was.
    EXPECT_EQ(temp.ReadFile("out.REF"), "ancien");

    // The window was given the temporary folder as its annex folder, so the header is found there.
    temp.WriteFile("torva-infrac-en-tete-complement.txt", "; c\r\n");
    fenetre.BoutonPreparer()->click();
    EXPECT_EQ(Messages(), "Conversion terminée / File complete|");
    // The header comes first, then a blank line and seven lines for code 12. The input has only a
    // code and a short name, so the other values are written empty.
    EXPECT_EQ(temp.ReadFile("out.REF"), "; c\r\n\r\nI;12;NomReduit=a\r\nI;12;Libelle=\r\nI;12;Constat=\r\n"
                                        "I;12;Gravite=\r\nI;12;SousGroupe=\r\nI;12;CodeReglementation=\r\n"
                                        "I;12;CodeNational=\r\n");
}

TEST_F(FormInfracTest, ChoosingTheComplementaryFormatRenamesTheOutput) {
    const struct {
        const char* avant;
        const char* apres;
    } cas[] = {{"INFRACTION-C.fra.ref", "INFRACTION-C.fra.REF"}, {"sortie.txt", "INFRACTION-C.xxx.REF"}};
    // The second round starts with the complementary format still checked from the first, so the
    // switch to another format is a real change each time.
    for (const auto& c : cas) {
        fenetre.ChoisitFormat(TFormatInfractions::Bulgare);
        fenetre.Sortie()->setText(c.avant);
        fenetre.BoutonPreparer()->click();  // a message the change clears
        fenetre.ChoisitFormat(TFormatInfractions::France2010);
        EXPECT_EQ(fenetre.Sortie()->text(), c.avant);
        EXPECT_EQ(Messages(), "|");
        fenetre.ChoisitFormat(TFormatInfractions::Complement);
        EXPECT_EQ(fenetre.Sortie()->text(), c.apres);
        EXPECT_EQ(fenetre.Format(), TFormatInfractions::Complement);
    }
}

TEST_F(FormInfracTest, BrowsingProposesTheEditsTextInTheProgramsFolder) {
    // The input file does not exist, so this click leaves a message for the browsing to clear.
    fenetre.BoutonPreparer()->click();
    reponse = "/data/liste.csv";
    fenetre.ParcourirEntree()->click();
    EXPECT_EQ(Messages(), "|");
    EXPECT_EQ(fenetre.Entree()->text(), "/data/liste.csv");
    // An empty answer is a cancelled dialog, and the output name must stay.
    reponse.clear();
    fenetre.ParcourirSortie()->click();
    EXPECT_EQ(fenetre.Sortie()->text().toStdString(), temp.File("out.REF"));
    ASSERT_EQ(demandes.size(), 2u);
    // The request holds the input name from before the answer replaced it.
    EXPECT_EQ(demandes[0], "/prog|" + temp.File("in.csv"));
    EXPECT_EQ(demandes[1], "/prog|" + temp.File("out.REF"));
}

}  // namespace
}  // namespace karvelon::testing
