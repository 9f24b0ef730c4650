#pragma once
// The driver form: the drivers of the open control (company drivers left out) in the grid, the
// current one on four pages: "Identité", "Activités", "Graphiques" (month, week and day) and
// "Infractions". The main window embeds it in edition or import mode; the pages' own contents
// register their refresh and their keys here.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "forms/driver/core/uParametresRapportsConducteur.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "tacho/model/zemDates.h"

class QTabWidget;

namespace Ui {
class TFormConducteur;
}

namespace karvelon {

class TConducteur;
class TControlable;
class TControle;
class TInfraction;
class TLinkZemBold;
class TOngletActivites;
class TOngletGraphiques;
class TzemCalqueEchelleTemps;
class TzemCalqueEventActivite;
class TzemCalqueEventInfractionSimple;
class TzemLectureManager;
class TzemListes1B;
class TzemAnalyse;
class TzemBoldComboBox;
class TzemEventBase;
class TzemEventQuery;
class TzemPlage;
class TzemSelectionActiviteEvent;
class TReportProject;

// What a removed reading leaves for its archiving at the next validation.
struct TLectureRetiree {
    std::string FileName;
    std::string SourceType;
};

class TFormConducteur : public TFormAncetreListeDetail, public IFormeEmbarquee {
    Q_OBJECT

public:
    explicit TFormConducteur(QWidget* owner);
    ~TFormConducteur() override;

    // The current driver; nullptr.
    TConducteur* GetConducteur() const;
    // Makes the driver (when given) and its current reading current, refreshes with reload and
    // makes the driver the global current one.
    void SelectLecture(TConducteur* conducteur);
    // -1 off "Graphiques", else 1, 2 or 3 for its month, week or day page.
    int GetVueGraphiqueActive() const;
    // Refreshes what the visible page shows (the refresh its content registered).
    void RafraichitOngletActif(bool recharge);
    void EnregistreRafraichissement(QWidget& onglet, std::function<void(bool recharge)> rafraichit);
    // A row of the key table (the pages' buttons).
    void AjouteRaccourci(TRaccourci raccourci) { raccourcis_.push_back(std::move(raccourci)); }

    QTabWidget& PageControl() const;
    QTabWidget& PageControlGraphiques() const;
    TModelListHandle& BoldListHandleLecture() { return lectures_; }
    TzemEventBase& EventBase() const { return *eventBase_; }
    // The charts' windows: month, week (7 days), day and zoom.
    TzemPlage& PlageMois() const;
    TzemPlage& PlageSemaine() const { return *plageSemaine_; }
    TzemPlage& PlageJour() const { return *plageJour_; }
    TzemPlage& PlageZoom() const { return *plageZoom_; }
    TzemEventQuery& EventQuery() const { return *eventQuery_; }
    // The selections made on first use, owned by the form.
    TzemSelectionActiviteEvent& GetSelectionInfraction();
    TzemSelectionActiviteEvent& GetSelectionSource();
    TzemSelectionActiviteEvent& GetSelectionEvenements();
    TzemSelectionActiviteEvent& GetSelectionListes();
    // The date handed to manual entry, back to 1 January 1980 at each driver change.
    TDateTime& DateSaisieManuelle() { return dateSaisieManuelle_; }
    std::vector<TLectureRetiree>& LecturesRetirees() { return lecturesRetirees_; }

    // ---- the ancestor's and the main window's calls ----
    void AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
    bool SetModeConsultation(bool consultation) override;
    bool SaisieValide() override;
    void UpdateRights() override;
    void SetAvecBoutonsOnglet(bool value) override;
    void BitBtnCreerClick() override;
    void BitBtnModifierClick() override;
    void BitBtnValiderClick() override;
    void BitBtnAnnulerClick() override;
    void BitBtnSupprimerClick() override;
    void SelectionneConducteur(TConducteur& conducteur) override;
    void SelectionneLecture(TConducteur* conducteur) override;
    bool PageFenetreGraphique(int sens) override;
    void BitBtnValiderOngletClick() override;

    // The driver change (also after a driver is created).
    void ConducteurChange();

    // ---- the "Activités" page ----
    TOngletActivites& Activites() const { return *activites_; }

    // ---- the "Graphiques" page ----
    TOngletGraphiques& Graphiques() const { return *graphiques_; }

    // ---- the "Infractions" page ----
    TModelListHandle& BoldListHandleInfraction() { return infractions_; }
    TInfraction* GetInfractionCourante() const;
    // The chart's layer of the current infringement.
    const TzemCalqueEventInfractionSimple& CalqueInfraction() const { return *calqueInfraction_; }
    // The search as its button runs it: the list's observer off during the run, the control saved
    // after it with CP_SauvegardeModifsEnDirect.
    void BitBtnInfractionClick();
    // Asks before deleting the current manual and computed infringements, runs the engine over the
    // control's period and stores ok in the driver's InfractionCalculOk.
    void RechercheInfractions(bool ok);
    bool IsInfractionCalculOk() const;
    void MajIndicateurCalculInfraction();
    int GetTriInfractions() const { return modeTriInfraction_; }
    void SetTriInfractions(int mode);
    // The driver's day cutting over the whole time, under the driver's regulation.
    void RecalculeDecoupage();
    // The engine's findings rebuilt from the driver's stored infringements, each one paired.
    void RestaureListeInfractions();
    static void RestaureInfractionsMoteur(TConducteur& conducteur);
    // The first infringement of the driver, in list order, of that type code; nullptr.
    static TInfraction* TrouveInfractionParType(TConducteur* conducteur, int code);
    // Deletes the current infringement after the question.
    void SupprimeInfractionCourante();
    // A new manual infringement through the entry form (kept on "OK" only): with a title, from
    // those values (groupe 9999 for an events-list row), else a blank one at the current minute.
    void AjouteInfractionManuelle(int groupe, const std::string& titre, TDateTime fin, TDateTime debut,
                                  const std::string& constat);
    // Message 1198: the current row of the panel's events list as a manual infringement.
    void AjouteInfractionDepuisEvenement(TzemListes1B& panneau);
    // The current infringement in the entry form, unless the user lacks the infringements right.
    void ModifieInfractionCourante();

    // ---- the reports ----
    // "&Activités": the driver's days and weeks over the control's period.
    void BitBtn6Click();
    // "&Infraction" (false) and the graphics button (true): the driver's infringements, with one
    // chart picture each in the second.
    void ImprimeRapportInfractions(bool avecGraphique);
    // "Modifications": the driver's activity modifications, newest first.
    void BitBtnReportModificationsClick();
    // "Bulletin": the control bulletin, then its second page when the settings ask.
    void BitBtn7Click();

protected:
    void ApresAffichage() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Typed characters upper-cased; the age checked on leaving the birth date.
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    class TSuiviListe;
    friend class TOngletActivites;
    friend class TOngletGraphiques;

    void AppliqueCreation();
    void AppliqueEtatsEdition(bool consultation);
    void AfficheCarteFormation();
    void LieComportements();
    void ChoisitPays(TzemBoldComboBox& combo, void (TConducteur::*identifiant)(const std::string&),
                     void (TConducteur::*texte)(const std::string&));
    void OuvreAnnexe();
    void Focalise(std::initializer_list<QWidget*> candidats);
    // The age warnings against that upper limit in days; false after a warning.
    bool ControleAgeConducteur(int limiteJours);
    void LieIdentite();
    void LieListes();
    TControle* Controle() const;
    void PageChange(int index);
    bool PageChangeRefusee();
    void PlaceBoutonsOnglet();
    void AppliqueRepos24H();
    void RepareEtAffichePays();
    void AfficheLanguePreferee();
    void AfficheReglementation();
    void AfficheConducteurPrincipal();
    void LieConnexionConducteurUnique(TConducteur& conducteur);
    void ChargeLectures(TConducteur& conducteur);
    void ChoisitPage(TConducteur& conducteur);
    void LieEvenements(TConducteur& conducteur);
    void DelieEvenements();
    void FixeFenetres(TConducteur& conducteur);
    void CalculeDistancesVehicules();
    // The merged readings of a loaded driver or vehicle; nullptr.
    static TzemLectureManager* Manager(TControlable& controlable);
    void VisibiliteOnglets();
    void DetacheSuivis();
    // The infringement page.
    void CreeOngletInfractions();
    void AfficheInfraction();
    void AfficheCalqueInfraction();
    void RafraichitInfractions(bool recharge);
    void MajRecaps(TConducteur* conducteur);
    // After an entry: both recaps, the engine list, the direct save.
    void ApresSaisieInfraction();
    bool Confirme(const std::string& texte);
    void SupprimeInfractions(TConducteur& conducteur, bool automatiques);
    void MajBoutonTri();
    TLinkZemBold* Lien() const;
    // The reports.
    void LieRapports();
    TSourceRapportConducteur SourceRapport(TConducteur& conducteur) const;
    // Before a run: the driver's row in that connection, the vehicle text shown or hidden, the logo.
    void PrepareRapport(TReportProject& projet, const std::string& connexion, const std::string& texteVehicule);
    void ImprimeRapportConducteur(TReportProject& projet, const std::string& titre);

    std::unique_ptr<Ui::TFormConducteur> ui_;
    // Model lists: the readings of the driver, and the reference lists.
    TModelListHandle lectures_;
    TModelListHandle paysPermis_;
    TModelListHandle paysNationalite_;
    TModelListHandle paysCarte_;
    TModelListHandle categories_;
    TModelListHandle reglementations_;
    std::unique_ptr<TSuiviListe> suiviConducteur_;
    TModelListHandle infractions_;
    std::unique_ptr<TSuiviListe> suiviInfraction_;
    // Event components.
    std::unique_ptr<TzemEventBase> eventBase_;
    std::unique_ptr<TzemEventBase> eventBaseBrutes_;
    std::unique_ptr<TzemEventQuery> eventQuery_;
    TConducteur* conducteurLie_ = nullptr;  // whose link's selection the query holds
    std::unique_ptr<TzemPlage> plageSemaine_;
    std::unique_ptr<TzemPlage> plageJour_;
    std::unique_ptr<TzemPlage> plageZoom_;
    std::unique_ptr<TzemEventQuery> eventQueryInfraction_;
    std::unique_ptr<TzemPlage> plageInfraction_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelleInfraction_;
    std::unique_ptr<TzemCalqueEventActivite> activitesInfraction_;
    std::unique_ptr<TzemCalqueEventInfractionSimple> calqueInfraction_;
    // Private state.
    bool pret_ = false;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionInfraction_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionSource_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionEvenements_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionListes_;
    int indexVehiculeJour_ = -1;
    int modeTriInfraction_ = 0;
    TDateTime dateSaisieManuelle_ = 0;
    bool majPrincipal_ = false;
    std::vector<TLectureRetiree> lecturesRetirees_;
    bool affiche_ = false;
    bool selectionEnCours_ = false;
    int pageCourante_ = pgIdentite;
    int largeurPanneau_ = 92;
    std::vector<TRaccourci> raccourcis_;
    std::map<QWidget*, std::function<void(bool)>> rafraichissements_;
    // The charts' page, over the query, bases and windows above (freed first).
    std::unique_ptr<TOngletGraphiques> graphiques_;
    // The readings' page, over the readings list and the selections above (freed first).
    std::unique_ptr<TOngletActivites> activites_;
};

// Registers the driver form under its class name.
void EnregistreFormesConducteur();

}  // namespace karvelon
