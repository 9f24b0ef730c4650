#pragma once
// "Le fichier existe déjà ...": asked when a backup's target exists, whether to overwrite it,
// copy under another name in the same folder, or skip the file. A new name must not be empty nor
// the original one; the dialog stays open until it is valid.
#include <memory>
#include <string>

#include "backup/core/uCopieControles.h"
#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormFichierExisteDeja;
}

namespace karvelon {

class TFormFichierExisteDeja final : public TFormAncetre {
    Q_OBJECT

public:
    explicit TFormFichierExisteDeja(QWidget* owner = nullptr);
    ~TFormFichierExisteDeja() override;

    void SetNomFichier(const std::string& nom);
    // Annuler until "Ok" closes the dialog.
    const TReponseFichierExiste& Reponse() const { return reponse_; }

    void BitBtnOkClick();
    void BitBtnAnnulerClick();

private:
    std::unique_ptr<Ui::TFormFichierExisteDeja> ui_;
    std::string nom_;
    TReponseFichierExiste reponse_;
};

// The question of the copy as this dialog, run through the modal runner over the owner.
class TDialogueFichierExisteDeja final : public IDialogueFichierExiste {
public:
    explicit TDialogueFichierExisteDeja(QWidget* owner) : owner_(owner) {}
    TReponseFichierExiste Demande(const std::string& nom) override;

private:
    QWidget* owner_;
};

}  // namespace karvelon
