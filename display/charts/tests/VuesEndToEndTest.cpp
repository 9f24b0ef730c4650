// A generated driver card read through the whole analysis, shown by a month view and a day view
// with the activity modification editor under it, as a driver form places them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "display/charts/tests/CarteGeneree.h"
#include "display/charts/tests/ChartFixture.h"
#include "display/charts/uActiviteJour.h"
#include "display/charts/uActiviteMois.h"
#include "display/controls/zemQtSupport.h"
#include "display/panels/uZemModifActivite.h"
#include "display/panels/zemActivitePanels.h"
#include "tacho/testing/ScriptReading.h"

namespace karvelon::test_VuesEndToEnd {
namespace {

const QColor kRouge(255, 0, 0), kBleu(0, 0, 255);

class VuesEndToEndTest : public testing::CarteFixture {
protected:
    // Reads the card, records the modifications and places the views.
    void Ouvre() {
        OuvreCarte();
        testing::EnregistreModifs(query, modifs);

        plage.SetAmplitudeMove(amJour);
        plage.zemLocalizer = &localizer;
        plage.SetPositionMinMax(static_cast<int>(EncodeDate(2006, 11, 1)), static_cast<int>(EncodeDate(2006, 11, 30)));
        plage.SetPositionAffectee(EncodeDate(2006, 11, 29));

        auto* colonnes = MakeChild<QHBoxLayout>(fenetre.get());
        mois = CreateComposite<TActiviteMois>(fenetre.get());
        mois->setFixedSize(520, 260);
        colonnes->addWidget(mois, 0, Qt::AlignTop);
        auto* droite = MakeChild<QVBoxLayout>();
        colonnes->addLayout(droite);
        jour = CreateComposite<TActiviteJour>(fenetre.get());
        jour->setMinimumSize(600, 220);
        droite->addWidget(jour);
        editeur = CreateComposite<TzemModifActivite>(fenetre.get());
        droite->addWidget(editeur);

        mois->SetZemLocalizer(&localizer);
        mois->SetzemEventQuery(&query);
        mois->SetPosition(EncodeDate(2006, 11, 29));
        jour->SetzemPlage(&plage);
        jour->SetzemEventQuery(&query);
        jour->SetTypeProprietaire(tpConducteur);
        editeur->SetTypeProprietaire(tpConducteur);
        editeur->SetzemPlage(&plage);
        editeur->SetzemEventQuery(&query);
        // The form shows in the day view the day clicked in the month.
        mois->OnCalqueClick = [this](TActiviteMois&, TDateTime date) { plage.SetPositionAffectee(std::floor(date)); };
        fenetre->resize(1400, 560);
        ShowActive(*fenetre);
        KeepImageOnFailure(*fenetre, "failure");
    }
    TzemCalqueEventActivite& CalqueJour() const { return jour->ActiviteJourInterne1()->CalqueActivite(); }
    // Control point of the day chart at that time, halfway up the chart.
    QPoint Point(TDateTime date) const {
        const TzemCalqueEventActivite& calque = CalqueJour();
        return {calque.EcranX(calque.DateToX(date)), calque.EcranY(calque.RHeight() / 2)};
    }
    int Colonne(TDateTime date, const QColor& color) const {
        const QImage image = testing::RenderWidget(jour->ActiviteJourInterne1()->Conteneur());
        return testing::CountPixels(image, QRect(Point(date).x(), 0, 1, image.height()), color);
    }

    std::vector<testing::TModifVue> modifs;
    // Goes first: the editor and the charts leave the query and the plage.
    std::unique_ptr<QWidget> fenetre = std::make_unique<QWidget>();
    TActiviteMois* mois = nullptr;
    TActiviteJour* jour = nullptr;
    TzemModifActivite* editeur = nullptr;
};

TEST_F(VuesEndToEndTest, MonthDayAndEditorFollowTheCardAndEachOther) {
    Ouvre();
    KeepImage(*fenetre, "opened");
    // The month: 29 November in its cell, with its three activities around the day.
    const int cellule = static_cast<int>(EncodeDate(2006, 11, 29) - mois->CalqueJour(0).Debut());
    EXPECT_EQ(mois->Case(cellule).Titre(), "29/11");
    EXPECT_GE(mois->CalqueJour(cellule).Activites().GetCount(), 4);
    // The day: driving red at full height, work blue below it.
    const int rh = CalqueJour().RHeight();
    EXPECT_EQ(Colonne(EncodeDateTime(2006, 11, 29, 8, 0), kRouge), rh);
    EXPECT_EQ(Colonne(EncodeDateTime(2006, 11, 29, 10, 30), kBleu), ArrondiPixel(rh * 0.75));
    EXPECT_TRUE(editeur->Information().text().isEmpty());

    // A click on the work bar selects it; the editor shows it.
    testing::CliqueSur(jour->ActiviteJourInterne1()->Conteneur(), Point(EncodeDateTime(2006, 11, 29, 10, 30)));
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(editeur->Types().ActiviteType(), atTravail);
    EXPECT_EQ(editeur->CumulSelection(1).text().toStdString(), "1:00");  // work
    KeepImage(*fenetre, "work-selected");

    // A type chosen in the editor reaches the owner's handlers, once, for that activity.
    editeur->Types().Bouton(atDispo).click();
    ASSERT_EQ(modifs.size(), 1u);
    EXPECT_EQ(modifs[0].type, tmTypeActivite);
    EXPECT_EQ(modifs[0].valeur, "D");
    EXPECT_EQ(modifs[0].debutActivite, EncodeDateTime(2006, 11, 29, 10, 0));
    KeepImage(*fenetre, "type-changed");

    // A click on 28 November in the month moves the day view and the editor to that day.
    const int veille = cellule - 1;
    testing::CliqueSur(mois->Case(veille), mois->Case(veille).rect().center());
    EXPECT_EQ(plage.GetPositionAffectee(), EncodeDate(2006, 11, 28));
    EXPECT_EQ(CalqueJour().Debut(), EncodeDate(2006, 11, 28));
    EXPECT_EQ(jour->ActiviteJourInterne1()->Conteneur().Titre(), "mar. 28/11");
    EXPECT_EQ(Colonne(EncodeDateTime(2006, 11, 28, 14, 0), kRouge), rh);
    ASSERT_GT(editeur->Activites().GetCount(), 0);
    EXPECT_LT(editeur->Activites().GetItem(0)->GetstartDateLocal(), EncodeDate(2006, 11, 29));
    KeepImage(*fenetre, "month-click");

    // The zoom button halves the shown window around its middle.
    jour->BitBtnZoomPlus().click();
    EXPECT_EQ(jour->ActiviteJourInterne1()->Conteneur().GetAmplitude(), 0.5);
    EXPECT_EQ(plage.GetPositionAffectee(), EncodeDateTime(2006, 11, 28, 6, 0));
    KeepImage(*fenetre, "zoomed");
}

}  // namespace
}  // namespace karvelon::test_VuesEndToEnd
