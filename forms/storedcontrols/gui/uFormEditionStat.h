#pragma once
// The infringement statistics form "Edition des statistiques sur les infractions": the period,
// then the report of the infringements counted by NATINF over the stored controls.
#include <memory>

#include "forms/storedcontrols/gui/uEditionStatLogic.h"
#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormEditionStat;
}

namespace karvelon {

class TFormEditionStat : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormEditionStat(QWidget* owner = nullptr);
    ~TFormEditionStat() override;

    TPeriodeStat Periode() const;
    // Counts, makes the report lines and runs the report; an error of a control file goes to the
    // error handler.
    void BitBtnEditionClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Edition();
    void MajPeriode();

    std::unique_ptr<::Ui::TFormEditionStat> ui_;
};

}  // namespace karvelon
