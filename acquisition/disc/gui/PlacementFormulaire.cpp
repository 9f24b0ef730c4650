/*
 * Keeps a window's geometry and maximised state as integers under one key per window name, and
 * reports exceptions of the standard kind to the debug output so that a failing store doesn't stop
 * the form.
 */
#include "acquisition/disc/gui/PlacementFormulaire.h"

#include <QtWidgets/QWidget>

#include "platform/SettingsStore.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {

const std::string kRacine = "Software\\ZEM\\TORVA\\";
constexpr const char* kValeurs[] = {"Left", "Top", "Width", "Height"};

}  // namespace

void RestaurePlacement(QWidget& window, const std::string& nom) {
    try {
        platform::SettingsStore store;
        if (!store.OpenKey(kRacine + nom, false)) return;
        int valeurs[4] = {};
        for (int i = 0; i < 4; ++i) {
            const auto valeur = store.ReadInteger(kValeurs[i]);
            // One missing value gives up the whole placement, so the window is never moved by half
            // a record.
            if (!valeur) return;
            valeurs[i] = static_cast<int>(*valeur);
        }
        if (valeurs[2] <= 0 || valeurs[3] <= 0) return;
        window.setGeometry(valeurs[0], valeurs[1], valeurs[2], valeurs[3]);
        // Set after the geometry, so that the kept size is the one the window returns to when no
        // longer maximised.
        if (store.ReadInteger("Maximized").value_or(0) != 0) window.setWindowState(Qt::WindowMaximized);
    } catch (const std::exception& error) {
        ZemDebugOutput("Placement de " + nom + " non lu : " + error.what());
    }
}

void SauvePlacement(const QWidget& window, const std::string& nom) {
    try {
        platform::SettingsStore store;
        store.OpenKey(kRacine + nom, true);
        // For a maximised window this is the size it had before, not that of the screen.
        const QRect place = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
        const int valeurs[4] = {place.left(), place.top(), place.width(), place.height()};
        for (int i = 0; i < 4; ++i) store.WriteInteger(kValeurs[i], valeurs[i]);
        store.WriteInteger("Maximized", window.isMaximized() ? 1 : 0);
    } catch (const std::exception& error) {
        ZemDebugOutput("Placement de " + nom + " non gardé : " + error.what());
    }
}

}  // namespace karvelon
