#pragma once
// Model-bound single-line edits. TLocalizerBoldCustomEdit is the binding every bound edit shares:
// it follows a reference handle and a member path, shows the member's text, hands each change to
// a pending value and writes it when the focus leaves (Escape drops it). TLocalizerBoldEdit is
// the plain edit; the masked ones are in zemBoldMaskEdits.h.
#include <string>

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

#include "display/controls/zemSaisieEnCours.h"
#include "display/core/zemModelWatch.h"

class QToolButton;

namespace karvelon {

enum class TBoldEditButtonStyle { bbsNone, bbsCombo, bbsEllipsis, bbsCustom };
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TLocalizerBoldCustomEdit : public QLineEdit, public IZemSaisieEnCours {
    Q_OBJECT
public:
    explicit TLocalizerBoldCustomEdit(QWidget* parent = nullptr);
    ~TLocalizerBoldCustomEdit() override;

    // ---- binding ----
    // The handle is not owned (forgotten when destroyed); the expression is a member path from
    // its element ("nom", "rDossier.titre"; empty: the element's default text).
    void SetBoldHandle(TModelReferenceHandle* handle);
    TModelReferenceHandle* BoldHandle() const { return follower_.Handle(); }
    void SetExpression(std::string expression);
    const std::string& Expression() const { return follower_.Expression(); }
    const TModelMemberFollower& Follower() const { return follower_; }

    // ---- properties ----
    // Read-only for the user, whatever the element allows.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The background colour chosen by the form (invalid: the style's).
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    // Alignment of the text while the edit does not have the focus.
    Qt::Alignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(Qt::Alignment alignment);
    TBoldEditButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TBoldEditButtonStyle style);
    // Limit of the text, 0 for none; the member's own limit wins when it is smaller.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value);
    bool Beep() const { return beep_; }
    void SetBeep(bool value) { beep_ = value; }

    // The text as the program reads it (with a mask's literal and blank characters).
    std::string GetTexte() const;
    bool HasPendingValue() const { return pending_; }
    bool EcritSaisieEnCours() override;
    QToolButton* Button() const { return button_; }

    // Shows the element again (the follower calls it whenever the element or its member changes).
    void Display();

signals:
    void ButtonClick();

protected:
    virtual void DoBeep();
    virtual void DoButtonClick();
    // The text shown for the element.
    virtual QString ElementText();
    // The text a change of the edit hands to the element; erreur asks for the message "Erreur".
    virtual std::string HandedText(bool& erreur) const;
    // Whether the focus may leave with the pending value; when not, message (if any) is shown.
    virtual bool MayLeave(QString& message) const;
    virtual void WritePending(const std::string& text);

    TModelMemberFollower& MutableFollower() { return follower_; }
    // Sets the Qt input mask; the text it changes is not a change of the user's.
    void ApplyInputMask(const QString& mask);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TextChanged();
    bool Refuses(const QString& typed) const;
    void Leave();
    // Writes the pending value; false with the reason (possibly empty) when it may not.
    bool WritesPending(QString& message);
    void RefuseLeaving(const QString& message);
    void ApplyAlignment();
    void PlaceButton();
    void ButtonPressed();

    TModelMemberFollower follower_;
    bool readOnly_ = false;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TBoldEditButtonStyle buttonStyle_ = TBoldEditButtonStyle::bbsNone;
    int maxLength_ = 0;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    bool beep_ = true;
    bool displaying_ = false;
    bool pending_ = false;
    std::string pendingText_;
    QToolButton* button_ = nullptr;
};

// The plain model-bound edit: it draws with its own font, which the language layer sets.
class TLocalizerBoldEdit : public TLocalizerBoldCustomEdit {
    Q_OBJECT
public:
    using TLocalizerBoldCustomEdit::TLocalizerBoldCustomEdit;
};

}  // namespace karvelon
