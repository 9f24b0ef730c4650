/*
 * Keeps the GUI repainting while its thread waits for a worker, and holds off the rest of the
 * program's input meanwhile. AttendTravail puts a progress window and an event filter on its
 * stack, installs the filter on the application, starts the worker and runs a local event loop
 * until the thread's finished signal ends it. A cancel goes out through the callback alone:
 * neither the window nor the loop stops on it, so the wait lasts until the worker ends.
 */
#include "forms/register/uAttenteAppel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace karvelon {

namespace {

// A quick reply shows no window.
constexpr int kDelaiAffichageMs = 300;
constexpr int kPeriodeProgressionMs = 100;

class TFenetreAttente final : public QDialog {
public:
    TFenetreAttente(std::chrono::milliseconds delai, std::function<void()> annule) : annule_(std::move(annule)) {
        setWindowTitle(QStringLiteral("Registre des entreprises"));
        setWindowModality(Qt::ApplicationModal);
        auto* colonne = new QVBoxLayout(this);
        colonne->addWidget(new QLabel(QStringLiteral("Interrogation du registre des entreprises…"), this));
        barre_ = new QProgressBar(this);
        // The bar counts milliseconds: with a delay of 30000, 12 s elapsed fill 40 % of it.
        // QProgressBar ignores values above its maximum, so a late tick leaves the bar where it
        // is.
        barre_->setRange(0, static_cast<int>(delai.count()));
        barre_->setTextVisible(false);
        colonne->addWidget(barre_);
        auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
        colonne->addWidget(annuler, 0, Qt::AlignRight);
        connect(annuler, &QPushButton::clicked, this, &TFenetreAttente::reject);
        chrono_.start();
        auto* progression = new QTimer(this);
        connect(progression, &QTimer::timeout, this, [this] { barre_->setValue(static_cast<int>(chrono_.elapsed())); });
        progression->start(kPeriodeProgressionMs);
        // Timers outside the window don't tick during the wait: this one is its child.
        auto* affichage = new QTimer(this);
        affichage->setSingleShot(true);
        connect(affichage, &QTimer::timeout, this, [this] { show(); });
        affichage->start(kDelaiAffichageMs);
    }

    // Cancel, Escape and the close box abort the call; the window goes when the worker ends.
    void reject() override {
        // QDialog::reject is not called, so the window stays open and a second click calls annule_
        // again.
        if (annule_)
            annule_();
    }

private:
    std::function<void()> annule_;
    QProgressBar* barre_ = nullptr;
    QElapsedTimer chrono_;
};

// Keeps user input and timer ticks away from everything but the progress window.
class TFiltreAttente final : public QObject {
public:
    explicit TFiltreAttente(QWidget& fenetre) : fenetre_(fenetre) {}

protected:
    bool eventFilter(QObject* objet, QEvent* event) override { return Retenu(event->type()) && !DansFenetre(objet); }

private:
    static bool Retenu(QEvent::Type type) {
        switch (type) {
        case QEvent::Timer:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        // Paint events and queued calls pass, among them the quit that ends the wait loop.
        default:
            return false;
        }
    }
    bool DansFenetre(QObject* objet) const {
        // Native input reaches a QWindow before any widget, and that object has no widget as
        // parent, so it is compared with the dialog's own handle. Until the dialog is first shown
        // the handle is null and no QWindow matches.
        if (auto* fenetre = qobject_cast<QWindow*>(objet))
            return fenetre == fenetre_.windowHandle();
        for (; objet != nullptr; objet = objet->parent())
            if (objet == &fenetre_)
                return true;
        return false;
    }

    QWidget& fenetre_;
};

}  // namespace

void AttendTravail(QThread& travail, std::chrono::milliseconds delai, const std::function<void()>& annule) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication, or off its thread, there is no window to repaint: the wait blocks
    // and annule is not called.
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        travail.start();
        travail.wait();
        return;
    }
    TFenetreAttente fenetre(delai, annule);
    TFiltreAttente filtre(fenetre);
    QEventLoop boucle;
    // The signal comes from the worker's thread. Queued, the quit waits for the loop to run, even
    // when the worker finishes before exec; a direct quit at that moment would be lost.
    QObject::connect(&travail, &QThread::finished, &boucle, &QEventLoop::quit, Qt::QueuedConnection);
    application->installEventFilter(&filtre);
    travail.start();
    boucle.exec();
    application->removeEventFilter(&filtre);
    // finished is emitted shortly before the thread really ends; the caller may destroy the
    // QThread once this returns.
    travail.wait();
}

}  // namespace karvelon
