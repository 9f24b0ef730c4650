#pragma once
// The control areas: the road type is a plain list ("Autoroute", "Nationale", "Autre") written
// into the area's VoieType, replaced in consultation by a read-only text of the same value.
#include "forms/reference/uFormReferenceListe.h"

namespace karvelon {

class TComboTexteLie;
class TLocalizerBoldEdit;

class TFormLieuAire final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormLieuAire(QWidget* owner, std::string titre, TModelSpace& reference);

    bool SetModeConsultation(bool consultation) override;
    TComboTexteLie& ComboVoieType() { return *voieType_; }
    TLocalizerBoldEdit& EditVoieType() { return *voieTypeTexte_; }

private:
    TComboTexteLie* voieType_ = nullptr;
    TLocalizerBoldEdit* voieTypeTexte_ = nullptr;
};

}  // namespace karvelon
