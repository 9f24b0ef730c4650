/*
 * Gives the form registry one maker function per settings dialog, so that a dialog can be made
 * from its class name alone.
 */
#include "forms/settings/uFormsParametres.h"

#include "forms/settings/uFormChemin.h"
#include "forms/settings/uFormInfractionListe.h"
#include "forms/settings/uFormParametresGeneraux.h"
#include "forms/settings/uFormParametresGreco.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

template <class Forme>
void Enregistre(const char* classe) {
    EnregistreForme(classe, [](QWidget* owner) -> TFormAncetre* {
        // Tested at each creation, not at registration, so registering may come before the
        // persistence module exists; whoever asks for a form must expect null.
        if (GetDataModulePersistanceGlobal() == nullptr)
            return nullptr;
        return new Forme(owner);
    });
}

}  // namespace

void EnregistreFormesParametres() {
    Enregistre<TFormParametresGeneraux>("TFormParametresGeneraux");
    Enregistre<TFormParametresGreco>("TFormParametresGreco");
    Enregistre<TFormInfractionListe>("TFormInfractionListe");
    Enregistre<TFormChemin>("TFormChemin");
}

}  // namespace karvelon
