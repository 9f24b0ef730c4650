#pragma once
// The driver's address, licence date and contact data.
#include <memory>

#include "forms/dialogs/uFormAnnexe.h"

namespace Ui {
class TFormConducteurAnnexe;
}  // namespace Ui

namespace karvelon {

class TFormConducteurAnnexe final : public TFormAnnexe {
    Q_OBJECT
public:
    explicit TFormConducteurAnnexe(QWidget* owner = nullptr);
    ~TFormConducteurAnnexe() override;

private:
    std::unique_ptr<Ui::TFormConducteurAnnexe> ui_;
};

}  // namespace karvelon
