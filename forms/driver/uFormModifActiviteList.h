#pragma once
// "Liste des modifications (Dates UTC)": the activity modifications stored for the current
// driver, newest first, every date in UTC. Escape closes it.
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormModifActiviteList;
}

namespace karvelon {

class TConducteur;

inline constexpr const char* kFormModifActiviteList = "TFormModifActiviteList";

class TFormModifActiviteList : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormModifActiviteList(QWidget* owner = nullptr);
    ~TFormModifActiviteList() override;

    // The rows of the driver (the global current one when none is given).
    void Remplit(TConducteur* conducteur);
    // The grid's texts, the header first.
    std::vector<std::vector<std::string>> Lignes() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFormModifActiviteList> ui_;
};

}  // namespace karvelon
