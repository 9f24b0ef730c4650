/*
 * Closes the open control: it stamps it, closes it, refreshes the list of stored controls and may
 * then delete the control just closed. The order matters, because the control object is consulted
 * only before the closing and the deletion works on the list entry, not on that object.
 */
#include "shell/core/uClotureControle.h"

#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uDatesReglementation.h"

namespace karvelon {

void ClotureControle() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    IFenetreControles& fenetre = GetFenetreControles();
    TControle* controle = module != nullptr ? module->GetControleOuvert() : nullptr;
    bool aSupprimer = false;
    if (controle != nullptr) {
        controle->SetMiseAJourVersion(GetFileVersion());
        controle->SetMiseAJourDate(MaintenantGlobal());
        // Decided now because the recaps are read from the control, which is not used again after
        // FermeControleCourant.
        aSupprimer = controle->GetrRecapInfraction().Count() == 0 && GetPoste().GetNePasConserverTousLesControles();
        FermeControleCourant();
        // Comes before EntreeCourante is asked, so the entry to delete is looked up after any
        // pending rebuild of the list.
        if (fenetre.RechargementEnAttente()) fenetre.RechargeListeControles();
        if (aSupprimer) {
            if (TControleRef* entree = fenetre.EntreeCourante())
                SupprimeControle(*entree, ConfigPays().CP_LogSuppressionControles);
        }
    }
    fenetre.ReprendEntreeCourante();
}

}  // namespace karvelon
