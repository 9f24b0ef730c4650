/*
 * Lays out a month as 42 one-day cells that share one plage, each cell offset by its index. Every
 * cell carries an activity layer and a day-code layer, and the query setter gives the same query
 * to all of them. Date changes and clicks come back from the plage and are passed on to the
 * owner's handlers. The plage and layers are members, whereas the cells, labels and scroll bar are
 * Qt children.
 */
#include "display/charts/uActiviteMois.h"

#include <QtWidgets/QLabel>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

// Cell i sits under entry i % 7, so the headings fit only when the first cell is a Monday.
constexpr const char* kJours[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};

}  // namespace

TActiviteMois::TActiviteMois(QWidget* parent) : TCustomVisualContainer(parent) {
    for (int c = 0; c < 7; ++c) labels_[static_cast<size_t>(c)] = MakeChild<QLabel>(ToQString(kJours[c]), this);
    plage_.SetAmplitudeMove(amMois);
    plage_.SetCorrectionPosition(true);
    plage_.SetEchelleStandard(true);
    plage_.SetDecalageJour(0);
    for (size_t i = 0; i < kCases; ++i) {
        TzemConteneur* cellule = MakeChild<TzemConteneur>(this);
        cellule->SetDecalage(static_cast<double>(i));
        cellule->SetAmplitude(1);
        cellule->SetMarges(17, 3, 0, 0);
        cellule->SetTitreFormat("dd/mm");
        cellule->SetzemPlage(&plage_);
        cases_[i] = cellule;
        jours_[i] = std::make_unique<TzemCalqueEventActiviteUnJour>();
        jours_[i]->SetParent(cellule);
        codes_[i] = std::make_unique<TzemCalqueEventActiviteCJ>();
        codes_[i]->SetPositionCodeJournee(pcjMois);
        codes_[i]->SetParent(cellule);
    }
    plage_.SetAmplitude(42);
    scrollBar_ = MakeChild<TzemNGScrollBar>(this);
    scrollBar_->setOrientation(Qt::Vertical);
    scrollBar_->SetzemPlage(&plage_);
    // The three relays test the owner's handler at call time, so it can be set, replaced or left
    // empty after construction.
    plage_.OnPositionChange = [this](TzemPlage&, TDateTime date) {
        if (OnPositionChange) OnPositionChange(*this, date);
    };
    plage_.OnCalqueClick = [this](TzemPlage&, TDateTime date) {
        if (OnCalqueClick) OnCalqueClick(*this, date);
    };
    plage_.OnCalqueDoubleClick = [this](TzemPlage&, TDateTime date) {
        if (OnCalqueDoubleClick) OnCalqueDoubleClick(*this, date);
    };
    resize(517, 258);
    Place();
}

TActiviteMois::~TActiviteMois() {
    // The layers leave their cells before the cells go.
    for (auto& calque : codes_) calque->SetParent(nullptr);
    for (auto& calque : jours_) calque->SetParent(nullptr);
}

TzemEventQuery* TActiviteMois::GetzemEventQuery() const { return jours_[0]->GetzemEventQuery(); }

void TActiviteMois::SetzemEventQuery(TzemEventQuery* query) {
    for (auto& calque : jours_) calque->SetzemEventQuery(query);
    for (auto& calque : codes_) calque->SetzemEventQuery(query);
}

void TActiviteMois::RefreshConteneurs() {
    for (TzemConteneur* cellule : cases_) cellule->RefreshCalques();
}

void TActiviteMois::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    Place();
}

// Whole-pixel division can leave a small gap at the right and bottom. At the initial 517 x 258, w
// is 497 / 7 = 71 and h is 238 / 6 = 39, so cell 10 (column 3, row 1) goes to x 213, y 59.
void TActiviteMois::Place() {
    const int w = (width() - 20) / 7;
    const int h = (height() - 20) / 6;
    for (int i = 0; i < kCases; ++i) cases_[static_cast<size_t>(i)]->setGeometry(w * (i % 7), 20 + h * (i / 7), w, h);
    for (int c = 0; c < 7; ++c) labels_[static_cast<size_t>(c)]->move(w * c, 0);
    scrollBar_->setGeometry(width() - 16, 20, 16, height() - 26);
}

}  // namespace karvelon
