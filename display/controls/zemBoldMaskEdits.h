#pragma once
// Model-bound edits with an input mask, and the date-time edit. Masks are given in the program's
// own syntax ("99/99/9999;1;_": 9 a digit that may stay blank, 0 a digit that must be typed, L/l a
// letter, A/a a letter or digit, C/c any character, > and < upper and lower case, \ a literal;
// then ";1" to keep the literal characters in the text and the blank character); the edits read
// their text with the literals and the blank character, as "__/__/____" for an empty date.
#include <string>
#include <string_view>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/core/zemEditRules.h"

namespace karvelon {

// The Qt input mask of a mask in the program's syntax ("" stays "").
QString ToQtInputMask(std::string_view mask);
// The text of any line edit as the program reads it: with the mask's literal and blank
// characters when it has a mask.
std::string CanonicalEditText(const QLineEdit& edit);

class TBoldCustomMaskEdit : public TLocalizerBoldCustomEdit {
    Q_OBJECT
public:
    explicit TBoldCustomMaskEdit(QWidget* parent = nullptr);
    const std::string& EditMask() const { return mask_; }
    void SetEditMask(std::string mask);

private:
    std::string mask_;
};

class TBoldMaskEdit : public TBoldCustomMaskEdit {
    Q_OBJECT
public:
    using TBoldCustomMaskEdit::TBoldCustomMaskEdit;
};

// A masked edit for a date, a time or both; the mask follows the short date format.
class TBoldMaskEditDateTime : public TBoldCustomMaskEdit {
    Q_OBJECT
public:
    explicit TBoldMaskEditDateTime(QWidget* parent = nullptr);

    bool SaisieDate() const { return mode_.SaisieDate; }
    void SetSaisieDate(bool value);
    bool SaisieHeure() const { return mode_.SaisieHeure; }
    void SetSaisieHeure(bool value);
    TTypeDestination TypeDestination() const { return mode_.Destination; }
    void SetTypeDestination(TTypeDestination value) { mode_.Destination = value; }
    bool NoMask() const { return mode_.NoMask; }
    void SetNoMask(bool value);
    // The element's text as last shown.
    const std::string& LastElementText() const { return lastElementText_; }

protected:
    QString ElementText() override;
    std::string HandedText(bool& erreur) const override;
    bool MayLeave(QString& message) const override;
    void WritePending(const std::string& text) override;

private:
    void RebuildMask();
    bool IsEmpty() const;

    TDateTimeEditMode mode_;
    std::string lastElementText_;
};

}  // namespace karvelon
