#pragma once
// The calendar button placed beside an edit that holds a date: it reads and writes the edit's
// date and opens the calendar pop-up below itself.
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "tacho/model/zemDates.h"

namespace karvelon {

class TFormSpeedDateTimeForm;

class TzemSpeedDateTime : public QToolButton {
    Q_OBJECT
public:
    explicit TzemSpeedDateTime(QWidget* parent = nullptr);

    // The edit holding the date (not owned; forgotten when it is destroyed).
    QLineEdit* EditControl() const { return edit_; }
    void SetEditControl(QLineEdit* edit) { edit_ = edit; }
    // Read-only is "not enabled".
    bool ReadOnly() const { return !isEnabled(); }
    void SetReadOnly(bool value) { setEnabled(!value); }

    // 0 for an empty edit or an empty mask, the edit's date, today for a text that is no date.
    TDateTime GetDate() const;
    // Writes the date (empty for 0) into the edit, unless it is a plain edit that is read-only,
    // then gives the edit the focus when it and its parents are visible and it is enabled.
    void SetDate(TDateTime date);
    // Reports the edit's date by DateChange.
    void DoDateChange();
    // The pop-up while it is open.
    TFormSpeedDateTimeForm* Popup() const;

signals:
    void DateChange(double date);

private:
    void Open();

    QPointer<QLineEdit> edit_;
    QPointer<QWidget> popup_;
};

}  // namespace karvelon
