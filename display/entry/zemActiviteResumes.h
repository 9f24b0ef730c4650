#pragma once
// The summary page of a manual entry: a working period, its totals and one vehicle context.
#include <functional>

#include "display/entry/zemFormContexte.h"
#include "display/entry/zemResumeModel.h"
#include "display/panels/VisualContainers.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace karvelon {

class TzemActiviteUpDown;

class TzemActiviteResume : public TCustomVisualContainer {
    Q_OBJECT
public:
    explicit TzemActiviteResume(QWidget* parent = nullptr);

    TzemResumeModel& Model() { return model_; }
    QLineEdit& Champ(TChampResume champ) const { return *champs_[static_cast<int>(champ)]; }
    bool ErreurVisible(TChampResume champ) const;
    QLabel& LabelContexteVehicule() const { return *contexte_; }
    QToolButton& BoutonContexte() const { return *bouton_; }
    void SetListesPays(const QStringList& codes, const QStringList& intitules) {
        listes_.SetListesPays(codes, intitules);
    }
    void SetListesVehicules(const QStringList& immats, const QStringList& pays) {
        listes_.SetListesVehicules(immats, pays);
    }
    void SetLangues(const std::string& pasDeVehicule, const std::string& pasDInformation);
    bool IsSaisieValide() const { return model_.IsSaisieValide(); }
    void SaveToEventList(TEventList& list, double decalageHeures) const {
        model_.SaveToEventList(list, decalageHeures);
    }
    // Shown again from the model (after a load or a context change).
    void Affiche();

    // Shows the vehicle context dialog (modal by default); replaceable by tests and owners.
    TMontreContexte MontreContexte;
    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Cle(int index, QKeyEvent& key);
    void Focus(TChampResume champ);

    TzemResumeModel model_;
    TListesContexte listes_;
    QLineEdit* champs_[6] = {};
    QFrame* erreurs_[6] = {};
    QLabel* contexte_ = nullptr;
    QToolButton* bouton_ = nullptr;
};

}  // namespace karvelon
