/*
 * Registers a factory for each reference form under its class name, so that a form can be opened
 * from that name alone, as the "..." buttons do. Registering creates no form, but it has to happen
 * before the first opening by name.
 */
#include "forms/reference/uFormsReference.h"

#include "forms/reference/uFormControleur.h"
#include "forms/reference/uFormFDC.h"
#include "forms/reference/uFormForcesDeControle.h"
#include "forms/reference/uFormInfractionType.h"
#include "forms/reference/uFormLieuAire.h"
#include "forms/reference/uFormLieuDepartement.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

// The form made as the callers make it: the language code as title, the reference space as root.
template <class Forme>
void Enregistre(const char* classe) {
    EnregistreForme(classe, [](QWidget* owner) -> TFormAncetre* {
        // The persistence module is fetched at each opening, not at registration, so it may be
        // created in between. While there is none, the factory returns null instead of a form.
        TDataModulePersistance* module = GetDataModulePersistanceGlobal();
        if (module == nullptr)
            return nullptr;
        return new Forme(owner, GetLocalizerExt(), module->Reference());
    });
}

}  // namespace

void EnregistreFormesReference() {
    Enregistre<TFormControleurGrade>("TFormControleurGrade");
    Enregistre<TFormControleur>("TFormControleur");
    Enregistre<TFormFDC>("TFormFDC");
    Enregistre<TFormFET>("TFormFET");
    Enregistre<TFormCategoriePermis>("TFormCategoriePermis");
    Enregistre<TFormPays>("TFormPays");
    Enregistre<TFormLieuDepartement>("TFormLieuDepartement");
    Enregistre<TFormLieuCommune>("TFormLieuCommune");
    Enregistre<TFormLieuVoie>("TFormLieuVoie");
    Enregistre<TFormLieuAire>("TFormLieuAire");
    Enregistre<TFormMarque>("TFormMarque");
    Enregistre<TFormInfractionType>("TFormInfractionType");
    // This dialog takes only an owner, so it does not fit the template, but it is refused in the
    // same way without the module.
    EnregistreForme("TFormForcesDeControle", [](QWidget* owner) -> TFormAncetre* {
        if (GetDataModulePersistanceGlobal() == nullptr)
            return nullptr;
        return new TFormForcesDeControle(owner);
    });
}

}  // namespace karvelon
