#pragma once
// The day-code layer: the short codes attached to days, as small raised boxes along the top
// (month cells) or in two columns at the left (day rows).
#include <string>

#include "display/charts/zemCalques.h"
#include "tacho/model/zemEventList.h"

namespace karvelon {

enum TPositionCodeJournee : int { pcjMois, pcjJour };

class TzemCalqueEventActiviteCJ : public TzemCalqueEvent {
public:
    TPositionCodeJournee GetPositionCodeJournee() const { return position_; }
    void SetPositionCodeJournee(TPositionCodeJournee value);

    void RefreshCalque() override;
    void Paint(QPainter& painter) override;
    const TEventList& Codes() const { return codes_; }
    // The box of code i of n (control coordinates, right and bottom inclusive).
    QRect BoiteCode(int i, int n) const;

private:
    void DessineCode(QPainter& painter, int i, int n, const std::string& texte) const;

    TPositionCodeJournee position_ = pcjMois;
    TEventList codes_{false};
};

}  // namespace karvelon
