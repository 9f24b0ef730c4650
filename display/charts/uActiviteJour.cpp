/*
 * Shows a day's activity in one chart, or in two stacked ones for a vehicle, with zoom buttons in
 * the corner. The owner type decides which charts exist, and changing it destroys and rebuilds
 * them. Queries, the read-only flag and the date window are kept in members, so charts built later
 * take them over, while the query and read-only setters also pass new values to the charts already
 * there. The first chart leads the zoom; the second and the optional block graph follow it.
 */
#include "display/charts/uActiviteJour.h"

#include "display/charts/zemBlockGraph.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr int kTailleBouton = 15;

TzemSpeedButton* BoutonZoom(QWidget* parent, const char* glyphe, const char* name) {
    auto* bouton = MakeChild<TzemSpeedButton>(parent);
    bouton->setObjectName(QString::fromLatin1(name));
    // The minus sign U+2212 is outside Latin-1, so the label is read as UTF-8, unlike the plain
    // ASCII object name.
    bouton->setText(QString::fromUtf8(glyphe));
    bouton->setFixedSize(kTailleBouton, kTailleBouton);
    SetSuperpose(*bouton);  // in the chart's top right corner
    return bouton;
}

}  // namespace

TActiviteJour::TActiviteJour(QWidget* parent) : TCustomVisualContainer(parent) {
    zoomPlus_ = BoutonZoom(this, "+", "BitBtnZoomPlus");
    zoomMoins_ = BoutonZoom(this, "\u2212", "BitBtnZoomMoins");
    QObject::connect(zoomPlus_, &QToolButton::clicked, this, [this] { ZoomPlusClick(); });
    QObject::connect(zoomMoins_, &QToolButton::clicked, this, [this] { ZoomMoinsClick(); });
    resize(500, 200);
    // Qt delays the resize event of a hidden widget until it is shown, so the layout is done here
    // directly.
    Place();
}

TActiviteJour::~TActiviteJour() = default;

void TActiviteJour::SetTypeProprietaire(TTypeProprietaire value) {
    if (value == typeProprietaire_) return;
    typeProprietaire_ = value;
    CreeJoursInternes();
}

// Builds one chart and gives it the current window, read-only state and event query. The activity
// queries are left to the caller, because they differ between the two charts.
std::unique_ptr<TActiviteJourInterne> TActiviteJour::CreeJourInterne(const char* name) {
    auto interne = std::make_unique<TActiviteJourInterne>(this);
    interne->setObjectName(QString::fromLatin1(name));
    interne->Loaded();
    TzemConteneur& conteneur = interne->Conteneur();
    conteneur.SetzemPlage(plage_);
    conteneur.LogoEteHiverVisible = true;
    // OnMouseMove is looked up at each move, so a handler set or replaced after the chart was
    // built still works.
    auto mouvement = [this](TzemCalqueEvent& calque, TShiftState, int, int, TDateTime date) {
        if (OnMouseMove) OnMouseMove(calque, date);
    };
    for (TzemCalqueEvent* calque : std::initializer_list<TzemCalqueEvent*>{
             &interne->CalqueActivite(), &interne->CalqueCJ(), &interne->CalqueEvenement()}) {
        calque->SetReadOnly(readOnly_);
        calque->OnMouseMovePosition = mouvement;
    }
    interne->CalqueEvenement().SetzemEventQuery(query_);
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    interne->show();
    return interne;
}

// The old charts go first, so an owner type other than driver or vehicle leaves both pointers
// null. The rest of the class therefore tests them before use.
void TActiviteJour::CreeJoursInternes() {
    interne2_.reset();
    interne1_.reset();
    if (typeProprietaire_ != tpConducteur && typeProprietaire_ != tpVehicule) return;
    interne1_ = CreeJourInterne("ActiviteJourInterne1");
    LieRequete(interne1_.get(), query_);
    if (typeProprietaire_ == tpVehicule) {
        interne2_ = CreeJourInterne("ActiviteJourInterne2");
        interne2_->CalqueActivite().SetNoHeightChange(true);
        LieRequete(interne2_.get(), queryConvoyeur_);
    }
    interne1_->lower();
    Place();
}

// A null chart is accepted because queries may be set before any chart exists; CreeJoursInternes
// links them later. The event layer is left out, as it takes query_ in both charts.
void TActiviteJour::LieRequete(TActiviteJourInterne* interne, TzemEventQuery* query) {
    if (interne == nullptr) return;
    interne->CalqueActivite().SetzemEventQuery(query);
    interne->CalqueCJ().SetzemEventQuery(query);
}

void TActiviteJour::SetzemEventQuery(TzemEventQuery* value) {
    if (value == query_) return;
    query_ = value;
    LieRequete(interne1_.get(), value);
    // The event icons of both slots come from the driver slot's query, as when they were built.
    for (TActiviteJourInterne* interne : {interne1_.get(), interne2_.get()}) {
        if (interne != nullptr) interne->CalqueEvenement().SetzemEventQuery(value);
    }
}

void TActiviteJour::SetzemEventQueryConvoyeur(TzemEventQuery* value) {
    if (value == queryConvoyeur_) return;
    queryConvoyeur_ = value;
    LieRequete(interne2_.get(), value);
}

void TActiviteJour::SetReadOnly(bool value) {
    readOnly_ = value;
    for (TActiviteJourInterne* interne : {interne1_.get(), interne2_.get()}) {
        if (interne == nullptr) continue;
        interne->CalqueActivite().SetReadOnly(value);
        interne->CalqueCJ().SetReadOnly(value);
    }
    // The block graph is optional at both levels: the parameters may be absent, or present without
    // a graph.
    if (paramsBlockGraph_ != nullptr && paramsBlockGraph_->GetZemBlockGraph() != nullptr)
        paramsBlockGraph_->GetZemBlockGraph()->SetReadOnly(value);
}

void TActiviteJour::RefreshConteneurs() {
    for (TActiviteJourInterne* interne : {interne1_.get(), interne2_.get()}) {
        if (interne != nullptr) interne->Conteneur().RefreshCalques();
    }
    if (paramsBlockGraph_ != nullptr) paramsBlockGraph_->RefreshGraphes();
}

void TActiviteJour::ZoomPlusClick() { Zoom(true); }
void TActiviteJour::ZoomMoinsClick() { Zoom(false); }

// The limits are tested on the first chart alone. The second copies the resulting amplitude
// instead of zooming by itself, so the two can't drift apart. At a limit nothing zooms, but the
// buttons are still brought up to date.
void TActiviteJour::Zoom(bool plus) {
    if (interne1_ == nullptr) return;
    TzemConteneur& premier = interne1_->Conteneur();
    const double a = premier.GetAmplitude();
    if (plus ? a > kAmplitudeMin : a < kAmplitudeMax) {
        if (plus) ConteneurZoomPlus(premier);
        else ConteneurZoomMoins(premier);
        if (interne2_ != nullptr) {
            interne2_->Conteneur().SetAmplitude(premier.GetAmplitude());
            interne2_->Conteneur().RefreshCalques();  // the window moved before it grew or shrank
        }
        if (paramsBlockGraph_ != nullptr) {
            if (plus) paramsBlockGraph_->ZoomPlus();
            else paramsBlockGraph_->ZoomMoins();
        }
    }
    EtatBoutons();
}

// Needs the first chart; Zoom returns before this call when there is none.
void TActiviteJour::EtatBoutons() {
    const double a = interne1_->Conteneur().GetAmplitude();
    zoomPlus_->setEnabled(a > kAmplitudeMin);
    zoomMoins_->setEnabled(a < kAmplitudeMax);
}

void TActiviteJour::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    Place();
}

// With two charts and a height of 200, the first gets 200 * 5 / 9 = 111 and the second the
// remaining 89, so rounding leaves no gap. At a width of 500 the minus button starts at 483 and
// the plus button covers 467 to 481, one pixel apart.
void TActiviteJour::Place() {
    if (interne1_ != nullptr) {
        // The driver slot keeps five ninths of the height over the co-driver slot.
        const int haut = interne2_ != nullptr ? height() * 5 / 9 : height();
        interne1_->setGeometry(0, 0, width(), haut);
        if (interne2_ != nullptr) interne2_->setGeometry(0, haut, width(), height() - haut);
    }
    zoomMoins_->move(width() - kTailleBouton - 2, 2);
    zoomPlus_->move(width() - 2 * kTailleBouton - 3, 2);
    // Charts built after the buttons are stacked above them, so the buttons are brought back to
    // the front at each layout.
    zoomPlus_->raise();
    zoomMoins_->raise();
}

}  // namespace karvelon
