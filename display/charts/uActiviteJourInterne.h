#pragma once
// One day chart of the day view: a time scale, the activities, their day codes and the event
// icons in one container filling the control.
#include <memory>

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventActiviteCJ.h"
#include "display/charts/zemConteneurs.h"
#include "display/panels/VisualContainers.h"

namespace karvelon {

class TActiviteJourInterne : public TCustomVisualContainer {
public:
    explicit TActiviteJourInterne(QWidget* parent = nullptr);
    ~TActiviteJourInterne() override;

    TzemConteneur& Conteneur() const { return *conteneur_; }
    TzemCalqueEchelleTemps& Echelle() const { return *echelle_; }
    TzemCalqueEventActivite& CalqueActivite() const { return *activite_; }
    TzemCalqueEventActiviteCJ& CalqueCJ() const { return *codes_; }
    TzemCalqueEventEvenement& CalqueEvenement() const { return *evenements_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TzemConteneur* conteneur_ = nullptr;
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    std::unique_ptr<TzemCalqueEventActivite> activite_;
    std::unique_ptr<TzemCalqueEventActiviteCJ> codes_;
    std::unique_ptr<TzemCalqueEventEvenement> evenements_;
};

}  // namespace karvelon
