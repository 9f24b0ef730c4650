#pragma once
// Infringement layers: orange zigzag lines under the chart for the infringements an
// infringement source found, for one chosen infringement, or for a period.
#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

class TzemInfractionSource;

class TzemCalqueEventInfraction : public TzemCalqueEvent {
public:
    // Not owned: the form keeps the source alive while the layer shows it.
    TzemInfractionSource* zemInfractionSource = nullptr;

    // Teeth of 6 px, 4 px under the chart bottom, from chart x1 to x2.
    void DessineZigzag(QPainter& painter, const QColor& colour, int penWidth, int x1, int x2) const;
    // The infringement's span in its colour, as wide as its display family.
    void DessineInfraction(QPainter& painter, const TEventInfraction& infraction) const;
    void DessinePeriode(QPainter& painter, TDateTime debut, TDateTime fin) const;
    // Pen width of an infringement's zigzag: its display family (3, 2 or 1).
    static int LargeurZigzag(const TEventInfraction& infraction);
};

// Shows the chosen infringement when it lies in the window, else the chosen period, else every
// infringement the source found in the window.
class TzemCalqueEventInfractionSimple : public TzemCalqueEventInfraction {
public:
    const TEventInfraction* Infraction = nullptr;  // set by the forms; not owned
    TDateTime PeriodeDebut = 0;
    TDateTime PeriodeFin = 0;

    void RefreshCalque() override;
    void Paint(QPainter& painter) override;
    // The source's findings overlapping the window (borrowed: valid until its next run).
    const TEventList& Infractions() const { return infractions_; }

private:
    void ChargeInfractions();
    TEventList infractions_{false};
};

}  // namespace karvelon
