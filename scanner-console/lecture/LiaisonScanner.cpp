/*
 * Drives one reading of the scanner, choosing in each step between library calls and direct writes
 * to the card's ports. The expected order is Ouvre, PreparePorts, LitDisque, MetAuRepos, Ferme.
 * PreparePorts saves a bit of port 2 that MetAuRepos writes back.
 */
#include "scanner-console/lecture/LiaisonScanner.h"

#include <limits>

#include "scanner-tools/lumo7/Lumo7Dll.h"

namespace karvelon::lecture {

namespace {

constexpr std::int32_t kPortCommande = 0;
constexpr std::int32_t kPortLampe = 2;
constexpr std::uint8_t kCommandeRepos = 0x3F;
constexpr std::uint8_t kLampe = 0x0C;

}  // namespace

// Gives 0x0C or 0x0D, depending on the saved bit.
std::uint8_t TLiaisonScanner::Port2() const { return static_cast<std::uint8_t>(kLampe | bit0Port2_); }

void TLiaisonScanner::Ouvre(std::int32_t tempsLiaison, bool sansHorloge) {
    if (!ParBibliotheque())
        return;
    LoadLumo7Dll(interface_);
    lumo7InitLpt(tempsLiaison);
    lumo7LptStandby();
    if (sansHorloge)
        lumo7SetNoClock(1);
    lumo7SetQX7(1);
}

void TLiaisonScanner::PreparePorts() {
    if (!ParBibliotheque()) {
        ports_.Write(Base() + 3, 0x90);
        ports_.Write(Base() + 1, 0x8C);
        ports_.Write(Base() + 2, 0x08);
        return;
    }
    // Starts at 0, so a read that stores nothing gives a saved bit of 0.
    std::int32_t lu = 0;
    lumo7LirePort(kPortLampe, &lu);
    bit0Port2_ = static_cast<std::uint8_t>(lu & 1);
    lumo7EcrirePort(kPortLampe, Port2());
    lumo7EcrirePort(kPortCommande, kCommandeRepos);
}

void TLiaisonScanner::LitDisque(const TPlanPixels& plan, std::vector<std::uint8_t>& tampon) {
    // The size is passed on as a 32-bit signed number, so a larger buffer is refused before the
    // cast could change it.
    if (!ParBibliotheque() || plan.Deborde() || tampon.size() > std::numeric_limits<std::int32_t>::max())
        return;
    // Held in a local so that the pointer passed below stays valid during the call.
    const auto zones = plan.Table();
    lumo7LireDisque(static_cast<std::int32_t>(plan.Zones().size()), zones.data(), kIndexZonesMax, tampon.data(),
                    static_cast<std::int32_t>(tampon.size()));
}

void TLiaisonScanner::MetAuRepos() {
    if (!ParBibliotheque()) {
        ports_.Write(Base() + 2, 0xF7);
        ports_.Write(Base() + 1, 0xFF);
        return;
    }
    lumo7EcrirePort(kPortCommande, kCommandeRepos);
    lumo7EcrirePort(kPortLampe, Port2());
}

void TLiaisonScanner::Ferme() {
    lumo7SetQX7(0);
    lumo7SetNoClock(0);
    UnloadLumo7Dll();
}

}  // namespace karvelon::lecture
