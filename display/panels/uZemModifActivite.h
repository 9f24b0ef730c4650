#pragma once
// The activity modification editor: under an activity chart, it shows the common period,
// duration, type, distance, vehicle (or driver), odometers, crew, source, rest marks and specific
// condition of the activities selected in the chart, with the activity totals of the window and
// of the selection. Each change goes through the event query's modification operations, which
// hand it to the owner. It follows the chart's plage as an observer and is refreshed by the query
// as one of its views.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/core/zemPlages.h"
#include "display/panels/VisualContainers.h"
#include "tacho/model/Pattern_Observer.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemSelectionActivite2.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace karvelon {

class IZemLocalizer;
class TLocalizerRadioGroup;
class TZemJvDateTimePicker;
class TzemActivitePanelCTDR;

class TzemModifActivite : public TCustomVisualContainer, public IZemEventQueryView, public IObserver {
    Q_OBJECT
public:
    explicit TzemModifActivite(QWidget* parent = nullptr);
    // Leaves the query and the plage.
    ~TzemModifActivite() override;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    TTypeProprietaire TypeProprietaire() const { return typeProprietaire_; }
    // Writes the placeholder lines of the holder kind.
    void SetTypeProprietaire(TTypeProprietaire value);
    // The query's activity selection; nullptr without a query.
    TzemSelectionActiviteEvent* zemSelectionActivite() const;
    TzemEventQuery* zemEventQuery() const { return query_; }
    // Leaves the old query's views, joins the new one's (not owned), then refreshes.
    void SetzemEventQuery(TzemEventQuery* query);
    TzemPlage* zemPlage() const { return plage_; }
    // Detaches from the old plage, attaches to the new one (not owned), then refreshes.
    void SetzemPlage(TzemPlage* plage);
    // Shows distances that include estimated values.
    bool AffichageEstimationKilometrage() const { return affichageEstimation_; }
    void SetAffichageEstimationKilometrage(bool value);

    // Reloads the activities of the window and refills every field.
    void RefreshActivites();

    // ---- IZemEventQueryView ----
    void RefreshView() override { RefreshActivites(); }
    // False when the editor lies on a tab page that is not its tab widget's current page.
    bool IsViewShowing() const override;
    std::string GetViewName() const override;
    void QueryDestroying(TzemEventQuery& query) override;

    // ---- IObserver (the plage) ----
    void Update(ISubject* subject, TSubjectStatus* status) override;

    // ---- handlers of the controls (the user's actions) ----
    void zemActivitePanelCTDRCourantCTDRClick(TActiviteType type);
    void CheckBox1Click() { ModifRepos(true); }   // "R J"
    void CheckBox2Click() { ModifRepos(false); }  // "R H"
    void RadioGroupLieuRHClick();
    void RadioGroupHorsChampsClick();
    // Focus taken by any of the four pickers: remembers the shown period and finds the bounds.
    void DateTimePickerHeureFinCourantEnter();
    void DateTimePickerHeureDebutCourantChange();
    void DateTimePickerHeureFinCourantChange();

    // ---- controls ----
    TZemJvDateTimePicker& DateDebut() const { return *dateDebut_; }
    TZemJvDateTimePicker& HeureDebut() const { return *heureDebut_; }
    TZemJvDateTimePicker& DateFin() const { return *dateFin_; }
    TZemJvDateTimePicker& HeureFin() const { return *heureFin_; }
    QLineEdit& Duree() const { return *duree_; }
    QLineEdit& Distance() const { return *distance_; }
    TzemActivitePanelCTDR& Types() const { return *types_; }
    QLabel& Information() const { return *information_; }
    QWidget& PanneauRepos() const { return *panneauRepos_; }
    QCheckBox& ReposJ() const { return *reposJ_; }
    QCheckBox& ReposH() const { return *reposH_; }
    TLocalizerRadioGroup& Lieu() const { return *lieu_; }
    QWidget& PanneauHorsChamps() const { return *panneauHorsChamps_; }
    TLocalizerRadioGroup& HorsChamps() const { return *horsChamps_; }
    QLabel& LigneVehicule() const { return *ligneVehicule_; }
    QLabel& LigneKms() const { return *ligneKms_; }
    QLabel& LigneLieux() const { return *ligneLieux_; }
    QLabel& LigneEquipier() const { return *ligneEquipier_; }
    QLabel& LigneSource() const { return *ligneSource_; }
    // Totals in the order C, T, D, CJ (window) or R (selection), S.
    QLabel& CumulFenetre(int row) const { return *cumulsFenetre_.at(static_cast<std::size_t>(row)); }
    QLabel& CumulSelection(int row) const { return *cumulsSelection_.at(static_cast<std::size_t>(row)); }
    QLabel& LibelleCJ() const { return *libelleCJ_; }
    QLabel& LibelleR() const { return *libelleR_; }
    // The activities of the window, as the last refresh found them.
    const TEventList& Activites() const { return activites_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TChampsSelection;

    void ConstruitSelection(QBoxLayout& colonnes);
    void ConstruitReposEtConditions(QWidget& groupe, QBoxLayout& contenu);
    void ConstruitLignes(QWidget& groupe, QBoxLayout& colonne);
    void ConstruitCumuls(QBoxLayout& colonnes);

    const IZemLocalizer& Mots() const;
    bool Option(TzemEventQueryOption option) const;
    std::vector<TEventActivite*> ActivitesSelectionnees() const;
    void RefreshCumuls();
    void RefreshSelection();
    void AfficheSelectionVide();
    void AffichePeriode(const TChampsSelection& champs);
    void AfficheLignes(const TChampsSelection& champs);
    void AfficheRepos(const TChampsSelection& champs);
    std::string TexteDistance(const TChampsSelection& champs) const;
    void UpdateEnabled();
    void ModifRepos(bool clicReposJ);
    void Notifie(const IZemEventQueryView* sender);

    // The single selected activity whose dates may change (nullptr otherwise).
    TEventActivite* ActiviteDatable() const;
    void BornesPour(TEventActivite& activite);
    void ModifDate(bool fin);

    bool readOnly_ = false;
    TTypeProprietaire typeProprietaire_ = tpInconnu;
    TzemEventQuery* query_ = nullptr;  // not owned
    TzemPlage* plage_ = nullptr;       // not owned
    bool affichageEstimation_ = true;
    TEventList activites_{false};  // the window's activities, owned by the readings
    bool updating_ = false;

    // The period shown when a picker got the focus, and the bounds of the activity then.
    const TEventZEM* activiteBornee_ = nullptr;
    std::uint64_t bornesClearCount_ = 0;
    TDateTime debutMemorise_ = 0;
    TDateTime finMemorise_ = 0;
    TDateTime borneMin_ = 0;
    TDateTime borneMax_ = 0;

    // Qt children of the editor
    TZemJvDateTimePicker* dateDebut_ = nullptr;
    TZemJvDateTimePicker* heureDebut_ = nullptr;
    TZemJvDateTimePicker* dateFin_ = nullptr;
    TZemJvDateTimePicker* heureFin_ = nullptr;
    QLineEdit* duree_ = nullptr;
    QLineEdit* distance_ = nullptr;
    TzemActivitePanelCTDR* types_ = nullptr;
    QLabel* information_ = nullptr;
    QWidget* panneauRepos_ = nullptr;
    QCheckBox* reposJ_ = nullptr;
    QCheckBox* reposH_ = nullptr;
    TLocalizerRadioGroup* lieu_ = nullptr;
    QWidget* panneauHorsChamps_ = nullptr;
    TLocalizerRadioGroup* horsChamps_ = nullptr;
    QLabel* ligneVehicule_ = nullptr;
    QLabel* ligneKms_ = nullptr;
    QLabel* ligneLieux_ = nullptr;
    QLabel* ligneEquipier_ = nullptr;
    QLabel* ligneSource_ = nullptr;
    std::array<QLabel*, 5> cumulsFenetre_{};
    std::array<QLabel*, 5> cumulsSelection_{};
    QLabel* libelleCJ_ = nullptr;
    QLabel* libelleR_ = nullptr;
};

}  // namespace karvelon
