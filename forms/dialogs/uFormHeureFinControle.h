#pragma once
// "Heure de fin du contrôle": one time picker and OK; the caller reads the time whatever the result.
#include "shell/forms/uDialoguesSaisie.h"
#include "shell/forms/uFormAncetreDetail.h"

class QTimeEdit;

namespace karvelon {

class TFormHeureFinControle final : public TFormAncetreDetail, public IFormeHeureFinControle {
    Q_OBJECT
public:
    explicit TFormHeureFinControle(QWidget* owner = nullptr);

    void SetHeureFin(TDateTime heure) override;
    TDateTime GetHeureFin() const override;
    QTimeEdit& TimePicker() { return *heure_; }

private:
    QTimeEdit* heure_;
};

}  // namespace karvelon
