/*
 * Builds a one-day chart as a single container that fills the control, with the scale, activity,
 * day-code and event layers attached to it in that order. The container belongs to Qt while the
 * layers are members, so on destruction the layers go first, while their container still exists.
 */
#include "display/charts/uActiviteJourInterne.h"

#include "display/controls/zemQtSupport.h"

namespace karvelon {

TActiviteJourInterne::TActiviteJourInterne(QWidget* parent) : TCustomVisualContainer(parent) {
    conteneur_ = MakeChild<TzemConteneur>(this);
    conteneur_->SetAmplitude(1);
    conteneur_->SetMarges(8, 25, 60, 10);
    conteneur_->SetTitreFormat("ddd dd/mm");
    echelle_ = std::make_unique<TzemCalqueEchelleTemps>();
    echelle_->SetParent(conteneur_);
    activite_ = std::make_unique<TzemCalqueEventActivite>();
    activite_->ModeAffichage = ceamaDuree;
    activite_->SetParent(conteneur_);
    codes_ = std::make_unique<TzemCalqueEventActiviteCJ>();
    codes_->SetPositionCodeJournee(pcjJour);
    codes_->SetParent(conteneur_);
    evenements_ = std::make_unique<TzemCalqueEventEvenement>();
    evenements_->SetParent(conteneur_);
    resize(500, 200);
    // A hidden widget gets its resize event only when shown, so the container is sized here too.
    conteneur_->setGeometry(rect());
}

TActiviteJourInterne::~TActiviteJourInterne() = default;

void TActiviteJourInterne::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    conteneur_->setGeometry(rect());
}

}  // namespace karvelon
