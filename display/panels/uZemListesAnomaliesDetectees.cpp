/*
 * Fills a grid with the anomalies found in one reading. The setters store the reading, the
 * manager, the options and the localizer; RefreshListe then picks the event list, builds the rows
 * from it and replaces the grid's content. Setting the manager or the display mode refills the
 * grid at once. After a change of reading, period, option or localizer the caller has to call
 * RefreshListe.
 */
#include "display/panels/uZemListesAnomaliesDetectees.h"

#include <QtWidgets/QToolButton>

#include "display/core/zemLocalizer.h"
#include "display/panels/uZemListes1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

const std::array<QString, 5> kTitles{QStringLiteral("Heure de début"), QStringLiteral("Heure de fin"),
                                     QStringLiteral("Durée"), QStringLiteral("Type d'événement"),
                                     QStringLiteral("Description")};

}  // namespace

TzemListesAnomaliesDetectees::TzemListesAnomaliesDetectees(QWidget* parent)
    : TCustomVisualContainer(parent), part_(MakeChild<TzemReadingListPart>(kTitles, this)) {
    // Columns count from 0, so this widens the event type.
    part_->Grid().setColumnWidth(3, 257);
    ApplyLayout();
}

void TzemListesAnomaliesDetectees::SetLecture(const TzemLecture* lecture) {
    lecture_ = lecture;
    Grid().SortByIndex("DHBeginDSC");
}

void TzemListesAnomaliesDetectees::SetLectureManager(const TzemLectureManager* manager) {
    manager_ = manager;
    RefreshListe();
    Grid().SortByIndex("DHBeginDSC");
}

void TzemListesAnomaliesDetectees::SetTypeProprietaire(TTypeProprietaire kind) {
    if (kind != tpInconnu) options_.TypeProprietaire = kind;
}

void TzemListesAnomaliesDetectees::SetAffichageListe(TAffichageListe affichage) {
    affichage_ = affichage;
    ApplyLayout();
    RefreshListe();
}

void TzemListesAnomaliesDetectees::SetEventPrintEventFault(std::function<void()> action) {
    // The button shows that printing is possible; printing itself is the owner's.
    const bool set = static_cast<bool>(action);
    // The caller's function is tested but not kept: a no-op goes to the part in its place.
    part_->SetPrintAction(set ? std::function<void()>([] {}) : std::function<void()>());
}

bool TzemListesAnomaliesDetectees::RefreshListe() {
    const TEventList* events = ListeEvenementsAffichee(lecture_, manager_);
    // Leaving here keeps the rows already in the grid.
    if (events == nullptr || affichage_ == alList || localizer_ == nullptr) return false;
    TReadingRows rows;
    bool found = false;
    // Without a reading the rows stay empty, so the grid is emptied and the result is false.
    if (lecture_ != nullptr)
        found = BuildAnomalyRows(*events, lecture_->Getevents(), options_, {StartDate, EndDate},
                                 *localizer_, rows);
    Grid().SetRows(rows);
    return found;
}

void TzemListesAnomaliesDetectees::ApplyLayout() {
    if (affichage_ == alList) return;
    // In alAll mode the part takes the upper half: a height of 401 gives 200.
    const int h = affichage_ == alAll ? height() / 2 : height();
    part_->setGeometry(0, 0, width(), h);
}

void TzemListesAnomaliesDetectees::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    ApplyLayout();
}

}  // namespace karvelon
