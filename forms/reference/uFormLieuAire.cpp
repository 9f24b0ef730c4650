/*
 * Adds a road type row to the generic reference form, made of two widgets bound to the same member
 * of the current area. SetModeConsultation shows one and hides the other. The row is laid out here
 * and not described in the form's table, so the base class does not manage these widgets.
 */
#include "forms/reference/uFormLieuAire.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "forms/reference/uComboTexteLie.h"

namespace karvelon {

TFormLieuAire::TFormLieuAire(QWidget* owner, std::string titre, TModelSpace& reference)
    : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormLieuAire")) {
    auto* hote = MakeChild<QWidget>(this);
    auto* ligne = MakeChild<QHBoxLayout>(hote);
    ligne->setContentsMargins(0, 0, 0, 0);
    voieType_ = MakeChild<TComboTexteLie>(hote);
    voieType_->setObjectName("ComboBoxVoieType");
    voieType_->SetItems({"Autoroute", "Nationale", "Autre"});
    voieTypeTexte_ = MakeChild<TLocalizerBoldEdit>(hote);
    voieTypeTexte_->setObjectName("EditVoieType");
    for (auto* lie : {static_cast<QWidget*>(voieType_), static_cast<QWidget*>(voieTypeTexte_)})
        ligne->addWidget(lie);
    voieType_->SetBoldHandle(&BoldListHandle().CurrentHandle());
    voieType_->SetExpression("VoieType");
    voieTypeTexte_->SetBoldHandle(&BoldListHandle().CurrentHandle());
    voieTypeTexte_->SetExpression("VoieType");
    // Only the visibility changes with the mode, so the text is made read-only once and for all.
    SetControlReadOnly(voieTypeTexte_, true);
    auto* label = MakeChild<QLabel>(QStringLiteral("Type de voie"), this);
    label->setObjectName("LabelVoieType");
    Champs().addRow(label, hote);
    // The base constructor applied the mode before these widgets existed, so it is applied again
    // to show the right one.
    SetModeConsultation(EstEnConsultation());
}

bool TFormLieuAire::SetModeConsultation(bool consultation) {
    if (!TFormReferenceListe::SetModeConsultation(consultation))
        return false;
    if (voieType_ != nullptr) {
        voieType_->setVisible(!consultation);
        voieTypeTexte_->setVisible(consultation);
    }
    return true;
}

}  // namespace karvelon
