/*
 * Sets undo points, undoes and saves across the control and reference spaces for the record forms.
 * Undo points and cancellation go straight to each active space, while saves pass through the
 * installed validation or, without one, a default that calls the persistence module. An edit needs
 * PoseAnnulationModeles first, then either AnnuleModeles or ValideModeles.
 */
#include "shell/forms/uDeuxModeles.h"

#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uGestionGlobal.h"

namespace karvelon {

namespace {

constexpr const char* kPointFormes = "FormAncetre";

IValidationModeles* gValidation = nullptr;

IValidationModeles& Validation() {
    // Built on first use and kept, so the reference returned stays valid.
    static IValidationModeles parDefaut;
    return gValidation != nullptr ? *gValidation : parDefaut;
}

// Calls action on each active space, the control space first.
template <class Action>
void PourChaqueEspace(Action action) {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    // Without a persistence module, undo points and cancellation do nothing.
    if (module == nullptr)
        return;
    for (TModelSpace* espace : {&module->Controle(), &module->Reference()})
        if (espace->IsActive())
            action(*espace);
}

}  // namespace

IValidationModeles::~IValidationModeles() = default;

void IValidationModeles::ValideControle() {
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        module->SaveControle();
}

void IValidationModeles::ValideReferentiel() {
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        module->SaveReference();
}

void SetValidationModeles(IValidationModeles* validation) { gValidation = validation; }

void PoseAnnulationModeles() {
    PourChaqueEspace([](TModelSpace& espace) { espace.SetUndoPoint(kPointFormes); });
}

void AnnuleModeles() {
    PourChaqueEspace([](TModelSpace& espace) { espace.UndoLatest(); });
}

void ValideModeles() {
    Validation().ValideControle();
    Validation().ValideReferentiel();
}

void ValideControleSeul() { Validation().ValideControle(); }

void ValideReferentielSeul() { Validation().ValideReferentiel(); }

}  // namespace karvelon
