/*
 * Shows a column of chart blocks and keeps their order, heights and read-only state. AjouterBloc
 * creates a block, gives it a size and then has it build its container and layers; Disposition
 * later shares the real height among the blocks. A drag between two blocks ends in Echange on the
 * parent graph, which swaps their places in the list and lays them out again. Blocks are Qt
 * children that the list only links to, so removal has to update both.
 */
#include "display/charts/zemBlockGraph.h"

#include <algorithm>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr int kLargeurGauche = 151;
const char* const kMimeBloc = "application/x-karvelon-bloc-graph";

// A range test: it relies on the activity kinds being contiguous in TTypeGraph, from tgCond1 to
// tgVehi2.
bool EstActivite(TTypeGraph type) { return type >= tgCond1 && type <= tgVehi2; }

void DonneCalque(TzemCalque& calque, TzemConteneur& conteneur) { calque.SetParent(&conteneur); }

std::unique_ptr<TzemCalqueEvent> CreeCalqueDonnees(const TzemParamsGraph& item) {
    if (EstActivite(item.TypeGraph)) {
        auto activite = std::make_unique<TzemCalqueEventActivite>();
        activite->ModeAffichage = ceamaDuree;
        activite->SetNoHeightChange(false);
        return activite;
    }
    if (item.TypeGraph == tgVitesse) {
        auto vitesse = std::make_unique<TzemCalqueEventVitesse>();
        vitesse->speedmin = 0;
        vitesse->speedmax = 140;
        vitesse->OnZoomSpeed = item.OnZoomSpeed;
        return vitesse;
    }
    // The other kinds have no data layer, so their block shows just the scale and callers must
    // expect nullptr.
    return nullptr;
}

}  // namespace

// ---- one block ----

TzemUniteBlockGraph::TzemUniteBlockGraph(TzemParamsGraph& item, QWidget* parent) : QFrame(parent), item_(&item) {
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    SetWidgetTag(this, item.TypeGraph);
}

// Defined here because the header only forward-declares the layer types, and unique_ptr needs them
// complete to delete them.
TzemUniteBlockGraph::~TzemUniteBlockGraph() = default;

// The block must already have its size, since the container's geometry is computed from it. Meant
// to run once per block: it creates the title, container and layers anew.
void TzemUniteBlockGraph::Construire(TzemPlage* plage, double amplitude) {
    titre_ = MakeChild<QLabel>(ToQString(item_->GetCaptionGraph()), this);
    titre_->setTextFormat(Qt::PlainText);
    QFont gras = titre_->font();
    gras.setBold(true);
    titre_->setFont(gras);
    titre_->move(1, 1);
    titre_->adjustSize();

    conteneur_ = MakeChild<TzemConteneur>(this);
    // The width leaves one pixel free at the right: in a block 800 wide the container runs from x
    // 151 for 648 pixels. resizeEvent repeats this formula, so keep the two in step.
    conteneur_->setGeometry(kLargeurGauche, 1, width() - 152, height() - 2);
    conteneur_->SetzemPlage(plage);
    conteneur_->SetAmplitude(amplitude);
    conteneur_->SetMarge(&TMarge::Droite, 10);
    conteneur_->SetMarge(&TMarge::Gauche, 10);
    conteneur_->SetMarge(&TMarge::Bas, 30);
    conteneur_->SetMarge(&TMarge::Haut, 20);
    conteneur_->SetTitreFormat("hh:nn dd/mm/yyyy (dddd)");
    conteneur_->SetTitrePosition(TTitrePosition::tpNone);

    donnees_ = CreeCalqueDonnees(*item_);
    if (donnees_) {
        DonneCalque(*donnees_, *conteneur_);
        donnees_->SetzemEventQuery(item_->zemEventQuery);
    }
    echelle_ = std::make_unique<TzemCalqueEchelleTemps>();
    DonneCalque(*echelle_, *conteneur_);
    echelle_->SetMargeEchelle(-12);

    centre_ = MakeChild<QFrame>(conteneur_);
    centre_->setFrameShape(QFrame::Box);
    // The mark lies over the chart, so without this attribute it would take the mouse events meant
    // for the container beneath it.
    centre_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The mark follows the container's own resizes through this filter. The container was sized
    // before the filter was installed, hence the direct call to PlaceCentre.
    conteneur_->installEventFilter(this);
    PlaceCentre();

    if (EstActivite(item_->TypeGraph)) {
        evenements_ = std::make_unique<TzemCalqueEventEvenement>();
        DonneCalque(*evenements_, *conteneur_);
        evenements_->SetzemEventQuery(item_->zemEventQuery);
        evenements_->SetShowHint(true);
    }
}

// Absent layers are skipped, so the result is empty before Construire and callers need no null
// checks.
std::vector<TzemCalque*> TzemUniteBlockGraph::Calques() const {
    std::vector<TzemCalque*> calques;
    if (donnees_) calques.push_back(donnees_.get());
    if (echelle_) calques.push_back(echelle_.get());
    if (evenements_) calques.push_back(evenements_.get());
    return calques;
}

void TzemUniteBlockGraph::PlaceCentre() {
    if (centre_ != nullptr) centre_->setGeometry(conteneur_->width() / 2, 0, 2, conteneur_->height());
}

bool TzemUniteBlockGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == conteneur_ && event->type() == QEvent::Resize) PlaceCentre();
    return QFrame::eventFilter(watched, event);
}

void TzemUniteBlockGraph::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A resize can arrive before Construire has made the container.
    if (conteneur_ != nullptr) conteneur_->setGeometry(kLargeurGauche, 1, width() - 152, height() - 2);
}

void TzemUniteBlockGraph::SetListe(const std::vector<std::string>& liste) {
    if (liste_ == nullptr) {
        liste_ = MakeChild<QComboBox>(this);
        liste_->setEditable(false);
        liste_->setGeometry(1, 20, 150, liste_->sizeHint().height());
        // Connected once, when the list is made. The activated signal comes from a user's choice
        // and not from code, so refilling the list does not trigger it and SetListe calls
        // ListeChange itself.
        QObject::connect(liste_, &QComboBox::activated, this, [this] { ListeChange(); });
        liste_->show();
    }
    liste_->clear();
    for (const std::string& entree : liste) liste_->addItem(ToQString(entree));
    if (liste_->currentIndex() < 0 && liste_->count() > 0) liste_->setCurrentIndex(0);
    ListeChange();
}

void TzemUniteBlockGraph::ListeChange() {
    // With an empty list the handler receives index -1.
    if (item_->OnListChange) item_->OnListChange(liste_->currentIndex());
}

// ---- drag and drop ----

bool TzemUniteBlockGraph::AccepteDepot(const TzemUniteBlockGraph& source) const {
    // Only a sibling in the same graph is accepted, never the block itself nor one of kind tgNone.
    return &source != this && source.parentWidget() == parentWidget() && source.item_->TypeGraph != tgNone;
}

void TzemUniteBlockGraph::Depose(const TzemUniteBlockGraph& source) {
    // Checked again because Depose is public and can be called without going through the drag
    // events.
    if (!AccepteDepot(source)) return;
    if (auto* graph = dynamic_cast<TzemBlockGraph*>(parentWidget())) graph->Echange(item_->TypeGraph, source.item_->TypeGraph);
}

void TzemUniteBlockGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressPos_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void TzemUniteBlockGraph::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only with the left button held and the mouse beyond the system's drag distance
    // from the press point, so a slightly shaky click moves nothing.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = MakeChild<QDrag>(this);
    auto* mime = MakeChild<QMimeData>();  // handed to the drag at once
    // The receiver tests just the presence of this format; it finds the block through the event's
    // source, not through the number stored here.
    mime->setData(QString::fromLatin1(kMimeBloc), QByteArray::number(item_->TypeGraph));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

const TzemUniteBlockGraph* TzemUniteBlockGraph::SourceDrag(const QDropEvent& event) const {
    if (!event.mimeData()->hasFormat(QString::fromLatin1(kMimeBloc))) return nullptr;
    // The source is null when the drag comes from another application, and the cast then gives
    // null too.
    const auto* source = dynamic_cast<const TzemUniteBlockGraph*>(event.source());
    return source != nullptr && AccepteDepot(*source) ? source : nullptr;
}

void TzemUniteBlockGraph::dragEnterEvent(QDragEnterEvent* event) {
    if (SourceDrag(*event) != nullptr) event->acceptProposedAction();
}

void TzemUniteBlockGraph::dragMoveEvent(QDragMoveEvent* event) {
    if (SourceDrag(*event) != nullptr) event->acceptProposedAction();
    else event->ignore();
}

void TzemUniteBlockGraph::dropEvent(QDropEvent* event) {
    if (const TzemUniteBlockGraph* source = SourceDrag(*event)) {
        event->acceptProposedAction();
        Depose(*source);
    }
}

// ---- the block graph ----

TzemBlockGraph::TzemBlockGraph(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

TzemBlockGraph::~TzemBlockGraph() = default;

void TzemBlockGraph::SetReadOnly(bool value) {
    if (value == readOnly_) return;
    readOnly_ = value;
    AppliqueReadOnly();
}

// Applies the stored flag without testing for a change, which lets it reach blocks added since the
// last SetReadOnly; AjouterBloc does not pass the flag on.
void TzemBlockGraph::AppliqueReadOnly() {
    for (TzemUniteBlockGraph* bloc : blocs_)
        for (TzemCalque* calque : bloc->Calques()) calque->SetReadOnly(readOnly_);
}

void TzemBlockGraph::RefreshGraphes() {
    for (TzemUniteBlockGraph* bloc : blocs_)
        if (bloc->Conteneur() != nullptr) bloc->Conteneur()->RefreshCalques();
    Disposition();
}

TzemUniteBlockGraph* TzemBlockGraph::Bloc(const TzemParamsGraph& item) const {
    // Items are matched by address, so an equal copy of an item finds no block.
    for (TzemUniteBlockGraph* bloc : blocs_)
        if (&bloc->Item() == &item) return bloc;
    return nullptr;
}

TzemUniteBlockGraph& TzemBlockGraph::AjouterBloc(TzemParamsGraph& item, TzemPlage* plage, double amplitude) {
    int top = 0;
    // The starting place uses the raw Hauteur values: after blocks of 100 and 50 the new one goes
    // to y 150. They are scaled to the graph's height only when Disposition runs.
    for (const TzemUniteBlockGraph* bloc : blocs_) top += bloc->Item().Hauteur;
    auto* bloc = MakeChild<TzemUniteBlockGraph>(item, this);
    blocs_.push_back(bloc);
    bloc->setGeometry(0, top, width(), item.Hauteur);
    bloc->Construire(plage, amplitude);
    bloc->show();
    return *bloc;
}

void TzemBlockGraph::SupprimerBloc(const TzemParamsGraph& item) {
    TzemUniteBlockGraph* bloc = Bloc(item);
    if (bloc == nullptr) return;
    // Leaves the list before being deleted, so no dangling link stays in blocs_. The remaining
    // blocks keep their places until the next Disposition.
    std::erase(blocs_, bloc);
    std::unique_ptr<TzemUniteBlockGraph> libere(bloc);  // taken back from its Qt parent
}

void TzemBlockGraph::Vider() {
    while (!blocs_.empty()) SupprimerBloc(blocs_.back()->Item());
}

void TzemBlockGraph::MiseAJourBloc(const TzemParamsGraph& item, TTypeGraph type,
                                   const std::vector<std::string>* liste) {
    TzemUniteBlockGraph* bloc = Bloc(item);
    // tgNone stands for any kind; another value updates the block only if it is the item's own
    // kind.
    if (bloc == nullptr || (type != tgNone && type != item.TypeGraph)) return;
    if (liste != nullptr) bloc->SetListe(*liste);
    auto* vitesse = dynamic_cast<TzemCalqueEventVitesse*>(bloc->CalqueDonnees());
    if (vitesse == nullptr || item.Panneau() == nullptr) return;
    const std::string param = item.Panneau()->GetParam();
    // Characters 1 to 3 are the curve flags and 4 to 6 the reference speed, so seven are needed.
    // With "xONO090", the maximum and average curves show, the minimum does not, and ParamEntier
    // receives "090".
    if (param.size() < 7) return;
    vitesse->showVMax = param[1] == 'O';
    vitesse->showVMin = param[2] == 'O';
    vitesse->showVAvg = param[3] == 'O';
    vitesse->ligneRepere = ParamEntier(param.substr(4, 3));
    vitesse->RefreshCalque();
}

void TzemBlockGraph::Echange(int tagA, int tagB) {
    // The search runs to the end without stopping, so the last block with the tag wins; -1 means
    // none, and then nothing is swapped.
    const auto dernier = [this](int tag) {
        int found = -1;
        for (int i = 0; i < static_cast<int>(blocs_.size()); ++i)
            if (blocs_[static_cast<size_t>(i)]->Item().TypeGraph == tag) found = i;
        return found;
    };
    const int a = dernier(tagA);
    const int b = dernier(tagB);
    if (a < 0 || b < 0) return;
    std::swap(blocs_[static_cast<size_t>(a)], blocs_[static_cast<size_t>(b)]);
    Disposition();
}

void TzemBlockGraph::Disposition() {
    int total = 0;
    for (const TzemUniteBlockGraph* bloc : blocs_) total += bloc->Item().Hauteur;
    // Also prevents a division by zero below, when there are no blocks or all heights are 0.
    if (total == 0) return;
    int top = 0;
    for (TzemUniteBlockGraph* bloc : blocs_) {
        // Each block gets its share of height() - 1: in a graph 401 high, Hauteur 100 and 300 give
        // 100 and 300 pixels. The product is computed in long long so that it cannot overflow an
        // int, and the max keeps a graph of height 0 from giving a negative height.
        const int hauteur =
            std::max(0, static_cast<int>(static_cast<long long>(height() - 1) * bloc->Item().Hauteur / total));
        bloc->setGeometry(0, top, width(), hauteur);
        top += hauteur;
    }
}

void TzemBlockGraph::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Disposition();
}

}  // namespace karvelon
