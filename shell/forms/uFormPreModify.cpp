/*
 * Edits the pending time shifts of one reading through a grid bound to the reading's own list.
 * SetLecture must come first with a reading: it feeds both the grid's root and the pointer through
 * which AjoutePreModifyActivity adds entries. The Supprimer button deletes the grid's current
 * entry, and OK accepts the dialog.
 */
#include "shell/forms/uFormPreModify.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

#include <algorithm>

#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

TFormPreModify::TFormPreModify(QWidget* owner) : QDialog(owner) {
    setObjectName("FormPreModify");
    setWindowTitle(QString::fromUtf8("Modification d'activités"));
    auto* layout = MakeChild<QVBoxLayout>(this);
    auto* haut = AddChildLayout<QHBoxLayout>(*layout);
    haut->addStretch(1);
    supprimer_ = MakeChild<QPushButton>(QString::fromUtf8("Supprimer"), this);
    supprimer_->setObjectName("SpeedButton2");
    haut->addWidget(supprimer_);
    grille_ = MakeChild<TzemBoldSortingGrid>(this);
    grille_->setObjectName("zemBoldSortingGrid1");
    // The list is evaluated from racine_, so a new value there changes the rows without rebinding
    // the grid.
    listHandle_.SetRoot(&racine_, "rPreModifyActivity");
    grille_->SetBoldHandle(&listHandle_);
    grille_->AddColumn(QString::fromUtf8("Début période"), "startDateGMT").ReadOnly = true;
    grille_->AddColumn("Fin période", "endDateGMT").ReadOnly = true;
    grille_->AddColumn("Jour", "decalageJour", 50);
    grille_->AddColumn("Heure", "decalageHeure", 50);
    grille_->AddColumn("Minute", "decalageMinute", 50);
    layout->addWidget(grille_, 1);
    auto* bas = AddChildLayout<QHBoxLayout>(*layout);
    bas->addStretch(1);
    ok_ = MakeChild<QPushButton>("OK", this);
    ok_->setObjectName("BitBtn1");
    bas->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(supprimer_, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
}

TFormPreModify::~TFormPreModify() = default;

void TFormPreModify::SetLecture(TLecture* lecture) {
    lecture_ = lecture;
    racine_.SetValue(lecture);
}

TPreModifyActivity& TFormPreModify::AjoutePreModifyActivity(const std::vector<const TEventZEM*>& selection) {
    // The bounds start inverted, far outside real dates, so the first event replaces both. Events
    // 08:00-09:00 and 10:00-11:30 give one period 08:00-11:30, the gap included.
    TDateTime debut = EncodeDate(3000, 1, 1);
    TDateTime fin = EncodeDate(1000, 1, 1);
    for (const TEventZEM* event : selection) {
        debut = std::min(debut, event->GetstartDateGMT());
        fin = std::max(fin, event->GetendDateGMT());
    }
    // Dereferences the reading without a test, hence the need for SetLecture beforehand.
    TPreModifyActivity& ajout = lecture_->GetrPreModifyActivity().AddNew();
    ajout.SetStartDateGMT(debut);
    ajout.SetEndDateGMT(fin);
    dernierAjout_ = &ajout;
    // Makes the new entry current, so that Supprimer would act on it next.
    listHandle_.SetCurrentElement(&ajout);
    return ajout;
}

void TFormPreModify::SpeedButton2Click() {
    if (TModelObject* courant = listHandle_.CurrentElement()) {
        // Forgets the entry before deleting it, so DernierAjout does not return a pointer to a
        // deleted object.
        if (courant == dernierAjout_)
            dernierAjout_ = nullptr;
        courant->Delete();
    }
}

}  // namespace karvelon
