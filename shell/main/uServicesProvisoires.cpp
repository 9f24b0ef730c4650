/*
 * Answers the main window's questions on title, edition and debug mode with fixed values. The
 * localizer extension alone is looked up, in the user's settings store, which is opened afresh at
 * each call.
 */
#include "shell/main/uServicesProvisoires.h"

#include "platform/SettingsStore.h"

namespace karvelon::provisoire {

namespace {
constexpr const char* kCleLangue = "Software\\Zem\\TORVA\\LANG";
}

std::string GetTitreApplication(bool avecVersionsReglementation) {
    (void)avecVersionsReglementation;
    return "T.O.R.V.A. (V0.00-0)";
}

int GetModeApplication() { return 0; }

std::string GetLocalizerExt() {
    platform::SettingsStore store(platform::SettingsScope::User);
    if (!store.OpenKey(kCleLangue, false))
        return {};
    return store.ReadString("LocalizerExt").value_or("");
}

void MigreLangueRegistre() {}

bool IsModeMiseAuPoint() { return false; }

}  // namespace karvelon::provisoire
