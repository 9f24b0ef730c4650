#pragma once
// The painted menu button of the main window: a tab with a cut top-right corner, navy (gray when
// disabled) on the button face, filled when active; as wide as its caption + 13, in a layout too.
#include <QtWidgets/QWidget>

namespace karvelon {

class TZemBtnMenu : public QWidget {
    Q_OBJECT
public:
    explicit TZemBtnMenu(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Active() const { return active_; }
    void SetActive(bool active);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitCaption();

    QString caption_;
    bool active_ = false;
};

}  // namespace karvelon
