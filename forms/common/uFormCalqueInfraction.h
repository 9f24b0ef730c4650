#pragma once
// The chart of one infringement drawn off screen: a 686 x 80 container of one day with its scale,
// the activities, the infringement and the events of the driver over the period the infringement
// tab shows. The container is laid out and rendered into an image, never shown.
#include <functional>
#include <memory>
#include <optional>

#include <QtWidgets/QWidget>

#include "model/framework/zemModelTypes.h"

namespace karvelon {

class TConducteur;
class TInfraction;
class TzemCalqueEchelleTemps;
class TzemCalqueEventActivite;
class TzemCalqueEventEvenement;
class TzemCalqueEventInfractionSimple;
class TzemConteneur;
class TzemEventBase;
class TzemEventQuery;
class TzemPlage;
class TzemSelectionActiviteEvent;

class TFormCalqueInfraction : public QWidget {
public:
    static constexpr int kLargeur = 686;
    static constexpr int kHauteur = 80;

    explicit TFormCalqueInfraction(QWidget* parent = nullptr);
    ~TFormCalqueInfraction() override;

    // Binds the components to the infringement's driver (loaded first when it is not) and period.
    void Prepare(const TInfraction& infraction);
    // The container's picture.
    QImage Image();

    TzemConteneur& Conteneur() const { return *conteneur_; }
    TzemCalqueEventInfractionSimple& CalqueInfraction() const { return *infraction_; }
    TzemPlage& Plage() const { return *plageInfraction_; }

private:
    std::unique_ptr<TzemEventBase> base_;
    std::unique_ptr<TzemSelectionActiviteEvent> selection_;
    std::unique_ptr<TzemEventQuery> query_;
    std::unique_ptr<TzemPlage> plageInfraction_;
    TzemConteneur* conteneur_ = nullptr;  // child
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    std::unique_ptr<TzemCalqueEventActivite> activites_;
    std::unique_ptr<TzemCalqueEventInfractionSimple> infraction_;
    std::unique_ptr<TzemCalqueEventEvenement> evenements_;
};

// The infringement's chart as BMP bytes; none without a driver or a loaded link.
std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction& infraction);

// Rebuilds the engine's list of the driver's stored infringements with their pairs (the driver
// form's routine, installed by its registration): a driver whose list was never built gets it
// before its picture.
void SetRestaurationListeInfractions(std::function<void(TConducteur&)> restaure);

}  // namespace karvelon
