/*
 * Runs one manual-entry request from start to finish: it builds the form, fills it from the
 * request and the public fields, shows it, and copies the results back only when it ends with
 * mrOk. On any other result the event list is null and the date and comments stay as they came in.
 */
#include "acquisition/disc/gui/uDemandeSaisieManuelle.h"

#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "display/controls/ZemMessageDlg.h"
#include "platform/TickCount.h"

namespace karvelon {

void TDemandeSaisieManuelle::Execute(TzemSourceSaisieManuelle& sender, TDateTime& dateSaisie,
                                     TEventList*& eventList, TDataAnnexeSaisieManuelle& annexe) {
    eventList = nullptr;
    ServicesSaisieManuelle().DemandeScanner = sender.ModeLumo7;
    // Replacing form_ destroys the form of the previous request, and with it the events that
    // request handed out.
    form_ = std::make_unique<TFormSaisieManuelle>(Owner);
    form_->setObjectName(QString("FormSaisieManuelle%1").arg(platform::TickCount()));
    form_->SetListesVehicules(Immats, PaysVehicules);
    form_->SetListesPays(CodesPays, IntitulesPays);
    if (!Titre.empty() && (sender.ModeLumo7 || annexe.DemandeImageDisque != nullptr))
        form_->setWindowTitle(QString::fromStdString(Titre));
    form_->SetActiviteesExistantes(sender.GetactiviteesExistantes());
    form_->SetDateSaisie(dateSaisie);
    form_->SetModeLumo7(sender.ModeLumo7);
    if (EvenementsAEditer != nullptr) form_->zemActiviteScrollBox_LoadFromEventList(*EvenementsAEditer);
    if (Infos != nullptr) form_->Init(Infos, sender.ModeLumo7Str);
    form_->SetComments(annexe.CommentDriver, annexe.CommentController);
    if (AvantAffichage) AvantAffichage(*form_);
    const int resultat = annexe.DemandeImageDisque != nullptr ? form_->Execute(annexe.DemandeImageDisque->Image)
                                                              : form_->ShowModal();
    if (resultat != mrOk) return;
    // The list still belongs to the form. An accepted form without events leaves eventList null,
    // yet the date and comments below are returned.
    if (form_->GetEventList().GetCount() > 0) eventList = &form_->GetEventList();
    dateSaisie = form_->GetDateSaisie();
    annexe.IsResume = form_->IsResume();
    annexe.CommentDriver = form_->CommentDriver();
    annexe.CommentController = form_->CommentController();
}

}  // namespace karvelon
