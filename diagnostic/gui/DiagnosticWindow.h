#pragma once
// The main window of the diagnostic tool: it shows the core's state and forwards the user's
// actions; its timers drive the core.
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <functional>

#include "diagnostic/DiagnosticCore.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace karvelon::diagnostic {

constexpr const char* kWindowTitle = "Gestion des périphériques RUX-Reader";
constexpr const char* kApplicationTitle = "Diagnostic RUX-Reader";
constexpr const char* kLanguageChangedTitle = "Diagnostic pilotes RUX-Reader";

class DiagnosticWindow : public QMainWindow {
    Q_OBJECT
public:
    // core and watch (may be null) outlive the window; dialogs tells what the window itself
    // says; programFolder holds the help pages.
    DiagnosticWindow(DiagnosticCore& core, TDeviceChange* watch, DeviceDialogs& dialogs,
                     std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~DiagnosticWindow() override;

    // Opens a document with the desktop's viewer; QDesktopServices when unset.
    std::function<bool(const std::filesystem::path&)> openDocument;
    // The help page of the language.
    std::filesystem::path HelpFile() const;
    void ShowHelp();
    // The timers' steps, as their timeouts run them.
    void TimerStep();
    void HubTimerStep();
    // Shows the core's state.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeMenus();
    QWidget* MakeDevices();
    QWidget* MakeStatus();
    QWidget* MakeTests();
    QWidget* MakeProgramming();
    QWidget* MakeSteps();
    QWidget* MakeButtons();
    QPushButton* Button(const QString& text, const QString& name, const std::function<void()>& action);
    QAction* Action(QMenu* menu, const QString& text, const QString& name, const std::function<void()>& action);
    void ShowLists(const DiagnosticState& state);
    void ShowStatus(const DiagnosticState& state);
    void ShowTests(const DiagnosticState& state);
    void ShowSteps(const DiagnosticState& state);
    void PresentMenu(const QPoint& at);
    void ChangeLanguage();

    DiagnosticCore& core_;
    TDeviceChange* watch_;
    DeviceDialogs& dialogs_;
    std::filesystem::path programFolder_;
    int language_ = 0;

    QTimer* timer_ = nullptr;
    QTimer* hubTimer_ = nullptr;
    QListWidget* present_ = nullptr;
    QListWidget* absent_ = nullptr;
    QListWidget* ports_ = nullptr;
    QLineEdit* unused_ = nullptr;
    QLabel* notProgrammed_ = nullptr;
    QLabel* clean_ = nullptr;
    QLabel* ok_ = nullptr;
    QLabel* more_ = nullptr;
    QLabel* less_ = nullptr;
    QLabel* action_ = nullptr;
    std::array<QLabel*, kIndicatorCount> indicators_{};
    QProgressBar* progress_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QAction* startAction_ = nullptr;
    QAction* cancelAction_ = nullptr;
    QGroupBox* programming_ = nullptr;
    QPushButton* hub_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    QWidget* steps_ = nullptr;
    std::array<QLabel*, kStepCount> stepLabels_{};
    QPushButton* cleanButton_ = nullptr;
    QPushButton* ejectButton_ = nullptr;
};

}  // namespace karvelon::diagnostic
