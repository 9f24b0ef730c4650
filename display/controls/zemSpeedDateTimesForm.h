#pragma once
// The calendar pop-up of the date button: a month calendar, Valider and Annuler (pictures, bottom
// right) and "(vide)" (bottom left). Every change is written into the button's edit and reported
// by the button; Annuler puts back the date the edit held when the pop-up opened. It frees itself
// when it closes.
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include "tacho/model/zemDates.h"

class QCalendarWidget;
class QPushButton;

namespace karvelon {

class TzemSpeedDateTime;

class TFormSpeedDateTimeForm : public QFrame {
    Q_OBJECT
public:
    // Opens the pop-up for the button, one pixel below its bottom-left corner.
    static TFormSpeedDateTimeForm* Ouvrir(TzemSpeedDateTime& button);

    QCalendarWidget& Calendar() const { return *calendar_; }
    QPushButton& BitBtnValider() const { return *valider_; }
    QPushButton& BitBtnAnnuler() const { return *annuler_; }
    QPushButton& BoutonVide() const { return *vide_; }
    TDateTime DateInitiale() const { return dateInitiale_; }

    // What a click on a day of the calendar does.
    void CalendarClick(const QDate& date);

    // Use Ouvrir: the pop-up is a window of the button's window.
    explicit TFormSpeedDateTimeForm(TzemSpeedDateTime& button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(TDateTime date, bool close);

    QPointer<TzemSpeedDateTime> button_;
    TDateTime dateInitiale_ = 0;
    QCalendarWidget* calendar_;  // Qt children of the pop-up
    QPushButton* valider_;
    QPushButton* annuler_;
    QPushButton* vide_;
};

}  // namespace karvelon
