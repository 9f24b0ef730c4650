#pragma once
// A small flat button with an image or a glyph, never the default button of its window and
// never a tab stop.
#include <QtWidgets/QToolButton>

namespace karvelon {

class TzemSpeedButton : public QToolButton {
public:
    explicit TzemSpeedButton(QWidget* parent = nullptr);
};

}  // namespace karvelon
