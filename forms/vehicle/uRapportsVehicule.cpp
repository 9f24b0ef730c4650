/*
 * Prepares the printing of a vehicle report and runs it through the report services.
 * SourceRapportVehicule collects plain values from the settings, the workstation and the vehicle.
 * ImprimeRapportVehicule takes ready-made parameters, completes the project with them and sends
 * the request. SignaleEchecRapport wraps an action so that its failure ends in a message.
 */
#include "forms/vehicle/uRapportsVehicule.h"

#include "display/controls/ZemMessageDlg.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

TSourceRapportVehicule SourceRapportVehicule(const TVehicule& vehicule) {
    const TConfigPays& pays = ConfigPays();
    const TPoste& poste = GetPoste();
    TSourceRapportVehicule source;
    source.Commun.PaysSet = pays.CP_PaysSet;
    source.Commun.TitreApplication = GetTitreApplication(pays.CP_NumeroModuleInf_Titre_OTR);
    source.Commun.FDCNom = poste.GetFDCNom();
    // Without a department the code keeps its default value.
    if (const TLieuDepartement* departement = poste.GetrLieuDepartement())
        source.Commun.CodeDepartement = departement->GetCode();
    source.Decalage = poste.GetEnableDecalage() == 1;
    source.VINDansRapports = pays.CP_VINDansRapportsVehic;
    source.Pays = vehicule.GetPays();
    source.Immatriculation = vehicule.GetImmatriculation();
    source.VIN = vehicule.GetVIN();
    return source;
}

TLibelles LibellesRapportVehicule() {
    // The catalogue is fetched at each call, not captured, so the function holds no reference to
    // it.
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

void ImprimeRapportVehicule(TReportProject& projet, const TParametresRapport& parametres, const std::string& titre,
                            const std::string& base) {
    IServicesRapports* services = GetServicesRapports();
    // With no report services, nothing is printed and the project is left untouched.
    if (services == nullptr)
        return;
    AppliqueParametres(projet, parametres);
    services->ChargeLogoRapport(projet);
    TDemandeRapport demande;
    demande.Immatriculation = SansBlancsDebut(base);
    demande.TypeRapport = titre;
    demande.Destination = ConfigPays().CP_RaveReportMode;
    if (const IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        demande.RepertoireVisionneuse = fenetre->RepertoireExecutable();
    demande.PrevisualisationMaximisee = true;
    services->ImprimeRapport(projet, demande);
}

void SignaleEchecRapport(const std::function<void()>& action) {
    try {
        // Only exceptions derived from std::exception are caught; others go on to the caller.
        action();
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace karvelon
