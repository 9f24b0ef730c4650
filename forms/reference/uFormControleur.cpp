/*
 * Adapts the general reference list to controllers: settings decide which fields show, the visible
 * fields decide where typing starts, and a deletion is refused while a slot holds the controller.
 */
#include "forms/reference/uFormControleur.h"

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

// Looks first at the controller's own links to slots, then compares addresses over the slots of
// the current session. One match in either place is enough.
bool ControleurActif(TControleur& controleur) {
    if (controleur.GetrSelectControleur().Count() > 0)
        return true;
    for (TSelectControleur* place : GetSession().GetrSelectControleur())
        if (place->GetrControleur() == &controleur)
            return true;
    return false;
}

TFormControleur::TFormControleur(QWidget* owner, std::string titre, TModelSpace& reference)
    : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormControleur")) {
    MontreChamp("Civilite", !ConfigPays().CP_HideCiviliteOnFormSession);
    MontreChamp("CarteNumero", ConfigPays().CP_AfficherNumeroCarteControleur);
}

// isVisibleTo ignores whether the form itself is on screen, so the answer depends on the field
// being hidden or not, even before the form is shown.
QWidget* TFormControleur::CiviliteVisible() const {
    QWidget* civilite = Editeur("Civilite");
    return civilite->isVisibleTo(this) ? civilite : nullptr;
}

QWidget* TFormControleur::PremierChampCreation() const {
    QWidget* civilite = CiviliteVisible();
    return civilite != nullptr ? civilite : Editeur("Nom");
}

// Without the civility, a modification starts at the first name, whereas a creation starts at the
// name.
QWidget* TFormControleur::PremierChampModification() const {
    QWidget* civilite = CiviliteVisible();
    return civilite != nullptr ? civilite : Editeur("Prenom");
}

void TFormControleur::BitBtnSupprimerClick() {
    auto* controleur = dynamic_cast<TControleur*>(BoldListHandle().CurrentElement());
    if (controleur != nullptr && ControleurActif(*controleur)) {
        ZemShowMessage(ToQString(GetTextesFormes().GetSCI()));
        return;
    }
    // With no current controller the call still goes to the base class, which handles that case.
    TFormReferenceListe::BitBtnSupprimerClick();
}

}  // namespace karvelon
