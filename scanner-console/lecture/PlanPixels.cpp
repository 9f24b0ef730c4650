/*
 * Turns the settings of a run into the run-length list that tells the library which sensor pixels
 * to keep. EcartsDe chooses the gaps, then ConstruitPlan walks along the sensor line, calling
 * Saute and Prend in the order the bytes of a column will have. Both methods work on the last zone
 * of zones_, so the order of the calls is the plan. Once Ouvre refuses a zone, deborde_ stays set
 * and later calls change nothing.
 */
#include "scanner-console/lecture/PlanPixels.h"

#include <algorithm>

namespace karvelon::lecture {

namespace {

// The columns of the gap table (the phases are never negative: their sums are taken in 64 bits).
TEcarts EcartsNormaux(std::int64_t x, std::int64_t y) { return TEcarts{x + 17, 3, y + 17}; }
TEcarts EcartsDisqueK(std::int64_t x, std::int64_t y) { return TEcarts{x + 19, 1, y + 19}; }
// At least one pixel stays in front of the first kilometre pixel: x = 30 gives 10, x = 5 gives 1.
TEcarts EcartsQuatreKm(std::int64_t x, std::int64_t y) { return TEcarts{std::max<std::int64_t>(x - 20, 1), 17, y + 19}; }
TEcarts EcartsTracesCompletes(std::int64_t x, std::int64_t y) { return TEcarts{x, 1, y}; }

void AjouteTrace(TPlanPixels& plan, std::int64_t ecart, bool usb) {
    plan.Saute(ecart);
    for (int i = 0; i < kPixelsTrace; ++i) {
        plan.Prend();
        if (!usb)
            plan.Saute(1);
    }
}

}  // namespace

std::int64_t EcartCapteursPairs(console::TLiaison liaison, const std::string& variableOS) {
    switch (liaison) {
    case console::TLiaison::Usb: return 2;
    case console::TLiaison::Bibliotheque: return variableOS.find("NT") != std::string::npos ? 4 : 2;
    case console::TLiaison::Carte: break;
    }
    return 4;
}

TEcarts EcartsDe(const TReglagesLecture& reglages, const std::string& variableOS) {
    const console::TParametresQxLect& p = reglages.Parametres;
    TEcarts ecarts = reglages.Etapes.TracesCompletes() ? EcartsTracesCompletes(p.X, p.Y)
                     : reglages.Mode.QuatrePixelsKm    ? EcartsQuatreKm(p.X, p.Y)
                     : p.U == 'K'                      ? EcartsDisqueK(p.X, p.Y)
                                                       : EcartsNormaux(p.X, p.Y);
    // The column functions above set just three gaps; the odd sensors and the later 4S pixels keep
    // their defaults, 2 and 4.
    ecarts.CapteursPairs = EcartCapteursPairs(reglages.Liaison, variableOS);
    ecarts.QuatreS1 = p.Z;
    return ecarts;
}

bool TPlanPixels::Ouvre(TZone zone) {
    if (zones_.size() == kZonesMax) {
        deborde_ = true;
        return false;
    }
    zones_.push_back(zone);
    return true;
}

void TPlanPixels::Saute(std::int64_t pixels) {
    while (pixels > 0 && !deborde_) {
        // A zone is a skip followed by a take, so a skip after a take needs a new zone, and so
        // does a full count: 600 pixels become skips of 255, 255 and 90, the first two zones
        // taking nothing.
        if ((zones_.empty() || zones_.back().Prise > 0 || zones_.back().Saut == kCompteMax) && !Ouvre(TZone{}))
            return;
        const std::int64_t ajout = std::min<std::int64_t>(pixels, kCompteMax - zones_.back().Saut);
        zones_.back().Saut += static_cast<std::int32_t>(ajout);
        pixels -= ajout;
    }
}

void TPlanPixels::Prend(int pixels) {
    for (int i = 0; i < pixels && !deborde_; ++i) {
        if ((zones_.empty() || zones_.back().Prise == kCompteMax) && !Ouvre(TZone{}))
            return;
        ++zones_.back().Prise;
        ++octets_;
    }
}

// The limit of 80 zones in Ouvre keeps the highest index written at 159, so the last integer stays
// 0.
std::array<std::int32_t, kIndexZonesMax + 1> TPlanPixels::Table() const {
    std::array<std::int32_t, kIndexZonesMax + 1> table{};
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        table[2 * i] = zones_[i].Saut;
        table[2 * i + 1] = zones_[i].Prise;
    }
    return table;
}

TPlanPixels ConstruitPlan(const TEcarts& ecarts, const TDisposition& disposition, bool usb) {
    TPlanPixels plan;
    if (disposition.TracesCompletes) {
        AjouteTrace(plan, ecarts.Km1, usb);
        AjouteTrace(plan, ecarts.Km23, usb);
    } else {
        for (int i = 0; i < kPixelsKm; ++i) {
            plan.Saute(i == 0 ? ecarts.Km1 : ecarts.Km23);
            plan.Prend();
            // This skip shares a zone with the gap that follows. With the normal gaps and X = Y =
            // 0, the plan starts 17/1, 4/1, 4/1, 18/1 (skip/take).
            plan.Saute(1);
        }
    }
    for (int capteur = 1; capteur <= kCapteurs; ++capteur) {
        const bool premier = capteur == 1;
        plan.Saute(premier ? ecarts.Capteur1 : capteur % 2 == 0 ? ecarts.CapteursPairs : ecarts.CapteursImpairs);
        plan.Prend();
    }
    if (disposition.Avec4S)
        for (int i = 0; i < kPixels4S; ++i) {
            plan.Saute(i == 0 ? ecarts.QuatreS1 : ecarts.QuatreSSuivants);
            plan.Prend();
        }
    return plan;
}

}  // namespace karvelon::lecture
