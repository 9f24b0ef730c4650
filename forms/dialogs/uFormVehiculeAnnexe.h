#pragma once
// The vehicle's seats and weights; opened beside the button that asks for it.
#include <memory>

#include <QtCore/QPoint>

#include "forms/dialogs/uFormAnnexe.h"

namespace Ui {
class TFormVehiculeAnnexe;
}  // namespace Ui

namespace karvelon {

class TFormVehiculeAnnexe final : public TFormAnnexe {
    Q_OBJECT
public:
    explicit TFormVehiculeAnnexe(QWidget* owner = nullptr);
    ~TFormVehiculeAnnexe() override;

    // The top-left corner in screen coordinates (the right edge of the opener's button).
    void PlaceA(const QPoint& ecran) { move(ecran); }

private:
    std::unique_ptr<Ui::TFormVehiculeAnnexe> ui_;
};

}  // namespace karvelon
