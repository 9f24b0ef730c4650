/*
 * Hands tasks to Qt's event loop, queued even when posted from the user-interface thread. The
 * application object must exist before either method is called.
 */
#include "acquisition/sources/gui/QtUiDispatcher.h"

#include <QCoreApplication>
#include <QThread>

namespace karvelon::acquisition {

void QtUiDispatcher::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

bool QtUiDispatcher::OnUiThread() const {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace karvelon::acquisition
