#pragma once
// A scroll bar bound to one time window: it scrolls the window and follows it when it moves.
// Qt's slider actions and the thumb drop are mapped onto the scroll codes below; Scroll can be
// called directly with a code and the position the bar proposes.
#include <functional>

#include <QtWidgets/QScrollBar>

#include "display/core/zemPlages.h"

namespace karvelon {

enum TScrollCode : int {
    scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};

class TzemNGScrollBar : public QScrollBar, public IObserver {
public:
    explicit TzemNGScrollBar(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    ~TzemNGScrollBar() override;

    TzemPlage* GetzemPlage() const { return plage_; }
    void SetzemPlage(TzemPlage* value);

    // Qt's page step sizes the thumb too.
    int GetLargeChange() const { return pageStep(); }
    void SetLargeChange(int value) { setPageStep(value); }

    // Moves the plage for the code; scrollPos is the position the bar proposes.
    void Scroll(TScrollCode code, int& scrollPos);
    // Re-ranges the bar on the plage.
    void UpdatePosition();
    void Update(ISubject* subject, TSubjectStatus* status) override;

    std::function<void(TzemNGScrollBar& sender, TScrollCode code, int& scrollPos)> OnScroll;

private:
    void OnAction(int action);
    void ScrollBorne(TScrollCode code, int scrollPos);
    void UpdateMois();

    TzemPlage* plage_ = nullptr;  // not owned; forgotten when it goes
};

}  // namespace karvelon
