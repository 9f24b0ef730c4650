/*
 * Marks where a rest's reference period ends, with a blue bar above the chart, icons below it and
 * the rest time found. Loading only gathers activities; Marques picks out the rests and computes
 * their positions at each paint, so a mark follows the current date scale without a reload.
 */
#include "display/charts/zemCalquesEventReposJ.h"

#include <QtGui/QPainter>

#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

void TzemCalqueEventReposJ::RefreshCalque() {
    Invalidate();
    ChargeRepos();
}

void TzemCalqueEventReposJ::ChargeRepos() {
    activites_.Clear();
    if (requete_ == nullptr || !HasFenetre()) return;
    // The query is asked for 5 more on each side of the window, while the filter receives the
    // window itself.
    requete_->SelectEvents(TEventClass::Of<TEventActivite>(), activites_, Debut() - 5, Fin() + 5,
                           std::make_shared<TZemEventFilterAcceptPeriod>(false, Debut(), Fin()));
}

std::vector<TzemCalqueEventReposJ::TMarque> TzemCalqueEventReposJ::Marques() const {
    std::vector<TMarque> marques;
    for (int i = 0; i < activites_.GetCount(); ++i) {
        const auto* a = dynamic_cast<const TEventActivite*>(activites_.GetItem(i));
        if (a == nullptr || a->GetReposType() == 0) continue;
        // No earlier rest with a kind: no reference period to mark.
        if (a->GetFinPeriodeReferenceRepos() <= 0) continue;
        const TDateTime fin = a->GetFinPeriodeReferenceReposLocal();
        // A rest ending exactly at the reference end is still marked; one ending earlier is not.
        if (a->GetendDateLocal() < fin) continue;
        marques.push_back({DateToX(fin), a->GetDureeReposPeriodeReference(), a->GetReposEquipage()});
    }
    return marques;
}

void TzemCalqueEventReposJ::Paint(QPainter& painter) {
    TzemCalqueEvent::Paint(painter);
    for (const TMarque& m : Marques()) {
        const int x = EcranX(m.x);
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        painter.drawLine(x, GetMargeHaut() - 14, x, GetMargeHaut() - 1);
        painter.drawLine(x + 1, GetMargeHaut() - 14, x + 1, GetMargeHaut() - 1);
        // DessineBitmap is given the chart x, unlike the painter calls, which use the converted
        // screen x.
        DessineBitmap(painter, m.x - 13, RHeight() + 13, "BMP_REPOSJ", {0, 3}, true, true);
        if (m.equipage) DessineBitmap(painter, m.x - 12, RHeight() + 10, "BMP_REPOSDOUBLE", {0, 0}, true, true);
        if (m.repos > 0) {
            painter.setPen(Qt::black);
            painter.drawText(x + 3, GetMargeHaut() - 14 + painter.fontMetrics().ascent(),
                             ToQString(DureeToStr(1, "h", m.repos)));
        }
    }
}

}  // namespace karvelon
