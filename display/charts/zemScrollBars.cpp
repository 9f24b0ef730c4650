/*
 * Converts between a plage's position and the bar's integer value, both ways. User actions and the
 * thumb drop go through Scroll, which runs OnScroll and then moves the plage; notifications from
 * the plage reach Update, which sets range and thumb again. The bar counts month indexes in month
 * mode, hours in day mode and whole position units otherwise, while an unbounded plage is moved by
 * steps.
 */
#include "display/charts/zemScrollBars.h"

#include <algorithm>
#include <cmath>

namespace karvelon {

namespace {

// Rounded half to even; 0 when out of range.
int Arrondi(double value) {
    // The 2.0e9 limit is below the largest 32-bit int, 2147483647, so the cast cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9) return 0;
    return static_cast<int>(DelphiRound(value));
}

}  // namespace

TzemNGScrollBar::TzemNGScrollBar(QWidget* parent, Qt::Orientation orientation)
    : QScrollBar(orientation, parent) {
    setRange(0, 10000);
    setValue(5000);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        int pos = sliderPosition();
        Scroll(scPosition, pos);
    });
}

TzemNGScrollBar::~TzemNGScrollBar() {
    if (plage_ != nullptr) plage_->Detach(this);
}

void TzemNGScrollBar::SetzemPlage(TzemPlage* value) {
    if (value == plage_) return;
    if (plage_ != nullptr) plage_->Detach(this);
    plage_ = value;
    if (plage_ == nullptr) return;
    if (plage_->GetAmplitudeMove() == amSemaine) SetLargeChange(7);
    if (plage_->GetAmplitudeMove() == amJour) SetLargeChange(24);
    plage_->Attach(this);
    UpdatePosition();  // follows the plage at once, not only from its next move
}

void TzemNGScrollBar::Update(ISubject* subject, TSubjectStatus* status) {
    // A plage being removed is only forgotten, since a later Detach would go through a dead
    // pointer.
    if (subject == plage_ && dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        plage_ = nullptr;
        return;
    }
    UpdatePosition();
}

void TzemNGScrollBar::UpdateMois() {
    const int mini = MoisIndex(plage_->GetPositionMin());
    const int maxi = MoisIndex(plage_->GetPositionMax());
    // Joining both ranges first keeps setValue from being clamped by the old one: going from
    // 10..20 to 30..40 at position 35, the bar takes 35 within 10..40, then narrows around it.
    setRange(std::min(minimum(), mini), std::max(maximum(), maxi));
    setValue(MoisIndex(plage_->GetPositionAffectee()));
    setRange(mini, maxi);
}

void TzemNGScrollBar::UpdatePosition() {
    if (plage_ == nullptr) return;
    if (plage_->IsSansLimites()) {
        if (plage_->GetEchelleStandard()) setValue(5000);
        return;
    }
    if (plage_->GetAmplitudeMove() == amMois) {
        UpdateMois();
        return;
    }
    setRange(0, 1000000000);
    const double echelle = plage_->GetAmplitudeMove() == amJour ? 24 : 1;
    const int mini = Arrondi(plage_->GetPositionMin() * echelle);
    // The last position leaves a whole amplitude before the end: in day mode, a maximum of 10 and
    // an amplitude of 2 give (10 - 2) * 24 = 192.
    const int maxi = Arrondi((plage_->GetPositionMax() - plage_->GetAmplitude()) * echelle);
    // An amplitude longer than the bounds would put maxi below mini; the bar then has one
    // position, mini.
    setRange(mini, std::max(mini, maxi));
    setValue(Arrondi(plage_->GetPositionAffectee() * echelle));
}

void TzemNGScrollBar::OnAction(int action) {
    // Qt emits actionTriggered with the slider position already moved but value() still old, so
    // this is the proposed position.
    int pos = sliderPosition();
    switch (action) {
        case SliderSingleStepSub: Scroll(scLineUp, pos); break;
        case SliderSingleStepAdd: Scroll(scLineDown, pos); break;
        case SliderPageStepSub: Scroll(scPageUp, pos); break;
        case SliderPageStepAdd: Scroll(scPageDown, pos); break;
        case SliderToMinimum: Scroll(scTop, pos); break;
        case SliderToMaximum: Scroll(scBottom, pos); break;
        case SliderMove: Scroll(scTrack, pos); break;
        default: break;
    }
}

void TzemNGScrollBar::ScrollBorne(TScrollCode code, int scrollPos) {
    const TAmplitudeMove mode = plage_->GetAmplitudeMove();
    const bool ligne = code == scLineUp || code == scLineDown;
    if (mode == amSemaine || (mode == amJour && !ligne)) {
        // setValue clamps the proposal to the range, so value() is read back instead: in day mode
        // 36 becomes position 1.5.
        setValue(scrollPos);
        if (ligne) plage_->CorrectionAffectation = false;
        plage_->SetPositionAffectee(mode == amJour ? value() / 24.0 : value());
        return;
    }
    if (code == scLineUp) plage_->LignePrecedente();
    if (code == scLineDown) plage_->LigneSuivante();
    if (code == scPageUp) plage_->PagePrecedente();
    if (code == scPageDown) plage_->PageSuivante();
}

void TzemNGScrollBar::Scroll(TScrollCode code, int& scrollPos) {
    // The handler runs even without a plage and may change scrollPos before it is used below.
    if (OnScroll) OnScroll(*this, code, scrollPos);
    if (plage_ == nullptr) return;
    const bool sansLimites = plage_->IsSansLimites();
    switch (code) {
        case scLineUp: case scLineDown: case scPageUp: case scPageDown:
            if (!sansLimites) {
                ScrollBorne(code, scrollPos);
            } else if (code == scLineUp) {
                plage_->LignePrecedente();
            } else if (code == scLineDown) {
                plage_->LigneSuivante();
            } else if (code == scPageUp) {
                plage_->PagePrecedente();
            } else {
                plage_->PageSuivante();
            }
            break;
        case scPosition:
            // An unbounded plage would read the thumb as a day of the early 1900s: ignored.
            if (sansLimites) {
                UpdatePosition();
                break;
            }
            setValue(scrollPos);
            if (plage_->GetAmplitudeMove() == amMois) {
                plage_->SetPositionAffectee(DebutMoisIndex(value()));
            } else {
                plage_->SetPositionAffectee(plage_->GetAmplitudeMove() == amJour ? value() / 24.0 : value());
            }
            break;
        case scTop: plage_->PageDebut(); break;
        case scBottom: plage_->PageFin(); break;
        // scTrack ends here: dragging only informs OnScroll, and the plage moves when the release
        // sends scPosition.
        default: break;
    }
}

}  // namespace karvelon
