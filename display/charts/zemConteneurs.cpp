/*
 * Ties a Qt frame to a plage and a list of layers, none of them owned. Setters store a value, then
 * redo the title, repaint or call UpdateAmplitudeMax on the plage; notices from the plage arrive
 * in Update and refresh the title and the layers. Mouse events become a position, a shift state
 * and, for clicks, a date, and pass through the Dispatch methods to the layers. The zoom functions
 * at the end work from outside, through the public setters.
 */
#include "display/charts/zemConteneurs.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolTip>

#include "display/controls/zemQtSupport.h"
#include "display/core/zemChartsFormat.h"

namespace karvelon {

TMouseButton ToMouseButton(Qt::MouseButton button) {
    if (button == Qt::RightButton) return mbRight;
    if (button == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
    if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
    if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
    return shift;
}

TzemConteneur::TzemConteneur(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    PlaceTitre();
}

TzemConteneur::~TzemConteneur() {
    // The layers are links and may outlive the container, so their back pointers are cleared
    // before it goes.
    for (TzemCalque* calque : calques_) calque->conteneur_ = nullptr;
    if (plage_ != nullptr) plage_->Detach(this);
}

void TzemConteneur::Lie(TzemCalque& calque) {
    calque.conteneur_ = this;
    calques_.push_back(&calque);
    if (calque.GetShowHint()) AppliqueBulle();
    update();
}

void TzemConteneur::Delie(TzemCalque& calque) {
    std::erase(calques_, &calque);
    calque.conteneur_ = nullptr;
    if (calque.GetShowHint()) AppliqueBulle();
    update();
}

void TzemConteneur::SetzemPlage(TzemPlage* value) {
    if (value == plage_) return;
    // Detaching from the old plage first means the container observes at most one plage at a time.
    if (plage_ != nullptr) plage_->Detach(this);
    plage_ = value;
    if (plage_ != nullptr) plage_->Attach(this);
    UpdateTitre();
}

void TzemConteneur::SetDecalage(double value) {
    if (value == decalage_) return;
    decalage_ = value;
    UpdateTitre();
    if (plage_ != nullptr) plage_->UpdateAmplitudeMax();
}

void TzemConteneur::SetAmplitude(double value) {
    if (value == amplitude_) return;
    amplitude_ = value;
    if (plage_ != nullptr) plage_->UpdateAmplitudeMax();
    update();
}

void TzemConteneur::SetMarge(int TMarge::*which, int value) {
    marge_.*which = value;
    update();
}

void TzemConteneur::SetMarges(int haut, int bas, int gauche, int droite) {
    // TMarge declares Droite before Gauche, while the parameters come left then right; naming the
    // fields keeps the two from being swapped.
    marge_ = TMarge{.Haut = haut, .Bas = bas, .Droite = droite, .Gauche = gauche};
    update();
}

void TzemConteneur::SetTitrePosition(TTitrePosition value) {
    if (value == titrePosition_) return;
    titrePosition_ = value;
    PlaceTitre();
    UpdateTitre();
}

void TzemConteneur::SetTitreFormat(const std::string& value) {
    if (value == titreFormat_) return;
    titreFormat_ = value;
    PlaceTitre();
    UpdateTitre();
}

void TzemConteneur::SetTitreComplement(const std::string& value) {
    titreComplement_ = value;
    UpdateTitre();
}

void TzemConteneur::PlaceTitre() {
    switch (titrePosition_) {
        case TTitrePosition::tpLeft:
            titrePos_ = QPoint(4, 4);
            titreVisible_ = true;
            break;
        case TTitrePosition::tpCenter:
            titrePos_ = QPoint(width() / 2 - fontMetrics().horizontalAdvance(ToQString(titreFormat_)) / 2, 4);
            titreVisible_ = true;
            break;
        case TTitrePosition::tpNone:
            titreVisible_ = false;
            break;
        default:
            break;
    }
    update();
}

void TzemConteneur::UpdateTitre() {
    if (plage_ == nullptr) {
        titre_ = "manque zemPlage ...";
        update();
        return;
    }
    const TDateTime debut = plage_->GetDebut() + decalage_;
    // With a start of zero or less titreDate_ keeps its former text. A scale that is not standard
    // empties it, so the title is then the complement alone. A centred title names the middle of
    // the window: start 100 with amplitude 1 formats 100.5, noon of that day.
    if (debut > 0) {
        if (!plage_->GetEchelleStandard()) {
            titreDate_.clear();
        } else if (titrePosition_ == TTitrePosition::tpLeft) {
            titreDate_ = FormatDateCharts(titreFormat_, debut);
        } else if (titrePosition_ == TTitrePosition::tpCenter) {
            titreDate_ = FormatDateCharts(titreFormat_, debut + amplitude_ / 2);
        }
    }
    titre_ = titreDate_ + titreComplement_;
    update();
}

void TzemConteneur::RefreshCalques() {
    UpdateTitre();
    for (TzemCalque* calque : calques_) calque->RefreshCalque();
    update();
}

bool TzemConteneur::IsVisible() const {
    // The climb remembers in enfant the page it came through, to compare it with the current page
    // of a tab widget met higher up. For a container in page P, enfant becomes P, stays P while
    // passing the tab widget's inner stack, and is then tested against currentWidget(). Reaching a
    // window ends the climb with true.
    const QWidget* enfant = this;
    for (const QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (parent->isWindow()) return true;
        if (const auto* onglets = qobject_cast<const QTabWidget*>(parent);
            onglets != nullptr && onglets->currentWidget() != enfant) {
            return false;
        }
        // A page of a tab widget sits in its stack: the page is the child of the stack.
        if (parent->parentWidget() == nullptr || qobject_cast<const QTabWidget*>(parent->parentWidget()) == nullptr)
            enfant = parent;
    }
    return true;
}

void TzemConteneur::Update(ISubject* subject, TSubjectStatus* status) {
    // A plage that is going away is dropped without Detach, and before UpdateTitre, which would
    // otherwise still read it.
    if (subject == plage_ && dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        plage_ = nullptr;
        UpdateTitre();
        return;
    }
    RefreshCalques();
}

// ---- dispatch ----

void TzemConteneur::DispatchClick(TDateTime date) {
    if (plage_ != nullptr) plage_->CalqueClick(date);
    for (TzemCalque* calque : calques_) {
        if (calque->IsClickIgnore() || !calque->CanCalqueClick()) continue;
        calque->DoCalqueClick();
        return;
    }
}

void TzemConteneur::DispatchDblClick(TDateTime date) {
    if (plage_ != nullptr) {
        // A double click in a side margin gives a date outside the window, which the plage does
        // not receive. Both ends count: start 100 and amplitude 0.25 accept 100 up to 100.25.
        const TDateTime debut = plage_->GetDebut() + decalage_;
        if (debut <= date && date <= debut + amplitude_) plage_->CalqueDoubleClick(date);
    }
    for (TzemCalque* calque : calques_) {
        if (!calque->CanCalqueDblClick()) continue;
        calque->DoCalqueDblClick();
        return;
    }
}

void TzemConteneur::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    for (TzemCalque* calque : calques_) {
        if (!calque->CanCalqueMouseDown(button, shift, x, y)) continue;
        calque->DoCalqueMouseDown(button, shift, x, y);
        return;
    }
}

void TzemConteneur::DispatchMouseMove(TShiftState shift, int x, int y) {
    // The loop goes on after a handler has run, so it walks a copy: a handler that links or
    // unlinks a layer would invalidate iterators into calques_.
    const std::vector<TzemCalque*> calques = calques_;
    for (TzemCalque* calque : calques) {
        if (calque->CanCalqueMouseMove(shift, x, y)) calque->DoCalqueMouseMove(shift, x, y);
    }
}

void TzemConteneur::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    for (TzemCalque* calque : calques_) {
        if (!calque->CanCalqueMouseUp(button, shift, x, y)) continue;
        calque->DoCalqueMouseUp(button, shift, x, y);
        return;
    }
}

void TzemConteneur::DispatchContextPopup(QPoint pos, bool& handled) {
    for (TzemCalque* calque : calques_) {
        if (!calque->CanCalqueContextPopup(pos)) continue;
        calque->DoCalqueContextPopup(pos, handled);
        return;
    }
}

// ---- Hints and cursor ----

std::string TzemConteneur::Bulle() const {
    for (auto it = calques_.rbegin(); it != calques_.rend(); ++it) {
        if ((*it)->GetShowHint() && !(*it)->GetHint().empty()) return (*it)->GetHint();
    }
    return {};
}

void TzemConteneur::AppliqueBulle() {
    const std::string bulle = Bulle();
    const QString texte = bulle.empty() ? QString() : Qt::convertFromPlainText(ToQString(bulle), Qt::WhiteSpaceNormal);
    if (texte == toolTip()) return;
    setToolTip(texte);
    // Changing the tool tip text does not alter a tip already on screen, so an open one is hidden,
    // or shown again with the new text at the last mouse position.
    if (texte.isEmpty()) QToolTip::hideText();
    else if (QToolTip::isVisible()) QToolTip::showText(mapToGlobal(lastMousePos_), texte, this);
}

void TzemConteneur::AppliqueCurseur(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) unsetCursor();
    else setCursor(shape);
}

// ---- Qt events ----

TDateTime TzemConteneur::DateSouris(int x) const {
    // The pixel is mapped linearly onto the window between the side margins. With width 240, both
    // margins 20 and amplitude 1, x = 70 gives (70 - 20) / 200 = 0.25, six hours after the start;
    // an x in the left margin gives a date before it. A drawing width of zero returns the start
    // instead of dividing by it.
    if (plage_ == nullptr) return 0;
    const int rwidth = width() - marge_.Gauche - marge_.Droite;
    if (rwidth == 0) return plage_->GetDebut() + decalage_;
    return plage_->GetDebut() + decalage_ + amplitude_ * (x - marge_.Gauche) / rwidth;
}

void TzemConteneur::mousePressEvent(QMouseEvent* event) {
    lastMousePos_ = event->position().toPoint();
    LastShift = ToShiftState(event->modifiers());
    pressed_ = event->button() == Qt::LeftButton;
    DispatchMouseDown(ToMouseButton(event->button()), LastShift, lastMousePos_.x(), lastMousePos_.y());
}

void TzemConteneur::mouseMoveEvent(QMouseEvent* event) {
    lastMousePos_ = event->position().toPoint();
    const TShiftState shift = ToShiftState(event->modifiers());
    for (TzemCalque* calque : calques_) {
        if (auto* calqueEvent = dynamic_cast<TzemCalqueEvent*>(calque))
            calqueEvent->MouseMovePosition(shift, lastMousePos_.x(), lastMousePos_.y());
    }
    DispatchMouseMove(shift, lastMousePos_.x(), lastMousePos_.y());
}

void TzemConteneur::mouseReleaseEvent(QMouseEvent* event) {
    lastMousePos_ = event->position().toPoint();
    // Letting go outside the widget gives up the click. Qt sends the second press of a double
    // click to mouseDoubleClickEvent, which leaves pressed_ false, so the second release raises no
    // further click. A click is dispatched before the mouse-up of the same release.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(lastMousePos_);
    pressed_ = false;
    if (click) DispatchClick(DateSouris(lastMousePos_.x()));
    DispatchMouseUp(ToMouseButton(event->button()), ToShiftState(event->modifiers()), lastMousePos_.x(),
                    lastMousePos_.y());
}

void TzemConteneur::mouseDoubleClickEvent(QMouseEvent* event) {
    lastMousePos_ = event->position().toPoint();
    DispatchDblClick(DateSouris(lastMousePos_.x()));
}

void TzemConteneur::contextMenuEvent(QContextMenuEvent* event) {
    bool handled = false;
    DispatchContextPopup(event->pos(), handled);
    // An event that is not accepted goes on to the parent widget, which can then offer its own
    // menu.
    event->setAccepted(handled);
}

void TzemConteneur::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    RefreshCalques();
}

void TzemConteneur::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    RefreshCalques();
}

void TzemConteneur::PaintLogoEteHiver(QPainter& painter) {
    if (!LogoEteHiverVisible || plage_ == nullptr) return;
    const int code = DayOfTimeChange(plage_->GetDebut() + decalage_);
    if (code == 0) return;
    const QImage image = ChartImage(code == 1 ? "BMP_ETE_HIVER" : "BMP_HIVER_ETE");
    if (image.isNull()) return;
    QPixmap pixmap = QPixmap::fromImage(image);
    // White pixels become transparent, so the frame's background shows around the logo.
    pixmap.setMask(pixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
    painter.drawPixmap(3, 16, pixmap);
}

void TzemConteneur::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (titreVisible_) {
        painter.setPen(palette().color(QPalette::WindowText));
        // titrePos_ is the top left corner of the text, while drawText expects the baseline at
        // this point, hence the added ascent.
        painter.drawText(titrePos_.x(), titrePos_.y() + fontMetrics().ascent(), ToQString(titre_));
    }
    PaintLogoEteHiver(painter);
    // Layers are drawn in list order, so later ones cover earlier ones as well as the title and
    // logo. save and restore keep one layer's pen, clip or transform from reaching the next.
    const std::vector<TzemCalque*> calques = calques_;
    for (TzemCalque* calque : calques) {
        if (!calque->GetVisible()) continue;
        painter.save();
        calque->Paint(painter);
        painter.restore();
    }
}

// ---- zoom ----

void ConteneurZoomPlus(TzemConteneur& conteneur) {
    // The old amplitude is read first because SetAmplitude overwrites it. From a = 1 the amplitude
    // becomes 0.5 and the position moves on by (1 - 0.5) / 2 = 0.25, so a window from 100 to 101
    // becomes 100.25 to 100.75, still centred on 100.5.
    const double a = conteneur.GetAmplitude();
    conteneur.SetAmplitude(a * 0.5);
    if (TzemPlage* plage = conteneur.GetzemPlage())
        plage->SetPositionAffectee(plage->GetPositionAffectee() + (a - a * 0.5) / 2);
}

void ConteneurZoomMoins(TzemConteneur& conteneur) {
    // The reverse step: from a = 0.5 the amplitude becomes 1 and the position moves back by 0.25.
    const double a = conteneur.GetAmplitude();
    conteneur.SetAmplitude(a / 0.5);
    if (TzemPlage* plage = conteneur.GetzemPlage())
        plage->SetPositionAffectee(plage->GetPositionAffectee() - (a / 0.5 - a) / 2);
}

}  // namespace karvelon
