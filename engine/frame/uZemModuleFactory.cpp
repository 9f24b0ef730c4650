/*
 * Maps a mode number to a factory in one process-wide map that registration, creation and the
 * scope guard share.
 */
#include "engine/frame/uZemModuleFactory.h"

#include <map>

namespace karvelon {

namespace {

// Built on the first call, so code that registers during static initialisation finds the map
// ready.
std::map<int, TZemModuleInfractionFactory>& Factories() {
    static std::map<int, TZemModuleInfractionFactory> factories;
    return factories;
}

}  // namespace

void RegisterModuleInfraction(int mode, TZemModuleInfractionFactory factory) {
    Factories()[mode] = std::move(factory);
}

void UnregisterModuleInfraction(int mode) { Factories().erase(mode); }

bool IsModuleInfractionRegistered(int mode) { return Factories().count(mode) != 0; }

// A mode registered with an empty function gives nullptr too, as calling it would throw.
std::unique_ptr<TZemModuleInfractionBase> CreateModuleInfraction(int mode) {
    const auto it = Factories().find(mode);
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

ModuleInfractionRegistrationGuard::ModuleInfractionRegistrationGuard(int mode) : mode_(mode) {
    const auto it = Factories().find(mode);
    if (it != Factories().end()) saved_ = it->second;
}

// Nothing saved means the mode had no entry on construction, so one added since is removed.
ModuleInfractionRegistrationGuard::~ModuleInfractionRegistrationGuard() {
    if (saved_)
        Factories()[mode_] = std::move(*saved_);
    else
        Factories().erase(mode_);
}

}  // namespace karvelon
