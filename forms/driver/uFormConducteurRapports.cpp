// The driver form's reports: the data each prepares, its parameters and its run through the main
// window's report services.
#include <QtCore/QScopeGuard>
#include <QtWidgets/QPushButton>

#include "display/controls/ZemMessageDlg.h"
#include "forms/driver/core/uRapportActiviteConducteur.h"
#include "forms/driver/uFormConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLectureManager.h"
#include "ui_uFormConducteur.h"

namespace karvelon {

namespace {

TLibelles Libelles() {
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

// A report's failure is shown, never thrown out of a click.
template <class Action>
void Signale(Action&& action) {
    try {
        action();
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace

void TFormConducteur::LieRapports() {
    connect(ui_->BitBtnRapportActivites, &QPushButton::clicked, this, [this] { Signale([this] { BitBtn6Click(); }); });
}

TSourceRapportConducteur TFormConducteur::SourceRapport(TConducteur& conducteur) const {
    const TConfigPays& pays = ConfigPays();
    TSourceRapportConducteur source;
    source.PaysSet = pays.CP_PaysSet;
    source.TitreApplication = GetTitreApplication(pays.CP_NumeroModuleInf_Titre_OTR);
    const TPoste& poste = GetPoste();
    source.FDCNom = poste.GetFDCNom();
    if (const TLieuDepartement* departement = poste.GetrLieuDepartement())
        source.CodeDepartement = departement->GetCode();
    source.Service26Semaines = pays.CP_ActiveInfractionService26Semaines;
    source.Reglementation = conducteur.GetReglementation();
    source.DureeInfraction = [&conducteur](int code) -> std::optional<std::string> {
        const TInfraction* infraction = TrouveInfractionParType(&conducteur, code);
        return infraction != nullptr ? std::optional<std::string>(infraction->GetDuree()) : std::nullopt;
    };
    return source;
}

void TFormConducteur::PrepareRapport(TReportProject& projet, const std::string& connexion,
                                     const std::string& texteVehicule) {
    IServicesRapports& services = *GetServicesRapports();
    if (IConnexionsRapport* connexions = services.ConnexionsRapport())
        if (TConducteur* conducteur = GetConducteur())
            connexions->PlaceSur(connexion, *conducteur);
    const TControle* controle = Controle();
    const bool masque = MasqueDonneesVehicule(ConfigPays().CP_HideDataVehicleInReportInCaseOfCompanyControl,
                                              controle != nullptr ? controle->GetLieuType() : 2);
    services.AfficheTexteRapport(projet, texteVehicule, !masque);
    services.ChargeLogoRapport(projet);
}

void TFormConducteur::ImprimeRapportConducteur(TReportProject& projet, const std::string& titre) {
    TDemandeRapport demande;
    if (const TConducteur* courant = GestionGlobal().GetConducteurCourant())
        demande.Conducteur = courant->GetNom() + " " + courant->GetPrenom();
    demande.TypeRapport = titre;
    demande.Destination = ConfigPays().CP_RaveReportMode;
    if (const IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        demande.RepertoireVisionneuse = fenetre->RepertoireExecutable();
    demande.PrevisualisationMaximisee = true;
    GetServicesRapports()->ImprimeRapport(projet, demande);
}

void TFormConducteur::BitBtn6Click() {
    TConducteur* conducteur = GetConducteur();
    const TControle* controle = Controle();
    IServicesRapports* services = GetServicesRapports();
    if (conducteur == nullptr || controle == nullptr || services == nullptr)
        return;
    TPeriodeRapportActivite periode;
    periode.DebutPeriodeControle = controle->GetDebutPeriodeControle();
    periode.FinPeriodeControleCalc = controle->GetFinPeriodeControleCalc();
    const TPoste& poste = GetPoste();
    periode.NuitDebut = poste.GetHeuresNuitDebut();
    periode.NuitFin = poste.GetHeuresNuitFin();
    periode.Edition = GetModeApplication();
    std::vector<TActiviteRapport> activites;
    if (TzemLectureManager* manager = Manager(*conducteur))
        activites = ActivitesRapport(manager->GetEventList(0));
    const std::optional<TRapportActivite> rapport = ConstruitRapportActivite(activites, periode);
    if (!rapport)
        return;
    const std::vector<TRapportActiviteJour*> jours = CreeLignesRapportActivite(*conducteur, *rapport);
    const auto libere = qScopeGuard([&jours] { SupprimeLignesJours(jours); });
    TReportProject& projet = services->Projet("RAC_SWI_EUR");
    PrepareRapport(projet, "RvBoldConnectionConducteurs", "DataText47");
    const TParametresRapport parametres =
        ParametresRapportActivite(SourceRapport(*conducteur), poste.GetEnableDecalage() == 1,
                                  GetTextesFormes().Liste("ListBoxColRAC"), Libelles());
    AppliqueParametres(projet, parametres);
    ImprimeRapportConducteur(projet, parametres.Valeur("TitreRapportRAC").value_or(std::string()));
}

}  // namespace karvelon
