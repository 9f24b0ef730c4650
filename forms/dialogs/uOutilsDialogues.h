#pragma once
// What the dialogs share: a warning that sends the focus back to its field, and the trimmed text
// of an edit.
#include <string>

class QWidget;
class QLineEdit;
class QPlainTextEdit;

namespace karvelon {

// A warning with an OK button.
void Avertit(const std::string& message);
// Shows the message (OK only) and gives the focus back to the field.
void SignaleChamp(const std::string& message, QWidget& champ);
std::string TexteSansBlancs(const QLineEdit& edit);
std::string TexteSansBlancs(const QPlainTextEdit& memo);
// Keeps the memo to at most max characters.
void LimiteLongueur(QPlainTextEdit& memo, int max);

}  // namespace karvelon
