#include "display/controls/LocalizerGroupBox.h"

#include <QtWidgets/QRadioButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {
constexpr int kRadioButtonWidth = 17;
}  // namespace

TLocalizerRadioGroup::TLocalizerRadioGroup(QWidget* parent) : QGroupBox(parent) {}

void TLocalizerRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    for (std::size_t i = 0; i < labels_.size() && i < static_cast<std::size_t>(items_.size()); ++i)
        labels_[i]->setText(items_[static_cast<qsizetype>(i)]);
}

void TLocalizerRadioGroup::ConstruireBoutons() {
    if (!buttons_.empty() || items_.isEmpty()) return;
    const int n = static_cast<int>(items_.size());
    const int w = width(), h = height();
    const int buttonHeight = QRadioButton().sizeHint().height();
    const int labelHeight = fontMetrics().height();
    for (int i = 0; i < n; ++i) {
        QRect button, label;
        if (n == columns_) {
            const int cell = (w - 10) / n;
            button = QRect(i * cell + 8, h / 2 - 3, kRadioButtonWidth, buttonHeight);
            label = QRect(i * cell + kRadioButtonWidth + 9, button.top() + 1, cell - kRadioButtonWidth, labelHeight);
        } else {
            const int row = (h - 18) / n;
            button = QRect(8, row / 2 + row * i + 8, kRadioButtonWidth, buttonHeight);
            label = QRect(26, button.top() + 1, w - 26 - 10, labelHeight);
        }
        auto* radio = MakeChild<QRadioButton>(this);
        radio->setGeometry(button);
        SetWidgetTag(radio, i);
        radio->setEnabled(isEnabled());
        radio->setChecked(i == itemIndex_);
        connect(radio, &QRadioButton::clicked, this, [this, i] { BoutonClick(i); });
        radio->show();
        auto* text = MakeChild<TZemCaptionLabel>(this);
        text->setGeometry(label);
        text->setText(items_[i]);
        text->show();
        buttons_.push_back(radio);
        labels_.push_back(text);
    }
}

void TLocalizerRadioGroup::SetItemIndex(int index) {
    itemIndex_ = index;
    if (buttons_.empty() || index >= static_cast<int>(buttons_.size())) return;
    if (index >= 0) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    if (index != -1) return;
    for (QRadioButton* button : buttons_) {
        // Exclusive buttons cannot all be unchecked otherwise.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void TLocalizerRadioGroup::SetEnabled(bool enabled) {
    setEnabled(enabled);
    for (QRadioButton* button : buttons_) button->setEnabled(enabled);
}

void TLocalizerRadioGroup::BoutonClick(int tag) {
    SetItemIndex(tag);
    emit Click();
}

}  // namespace karvelon
