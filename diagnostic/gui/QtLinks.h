#pragma once
// The diagnostic core's links over Qt: message boxes for the device dialogs, a clock whose
// waits turn the event loop, and a dispatcher handing the sources' work to the event loop.
#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <string>

#include "acquisition/sources/UiDispatcher.h"
#include "diagnostic/DiagnosticCore.h"
#include "diagnostic/devices/DeviceDialogs.h"

class QWidget;

namespace karvelon::diagnostic {

class QtDeviceDialogs : public DeviceDialogs {
public:
    // parent: the window the boxes belong to (may be null).
    explicit QtDeviceDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    bool AskYesNo(const std::string& text, DialogKind kind) override;
    DialogAnswer AskYesNoCancel(const std::string& text) override;
    DialogAnswer AskYesNoOkYesToAll(const std::string& text) override;
    void Inform(const std::string& text, DialogKind kind) override;

private:
    QWidget* parent_;
};

class QtClock : public DiagnosticClock {
public:
    QtClock() { elapsed_.start(); }
    std::uint32_t NowMs() const override;
    void Wait(std::uint32_t ms) override;

private:
    QElapsedTimer elapsed_;
};

class QtUiDispatcher : public acquisition::UiDispatcher {
public:
    void Post(std::function<void()> task) override;
    bool OnUiThread() const override;
};

}  // namespace karvelon::diagnostic
