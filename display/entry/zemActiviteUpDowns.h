#pragma once
// A tiny "+"/"-" pair moving the "HH:MM" time of an edit within optional bounds.
#include <QPointer>
#include <QWidget>
#include <string>

class QLineEdit;
class QToolButton;

namespace karvelon {

// One step of the spinner on a field's text: a blank field takes initValue first; the result is
// clamped to the bounds that are set and written "hh:nn".
std::string PasHeure(const std::string& texte, const std::string& initValue, int minutes,
                     const std::string& min, const std::string& max);

class TzemActiviteUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TzemActiviteUpDown(QWidget* parent = nullptr);

    int GetIncrement() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    const std::string& GetMin() const { return min_; }
    const std::string& GetMax() const { return max_; }
    // Refused with a message when the text is not a valid time or the bounds would cross.
    void SetMin(const std::string& value);
    void SetMax(const std::string& value);
    std::string InitValue = "00:00";
    QLineEdit* GetAssociate() const { return associate_.data(); }
    void SetAssociate(QLineEdit* edit) { associate_ = edit; }

    void Click(int sens);  // +1 for "+", -1 for "-"
    QToolButton* BoutonPlus() const { return plus_; }
    QToolButton* BoutonMoins() const { return moins_; }

private:
    int increment_ = 1;
    std::string min_;
    std::string max_;
    QPointer<QLineEdit> associate_;
    QToolButton* plus_ = nullptr;
    QToolButton* moins_ = nullptr;
};

}  // namespace karvelon
