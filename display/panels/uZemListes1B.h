#pragma once
// The event and fault lists of a reading: above, events and faults of cards and vehicle units
// with the warnings computed for drivers; below, the records (vehicles and cards used, places,
// specific conditions, over-speeding, locks, calibrations, control and company records). Check
// boxes choose what is listed, a period restricts the entries.
#include <functional>
#include <vector>

#include "display/panels/VisualContainers.h"
#include "display/panels/zemReadingGrid.h"

class QSplitter;

namespace karvelon {

class IZemLocalizer;
class TLocalizerCheckBox;
class TzemLecture;
class TzemLectureManager;

// The event list a list panel shows: the reading's, else the manager's first; nullptr.
const TEventList* ListeEvenementsAffichee(const TzemLecture* lecture,
                                          const TzemLectureManager* manager);

class TzemListes1B : public TCustomVisualContainer {
    Q_OBJECT
public:
    explicit TzemListes1B(QWidget* parent = nullptr);

    const TzemLecture* Lecture() const { return lecture_; }
    // Not owned. Both orders become "DHBeginDSC", both lists are refilled and sorted.
    void SetLecture(const TzemLecture* lecture);
    void SetLectureManager(const TzemLectureManager* manager);
    TTypeProprietaire TypeProprietaire() const { return typeProprietaire_; }
    // tpInconnu is ignored; the first kind arranges the check boxes, later ones are only stored.
    void SetTypeProprietaire(TTypeProprietaire kind);
    bool WarningVisible() const { return warningVisible_; }
    void SetWarningVisible(bool visible);
    bool EnableTraiterReposPlusDe7HNonEntoureDeLieu = false;
    bool EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide = false;
    TAffichageListe AffichageListe() const { return affichage_; }
    void SetAffichageListe(TAffichageListe affichage);
    // Setting the period does not refill.
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    // Not owned; without it the lists stay as they are.
    void SetZemLocalizer(const IZemLocalizer* localizer) { localizer_ = localizer; }
    // The print actions; each button is shown exactly when its action is set.
    void SetEventPrintEventFault(std::function<void()> action);
    void SetEventPrintList(std::function<void()> action);

    void RefreshListes();
    void RefreshEventFault();
    void RefreshList();
    // The right-click rule of the check boxes: each box is checked exactly when unchecked is 1, its
    // tag is the tag and it is visible.
    void CheckBoxRightClick(int unchecked, int tag);

    TzemReadingListPart& UpperPart() const { return *upper_; }
    TzemReadingListPart& LowerPart() const { return *lower_; }
    TzemReadingGrid& EventFaultGrid() const { return upper_->Grid(); }
    TzemReadingGrid& ListGrid() const { return lower_->Grid(); }
    // The current row's field of the upper and lower grids.
    QVariant EventFaultField(const std::string& field) const { return EventFaultGrid().CurrentField(field); }
    QVariant ListField(const std::string& field) const { return ListGrid().CurrentField(field); }

    TLocalizerCheckBox* lcbEvents;
    TLocalizerCheckBox* lcbFaults;
    TLocalizerCheckBox* lcbWarnings;
    TLocalizerCheckBox* lcbVehicleUsed;
    TLocalizerCheckBox* lcbCarteUtilise;
    TLocalizerCheckBox* lcbPlace;
    TLocalizerCheckBox* lcbSpecificCondition;
    TLocalizerCheckBox* lcbOverSpeeding;
    TLocalizerCheckBox* lcbCompanyLock;
    TLocalizerCheckBox* lcbVuCalibration;
    TLocalizerCheckBox* lcbControle;
    TLocalizerCheckBox* lcbCompanyActivityRecord;
    TLocalizerCheckBox* lcbCompanyLockUnlock;
    TLocalizerCheckBox* lcbCompanyDownload;

signals:
    // Message 1198: a double click in the upper grid on a row.
    void EventFaultDoubleClicked();
    // Message 1199: the user moved in a grid with a current row; list 1 upper, 2 lower.
    void GridRowTouched(int list);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLocalizerCheckBox* AddCheckBox(TzemReadingListPart& part, const char* caption, int tag,
                                    bool checked);
    void ArrangeCheckBoxes(TTypeProprietaire kind);
    void ApplyLayout();
    void SortBoth();
    const TEventList* Events() const { return ListeEvenementsAffichee(lecture_, manager_); }

    const TzemLecture* lecture_ = nullptr;
    const TzemLectureManager* manager_ = nullptr;
    const IZemLocalizer* localizer_ = nullptr;
    TTypeProprietaire typeProprietaire_ = tpInconnu;
    bool arranged_ = false;
    bool warningVisible_ = false;
    TAffichageListe affichage_ = alAll;
    std::vector<TLocalizerCheckBox*> boxes_;  // Qt children
    QSplitter* splitter_;
    TzemReadingListPart* upper_;
    TzemReadingListPart* lower_;
};

}  // namespace karvelon
