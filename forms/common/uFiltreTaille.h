#pragma once
// An event filter running an action each time the watched widget is resized or shown: the charts
// pages keep their date button and strips in place with it.
#include <functional>

#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace karvelon {

class TFiltreTaille final : public QObject {
public:
    explicit TFiltreTaille(std::function<void()> place) : place_(std::move(place)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place_();
        return false;
    }

private:
    std::function<void()> place_;
};

}  // namespace karvelon
