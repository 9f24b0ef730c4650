/*
 * Draws infringements as zigzags under the chart, with dates turned into chart x and clamped to
 * the chart's width. The simple layer chooses between one infringement, a period and the source's
 * findings each time it paints. Its list of findings is reloaded both on refresh and when painting
 * that list.
 */
#include "display/charts/zemCalquesEventInfraction.h"

#include <algorithm>

#include <QtGui/QPainter>

#include "display/controls/zemQtSupport.h"
#include "engine/frame/zemInfractionSources.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

void TzemCalqueEventInfraction::DessineZigzag(QPainter& painter, const QColor& colour, int penWidth, int x1,
                                              int x2) const {
    const int y = EcranY(-4);
    // Teeth start on multiples of 6 in screen pixels, so zigzags that meet or overlap share the
    // same pattern. Plain division would round -7 up to -6; this gives -12.
    const int debut = EcranX(x1);
    // Rounded down to a multiple of 6, also left of 0.
    const int x = debut >= 0 ? debut / 6 * 6 : -((-debut + 5) / 6 * 6);
    // The last tooth may run past x2: from 13 to 30 on screen, x is 12 and 4 teeth reach 36.
    const int dents = (EcranX(x2) - x) / 6 + 1;
    painter.setPen(QPen(colour, penWidth, Qt::SolidLine));
    for (int i = 0; i < dents; ++i) {
        const int gauche = x + 6 * i;
        painter.drawLine(gauche, y, gauche + 3, y + 3);
        painter.drawLine(gauche + 3, y + 3, gauche + 6, y);
    }
}

int TzemCalqueEventInfraction::LargeurZigzag(const TEventInfraction& infraction) {
    return InfractionTypeToFamille(infraction.InfractionType);
}

void TzemCalqueEventInfraction::DessineInfraction(QPainter& painter, const TEventInfraction& infraction) const {
    const int x1 = std::max(0, DateToX(infraction.GetstartDateLocal()));
    const int x2 = std::min(RWidth(), DateToX(infraction.GetendDateLocal()));
    DessineZigzag(painter, ToQColor(GetInfractionColor()), LargeurZigzag(infraction), x1, x2);
}

void TzemCalqueEventInfraction::DessinePeriode(QPainter& painter, TDateTime debut, TDateTime fin) const {
    DessineZigzag(painter, ToQColor(GetInfractionColor()), 3, std::max(0, DateToX(debut)),
                  std::min(RWidth(), DateToX(fin)));
}

void TzemCalqueEventInfractionSimple::ChargeInfractions() {
    infractions_.Clear();
    if (zemInfractionSource == nullptr || !HasFenetre()) return;
    // The findings are kept in UTC; the window is local.
    zemInfractionSource->SelectInfractions(infractions_, DateLocalToGMT(Debut()), DateLocalToGMT(Fin()));
}

void TzemCalqueEventInfractionSimple::RefreshCalque() {
    ChargeInfractions();
    Invalidate();
}

void TzemCalqueEventInfractionSimple::Paint(QPainter& painter) {
    TzemCalqueEventInfraction::Paint(painter);
    if (!HasFenetre()) return;
    // An infringement that only touches an edge of the window does not count as inside it. When
    // one is chosen but lies outside, the period is tried, and failing that nothing is drawn: the
    // source's list is for when none is chosen.
    if (Infraction != nullptr && Infraction->GetendDateLocal() > Debut() && Infraction->GetstartDateLocal() < Fin()) {
        DessineInfraction(painter, *Infraction);
    } else if (PeriodeDebut > 0 && PeriodeFin > 0) {
        DessinePeriode(painter, PeriodeDebut, PeriodeFin);
    } else if (Infraction == nullptr) {
        // Selected again: the source may have run since the last refresh.
        ChargeInfractions();
        for (int i = 0; i < infractions_.GetCount(); ++i)
            if (const auto* infraction = dynamic_cast<const TEventInfraction*>(infractions_.GetItem(i)))
                DessineInfraction(painter, *infraction);
    }
}

}  // namespace karvelon
