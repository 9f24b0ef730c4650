/*
 * Subscribes once, at construction, to the login manager's sleep signal and passes each one to the
 * callback as a power event number.
 */
#include "acquisition/sources/gui/tray/VeilleAlimentation.h"

#include <utility>

#include <QtDBus/QDBusConnection>

namespace karvelon::acquisition {

TVeilleAlimentation::TVeilleAlimentation(std::function<void(int)> evenement, QObject* parent)
    : QObject(parent), evenement_(std::move(evenement)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    // Qt looks the slot up by this text at run time, so it must match the slot's declaration.
    ecoute_ = bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                          "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                          SLOT(PrepareForSleep(bool)));
}

void TVeilleAlimentation::PrepareForSleep(bool avant) {
    // Calling an empty std::function would throw.
    if (evenement_) evenement_(avant ? kMiseEnVeille : kReveil);
}

}  // namespace karvelon::acquisition
