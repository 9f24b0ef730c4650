#pragma once
// "Activités de l'archive ...": one reading of a company control, or of a company or control card,
// shown without any way to change it: its identification, its activities by month, week and day,
// and its event and record lists.
#include <memory>

#include "display/core/zemPlages.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uFormAncetre.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace Ui {
class TFormAffichageCTRLEntreprise;
}  // namespace Ui

namespace karvelon {

class IZemLocalizer;
class TzemLecture;

class TFormAffichageCTRLEntreprise final : public TFormAncetre, public IFormeAffichageCTRLEntreprise {
    Q_OBJECT
public:
    explicit TFormAffichageCTRLEntreprise(QWidget* owner = nullptr);
    ~TFormAffichageCTRLEntreprise() override;

    Ui::TFormAffichageCTRLEntreprise& ui() { return *ui_; }

    // Binds every part to the reading (not owned: it outlives the form).
    void SetLecture(TzemLecture& lecture, const IZemLocalizer& vocabulaire, bool archive) override;
    TzemLecture* Lecture() const { return lecture_; }
    bool Archive() const { return archive_; }

    TzemEventBase& zemEventBase1() { return base1_; }
    TzemEventBase& zemEventBase1Brutes() { return base1Brutes_; }
    TzemEventBase& zemEventBase2() { return base2_; }
    TzemPlage& zemPlageSemaine() { return plageSemaine_; }
    TzemPlage& zemPlageJour() { return plageJour_; }
    TzemPlage& zemPlageZoom() { return plageZoom_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreeGraphes();
    void PositionneFenetres();
    void AfficheParties(TTypeProprietaire proprietaire);
    void SemaineDeplacee();
    void PageChange();

    std::unique_ptr<Ui::TFormAffichageCTRLEntreprise> ui_;
    TzemLecture* lecture_ = nullptr;
    bool archive_ = false;
    bool semaineParClic_ = false;
    // The views hold links to these: the widgets go first (see the destructor).
    TzemEventBase base1_;
    TzemEventBase base1Brutes_;
    TzemEventBase base2_;
    std::unique_ptr<TzemSelectionActiviteEvent> selection_;
    TzemEventQuery query1_;
    TzemEventQuery query1Brutes_;
    TzemEventQuery query2_;
    TzemPlage plageSemaine_;
    TzemPlage plageJour_;
    TzemPlage plageZoom_;
};

}  // namespace karvelon
