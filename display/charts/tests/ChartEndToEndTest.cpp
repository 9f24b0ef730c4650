// A generated, signed driver card read through the whole analysis, shown as a day chart.
#include <gtest/gtest.h>

#include <memory>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>

#include "display/charts/tests/CarteGeneree.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemConteneurs.h"
#include "display/charts/zemScrollBars.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon::test_ChartEndToEnd {
namespace {

const QColor kRouge(255, 0, 0), kBleu(0, 0, 255);

// Adds the window, the container with its bar and two layers to the generated card. Members go in
// reverse order, so the layers are destroyed before the window, and the plage and query of the
// base class outlive them all.
class ChartEndToEndTest : public testing::CarteFixture {
protected:
    // Goes through the layer's own x to the container's x, which both the rendered image and the
    // mouse events use.
    int X(TDateTime date) const { return calque->EcranX(calque->DateToX(date)); }
    // Counts one colour in a column a single pixel wide; for a filled bar that is its height.
    int Colonne(const QImage& image, int x, const QColor& color) const {
        return testing::CountPixels(image, QRect(x, 0, 1, image.height()), color);
    }
    void Clique(QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), conteneur->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(conteneur, &press);
        // The held buttons are empty here, since Qt leaves the button just released out of that
        // state.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), conteneur->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(conteneur, &release);
    }

    // Declared before the container and the bar, whose initialisers take its address.
    QWidget fenetre;
    TzemConteneur* conteneur = MakeChild<TzemConteneur>(&fenetre);
    TzemNGScrollBar* bar = MakeChild<TzemNGScrollBar>(&fenetre);
    std::unique_ptr<TzemCalqueEchelleTemps> echelle = std::make_unique<TzemCalqueEchelleTemps>();
    std::unique_ptr<TzemCalqueEventActivite> calque = std::make_unique<TzemCalqueEventActivite>();
};

TEST_F(ChartEndToEndTest, GeneratedCardShowsSelectsAndScrolls) {
    OuvreCarte();

    auto* layout = MakeChild<QVBoxLayout>(&fenetre);
    layout->addWidget(conteneur);
    layout->addWidget(bar);
    fenetre.resize(520, 220);
    plage.SetAmplitudeMove(amJour);
    plage.SetPositionMinMax(static_cast<int>(EncodeDate(2006, 11, 28)), static_cast<int>(EncodeDate(2006, 11, 30)));
    // The middle one of the three days, which leaves a day for the scroll bar to move to.
    plage.SetPositionAffectee(EncodeDate(2006, 11, 29));
    conteneur->SetzemPlage(&plage);
    echelle->SetParent(conteneur);
    calque->SetParent(conteneur);
    calque->SetzemEventQuery(&query);
    // The container has the same plage, so moving the bar changes the day that the chart shows.
    bar->SetzemPlage(&plage);
    ShowActive(fenetre);
    KeepImageOnFailure(fenetre, "chart-card-failure");

    // The day as read: driving red at full height, work blue at three quarters.
    QImage image = KeepImage(fenetre, "chart-card-day");
    // The image kept above is of the whole window; the columns must be counted in the container
    // alone, where X applies.
    image = testing::RenderWidget(*conteneur);
    const int rh = calque->RHeight();
    EXPECT_EQ(Colonne(image, X(EncodeDateTime(2006, 11, 29, 8, 0)), kRouge), rh);
    // Three quarters of rh may be a fraction, while the count is in whole pixels.
    EXPECT_EQ(Colonne(image, X(EncodeDateTime(2006, 11, 29, 10, 30)), kBleu), ArrondiPixel(rh * 0.75));
    EXPECT_EQ(Colonne(image, X(EncodeDateTime(2006, 11, 29, 14, 0)), kRouge), rh);

    // A click on the work bar selects it through the query's selection.
    Clique({X(EncodeDateTime(2006, 11, 29, 10, 30)), calque->EcranY(rh / 2)});
    // Stops the test here if nothing was selected, before item 0 is read.
    ASSERT_EQ(selection.GetCount(), 1);
    // The click fell at 10:30, yet the selected item starts at 10:00: the whole activity is taken,
    // not the point clicked.
    EXPECT_DOUBLE_EQ(selection.GetItem(0)->GetstartDateLocal(), EncodeDateTime(2006, 11, 29, 10, 0));
    KeepImage(fenetre, "chart-card-selected");

    // The scroll bar moves the window a day on.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page is one day with the amJour amplitude, so the 29th becomes the 30th, the last day
    // allowed.
    EXPECT_DOUBLE_EQ(plage.GetPositionAffectee(), EncodeDate(2006, 11, 30));
    image = testing::RenderWidget(*conteneur);
    // X is worked out again after the move, so the column belongs to the new day.
    EXPECT_EQ(Colonne(image, X(EncodeDateTime(2006, 11, 30, 8, 0)), kRouge), rh);
    KeepImage(fenetre, "chart-card-next-day");

    // The layers leave the container while it still exists, before their unique_ptrs delete them.
    calque->SetParent(nullptr);
    echelle->SetParent(nullptr);
}

}  // namespace
}  // namespace karvelon::test_ChartEndToEnd
