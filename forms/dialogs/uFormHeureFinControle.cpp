/*
 * Asks for a time of day and converts it between TDateTime, where a day counts as 1.0, and the
 * milliseconds of a Qt time. The form is built in code, and the caller presets the time with
 * SetHeureFin and reads it with GetHeureFin.
 */
#include "forms/dialogs/uFormHeureFinControle.h"

#include <cmath>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTimeEdit>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr double kMillisecondesParJour = 86400000.0;

}  // namespace

TFormHeureFinControle::TFormHeureFinControle(QWidget* owner) : TFormAncetreDetail(owner) {
    setWindowTitle(QString::fromUtf8("Heure de fin du contrôle"));
    auto* layout = MakeChild<QVBoxLayout>(&Contenu());
    layout->addWidget(
        MakeChild<QLabel>(QString::fromUtf8("Veuillez renseigner l'heure de fin du contrôle :"), &Contenu()));
    // The content widget owns the picker; heure_ only points to it.
    heure_ = MakeChild<QTimeEdit>(&Contenu());
    heure_->setObjectName("DateTimePickerHeureFin");
    heure_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    layout->addWidget(heure_);
    BitBtn1().setText(QStringLiteral("OK"));
    BitBtn2().hide();
}

void TFormHeureFinControle::SetHeureFin(TDateTime heure) {
    // Drops the date: 45000.75 leaves 0.75, which is 64800000 ms, so 18:00:00. Rounding keeps a
    // binary fraction from losing a millisecond.
    const double jour = heure - std::floor(heure);
    heure_->setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::lround(jour * kMillisecondesParJour))));
}

TDateTime TFormHeureFinControle::GetHeureFin() const {
    // Only the fraction of a day comes back, 0.75 for 18:00:00; a caller that needs the date must
    // add it.
    return heure_->time().msecsSinceStartOfDay() / kMillisecondesParJour;
}

}  // namespace karvelon
