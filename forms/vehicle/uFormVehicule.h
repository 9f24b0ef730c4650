#pragma once
// The vehicle form: the vehicles of the open control in the grid, the current one on six pages:
// "Identité", "Contrôle technique", "Marchandise dangeureuse" (shown with its box), "Activités",
// "Graphiques" and "Diagramme vitesses". The main window embeds it; the readings and chart pages
// register their refresh here.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/core/zemListHandle.h"
#include "forms/vehicle/core/uReglesVehicule.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "shell/forms/uFormeEmbarquee.h"

class QAbstractButton;
class QTabWidget;

namespace Ui {
class TFormVehicule;
}

namespace karvelon {

class TControle;
class TEvenementsVehicule;
class TOngletLecturesVehicule;
class TOngletGraphiquesVehicule;
class TOngletVitesses;
class TSuiviListeCourante;
class TVehicule;
class TzemBoldComboBox;

class TFormVehicule : public TFormAncetreListeDetail, public IFormeEmbarquee {
    Q_OBJECT

public:
    // The seven country combos, each with its text and code members.
    static constexpr int kNombrePays = 7;

    explicit TFormVehicule(QWidget* owner);
    ~TFormVehicule() override;

    // The current vehicle; nullptr.
    TVehicule* GetVehicule() const;
    QTabWidget& PageControl() const;
    // The radio button of a tag; nullptr.
    QAbstractButton* BoutonRadio(int tag) const;
    TModelListHandle& ListePays(int index) { return pays_[static_cast<std::size_t>(index)]; }
    TModelListHandle& ListeCategories() { return categoriesGeneriques_; }
    // Refreshes what the visible page shows (the refresh its content registered).
    void RafraichitOngletActif(bool recharge);
    void EnregistreRafraichissement(QWidget& onglet, std::function<void(bool recharge)> rafraichit);
    // The event sources and windows of the readings and charts pages.
    TEvenementsVehicule& Evenements() const { return *evenements_; }
    // The "Activités" page.
    TOngletLecturesVehicule& OngletLectures() const { return *ongletLectures_; }
    // The "Graphiques" page.
    TOngletGraphiquesVehicule& OngletGraphiques() const { return *ongletGraphiques_; }
    // The "Diagramme vitesses" page.
    TOngletVitesses& OngletVitesses() const { return *ongletVitesses_; }
    // Readings removed since the last validation: file name and source type.
    std::vector<std::pair<std::string, std::string>>& LecturesRetirees() { return lecturesRetirees_; }

    // ---- the ancestor's and the main window's calls ----
    void SetAvecBoutonsOnglet(bool value) override;
    void SelectionneVehicule(TVehicule& vehicule) override;
    bool SetModeConsultation(bool consultation) override;
    void UpdateRights() override;
    void AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
    bool PageFenetreGraphique(int sens) override;
    void BitBtnCreerClick() override;
    void BitBtnModifierClick() override;
    void BitBtnValiderClick() override;
    void BitBtnAnnulerClick() override;

    // ---- what the fields do ----
    // A radio button of the check pages clicked.
    void RadioClique(int tag);
    // A country combo's choice (index among the seven).
    void PaysChoisi(int index);
    // Edition 1: the generic category chosen, its identifier stored as the category.
    void CategorieGeneriqueChoisie();
    // Leaving the owner's SIREN.
    void SirenQuitte();
    // The dates' texts from their values, where they differ.
    void EcritTexteDates();
    // The annex dialog on the current vehicle.
    void OuvreAnnexe();
    // "&Activités": the activity report of the current vehicle; "&Kilométrages": its mileage dialog.
    void BitBtnActivitesClick();
    void BitBtnKilometragesClick();

    // The vehicle change (also after a vehicle is created).
    void VehiculeChange();
    // The PTAC combo's list and label for the current vehicle's category.
    void AppliqueListePTAC();
    // The layout by settings and edition (creation and the queued call of showing).
    void AppliqueDisposition();

protected:
    void ApresAffichage() override;
    void EcritChampsNonLies() override;
    bool eventFilter(QObject* objet, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TOngletLecturesVehicule;

    void LieListes();
    void LieIdentite();
    void LieControles();
    void ConstruitRadios();
    void ChargeRadios();
    TControle* Controle() const;
    void ChargeLectures(TVehicule& vehicule);
    void RepareEtAffichePays(TVehicule& vehicule);
    void AfficheCategorieGenerique(const TVehicule& vehicule);
    void AfficheLectures(TVehicule& vehicule);
    void VisibiliteOnglets();
    void VisibiliteMarchandise();
    void PageChange(int index);
    bool PageChangeRefusee();
    void DetacheSuivis();
    // ---- editing ----
    void LieEdition();
    void LieRapports();
    void AppliqueEtatsEdition(bool consultation);
    void AllerPage(int page);
    void FocaliseSaisie();
    void EcritSiren();
    // Typed characters turn to upper case.
    void MetEnMajuscules(QWidget& edit);

    std::unique_ptr<Ui::TFormVehicule> ui_;
    std::array<TModelListHandle, kNombrePays> pays_;
    TModelListHandle marques_;
    TModelListHandle categoriesGeneriques_;
    std::unique_ptr<TSuiviListeCourante> suiviVehicule_;
    std::map<int, QAbstractButton*> radios_;
    std::map<QWidget*, std::function<void(bool)>> rafraichissements_;
    // Private state.
    bool chargementRadios_ = false;  // radios loaded from the model: clicks write nothing
    bool sirenSignale_ = false;
    bool affiche_ = false;
    bool propage_ = false;
    std::vector<std::pair<std::string, std::string>> lecturesRetirees_;
    bool bordureRedimensionnable_ = false;  // never set: the form is embedded
    bool selectionEnCours_ = false;
    int pageCourante_ = pvIdentite;
    // The readings page over the event sources (freed first).
    std::unique_ptr<TEvenementsVehicule> evenements_;
    std::unique_ptr<TOngletLecturesVehicule> ongletLectures_;
    std::unique_ptr<TOngletVitesses> ongletVitesses_;
    std::unique_ptr<TOngletGraphiquesVehicule> ongletGraphiques_;
};

// Registers the vehicle form under its class name.
void EnregistreFormesVehicule();

}  // namespace karvelon
