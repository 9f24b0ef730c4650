/*
 * Assembles the day page's widgets and hands back plain pointers to them, owned by the Qt tree
 * under the sub-page. The caller's window goes to both chart and scroll bar and its query to the
 * chart, so both must stay valid as long as the widgets use them. The strip is built first because
 * the chart takes it as its parameters.
 */
#include "forms/common/uPanneauJour.h"

#include <QtWidgets/QBoxLayout>

#include "display/charts/uActiviteJour.h"
#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/charts/zemScrollBars.h"
#include "display/controls/zemQtSupport.h"
#include "display/panels/uZemModifActivite.h"

namespace karvelon {

TPanneauJour CreePanneauJour(QWidget& onglet, const char* nomPanneau, const char* nomJour, TzemPlage& plage,
                             TzemEventQuery& query) {
    TPanneauJour p;
    auto* layoutOnglet = MakeChild<QVBoxLayout>(&onglet);
    // No margin here, so that the panel fills the sub-page to its edges.
    layoutOnglet->setContentsMargins(0, 0, 0, 0);
    p.Panneau = MakeChild<QWidget>(&onglet);
    p.Panneau->setObjectName(nomPanneau);
    layoutOnglet->addWidget(p.Panneau);
    auto* layout = MakeChild<QVBoxLayout>(p.Panneau);
    p.Params = CreateComposite<TzemParamsBlockGraph>(p.Panneau);
    p.Params->setObjectName("zemParamsBlockGraph1");
    p.Params->setMinimumHeight(30);
    // Aligned left, the strip keeps its own width instead of stretching over the panel.
    layout->addWidget(p.Params, 0, Qt::AlignLeft);
    auto* graphes = AddChildLayout<QHBoxLayout>(*layout);
    auto* vue = AddChildLayout<QVBoxLayout>(*graphes);
    p.Jour = MakeChild<TActiviteJour>(p.Panneau);
    p.Jour->setObjectName(nomJour);
    p.Jour->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    p.Jour->setMinimumSize(300, 160);
    p.Jour->SetzemPlage(&plage);
    p.Jour->SetzemEventQuery(&query);
    p.Jour->SetzemParamsBlockGraph(p.Params);
    vue->addWidget(p.Jour, 1);
    p.Defilement = MakeChild<TzemNGScrollBar>(p.Panneau);
    p.Defilement->setObjectName("zemScrollBarJour");
    // Same window as the chart, which is what links scrolling to the days drawn.
    p.Defilement->SetzemPlage(&plage);
    vue->addWidget(p.Defilement);
    p.BlockGraph = MakeChild<TzemBlockGraph>(p.Panneau);
    p.BlockGraph->setObjectName("zemBlockGraph1");
    p.BlockGraph->setMinimumSize(150, 160);
    // The day chart takes three quarters of the width, the zoom blocks the rest.
    graphes->setStretchFactor(vue, 3);
    graphes->addWidget(p.BlockGraph, 1);
    p.Bas = AddChildLayout<QHBoxLayout>(*layout);
    p.Modif = MakeChild<TzemModifActivite>(p.Panneau);
    p.Modif->setObjectName("ModifActiviteJour");
    // The stretch of 1 gives the editor the row's spare width beside widgets added later with
    // none.
    p.Bas->addWidget(p.Modif, 1);
    return p;
}

}  // namespace karvelon
