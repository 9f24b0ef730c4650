// The entry form's side of the disc images: the host the image logic works through, and the
// disc table's periods into the grid.
#include <QtCore/QMetaObject>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>

#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteScrollBoxs.h"

namespace karvelon {

void TFormSaisieManuelle::ChargeListeGrille(const std::vector<TPeriodeDisque>& periodes) {
    // No context lookup is passed here, so lines read from a disc table get no vehicle data of
    // their own. Only the image path in LoadActivitesImageDisque supplies one.
    ChargeListe(*zemActiviteScrollBox, periodes);
}

// These one-line methods hand over to images_, which works back on the form through the
// IHoteSaisieImages methods below, so images_ must exist before one of them runs.
void TFormSaisieManuelle::LoadActivitesImages() { images_->LoadActivitesImageDisque(); }
void TFormSaisieManuelle::ConnecteImages(TFormAffichageImageDisque& forme) { images_->ConnecteEvenements(forme); }
void TFormSaisieManuelle::EnvoieActivitesImageGrille() { images_->EnvoieActivitesImage(); }
void TFormSaisieManuelle::DecalageHeureEteImages() { images_->DecalageHeureEte(); }
void TFormSaisieManuelle::SelectionChangeImages() { images_->SelectionChange(); }

TzemActiviteScrollBox& TFormSaisieManuelle::Grille() { return *zemActiviteScrollBox; }
// Null while no disc-image form is held; the image logic tests for it before using the view.
TFormAffichageImageDisque* TFormSaisieManuelle::FormImages() { return formImagesDisque_.get(); }
TDateTime TFormSaisieManuelle::DateChoisie() { return GetDateSaisie(); }
void TFormSaisieManuelle::SetDecalageGMT(int heures) { SpinEditDecalageGMT->setValue(heures); }

// ChargeCommentaires calls this only with a non-empty text, so an image without a note leaves what
// the memo already holds.
void TFormSaisieManuelle::SetCommentaireConducteur(const std::string& texte) {
    MemoCommentDriver->setPlainText(ToQString(texte));
    CommentairesModifies = true;
}

void TFormSaisieManuelle::SetCommentaireControleur(const std::string& texte) {
    MemoCommentController->setPlainText(ToQString(texte));
    CommentairesModifies = true;
}

// Queued, so the line is selected from the event loop after the current gesture has finished. With
// this as context object, Qt drops the call if the form is destroyed first.
void TFormSaisieManuelle::PosteSelectionneLigne(int index) {
    QMetaObject::invokeMethod(this, [this, index] { images_->SelectionneLigne(index); }, Qt::QueuedConnection);
}

void TFormSaisieManuelle::PosteRechargeImage() {
    QMetaObject::invokeMethod(this, [this] { images_->RechargeImage(); }, Qt::QueuedConnection);
}

void TFormSaisieManuelle::RafraichitCalques() {
    zemEventQuery.NotifyViews(nullptr);
    Conteneur->RefreshCalques();
}

void TFormSaisieManuelle::MontreErreur(const std::string& texte) {
    ZemMessageDlg(ToQString(texte), TMsgDlgType::mtError, TMsgDlgButtons{mbOK});
}

}  // namespace karvelon
