#pragma once
// The model-bound memo of the long texts: it shows the member's text as plain text, keeps what is
// typed as a pending value no longer than the member's declared length, and writes it when the
// focus leaves (Escape drops it). SetControlReadOnly locks it.
#include <string>

#include <QtWidgets/QPlainTextEdit>

#include "display/controls/zemSaisieEnCours.h"
#include "display/core/zemModelWatch.h"

namespace karvelon {

class TzemBoldMemo : public QPlainTextEdit, public IZemSaisieEnCours {
    Q_OBJECT
public:
    explicit TzemBoldMemo(QWidget* parent = nullptr);
    ~TzemBoldMemo() override;

    // The handle is not owned (forgotten when destroyed); the expression is a member path from
    // its element.
    void SetBoldHandle(TModelReferenceHandle* handle);
    void SetExpression(std::string expression);

    // Read-only for the user, whatever the element allows.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The background colour chosen by the form (invalid: the style's).
    void SetColor(const QColor& color);
    // The member's declared length; 0 for none.
    int MaxLength() const;

    bool HasPendingValue() const { return pending_; }
    bool EcritSaisieEnCours() override;
    // Shows the element again (the follower calls it whenever the element or its member changes).
    void Display();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged();
    // Writes the pending value; false with the reason when the model refuses it.
    bool WritesPending(QString& message);

    TModelMemberFollower follower_;
    bool readOnly_ = false;
    QColor color_;
    bool displaying_ = false;
    bool pending_ = false;
};

}  // namespace karvelon
