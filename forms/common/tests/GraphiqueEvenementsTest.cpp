// The readings grid's state column and the event row chart.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTableView>

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/testing/GuiTest.h"
#include "forms/common/uDelegueEtatLecture.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon::test_GraphiqueEvenements {
namespace {

class GraphiqueEvenementsTest : public testing::GuiTest {};

// Paints one cell per state straight through the delegate, without a view, and reads the pixels
// back.
TEST_F(GraphiqueEvenementsTest, TheStateColumnIsRedGreenOrGreyByState) {
    struct Cas {
        const char* etat;
        QColor couleur;  // invalid: no fill
    };
    // "3" and an empty state have no colour of their own, so the white background must remain.
    for (const Cas& cas : {Cas{"0", Qt::red}, Cas{"1", Qt::green}, Cas{"2", Qt::gray}, Cas{"3", QColor()},
                           Cas{"", QColor()}}) {
        SCOPED_TRACE(cas.etat);
        QStandardItemModel modele(1, 1);
        modele.setItem(0, 0, new QStandardItem(QString::fromUtf8(cas.etat)));
        TDelegueEtatLecture delegue;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Text, Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            delegue.paint(&painter, option, modele.index(0, 0));
        }
        const QColor attendue = cas.couleur.isValid() ? cas.couleur : QColor(Qt::white);
        // The corner away from the text shows the fill.
        EXPECT_EQ(image.pixelColor(38, 18), attendue);
        // The opposite corner shows that the fill covers the whole cell.
        EXPECT_EQ(image.pixelColor(0, 0), attendue);
    }
}

// State "1" gives a green fill, so pixels that aren't pure green inside the cell come from the
// text.
TEST_F(GraphiqueEvenementsTest, TheStateTextIsDrawnTwoPixelsIn) {
    QStandardItemModel modele(1, 1);
    modele.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    TDelegueEtatLecture delegue;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette.setColor(QPalette::Text, Qt::black);
    {
        QPainter painter(&image);
        delegue.paint(&painter, option, modele.index(0, 0));
    }
    const QColor vert(Qt::green);
    // Two full rows of 40 pixels make 80, and below two full columns of 30 make 60: the text
    // touches neither margin.
    EXPECT_EQ(testing::CountPixels(image, QRect(0, 0, 40, 2), vert), 80);
    EXPECT_EQ(testing::CountPixels(image, QRect(0, 0, 2, 30), vert), 60);
    // Fewer green pixels than the remaining 38 by 28 area holds means that some text was drawn
    // there.
    EXPECT_LT(testing::CountPixels(image, QRect(2, 2, 38, 28), vert), 38 * 28);
}

TEST_F(GraphiqueEvenementsTest, ARowShowsItsDaysWithThePeriodHighlighted) {
    TGraphiqueEvenements graphique;
    graphique.resize(600, 120);
    TzemSelectionActiviteEvent selection;
    const TDateTime jour = EncodeDate(2024, 3, 5);
    // Hidden first, so that finding it visible later proves that AfficheEvenement shows it.
    graphique.CalqueActivites().SetVisible(false);

    // Without an end the period runs one day, to jour + 1.25. The window then goes from jour to
    // jour + 2, hence an amplitude of 2.
    graphique.AfficheEvenement(jour + 0.25, 0, selection);
    EXPECT_EQ(graphique.Plage().GetDebut(), jour);
    EXPECT_EQ(graphique.GetAmplitude(), 2);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeDebut, jour + 0.25);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeFin, jour + 1.25);
    EXPECT_TRUE(graphique.CalqueActivites().GetVisible());
    EXPECT_TRUE(graphique.CalqueEvenements().GetVisible());
    // The addresses are compared: the query must use the caller's selection itself, not a copy.
    EXPECT_EQ(graphique.Query().GetSelectionActivite(), &selection);
    EXPECT_GT(graphique.Marge().Bas, 5);

    // The same chart is used again for a row ending at noon that day: the window must shrink to
    // one day and the highlight must end at jour + 0.5.
    graphique.AfficheEvenement(jour + 0.25, jour + 0.5, selection);
    EXPECT_EQ(graphique.Plage().GetDebut(), jour);
    EXPECT_EQ(graphique.GetAmplitude(), 1);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeFin, jour + 0.5);
}

}  // namespace
}  // namespace karvelon::test_GraphiqueEvenements
