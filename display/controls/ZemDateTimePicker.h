#pragma once
// Date and time pickers that the model drives through two Variant properties (BoldDate and
// BoldTime: Null or a text empties that part, a number sets it), and the three small frames that
// hold one picker each.
#include <string>

#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>

#include "display/core/zemModelWatch.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

class TZemDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class TKind { dtkDate, dtkTime };

    explicit TZemDateTimePicker(QWidget* parent = nullptr);

    void SetKind(TKind kind);
    TDateTime Value() const;
    void SetValue(TDateTime value);

    // Read: the picker's date-time value. Write: Null or a text sets the date (or time) part to 0
    // and marks it empty; a number sets that part from it and clears the mark.
    TVariant BoldDate() const { return TVariant::FromDate(Value()); }
    void SetBoldDate(const TVariant& value);
    TVariant BoldTime() const { return TVariant::FromDate(Value()); }
    void SetBoldTime(const TVariant& value);
    bool DateEmpty() const { return dateEmpty_; }
    bool TimeEmpty() const { return timeEmpty_; }

    // Binds BoldDate (or BoldTime) to the member a path reaches from the handle's element: the
    // member's value is shown, the user's changes are written (handle not owned).
    void BindBoldDate(TModelReferenceHandle* handle, std::string expression);
    void BindBoldTime(TModelReferenceHandle* handle, std::string expression);

    void SetColor(const QColor& color);

protected:
    virtual void MarksChanged() {}

private:
    void Bind(TModelReferenceHandle* handle, std::string expression, bool date);
    void Display();
    void UserChanged();

    bool dateEmpty_ = false;
    bool timeEmpty_ = false;
    bool displaying_ = false;
    bool boundToDate_ = true;
    TModelMemberFollower follower_;
};

// The picker that can show a text while its date is empty.
class TZemJvDateTimePicker : public TZemDateTimePicker {
    Q_OBJECT
public:
    explicit TZemJvDateTimePicker(QWidget* parent = nullptr);
    void SetNoDateText(const QString& text);

protected:
    void MarksChanged() override;

private:
    QString noDateText_;
};

// ---- frames of 115 x 21 pixels holding a borderless panel and its picker ----

class TFrameDateTimePicker : public QFrame {
    Q_OBJECT
public:
    TZemDateTimePicker& Picker() const { return *picker_; }
    QFrame& Panel() const { return *panel_; }

protected:
    // anchored: the panel keeps its margins as the frame is resized; else it keeps its width.
    // noDateText: the picker shows it while its date is empty (none when empty).
    TFrameDateTimePicker(QWidget* parent, int panelWidth, bool anchored, const QString& noDateText = QString());
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* panel_;  // Qt children of the frame
    TZemDateTimePicker* picker_ = nullptr;
    int panelWidth_;
    bool anchored_;
};

class TFrameDateTimePickerDate : public TFrameDateTimePicker {
    Q_OBJECT
public:
    explicit TFrameDateTimePickerDate(QWidget* parent = nullptr);
};

class TFrameJvDateTimePickerDate : public TFrameDateTimePicker {
    Q_OBJECT
public:
    explicit TFrameJvDateTimePickerDate(QWidget* parent = nullptr);
};

class TFrameDateTimePickerHeure : public TFrameDateTimePicker {
    Q_OBJECT
public:
    explicit TFrameDateTimePickerHeure(QWidget* parent = nullptr);
};

}  // namespace karvelon
