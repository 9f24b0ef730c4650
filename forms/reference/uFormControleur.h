#pragma once
// The controllers: the civility and the card number shown by the country settings, the grade list
// opened by its button, and no deletion of a controller a session slot holds.
#include "forms/reference/uFormReferenceListe.h"

namespace karvelon {

class TControleur;

class TFormControleur final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormControleur(QWidget* owner, std::string titre, TModelSpace& reference);

    // LabelSCI when a controller slot holds it; otherwise the confirmed deletion.
    void BitBtnSupprimerClick() override;

protected:
    QWidget* PremierChampCreation() const override;
    QWidget* PremierChampModification() const override;

private:
    QWidget* CiviliteVisible() const;
};

// Whether a controller slot, one of the current session's included, holds the controller.
bool ControleurActif(TControleur& controleur);

}  // namespace karvelon
