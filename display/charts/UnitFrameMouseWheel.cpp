/*
 * Gathers wheel turns and turns them into scrolling at a limited pace. Turns arrive through the
 * frame's own handler or through an event filter on the bar, and both paths only add to a count in
 * Molette. The bar moves in Tick, which the timer calls between a show and a hide event.
 */
#include "display/charts/UnitFrameMouseWheel.h"

#include <QtGui/QWheelEvent>

#include "display/charts/zemScrollBars.h"

namespace karvelon {

namespace {

constexpr int kAngleParPas = 120;  // eighths of a degree in one wheel step

}  // namespace

TFrameMouseWheel::TFrameMouseWheel(QWidget* parent) : QFrame(parent), timer_(this) {
    timer_.setInterval(kIntervalle);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

TFrameMouseWheel::~TFrameMouseWheel() { SetScrollBar(nullptr); }

void TFrameMouseWheel::SetScrollBar(TzemNGScrollBar* value) {
    if (value == scrollBar_) return;
    if (scrollBar_ != nullptr) {
        scrollBar_->removeEventFilter(this);
        // If this handler stayed, the end of the old bar would clear the pointer to the new one.
        QObject::disconnect(scrollBar_, &QObject::destroyed, this, nullptr);
    }
    scrollBar_ = value;
    if (scrollBar_ == nullptr) return;
    scrollBar_->installEventFilter(this);
    QObject::connect(scrollBar_, &QObject::destroyed, this, [this] { scrollBar_ = nullptr; });
}

void TFrameMouseWheel::Tick() {
    if (occupe_) return;
    // Held during Scroll, so a Tick called from inside it returns at once and leaves the count
    // alone.
    occupe_ = true;
    // With 29 steps this gives 2 units, with -9 it gives 0.
    const int pas = compteur_ / kPasParUnite;
    compteur_ = 0;
    if (scrollBar_ != nullptr && pas != 0) {
        int cible = scrollBar_->value() + pas;
        scrollBar_->Scroll(scPosition, cible);
    }
    occupe_ = false;
}

void TFrameMouseWheel::Molette(const QWheelEvent& event) {
    angleReste_ -= event.angleDelta().y();  // turning down gives a negative angle
    const int pas = angleReste_ / kAngleParPas;
    // Keeps the unfinished part: two events of -60 make one step, and a single -180 makes one step
    // and leaves 60.
    angleReste_ -= pas * kAngleParPas;
    compteur_ += pas;
}

void TFrameMouseWheel::wheelEvent(QWheelEvent* event) {
    Molette(*event);
    event->accept();
}

bool TFrameMouseWheel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollBar_ && event->type() == QEvent::Wheel) {
        Molette(*static_cast<QWheelEvent*>(event));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TFrameMouseWheel::enterEvent(QEnterEvent* event) {
    compteur_ = 0;
    angleReste_ = 0;
    QFrame::enterEvent(event);
}

void TFrameMouseWheel::showEvent(QShowEvent* event) {
    timer_.start();
    QFrame::showEvent(event);
}

void TFrameMouseWheel::hideEvent(QHideEvent* event) {
    timer_.stop();
    QFrame::hideEvent(event);
}

}  // namespace karvelon
