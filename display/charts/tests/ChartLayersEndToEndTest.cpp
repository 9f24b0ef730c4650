// A generated driver card read through the analysis, merged and checked by the EU rule module:
// the infringement layer shows the findings under the activity bars, and a drag on a bar
// reaches the query's modification handlers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>

#include "display/charts/tests/ChartFixture.h"
#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SourceHolder.h"

namespace karvelon::test_ChartLayersEndToEnd {
namespace {

// Monday 8 January 2024: 5 h 30 of driving from 06:00 without a break, then a daily rest.
const TDateTime kLundi = EncodeDate(2024, 1, 8);
// The first two entries total 102 hours, 4 days and 6 hours, so a script begun at kLundi - 4 puts
// the 5:30 of driving on Monday from 06:00 to 11:30. The hours used in the pixel checks and the
// drag below depend on this sum.
const char* const kScript = "T1:00 H101:00 C5:30 R0:45 C3:00 J14:45 C4:30 R0:45 C4:30 J14:15 ";

// Members are destroyed in reverse order, so the layers go before the window and its container
// even when a failed ASSERT leaves the test early. Keep the layers declared after fenetre.
class ChartLayersEndToEndTest : public testing::GuiTest {
protected:
    int X(TDateTime date) const { return activites->EcranX(activites->DateToX(date)); }
    // sendEvent delivers the event before it returns, so the result can be checked at once. button
    // is the one that changed, buttons those held afterwards: a release passes NoButton for the
    // second, a move during the drag NoButton for the first.
    void Souris(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), conteneur->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(conteneur, &event);
    }

    ModuleInfractionRegistrationGuard registration{0};
    testing::SourceHolder h;
    TzemSelectionActiviteEvent selection;
    TzemPlage plage;
    QWidget fenetre;
    TzemConteneur* conteneur = MakeChild<TzemConteneur>(&fenetre);
    std::unique_ptr<TzemCalqueEchelleTemps> echelle = std::make_unique<TzemCalqueEchelleTemps>();
    std::unique_ptr<TzemCalqueEventActivite> activites = std::make_unique<TzemCalqueEventActivite>();
    std::unique_ptr<TzemCalqueEventInfractionSimple> infractions = std::make_unique<TzemCalqueEventInfractionSimple>();
    std::unique_ptr<TzemCalqueEventEvenement> evenements = std::make_unique<TzemCalqueEventEvenement>();
};

TEST_F(ChartLayersEndToEndTest, FindingsUnderTheBarsAndADragReachesTheHandlers) {
    RegisterModuleInfractionEU();
    testing::SyntheticActivities script(kLundi - 4);
    testing::AddScript(script, kScript);
    ASSERT_TRUE(h.FromCard(testing::EmptyDriverCard(), script.Activities));
    testing::ParameterAnswers reponses;
    reponses.Answers["TYPEREGLEMENTATION"] = TVariant(2);
    reponses.Answers["REGLEMENTATION"] = TVariant(std::string("UE"));
    reponses.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
    h.source.OnInfractionParametrage = reponses.Handler();
    h.source.CalculDecoupage(kLundi - 1, kLundi + 3);
    h.source.CalculInfraction(0, 0, kLundi, kLundi + 2);
    ASSERT_GT(h.source.Infractions().GetCount(), 0);
    h.query.SetFZemSelectionActivite(&selection);
    std::vector<testing::TModifVue> modifs;
    testing::EnregistreModifs(h.query, modifs);

    auto* layout = MakeChild<QVBoxLayout>(&fenetre);
    layout->addWidget(conteneur);
    fenetre.resize(760, 240);
    conteneur->SetMarge(&TMarge::Bas, 20);
    plage.SetAmplitudeMove(amJour);
    plage.zemLocalizer = &localizer;
    plage.SetPositionMinMax(static_cast<int>(kLundi - 1), static_cast<int>(kLundi + 2));
    plage.SetPositionAffectee(kLundi);
    conteneur->SetzemPlage(&plage);
    echelle->SetParent(conteneur);
    activites->SetParent(conteneur);
    activites->SetzemEventQuery(&h.query);
    infractions->zemInfractionSource = &h.source;
    infractions->SetParent(conteneur);
    infractions->SetzemEventQuery(&h.query);
    evenements->SetParent(conteneur);
    evenements->SetzemEventQuery(&h.query);
    ShowActive(fenetre);
    KeepImageOnFailure(fenetre, "layers-card-failure");

    // The continuous-driving finding is drawn under the morning's driving, in orange.
    QImage image = KeepImage(fenetre, "layers-card-findings");
    // The pixels are read from the container's own picture, because X() and EcranY() give
    // container coordinates, which the layout shifts within the window.
    image = testing::RenderWidget(*conteneur);
    EXPECT_GT(infractions->Infractions().GetCount(), 0);
    const int y = conteneur->height() - conteneur->Marge().Bas + 4;
    // The finding lies in the bottom margin, so y starts 4 px below the chart area. The hours 6.5
    // and 11 stay half an hour inside the bar of 06:00 to 11:30, which keeps its ends out of the
    // count.
    const QRect sous(QPoint(X(kLundi + 6.5 / 24), y - 1), QPoint(X(kLundi + 11.0 / 24), y + 4));
    EXPECT_GT(testing::CountPixels(image, sous, QColor(255, 128, 0)), 0);
    const int rh = activites->RHeight();
    // One column at 08:00, counted over the whole image: equality with rh means the bar has its
    // full height there and no other red crosses that column.
    EXPECT_EQ(testing::CountPixels(image, QRect(X(kLundi + 8.0 / 24), 0, 1, image.height()), QColor(255, 0, 0)), rh);

    // A click selects the morning's driving; its end handle dragged half an hour earlier.
    const QPoint barre(X(kLundi + 8.0 / 24), activites->EcranY(rh / 2));
    Souris(QEvent::MouseButtonPress, barre, Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, barre, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_DOUBLE_EQ(selection.GetItem(0)->GetstartDateLocal(), kLundi + 6.0 / 24);
    KeepImage(fenetre, "layers-card-selected");
    const TZoneMouse* fin = nullptr;
    for (int i = 0; i < activites->Zones().GetCount(); ++i)
        if (activites->Zones().GetItem(i).Poignee == 2) fin = &activites->Zones().GetItem(i);
    ASSERT_NE(fin, nullptr);
    // The centre is copied here, so the drag no longer needs the pointer into the layer's zones.
    const QPoint from = fin->Zone.center();
    // Drops whatever the selecting click may have recorded, so that the count below belongs to the
    // drag alone.
    modifs.clear();
    Souris(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseMove, {X(kLundi + 11.0 / 24), from.y()}, Qt::NoButton, Qt::LeftButton);
    KeepImage(fenetre, "layers-card-dragging");
    Souris(QEvent::MouseButtonRelease, {X(kLundi + 11.0 / 24), from.y()}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(modifs.size(), 1u);
    EXPECT_EQ(modifs[0].type, tmDuree);
    EXPECT_TRUE(modifs[0].enModification);
    // With a day spread over less than 760 px, one pixel is worth about two minutes. The drop
    // therefore can't hit 11:00 exactly, and three minutes are allowed.
    EXPECT_NEAR(testing::ScriptTime(modifs[0].valeur), kLundi + 11.0 / 24, 3.0 / 1440);
    EXPECT_FALSE(h.query.IsModifying());

    // The layers leave in the reverse of the order in which they joined, while the container still
    // exists.
    evenements->SetParent(nullptr);
    infractions->SetParent(nullptr);
    activites->SetParent(nullptr);
    echelle->SetParent(nullptr);
}

}  // namespace
}  // namespace karvelon::test_ChartLayersEndToEnd
