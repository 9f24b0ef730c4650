/*
 * Runs the manual entry of one infringement, from its preparation to its fine. The infringement is
 * filled in before the form is bound to it, because the form reads the NATINF and the statement as
 * it initialises. A cancelled entry therefore still leaves an altered infringement behind, while
 * the fine and the chosen driver are only set after acceptance.
 */
#include "forms/infringement/uAjoutInfractionEnModeManuel.h"

#include "forms/infringement/core/uSaisieInfractionRegles.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uCheminsUtils.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/forms/uExecuteurModal.h"

namespace karvelon {

void PrepareInfractionManuelle(TInfraction& infraction, TDateTime debut, TDateTime fin, const std::string& titre,
                               const std::string& constat, TDateTime maintenant) {
    infraction.SetAutomatique(false);
    infraction.SetFlagOk(true);
    if (titre.empty()) {
        infraction.SetDebutLocal(maintenant);
        infraction.SetFinLocal(maintenant);
        return;
    }
    infraction.SetDebutLocal(debut);
    infraction.SetFinLocal(fin);
    infraction.SetIntitule(titre);
    infraction.SetObjet(constat);
    // A statement without braces names no NATINF: the infringement keeps its own.
    if (constat.find('{') != std::string::npos)
        infraction.SetNATINF(ExtraitEntreAccolades(constat));
}

bool TAjoutInfractionEnModeManuel::Execute(QWidget* owner, TInfraction* infraction, TDateTime debut, TDateTime fin,
                                           const std::string& titre, const std::string& constat, int groupe,
                                           TConducteur*& conducteur, TModelListHandle* conducteurs, bool avecChoixConducteur) {
    if (infraction == nullptr)
        return false;
    PrepareInfractionManuelle(*infraction, debut, fin, titre, constat, MaintenantGlobal());
    TFormSaisieInfraction saisie(owner);
    saisie.BoldReferenceHandle1().SetValue(infraction);
    // Opened as a new infringement, so the type selected in the form fills in its NATINF, norm,
    // title and statement.
    saisie.Initialise(false, conducteurs, groupe, avecChoixConducteur);
    MontreModal(saisie);
    if (!saisie.Accepte())
        return false;
    // Computed once the form has closed, so it uses the final NATINF. The form itself computes the
    // amount only when the Belgian amounts are switched on.
    infraction->SetMontant(MontantInfraction(*infraction, ConfigPays().CodeProfilPays));
    if (avecChoixConducteur)
        conducteur = saisie.ConducteurChoisi();
    return true;
}

}  // namespace karvelon
