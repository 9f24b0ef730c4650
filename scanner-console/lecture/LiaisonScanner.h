#pragma once
// The disc-reading program's link to the scanner: through the scanner library ("I", "U") or the
// ISA interface card's ports (any other link letter). No library result is tested: a missing
// library or a failing call leaves the reading buffer as it was.
#include <cstdint>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Parametres.h"
#include "scanner-console/lecture/PlanPixels.h"

namespace karvelon::lecture {

class TLiaisonScanner {
public:
    TLiaisonScanner(console::CardLinkPorts& ports, console::TLiaison liaison, std::int32_t interface)
        : ports_(ports), liaison_(liaison), interface_(interface) {}

    // Library link: loads the library and opens the interface, then the link timing, standby,
    // the clockless mode when asked and the QX7 mode. Nothing on the card link.
    void Ouvre(std::int32_t tempsLiaison, bool sansHorloge);
    // Ports ready for a reading.
    void PreparePorts();
    // One turn into the buffer (1440 lines of the plan's bytes). Only the library link reads, and
    // only a plan that fits the zone list.
    void LitDisque(const TPlanPixels& plan, std::vector<std::uint8_t>& tampon);
    // Ports at rest after the reading.
    void MetAuRepos();
    // QX7 and clockless modes off, the library closed and unloaded.
    void Ferme();

    bool ParBibliotheque() const { return liaison_ != console::TLiaison::Carte; }

private:
    std::uint16_t Base() const { return console::BaseCarte(interface_); }
    std::uint8_t Port2() const;

    console::CardLinkPorts& ports_;
    console::TLiaison liaison_;
    std::int32_t interface_;
    std::uint8_t bit0Port2_ = 0;  // kept from port 2 as read at the set-up
};

}  // namespace karvelon::lecture
