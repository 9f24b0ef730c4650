/*
 * Shows a month calendar below a date button and sends each choice back through that button. The
 * constructor reads the edit's date before a choice can change it and keeps it for cancelling. Day
 * clicks and the three buttons all end in Choose, but only the buttons close the window, so
 * several days can be tried in turn.
 */
#include "display/controls/zemSpeedDateTimesForm.h"

#include <QtGui/QScreen>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "display/controls/zemGlyphs.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"

namespace karvelon {

TFormSpeedDateTimeForm* TFormSpeedDateTimeForm::Ouvrir(TzemSpeedDateTime& button) {
    // Owned by the button's window; it also deletes itself when it closes.
    auto* popup = MakeChild<TFormSpeedDateTimeForm>(button);
    // Placed before it is shown, because showEvent tests this position against the screen's edge.
    popup->move(button.mapToGlobal(QPoint(0, button.height())));
    popup->show();
    return popup;
}

TFormSpeedDateTimeForm::TFormSpeedDateTimeForm(TzemSpeedDateTime& button)
    : QFrame(button.window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      button_(&button),
      dateInitiale_(button.GetDate()),
      calendar_(MakeChild<QCalendarWidget>(this)),
      valider_(MakeChild<QPushButton>(this)),
      annuler_(MakeChild<QPushButton>(this)),
      vide_(MakeChild<QPushButton>(QStringLiteral("(vide)"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    valider_->setIcon(ZemGlyph(TZemGlyph::Valider));
    annuler_->setIcon(ZemGlyph(TZemGlyph::Annuler));
    // For an empty edit the calendar starts on today while dateInitiale_ stays 0, so cancelling
    // empties the edit again.
    calendar_->setSelectedDate(ToQDate(dateInitiale_ == 0 ? Aujourdhui() : dateInitiale_));
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(calendar_);
    auto* buttons = AddChildLayout<QHBoxLayout>(*layout);
    buttons->addWidget(vide_);
    buttons->addStretch();
    buttons->addWidget(valider_);
    buttons->addWidget(annuler_);
    connect(calendar_, &QCalendarWidget::clicked, this, &TFormSpeedDateTimeForm::CalendarClick);
    // Takes the selected day even if none was clicked: confirming at once on an empty edit writes
    // today.
    connect(valider_, &QPushButton::clicked, this, [this] { Choose(FromQDate(calendar_->selectedDate()), true); });
    connect(annuler_, &QPushButton::clicked, this, [this] { Choose(dateInitiale_, true); });
    connect(vide_, &QPushButton::clicked, this, [this] { Choose(0, true); });
}

void TFormSpeedDateTimeForm::CalendarClick(const QDate& date) { Choose(FromQDate(date), false); }

void TFormSpeedDateTimeForm::Choose(TDateTime date, bool close) {
    // If the button has been destroyed the choice is dropped, but the window can still close.
    if (button_ != nullptr) {
        button_->SetDate(date);
        // Must follow SetDate, since it reads the date back from the edit.
        button_->DoDateChange();
    }
    if (close) this->close();
}

void TFormSpeedDateTimeForm::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // The size is settled first because the edge test below uses width().
    resize(calendar_->sizeHint().width() + 2 * frameWidth(), sizeHint().height());
    const QScreen* screen = this->screen();
    if (button_ == nullptr || screen == nullptr) return;
    if (x() + width() > screen->geometry().right()) {
        // Aligns the right edges instead: with the button ending at 1900 and a pop-up 250 wide, x
        // becomes 1650.
        const int buttonRight = button_->mapToGlobal(QPoint(button_->width(), 0)).x();
        move(buttonRight - width(), y());
    }
}

}  // namespace karvelon
