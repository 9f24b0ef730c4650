#pragma once
// The focusable background of an entry line: grey while it holds the focus, a dashed rectangle
// one pixel inside it while its line is selected.
#include <QWidget>

namespace karvelon {

class TFocusedPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFocusedPanel(QWidget* parent = nullptr);

    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool value);
    // The background without the focus (the button face).
    QColor Face() const { return face_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Fond(const QColor& couleur);

    QColor face_;
    bool selected_ = false;
};

}  // namespace karvelon
