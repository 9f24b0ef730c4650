/*
 * Gives each burner capability its name for listings, by using the enumerator's value as an index,
 * so the table must keep the enum's order.
 */
#include "forms/burning/uGraveur.h"

#include <array>

namespace karvelon {

IBurner::~IBurner() = default;

std::string_view NomCapacite(TCapaciteLecteur capacite) {
    static constexpr std::array<std::string_view, kNombreCapacites> kNoms{
        "dcReadCDR",      "dcReadCDRW",       "dcReadMethod2",   "dcReadDVD",        "dcReadDVDRW",
        "dcReadDVDRAM",   "dcReadDVDPLUSR",   "dcReadDVDPLUSRW", "dcWriteCDR",       "dcWriteCDRW",
        "dcWriteTest",    "dcWriteDVDR",      "dcWriteDVDRW",    "dcWriteDVDRAM",    "dcWriteDVDPLUSR",
        "dcWriteDVDPLUSRW", "dcWriteISRC",    "dcUnderrunProtection"};
    const auto index = static_cast<std::size_t>(capacite);
    // With 18 names the last valid index is 17; beyond it the result is empty.
    return index < kNoms.size() ? kNoms[index] : std::string_view();
}

}  // namespace karvelon
