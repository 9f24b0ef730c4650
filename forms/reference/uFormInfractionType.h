#pragma once
// The infringement types, on the unsorted list form: filtered by a regulation (and, while "Sans
// réglementation" is ticked, the types without one), never created nor deleted here; the group
// and sub-group, the families and "A détecter" follow the current type, and "Valider" writes the
// sub-group and the type's detection.
#include <memory>

#include <QtCore/QTimer>

#include "display/core/zemModelWatch.h"
#include "shell/forms/uFormAncetreListeDetail.h"

namespace Ui {
class TFormInfractionType;
}  // namespace Ui

namespace karvelon {

class TInfractionReglementation;
class TInfractionSousGroupe;

class TFormInfractionType final : public TFormAncetreListeDetailNoSort {
    Q_OBJECT
public:
    TFormInfractionType(QWidget* owner, std::string titre, TModelSpace& reference);
    ~TFormInfractionType() override;

    Ui::TFormInfractionType& ui() { return *ui_; }
    // The filter's regulation; nullptr: none.
    void SetFiltre(TInfractionReglementation* reglementation);
    TModelReferenceHandle& Filtre() { return filtre_; }

    bool SetModeConsultation(bool consultation) override;
    void BitBtnValiderClick() override;
    void BitBtnAnnulerClick() override;

private:
    void AppliqueFiltre();
    // The group and sub-group, the families and "A détecter" of the current type.
    void AfficheType();
    void ChoisitGroupe(TModelObject* groupe);

    std::unique_ptr<Ui::TFormInfractionType> ui_;
    TModelSpace& reference_;
    TModelReferenceHandle filtre_;
    TModelReferenceHandle groupe_;
    TModelReferenceHandle sousGroupe_;
    TModelListHandle reglementations_;
    TModelListHandle reglementationsType_;
    TModelListHandle gravites_;
    TModelListHandle groupes_;
    TModelListHandle sousGroupes_;
    TModelMemberFollower type_;
    QTimer boutons_;
};

}  // namespace karvelon
