/*
 * A worker thread waits for the server's first recorded request, then posts the test's step to the
 * GUI thread as queued calls, 20 ms apart and at most 1000 times. Worker and queued calls share
 * one state object through a shared pointer, and Fini stops both. The server must outlive the
 * probe, since the thread holds it by reference.
 */
#include "forms/register/testing/SondeAttente.h"

#include <chrono>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "forms/register/testing/ServeurHttpTest.h"

namespace karvelon::testing {

// Shared with the queued calls, which may run after the probe is gone: they then do nothing.
struct TSondeAttente::TEtat {
    std::function<bool()> Etape;
    bool Actif = true;  // GUI thread only
    std::atomic<bool> Fini = false;
};

TSondeAttente::TSondeAttente(const TServeurHttpTest& serveur, std::function<bool()> etape)
    : etat_(std::make_shared<TEtat>()) {
    etat_->Etape = std::move(etape);
    thread_ = std::thread([etat = etat_, &serveur] {
        using namespace std::chrono_literals;
        while (!etat->Fini && !serveur.AttendRequetes(1, 20ms)) {
        }
        for (int i = 0; i < 1000 && !etat->Fini; ++i) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [etat] {
                    if (etat->Actif && !etat->Fini && etat->Etape())
                        etat->Fini = true;
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(20ms);
        }
    });
}

TSondeAttente::~TSondeAttente() {
    // Destroy the probe on the GUI thread: Actif is not atomic, and it keeps queued calls away
    // from Etape, whose captures may be gone.
    etat_->Actif = false;
    etat_->Fini = true;
    thread_.join();
}

QWidget* FenetreAttenteVisible() {
    QWidget* fenetre = QApplication::activeModalWidget();
    return fenetre != nullptr && fenetre->isVisible() ? fenetre : nullptr;
}

}  // namespace karvelon::testing
