#pragma once
// The periods of a reading whose activities are to be shifted: the reading's pending
// modifications in a grid (start and end read-only; days, hours and minutes editable), one added
// from a selection of events, the current one deleted.
#include <QtWidgets/QDialog>

#include <vector>

#include "display/core/zemListHandle.h"
#include "model/control/BusinessClassesControle.h"

class QPushButton;

namespace karvelon {

class TEventZEM;
class TzemBoldSortingGrid;

class TFormPreModify : public QDialog {
    Q_OBJECT

public:
    explicit TFormPreModify(QWidget* owner = nullptr);
    ~TFormPreModify() override;

    void SetLecture(TLecture* lecture);
    TLecture* Lecture() const { return lecture_; }
    // A new pending modification from the earliest UTC start to the latest UTC end of the events
    // (3000-01-01 to 1000-01-01 without any), made the current row.
    TPreModifyActivity& AjoutePreModifyActivity(const std::vector<const TEventZEM*>& selection);
    TPreModifyActivity* DernierAjout() const { return dernierAjout_; }
    void SpeedButton2Click();

    TModelListHandle& BoldListHandle1() { return listHandle_; }
    TzemBoldSortingGrid& Grille() { return *grille_; }
    QPushButton& SpeedButton2() { return *supprimer_; }

private:
    TModelReferenceHandle racine_;
    TModelListHandle listHandle_;
    TzemBoldSortingGrid* grille_;
    QPushButton* supprimer_;
    QPushButton* ok_;
    TLecture* lecture_ = nullptr;
    TPreModifyActivity* dernierAjout_ = nullptr;
};

}  // namespace karvelon
