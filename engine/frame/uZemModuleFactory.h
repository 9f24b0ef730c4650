#pragma once
// Registry of the rule modules by regulation mode (0 EU/AETR/French, 1 Swiss, 2 Swiss 2011).
// Each rule-module library offers a registration function that the program (and tests) call once.
#include <functional>
#include <memory>
#include <optional>

#include "engine/frame/uZemModuleCalcul.h"

namespace karvelon {

using TZemModuleInfractionFactory = std::function<std::unique_ptr<TZemModuleInfractionBase>()>;

// Installs (or replaces) the factory of a mode.
void RegisterModuleInfraction(int mode, TZemModuleInfractionFactory factory);
// Removes the factory of a mode (tests).
void UnregisterModuleInfraction(int mode);
bool IsModuleInfractionRegistered(int mode);
// A new module for the mode, or nullptr when no module is registered for it.
std::unique_ptr<TZemModuleInfractionBase> CreateModuleInfraction(int mode);

// Keeps the registration of a mode for one scope and puts it back at the end (tests register
// their own modules inside one).
class ModuleInfractionRegistrationGuard {
public:
    explicit ModuleInfractionRegistrationGuard(int mode);
    ~ModuleInfractionRegistrationGuard();
    ModuleInfractionRegistrationGuard(const ModuleInfractionRegistrationGuard&) = delete;
    ModuleInfractionRegistrationGuard& operator=(const ModuleInfractionRegistrationGuard&) = delete;

private:
    int mode_;
    std::optional<TZemModuleInfractionFactory> saved_;
};

}  // namespace karvelon
