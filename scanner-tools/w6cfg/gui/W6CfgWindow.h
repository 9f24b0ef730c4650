#pragma once
// The window of the USB interface tool: a thin view over TW6CfgLogic. Every button forwards to
// the logic, then the window shows the logic's view.
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "scanner-tools/w6cfg/W6CfgLogic.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace karvelon::w6cfg {

// The disc picture with its four band markers, dragged with the mouse.
class W6PictureView : public QWidget {
    Q_OBJECT
public:
    W6PictureView(TW6CfgLogic& logic, QWidget* parent);
    // Takes the logic's picture again.
    void Refresh();
    const QImage& Image() const { return image_; }

signals:
    void pointerMoved(int minute, int row);
    void limitsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TW6CfgLogic& logic_;
    QImage image_;
    std::optional<Marker> dragged_;
    int dragRow_ = 0;
};

class W6CfgWindow : public QWidget {
    Q_OBJECT
public:
    explicit W6CfgWindow(QWidget* parent = nullptr);
    ~W6CfgWindow() override;

    TW6CfgLogic& Logic() { return logic_; }
    // Chooses the raw reading file to save (true) or load; an empty name gives up.
    std::function<QString(bool save)> chooseFile;
    // The activity strip of the last hand reading.
    const QImage& Strip() const { return strip_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeTopRow();
    QWidget* MakeInterfaceTab();
    QWidget* MakeScannerTab();
    QGroupBox* MakeStep(const QString& title, const QString& text);
    QPushButton* Button(const QString& text, const std::function<void()>& action);
    void InstallHooks();
    void Refresh();
    void ReadInputs();
    void ShowInputs();
    void DrawStrip();
    void ShowPointer(int minute, int row);
    void SaveRaw();
    void LoadRaw();

    TW6CfgLogic logic_;

    QLineEdit* index_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* vid_ = nullptr;
    QLabel* pid_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* eeprom_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* description_ = nullptr;
    QGroupBox* step1_ = nullptr;
    QGroupBox* step1Scanner_ = nullptr;
    QGroupBox* step2_ = nullptr;
    QGroupBox* step3_ = nullptr;
    QGroupBox* step4_ = nullptr;
    QPushButton* ouvrir_ = nullptr;
    QPushButton* tester_ = nullptr;
    QLabel* panel_ = nullptr;
    QLabel* errorLine_ = nullptr;
    QWidget* question_ = nullptr;
    QLabel* step3Version_ = nullptr;
    QLabel* step3Date_ = nullptr;
    QLabel* step3Record_ = nullptr;

    QLineEdit* tempo_ = nullptr;
    QCheckBox* noClock_ = nullptr;
    QCheckBox* full_ = nullptr;
    QLineEdit* keys_ = nullptr;
    QLineEdit* position_ = nullptr;
    QLineEdit* zero_ = nullptr;
    QLabel* theoretical_ = nullptr;
    QLabel* duration_ = nullptr;
    QLabel* firstDiffering_ = nullptr;
    W6PictureView* picture_ = nullptr;
    QLabel* stripLabel_ = nullptr;
    QImage strip_;
    QLabel* pointerMinute_ = nullptr;
    QLabel* pointerTime_ = nullptr;
    QLabel* pointerValue_ = nullptr;
    QTimer* stateTimer_ = nullptr;
};

}  // namespace karvelon::w6cfg
