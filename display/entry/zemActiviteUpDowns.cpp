/*
 * Shifts an "HH:MM" text by some minutes and offers this as a two-button widget. A click reads the
 * associated edit, hands its text, the signed increment and the bounds to the stepping function,
 * and writes the result back. Bounds are kept as texts, empty meaning unbounded.
 */
#include "display/entry/zemActiviteUpDowns.h"

#include <QLineEdit>
#include <QToolButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteUtils.h"

namespace karvelon {

std::string PasHeure(const std::string& texte, const std::string& initValue, int minutes,
                     const std::string& min, const std::string& max) {
    const std::string depart = texte == kHeureVide ? initValue : texte;
    // A day is 1.0, hence the 1440: 08:00 plus 15 minutes is 0.34375, written as 08:15.
    TDateTime t = HeureTexteVersTemps(depart) + minutes / 1440.0;
    // Bounds apply before the time wraps. Stepping 00:00 down by one stays there with a minimum of
    // 00:00, but gives 23:59 without one.
    if (!min.empty() && t < HeureTexteVersTemps(min)) t = HeureTexteVersTemps(min);
    if (!max.empty() && t > HeureTexteVersTemps(max)) t = HeureTexteVersTemps(max);
    return TempsVersHeureTexte(t);
}

TzemActiviteUpDown::TzemActiviteUpDown(QWidget* parent) : QWidget(parent) {
    setFixedSize(10, 20);
    plus_ = MakeChild<QToolButton>(this);
    moins_ = MakeChild<QToolButton>(this);
    plus_->setText(QStringLiteral("+"));
    moins_->setText(QStringLiteral("-"));
    plus_->setGeometry(0, 0, 10, 10);
    moins_->setGeometry(0, 10, 10, 10);
    connect(plus_, &QToolButton::clicked, this, [this] { Click(1); });
    connect(moins_, &QToolButton::clicked, this, [this] { Click(-1); });
}

void TzemActiviteUpDown::SetMin(const std::string& value) {
    if (value == min_) return;
    if (!EstHeureValide(value)) return ZemShowMessage(QStringLiteral("Format HH:MM !!!"));
    if (!max_.empty() && HeureTexteVersTemps(max_) < HeureTexteVersTemps(value))
        return ZemShowMessage(QStringLiteral("Min > Max !!!"));
    min_ = value;
}

void TzemActiviteUpDown::SetMax(const std::string& value) {
    if (value == max_) return;
    if (!EstHeureValide(value)) return ZemShowMessage(QStringLiteral("Format HH:MM !!!"));
    // Equal bounds pass, which pins the time to one value.
    if (!min_.empty() && HeureTexteVersTemps(min_) > HeureTexteVersTemps(value))
        return ZemShowMessage(QStringLiteral("Max < Min !!!"));
    max_ = value;
}

void TzemActiviteUpDown::Click(int sens) {
    // The QPointer turns null when the edit is destroyed, so a later click does nothing.
    if (!associate_) return;
    const std::string texte = associate_->text().toStdString();
    associate_->setText(
        QString::fromStdString(PasHeure(texte, InitValue, sens * increment_, min_, max_)));
}

}  // namespace karvelon
