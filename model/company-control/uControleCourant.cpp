/*
 * Keeps one process-wide getter for the open control and searches a control's readings for one
 * named like a given metadata file. The two-argument check fetches the current control through
 * that getter and hands it to the three-argument one, which looks at one holder or, without a
 * number, at the drivers and then the vehicles.
 */
#include "model/company-control/uControleCourant.h"

#include <filesystem>
#include <utility>

#include "model/control/BusinessClassesControle.h"

namespace karvelon {

namespace {

TGetControleCourant& Getter() {
    // Built on first use, so a getter can be installed even during static initialization. It
    // starts empty, and GetControleCourant turns that into nullptr.
    static TGetControleCourant getter;
    return getter;
}

bool HasReadingNamed(const TControlable& controlable, const std::string& name) {
    for (const TLecture* lecture : controlable.GetrLecture())
        if (lecture->GetFileName() == name) return true;
    return false;
}

template <class List>
bool AnyHasReadingNamed(const List& controlables, const std::string& name) {
    for (const TControlable* controlable : controlables)
        if (HasReadingNamed(*controlable, name)) return true;
    return false;
}

}  // namespace

void SetControleCourant(TGetControleCourant getter) { Getter() = std::move(getter); }

TControle* GetControleCourant() { return Getter() ? Getter()() : nullptr; }

bool IsImageDisqueLiee(const TControle* controle, const std::string& metadata, std::int32_t idOption7) {
    if (controle == nullptr) return false;
    const std::string name = std::filesystem::path(metadata).filename().string();
    if (idOption7 > 0) {
        const TControlable* holder = controle->FindConducteurByIdOption7(idOption7);
        // The vehicle is asked for only when no driver has the number; a driver without the
        // reading already gives false.
        if (holder == nullptr) holder = controle->FindVehiculeByIdOption7(idOption7);
        return holder != nullptr && HasReadingNamed(*holder, name);
    }
    return AnyHasReadingNamed(controle->GetrConducteur(), name) || AnyHasReadingNamed(controle->GetrVehicule(), name);
}

bool IsImageDisqueLiee(const std::string& metadata, std::int32_t idOption7) {
    return IsImageDisqueLiee(GetControleCourant(), metadata, idOption7);
}

}  // namespace karvelon
