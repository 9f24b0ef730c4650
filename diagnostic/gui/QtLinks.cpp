/*
 * The diagnostic core's questions become modal message boxes, its waits become nested event loops,
 * and work handed over by other code becomes queued calls on the application's thread. The boxes
 * share one helper that turns the pressed button into a DialogAnswer. Nothing here blocks the
 * interface: while a box or a wait is open, timers and clicks are still delivered, so code that
 * calls in here can be entered again before the call returns.
 */
#include "diagnostic/gui/QtLinks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace karvelon::diagnostic {

namespace {

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning:
            return QMessageBox::Warning;
        case DialogKind::Confirmation:
            return QMessageBox::Question;
        case DialogKind::Information:
            break;
    }
    return QMessageBox::Information;
}

DialogAnswer Ask(QWidget* parent, const std::string& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), QString::fromStdString(text),
                    buttons, parent);
    box.setEscapeButton(QMessageBox::NoButton);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        case QMessageBox::YesToAll:
            return DialogAnswer::YesToAll;
        // A box closed by anything but the four buttons above counts as Cancel, which AskYesNo in
        // turn reports as false.
        default:
            return DialogAnswer::Cancel;
    }
}

}  // namespace

bool QtDeviceDialogs::AskYesNo(const std::string& text, DialogKind) {
    return Ask(parent_, text, QMessageBox::Yes | QMessageBox::No) == DialogAnswer::Yes;
}

DialogAnswer QtDeviceDialogs::AskYesNoCancel(const std::string& text) {
    return Ask(parent_, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

DialogAnswer QtDeviceDialogs::AskYesNoOkYesToAll(const std::string& text) {
    return Ask(parent_, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::YesToAll);
}

void QtDeviceDialogs::Inform(const std::string& text, DialogKind kind) {
    QMessageBox box(IconOf(kind), QCoreApplication::applicationName(), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

// The 32-bit count wraps after about 49.7 days; unsigned differences between two readings stay
// right across the wrap.
std::uint32_t QtClock::NowMs() const { return static_cast<std::uint32_t>(elapsed_.elapsed()); }

void QtClock::Wait(std::uint32_t ms) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// Queued even when posted from the application's own thread, so the task runs on a later turn of
// the loop and not inside Post.
void QtUiDispatcher::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

bool QtUiDispatcher::OnUiThread() const {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace karvelon::diagnostic
