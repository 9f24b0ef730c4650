#pragma once
// The activity entry grid: one line per typed activity, with keyboard shortcuts. Lines ask the
// grid for structural changes through queued calls, so a change happens after the line's own
// handler has returned.
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "display/entry/zemSaisieModel.h"
#include "display/panels/VisualContainers.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace karvelon {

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
    QWidget& Panel() const { return *panel_; }
    TzemActivitePanelCTDR& Selecteur() const { return *selecteur_; }
    QCheckBox& Equipage() const { return *equipage_; }
    QLabel& LabelContexte() const { return *contexte_; }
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

    TzemActiviteScrollBox& grid_;
    QLineEdit* champs_[3] = {};
    QFrame* erreurs_[4] = {};
    QLineEdit* kms_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* numero_ = nullptr;
    QFrame* couleur_ = nullptr;
    TzemActivitePanelCTDR* selecteur_ = nullptr;
    TzemActiviteUpDown* upDowns_[2] = {};
    QCheckBox* equipage_ = nullptr;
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

    // Requests of the lines, run after the current handler (queued).
    void DemandeInsertionAvant(int index);
    void DemandeInsertionApres(int index);
    void DemandeSuppression(int index);
    void DemandeFocusPrecedente(int index, int genre);
    void DemandeFocusSuivante(int index, int genre);
    void DemandeRecalcul();

    // Opens the vehicle context dialog of a line; replaceable by tests and owners.
    std::function<bool(TContexteVehicule&)> EditeContexte;
    std::function<void()> OnChange;
    std::string RaccCond = "C", RaccTrav = "T", RaccDisp = "D", RaccRepo = "R";

private:
    void Reconstruit();
    void Plus(std::function<void()> action);

    TzemSaisieModel model_;
    QWidget* contenu_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<TzemActiviteLigne*> lignes_;
    bool actif_ = true;
    bool recalculDemande_ = false;
};

}  // namespace karvelon
