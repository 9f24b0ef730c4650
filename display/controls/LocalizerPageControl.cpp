/*
 * Replaces the tab widget's bar with one that measures and paints its own tabs. The bar reads the
 * style through a reference to the page control's field, and bases both width and font on which
 * tab is current, so a page change calls for a new layout as well as a repaint.
 */
#include "display/controls/LocalizerPageControl.h"

#include <QtWidgets/QStyleOptionTab>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QTabBar>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

constexpr int kActiveExtra = 70;

class TLocalizerTabBar final : public QTabBar {
public:
    // Holds a reference, not a copy, so the owner's style must outlive its use here. Setting the
    // elide mode to its present value is done for the relayout it brings, which asks tabSizeHint
    // again.
    TLocalizerTabBar(QWidget* parent, const TTabStyle& style) : QTabBar(parent), style_(style) {
        // A change of page changes two tabs' widths.
        connect(this, &QTabBar::currentChanged, this, [this] { setElideMode(elideMode()); });
    }

protected:
    QSize tabSizeHint(int index) const override {
        const QSize base = QTabBar::tabSizeHint(index);
        const QString caption = tabText(index).trimmed();
        const bool active = index == currentIndex();
        // Measured in the font that paintEvent will use, as bold is wider. A 40-pixel caption
        // gives 40 + 84 = 124 when active and 51 otherwise.
        const int textWidth = QFontMetrics(TabFont(active)).horizontalAdvance(caption);
        return QSize(textWidth + (active ? kActiveExtra + 14 : 11), base.height());
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i)) continue;  // a hidden page has no tab: the next ones keep their own captions
            QStyleOptionTab option;
            initStyleOption(&option, i);
            // The style is to draw just the shape; the caption is painted separately below.
            option.text.clear();
            const bool active = i == currentIndex();
            if (style_ == TTabStyle::tsFlatButtons) {
                painter.fillRect(option.rect, palette().color(QPalette::Button));
                painter.setPen(palette().color(QPalette::Button));
                // drawRect's outline reaches one pixel beyond the given width and height, hence
                // the -1.
                painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
            } else {
                painter.drawControl(QStyle::CE_TabBarTabShape, option);
            }
            if (style_ == TTabStyle::tsButtons) continue;
            const bool tabs = style_ == TTabStyle::tsTabs;
            // The active tab's caption starts 7 pixels in rather than 4 in the tabs style.
            const QPoint at = option.rect.topLeft() + QPoint(tabs && active ? 7 : 4, tabs ? 4 : 3);
            painter.setFont(TabFont(active));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(at, option.rect.bottomRight()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             tabText(i).trimmed());
        }
    }

private:
    QFont TabFont(bool active) const {
        QFont tabFont = font();
        tabFont.setBold(active);
        return tabFont;
    }

    const TTabStyle& style_;
};

}  // namespace

TLocalizerPageControl::TLocalizerPageControl(QWidget* parent) : QTabWidget(parent) {
    // Qt requires the tab bar to be set before any page is added, so it is done in the
    // constructor.
    setTabBar(MakeChild<TLocalizerTabBar>(this, style_));
}

void TLocalizerPageControl::SetStyle(TTabStyle style) {
    style_ = style;
    // A repaint is enough, since the tab widths do not depend on the style.
    tabBar()->update();
}

}  // namespace karvelon
