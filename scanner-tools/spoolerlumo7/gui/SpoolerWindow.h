#pragma once
// The port switch's window: always on top, white, one picture per mode in the same place, the
// command line and the return code. A thin view over TSpoolerSwitch.
#include <QLabel>
#include <QWidget>

#include <filesystem>

#include "scanner-tools/spoolerlumo7/SpoolerSwitch.h"

namespace karvelon::spooler {

// A picture or text that answers clicks and double clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool doubleClickRelease_ = false;  // the release that ends a double click is no click
};

class SpoolerWindow : public QWidget {
    Q_OBJECT
public:
    // programFolder holds the batch files (the program's own folder).
    explicit SpoolerWindow(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    TSpoolerSwitch& Switch() { return switch_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ToggleBatch();
    void ToggleService();
    void AfterCommand();
    void Refresh();
    void ShowMessage(const std::string& text);

    TSpoolerSwitch switch_;
    ClickLabel* printer_ = nullptr;
    ClickLabel* scanner_ = nullptr;
    QLabel* commandLine_ = nullptr;
    ClickLabel* returnCode_ = nullptr;
    bool inOwnMessage_ = false;
    bool awayInOwnMessage_ = false;
    bool closeWhenIdle_ = false;
};

}  // namespace karvelon::spooler
