/*
 * Blocks its caller while the thread's events keep flowing, by running a nested event loop that a
 * repeating timer leaves once the condition holds or the time is spent.
 */
#include "acquisition/serial/gui/AttenteLocale.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace karvelon::acquisition {

bool AttendEnTraitantMessages(const std::function<bool()>& condition, int delaiMs,
                              const std::function<void()>& aChaqueTour, int pasMs) {
    QElapsedTimer horloge;
    horloge.start();
    QEventLoop boucle;
    QTimer minuterie;
    bool tenue = condition();
    QObject::connect(&minuterie, &QTimer::timeout, &boucle, [&] {
        if (aChaqueTour) aChaqueTour();
        tenue = condition();
        if (tenue || horloge.elapsed() >= delaiMs) boucle.quit();
    });
    // A condition that already holds returns here, before the loop runs and without a call of
    // aChaqueTour.
    if (tenue) return true;
    minuterie.start(pasMs);
    boucle.exec();
    return tenue;
}

}  // namespace karvelon::acquisition
