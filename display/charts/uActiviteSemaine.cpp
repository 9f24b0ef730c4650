/*
 * Stacks seven one-day rows above a separate scale row, all inside a wheel frame that also holds
 * the scroll bar. Each row is offset by its index and has its own four layers; the setters loop
 * over the rows so that they share one plage and one query. The getters read the first row only,
 * which therefore stands for the whole week.
 */
#include "display/charts/uActiviteSemaine.h"

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr int kLargeurBarre = 16;

}  // namespace

TActiviteSemaine::TActiviteSemaine(QWidget* parent) : TCustomVisualContainer(parent) {
    frame_ = MakeChild<TFrameMouseWheel>(this);
    for (size_t jour = 0; jour < kJours; ++jour) CreeLigne(jour);
    ligneEchelle_ = MakeChild<TzemConteneur>(frame_);
    ligneEchelle_->SetAmplitude(1);
    // The margins 60 and 10 repeat those of CreeLigne; change them together, or the scale no
    // longer matches the rows.
    ligneEchelle_->SetMarges(0, 25, 60, 10);
    ligneEchelle_->SetTitrePosition(TTitrePosition::tpNone);
    ligneEchelle_->setFrameStyle(QFrame::NoFrame);
    echelle_ = std::make_unique<TzemCalqueEchelleTemps>();
    echelle_->SetParent(ligneEchelle_);
    scrollBar_ = MakeChild<TzemNGScrollBar>(frame_, Qt::Vertical);
    frame_->SetScrollBar(scrollBar_);
    resize(600, 400);
    Place();
}

TActiviteSemaine::~TActiviteSemaine() = default;

void TActiviteSemaine::CreeLigne(size_t jour) {
    TzemConteneur* ligne = MakeChild<TzemConteneur>(frame_);
    ligne->SetDecalage(static_cast<double>(jour));
    ligne->SetAmplitude(1);
    ligne->SetMarges(9, 5, 60, 10);
    ligne->SetTitreFormat("ddd dd/mm");
    lignes_[jour] = ligne;
    activites_[jour] = std::make_unique<TzemCalqueEventActivite>();
    activites_[jour]->ModeAffichage = ceamaDuree;
    activites_[jour]->TailleTexteContexte = 5;
    activites_[jour]->SetParent(ligne);
    codes_[jour] = std::make_unique<TzemCalqueEventActiviteCJ>();
    codes_[jour]->SetPositionCodeJournee(pcjJour);
    codes_[jour]->SetParent(ligne);
    repos_[jour] = std::make_unique<TzemCalqueEventReposJ>();
    // Rest marks start hidden; whoever wants them switches them on through CalqueReposJ.
    repos_[jour]->SetVisible(false);
    repos_[jour]->SetParent(ligne);
    evenements_[jour] = std::make_unique<TzemCalqueEventEvenement>();
    evenements_[jour]->SetParent(ligne);
}

void TActiviteSemaine::SetzemPlage(TzemPlage* plage) {
    for (TzemConteneur* ligne : lignes_) {
        ligne->SetzemPlage(plage);
        ligne->LogoEteHiverVisible = true;
    }
    ligneEchelle_->SetzemPlage(plage);
    scrollBar_->SetzemPlage(plage);
}

void TActiviteSemaine::SetzemEventQuery(TzemEventQuery* query) {
    // Only the first row's activity layer is compared, so a query set directly on another layer
    // goes unnoticed here.
    if (query == GetzemEventQuery()) return;
    for (size_t jour = 0; jour < kJours; ++jour) {
        activites_[jour]->SetzemEventQuery(query);
        codes_[jour]->SetzemEventQuery(query);
        repos_[jour]->SetzemEventQuery(query);
        evenements_[jour]->SetzemEventQuery(query);
    }
    echelle_->SetzemEventQuery(query);
}

void TActiviteSemaine::SetReadOnly(bool value) {
    // The rest layers are left out: they get the query but not the read-only flag.
    for (size_t jour = 0; jour < kJours; ++jour) {
        activites_[jour]->SetReadOnly(value);
        codes_[jour]->SetReadOnly(value);
        evenements_[jour]->SetReadOnly(value);
    }
}

void TActiviteSemaine::RefreshConteneurs() {
    for (TzemConteneur* ligne : lignes_) ligne->RefreshCalques();
    ligneEchelle_->RefreshCalques();
}

void TActiviteSemaine::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    Place();
}

// The rows share what remains after the scale and 4 spare pixels. At 600 x 400, largeur is 582 and
// r is 366 / 7 = 52, so the scale starts at y 364 and the scroll bar, also 364 high, stands at x
// 583.
void TActiviteSemaine::Place() {
    frame_->setGeometry(rect());
    const int largeur = frame_->width() - kLargeurBarre - 2;
    const int r = (frame_->height() - kHauteurEchelle - 4) / kJours;
    for (int jour = 0; jour < kJours; ++jour) lignes_[static_cast<size_t>(jour)]->setGeometry(0, r * jour, largeur, r);
    ligneEchelle_->setGeometry(0, r * kJours, largeur, kHauteurEchelle);
    scrollBar_->setGeometry(frame_->width() - kLargeurBarre - 1, 0, kLargeurBarre, r * kJours);
}

}  // namespace karvelon
