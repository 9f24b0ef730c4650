#pragma once
// The anomalies a reading's own data reveal: speed jumps beyond a threshold in a vehicle unit's
// speed records, power supply interruptions, incorrectly ended sessions and pulse-generator
// anomalies, filtered by period.
#include <functional>

#include "display/panels/VisualContainers.h"
#include "display/panels/zemReadingGrid.h"

namespace karvelon {

class IZemLocalizer;
class TzemLecture;
class TzemLectureManager;

class TzemListesAnomaliesDetectees : public TCustomVisualContainer {
    Q_OBJECT
public:
    explicit TzemListesAnomaliesDetectees(QWidget* parent = nullptr);

    // Not owned. Sorts by "DHBeginDSC" without refilling.
    void SetLecture(const TzemLecture* lecture);
    // Not owned. Refreshes, then sorts.
    void SetLectureManager(const TzemLectureManager* manager);
    TTypeProprietaire TypeProprietaire() const { return options_.TypeProprietaire; }
    void SetTypeProprietaire(TTypeProprietaire kind);  // tpInconnu is ignored
    TAffichageListe AffichageListe() const { return affichage_; }
    void SetAffichageListe(TAffichageListe affichage);  // then refreshes
    void SetZemLocalizer(const IZemLocalizer* localizer) { localizer_ = localizer; }
    // The print button is shown exactly when the action is set; its click does nothing here.
    void SetEventPrintEventFault(std::function<void()> action);

    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    double SeuilVitesse() const { return options_.SeuilVitesse; }
    void SetSeuilVitesse(double value) { options_.SeuilVitesse = value; }
    std::int32_t UniteAcceleration() const { return options_.UniteAcceleration; }
    void SetUniteAcceleration(std::int32_t value) { options_.UniteAcceleration = value; }
    void SetwithCoupuresCourant(bool on) { options_.withCoupuresCourant = on; }
    void SetwithSessionsTermineesIncorrectement(bool on) { options_.withSessionsTermineesIncorrectement = on; }
    void SetwithAnomalieGenerateurImpulsion(bool on) { options_.withAnomalieGenerateurImpulsion = on; }

    // Refills the grid; true when a detection that ran found an anomaly (before the period).
    bool RefreshListe();

    TzemReadingListPart& Part() const { return *part_; }
    TzemReadingGrid& Grid() const { return part_->Grid(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyLayout();

    const TzemLecture* lecture_ = nullptr;
    const TzemLectureManager* manager_ = nullptr;
    const IZemLocalizer* localizer_ = nullptr;
    TAnomalyOptions options_;
    TAffichageListe affichage_ = alEventFault;
    TzemReadingListPart* part_;  // Qt child
};

}  // namespace karvelon
