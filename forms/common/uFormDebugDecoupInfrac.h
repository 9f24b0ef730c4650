#pragma once
// "FormDebugDecoupInfrac": the workstation's rest options of the day cutting and what the main
// window's cutting debug run does (export, recalculation, module). The options go back to the
// workstation only when the dialog is accepted.
#include <memory>

#include "shell/forms/uDecoupages.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormDebugDecoupInfrac;
}

namespace karvelon {

class TPoste;

inline constexpr const char* kFormDebugDecoupInfrac = "TFormDebugDecoupInfrac";

class TFormDebugDecoupInfrac : public TFormAncetreDetail, public IFormeOptionsDecoupage {
    Q_OBJECT

public:
    explicit TFormDebugDecoupInfrac(QWidget* owner = nullptr);
    ~TFormDebugDecoupInfrac() override;

    TOptionsDecoupage OptionsDecoupage() const override;
    // Writes the rest options to the workstation.
    void Accepte() override;

private:
    TPoste* Poste() const;

    std::unique_ptr<Ui::TFormDebugDecoupInfrac> ui_;
};

}  // namespace karvelon
