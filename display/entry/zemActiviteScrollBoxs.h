#pragma once
// The activity entry grid: one line per typed activity, with keyboard shortcuts. Lines ask the
// grid for structural changes through queued calls, so a change happens after the line's own
// handler has returned.
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "display/entry/zemFormContexte.h"
#include "display/entry/zemSaisieModel.h"
#include "display/panels/VisualContainers.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace karvelon {

class TFocusedPanel;
class TzemActivitePanelCTDR;
class TzemActiviteScrollBox;
class TzemActiviteUpDown;

// Control kinds named in the requests.
enum TGenreControle { gcLigne = 0, gcDebut = 1, gcFin = 2, gcDuree = 3, gcKms = 4, gcPanel = 5 };

class TzemActiviteLigne : public TCustomVisualContainer {
    Q_OBJECT
public:
    // Throws std::logic_error when the parent is not inside a grid.
    TzemActiviteLigne(QWidget* parent, TzemActiviteScrollBox& grid);

    QLineEdit& Champ(TChampLigne champ) const;
    QLineEdit& EditKms() const { return *kms_; }
    TFocusedPanel& Panel() const { return *panel_; }
    TzemActivitePanelCTDR& Selecteur() const { return *selecteur_; }
    QCheckBox& Equipage() const { return *equipage_; }
    QLabel& LabelContexte() const { return *contexte_; }
    QToolButton& BoutonContexte() const { return *boutonContexte_; }
    // The crew pop-up's item: every following line takes this line's crew mark.
    QAction& ActionEquipage() const { return *actionEquipage_; }
    QWidget* Controle(int genre) const;
    bool ErreurVisible(int genre) const;  // gcDebut, gcFin, gcDuree, gcLigne (the type)

    // The line's model fields shown again.
    void Affiche(const TzemLigneSaisie& ligne, int numero, bool erreurDebut, bool erreurFin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Index() const;
    void Edite(TChampLigne champ);
    void ChoisitType(TActiviteType type);
    bool CleChamp(QLineEdit& edit, int genre, class QKeyEvent& key);
    bool CleTexte(QKeyEvent& key);
    bool ClePanel(QObject* watched, QKeyEvent& key);
    void Clic(const class QMouseEvent& mouse);

    TzemActiviteScrollBox& grid_;
    QLineEdit* champs_[3] = {};
    QFrame* erreurs_[4] = {};
    QLineEdit* kms_ = nullptr;
    TFocusedPanel* panel_ = nullptr;
    QLabel* numero_ = nullptr;
    QFrame* couleur_ = nullptr;
    TzemActivitePanelCTDR* selecteur_ = nullptr;
    TzemActiviteUpDown* upDowns_[2] = {};
    QCheckBox* equipage_ = nullptr;
    QAction* actionEquipage_ = nullptr;
    QLabel* contexte_ = nullptr;
    QToolButton* boutonContexte_ = nullptr;
};

class TzemActiviteScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TzemActiviteScrollBox(QWidget* parent = nullptr);
    ~TzemActiviteScrollBox() override;

    TzemSaisieModel& Model() { return model_; }
    int GetCount() const { return static_cast<int>(lignes_.size()); }
    TzemActiviteLigne& GetLigne(int index) const { return *lignes_.at(static_cast<std::size_t>(index)); }
    int IndexOf(const TzemActiviteLigne* ligne) const;

    void BeginLoad();
    void EndLoad();
    void AddLigne();
    void DeleteLigne(int index);
    void DeleteSelection();
    bool IsSaisieValide() const { return model_.IsSaisieValide(); }
    void LoadFromEventList(const TEventList& list);
    void SaveToLecture(TzemLecture& lecture, double decalageHeures);
    void SetDecalageDate(TDateTime value);
    void SetModeUTC(bool value) { model_.ModeUTC = value; }
    void FocusControle(int index, int genre);
    // The line and every other line shown again, then OnChange.
    void Recalcule();

    // The activity selection shared with the chart (not owned); the lines' marks follow it.
    void SetZemSelectionActivite(TzemSelectionActiviteEvent* selection);
    TzemSelectionActiviteEvent* ZemSelectionActivite() const { return model_.ZemSelectionActivite; }
    void RefreshSelection();
    void SetListesPays(const QStringList& codes, const QStringList& intitules) {
        listes_.SetListesPays(codes, intitules);
    }
    void SetListesVehicules(const QStringList& immats, const QStringList& pays) {
        listes_.SetListesVehicules(immats, pays);
    }
    const TListesContexte& Listes() const { return listes_; }
    // The line's vehicle context button: the selection and default context first, the dialog,
    // then the selected lines take the context.
    void OuvreContexte(int index, QWidget& bouton);
    void AppliqueEquipage(int index);

    // Requests of the lines, run after the current handler (queued).
    void DemandeInsertionAvant(int index);
    void DemandeInsertionApres(int index);
    void DemandeSuppression(int index);
    void DemandeFocusPrecedente(int index, int genre);
    void DemandeFocusSuivante(int index, int genre);
    void DemandeRecalcul();

    // Shows the vehicle context dialog (modal by default); replaceable by tests and owners.
    TMontreContexte MontreContexte;
    std::function<void()> OnChange;
    std::string RaccCond = "C", RaccTrav = "T", RaccDisp = "D", RaccRepo = "R";
    // The crew pop-up item's caption of new lines, when not empty.
    std::string Lang_AppliquerDbleEquipage;

private:
    void Reconstruit();
    void Plus(std::function<void()> action);

    TzemSaisieModel model_;
    TListesContexte listes_;
    QWidget* contenu_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<TzemActiviteLigne*> lignes_;
    bool actif_ = true;
    bool recalculDemande_ = false;
};

}  // namespace karvelon
