#pragma once
// "Suppression du contrôle": who deletes the control and why, both required.
#include <memory>
#include <string>

#include "shell/forms/uDialoguesControle.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormCommentSuppression;
}  // namespace Ui

namespace karvelon {

class TFormCommentSuppression final : public TFormAncetreDetail, public IFormeCommentSuppression {
    Q_OBJECT
public:
    explicit TFormCommentSuppression(QWidget* owner = nullptr);
    ~TFormCommentSuppression() override;

    Ui::TFormCommentSuppression& ui() { return *ui_; }

    void SetNomFichier(const std::string& nom) override;
    std::string Utilisateur() const override;
    std::string Commentaires() const override;

    // Refuses a blank name, then a blank comment, with the focus on the field.
    void BitBtn1Click() override;

private:
    std::unique_ptr<Ui::TFormCommentSuppression> ui_;
};

}  // namespace karvelon
