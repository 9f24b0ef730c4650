#pragma once
// A frame that scrolls a plage scroll bar with the mouse wheel, slowly: the wheel steps are
// counted (down +1, up -1) and a 300 ms tick moves the bar by a tenth of them, dropping the
// rest. Wheel turns over the bar itself are counted too instead of scrolling it.
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>

namespace karvelon {

class TzemNGScrollBar;

class TFrameMouseWheel : public QFrame {
public:
    static constexpr int kIntervalle = 300;  // ms between ticks
    static constexpr int kPasParUnite = 10;  // wheel steps for one scroll unit

    explicit TFrameMouseWheel(QWidget* parent = nullptr);
    ~TFrameMouseWheel() override;

    // The bar the ticks move (not owned; forgotten when it goes).
    TzemNGScrollBar* GetScrollBar() const { return scrollBar_; }
    void SetScrollBar(TzemNGScrollBar* value);

    int GetCompteurMolette() const { return compteur_; }
    // One tick: moves the bar to its position + CompteurMolette / 10 (towards zero) when that
    // differs, then forgets the count. Does nothing while a tick is running.
    void Tick();
    QTimer& Timer() { return timer_; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Molette(const QWheelEvent& event);

    TzemNGScrollBar* scrollBar_ = nullptr;
    int compteur_ = 0;
    int angleReste_ = 0;  // part of a step turned by a fine-grained wheel (1/8 degree)
    bool occupe_ = false;
    QTimer timer_;
};

}  // namespace karvelon
