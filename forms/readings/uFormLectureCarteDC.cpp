/*
 * Fits the shared reading form to a driver or workshop card: it hands its widgets to Initialise,
 * which does the wiring, and names the card's kind in the caption each time the form is shown.
 */
#include "forms/readings/uFormLectureCarteDC.h"

#include "ui_uFormLectureCarteDC.h"

#include "model/control/BusinessClassesControle.h"

#include "display/controls/zemQtSupport.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

TFormLectureCarteDC::TFormLectureCarteDC(QWidget* owner)
    : TFormLectureResultatDe(owner), ui_(std::make_unique<Ui::TFormLectureCarteDC>()) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8("Lecture des données d'une carte de conducteur"));
    // A card's activities stand in the slot it was in: all of them are shown.
    zemEventBaseSource().FiltrageSlot = false;
    // TPieces is filled by position, so the order here must follow its fields. The widgets exist
    // only after setupUi.
    Initialise({ui_->PageControlCarte, ui_->zemIdentCaract1B1, ui_->zemIdentCaract1B2, ui_->zemListes1BEventFault,
                ui_->zemListes1BList, ui_->BoldEditDebut, ui_->BoldEditFin, ui_->BoldEditJours,
                ui_->ActiviteSemaineSource, ui_->TabSheetAnomalies, ui_->zemListesAnomaliesDetectees1,
                ui_->RadioButtonNouveauConducteur, ui_->RadioButtonAffecterAuConducteur, ui_->BoldComboBoxConducteur,
                ui_->BitBtnValider, ui_->BitBtnAnnuler});
}

// Defined here because unique_ptr needs the complete Ui type, which the header only declares. The
// widgets themselves are deleted by the base destructor.
TFormLectureCarteDC::~TFormLectureCarteDC() = default;

// Null when a new driver is chosen or the selected object is no TConducteur.
TConducteur* TFormLectureCarteDC::ConducteurChoisi() const { return dynamic_cast<TConducteur*>(ElementChoisi()); }

// Without a reading, or for one not from a card, the constructor's caption stays, as it does for
// types other than "01" and "02".
void TFormLectureCarteDC::Affichage() {
    const auto* carte = Lecture() != nullptr ? dynamic_cast<const TsourceSpecificInfoCarte1B*>(Lecture()->GetsourceSpecificInfos())
                                             : nullptr;
    if (carte == nullptr)
        return;
    const TFormLocalisationConst& textes = GetTextesFormes();
    const std::string& type = carte->typeOfTachographCardId;
    if (type == "01")
        setWindowTitle(ToQString(textes.GetSLectureDesDonnees() + textes.GetSConducteur1()));
    else if (type == "02")
        setWindowTitle(ToQString(textes.GetSLectureDesDonnees() + textes.GetSAtelier1()));
}

}  // namespace karvelon
