/*
 * Keeps the blocks of a linked block graph in line with a strip of check panels, and turns the
 * choice into a text and back. The panels' controls report to CheckBoxGr1Click, which finds the
 * panel behind the control and calls Refresh; UpdateGraphes then adds, updates or removes blocks.
 * SetParams takes the same path, since panels raise their click when a text changes them. A holder
 * kind has to be set before there are panels, and a block graph linked before texts or refreshes
 * do anything.
 */
#include "display/charts/zemParamsBlockGraph.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QSpinBox>

#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemConteneurs.h"

namespace karvelon {

namespace {

// One character for the check box, three for the curve buttons and three digits of speed.
constexpr int kTailleParamVitesse = 7;

// Zooms every block's container; the shared plage moves once, by the first container, so the
// window keeps its centre whatever the number of blocks.
void ZoomBlocs(const TzemBlockGraph& graph, double facteur, void (*zoom)(TzemConteneur&)) {
    bool premier = true;
    for (const TzemUniteBlockGraph* bloc : graph.Blocs()) {
        TzemConteneur* conteneur = bloc->Conteneur();
        if (conteneur == nullptr) continue;
        // facteur has to be the amplitude change that zoom makes, 0.5 for ConteneurZoomPlus and 2
        // for ConteneurZoomMoins, or the blocks would end up with different widths.
        if (premier) zoom(*conteneur);
        else conteneur->SetAmplitude(conteneur->GetAmplitude() * facteur);
        premier = false;
    }
}

}  // namespace

TzemParamsBlockGraph::TzemParamsBlockGraph(QWidget* parent) : TCustomVisualContainer(parent) {}

TzemParamsBlockGraph::~TzemParamsBlockGraph() = default;

TzemParamsGraphs* TzemParamsBlockGraph::GraphesCourants() {
    // as_const picks the const overload; without it this call would recurse without end.
    return const_cast<TzemParamsGraphs*>(std::as_const(*this).GraphesCourants());
}

const TzemParamsGraphs* TzemParamsBlockGraph::GraphesCourants() const {
    switch (typeProprietaire_) {
    case tpConducteur: return &zemParamsGraphsConducteur;
    case tpVehicule: return &zemParamsGraphsVehicule;
    default: return nullptr;
    }
}

void TzemParamsBlockGraph::SetTypeProprietaire(TTypeProprietaire value) {
    // The old kind still selects the collection here, so its panels must go before
    // typeProprietaire_ changes. An unchanged value is not filtered out: it rebuilds the panels
    // and empties the block graph.
    LiberePanneaux();
    if (blockGraph_ != nullptr) blockGraph_->Vider();
    typeProprietaire_ = value;
    CreerPanneaux();
}

void TzemParamsBlockGraph::LiberePanneaux() {
    TzemParamsGraphs* graphes = GraphesCourants();
    if (graphes == nullptr) return;
    for (int i = 0; i < graphes->GetCount(); ++i) graphes->GetItem(i).LiberePanneau();
}

void TzemParamsBlockGraph::CreerPanneaux() {
    TzemParamsGraphs* graphes = GraphesCourants();
    if (graphes == nullptr) return;
    for (int i = 0; i < graphes->GetCount(); ++i)
        graphes->GetItem(i).CreePanneau(this, [this](QObject* sender) { CheckBoxGr1Click(sender); })->show();
    PlacePanneaux();
    updateGeometry();
}

std::vector<TzemParamsGraphPanel*> TzemParamsBlockGraph::Panneaux() const {
    std::vector<TzemParamsGraphPanel*> panneaux;
    const TzemParamsGraphs* graphes = GraphesCourants();
    for (int i = 0; graphes != nullptr && i < graphes->GetCount(); ++i)
        if (TzemParamsGraphPanel* panneau = graphes->GetItem(i).Panneau()) panneaux.push_back(panneau);
    return panneaux;
}

QSize TzemParamsBlockGraph::sizeHint() const {
    int largeur = 2, hauteur = 0;
    for (const TzemParamsGraphPanel* panneau : Panneaux()) {
        largeur += panneau->width() + 4;
        hauteur = std::max(hauteur, panneau->height());
    }
    return {largeur, std::max(30, hauteur + 4)};
}

QSize TzemParamsBlockGraph::minimumSizeHint() const {
    int largeur = 0;
    // The widest panel is enough, because PlacePanneaux wraps the others onto further rows.
    for (const TzemParamsGraphPanel* panneau : Panneaux()) largeur = std::max(largeur, panneau->width());
    return {largeur + 4, minimumHeight()};
}

void TzemParamsBlockGraph::PlacePanneaux() {
    int left = 2, top = 2, hauteurLigne = 0;
    for (TzemParamsGraphPanel* panneau : Panneaux()) {
        // Testing left keeps the first panel of a row in place even when it is too wide by itself.
        // At width 200, three panels of 80 by 22 go to x = 2 and x = 86, then 170 + 80 passes 200
        // and the third starts a row at y = 2 + 22 + 2 = 26.
        if (left > 2 && left + panneau->width() > width()) {
            left = 2;
            top += hauteurLigne + 2;
        }
        panneau->move(left, top);
        left += panneau->width() + 4;
        hauteurLigne = std::max(hauteurLigne, panneau->height());
    }
    setMinimumHeight(std::max(30, top + hauteurLigne + 2));
}

void TzemParamsBlockGraph::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    PlacePanneaux();
}

TzemParamsGraphPanel* TzemParamsBlockGraph::PanneauDe(QObject* control) const {
    // The sender may be the panel itself, as when a speed panel applies a text, so the climb
    // starts with the given object.
    for (QObject* objet = control; objet != nullptr && objet != this; objet = objet->parent())
        if (auto* panneau = dynamic_cast<TzemParamsGraphPanel*>(objet)) return panneau;
    return nullptr;
}

void TzemParamsBlockGraph::CheckBoxGr1Click(QObject* sender) {
    TzemParamsGraphPanel* panneau = PanneauDe(sender);
    if (auto* vitesse = dynamic_cast<TzemParamsGraphPanelVitesse*>(panneau)) {
        std::string param = vitesse->GetParam();
        const bool completeParam = param.size() == kTailleParamVitesse;
        // A speed graph that is (re)checked with no curve shows the average one.
        if ((sender == vitesse->CheckBox() || sender == vitesse) && completeParam && param.substr(1, 3) == "NNN") {
            // "ONNN090" becomes "ONNO090". SetParam raises the click again with the panel as
            // sender, but by then a curve is on and this branch is not taken a second time.
            param[3] = 'O';
            vitesse->SetParam(param);
        } else if (sender == vitesse->SpinEdit() && completeParam && OnEventFired) {
            OnEventFired(*this, 1, ParamEntier(param.substr(4, 3)));
        }
    }
    Refresh(panneau != nullptr ? panneau->TypeGraph : tgNone);
}

void TzemParamsBlockGraph::UpdateGraphes(TTypeGraph type) {
    TzemParamsGraphs* graphes = GraphesCourants();
    if (graphes == nullptr || blockGraph_ == nullptr) return;
    for (int i = 0; i < graphes->GetCount(); ++i) {
        TzemParamsGraph& item = graphes->GetItem(i);
        if (item.Panneau() == nullptr) continue;
        if (!item.Panneau()->IsSelected()) {
            blockGraph_->SupprimerBloc(item);
            continue;
        }
        if (blockGraph_->Bloc(item) == nullptr) blockGraph_->AjouterBloc(item, plage_, amplitude_);
        if (item.SelectionListe) {
            // The list is a local that lives no longer than the call it is passed to. It stays
            // empty when OnNeedList is unset, which differs from the nullptr given for graphs that
            // take no list.
            std::vector<std::string> liste;
            if (OnNeedList) OnNeedList(item.TypeGraph, liste);
            blockGraph_->MiseAJourBloc(item, type, &liste);
        } else {
            blockGraph_->MiseAJourBloc(item, type, nullptr);
        }
    }
}

void TzemParamsBlockGraph::Refresh(TTypeGraph type) {
    if (GraphesCourants() == nullptr || blockGraph_ == nullptr) return;
    UpdateGraphes(type);
    blockGraph_->RefreshGraphes();
    blockGraph_->AppliqueReadOnly();
}

void TzemParamsBlockGraph::RefreshGraphes() {
    if (blockGraph_ != nullptr) blockGraph_->RefreshGraphes();
}

void TzemParamsBlockGraph::ZoomPlus() {
    if (blockGraph_ == nullptr) return;
    // Blocks added after the zoom start from this amplitude, so it changes by the same factor as
    // the shown ones: 0.25 becomes 0.125.
    amplitude_ /= 2;
    ZoomBlocs(*blockGraph_, 0.5, &ConteneurZoomPlus);
}

void TzemParamsBlockGraph::ZoomMoins() {
    if (blockGraph_ == nullptr) return;
    amplitude_ *= 2;
    ZoomBlocs(*blockGraph_, 2, &ConteneurZoomMoins);
}

std::string TzemParamsBlockGraph::GetParams() const {
    std::string params;
    if (blockGraph_ == nullptr) return params;
    for (const TzemUniteBlockGraph* bloc : blockGraph_->Blocs()) {
        const TzemParamsGraph& item = bloc->Item();
        if (item.Panneau() == nullptr) continue;
        // SetParams reads the type back from a single character, so type values have to stay below
        // 10.
        params += '@' + std::to_string(item.TypeGraph) + item.Panneau()->GetParam();
    }
    return params;
}

void TzemParamsBlockGraph::SetParams(const std::string& text) {
    if (blockGraph_ == nullptr || text == dernierParams_) return;
    dernierParams_ = text;
    TzemParamsGraphs* graphes = GraphesCourants();
    if (graphes == nullptr) return;
    size_t position = 0;
    // With panel text sizes of 1 and 7, "@1O@5OONN090" is read at 0, then at 0 + 2 + 1 = 3, and
    // ends at 3 + 2 + 7 = 12. Panels that the text does not name keep their state.
    while (position < text.size() && text[position] == '@') {
        const int type = ParamEntier(text.substr(position + 1, 1));
        TzemParamsGraph* item = graphes->Find(static_cast<TTypeGraph>(type));
        // Without the panel the length of its entry is unknown, so the entries after it cannot be
        // located.
        if (item == nullptr || item->Panneau() == nullptr) return;
        TzemParamsGraphPanel& panneau = *item->Panneau();
        const size_t taille = static_cast<size_t>(panneau.GetTailleParam());
        panneau.SetParam(position + 2 < text.size() ? text.substr(position + 2, taille) : std::string());
        position += 2 + taille;
    }
}

}  // namespace karvelon
