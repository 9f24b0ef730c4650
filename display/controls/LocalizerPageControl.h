#pragma once
// A page control whose tabs it draws itself: the active tab's caption in bold on a tab 70 pixels
// wider than its text needs, the others in the normal font, so that the active page stands out.
#include <QtWidgets/QTabWidget>

namespace karvelon {

enum class TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TLocalizerPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TLocalizerPageControl(QWidget* parent = nullptr);

    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle style);

private:
    TTabStyle style_ = TTabStyle::tsTabs;
};

}  // namespace karvelon
