/*
 * Builds a grid of radio buttons with separate labels and keeps itemIndex_ in step with the
 * checked one. Items, columns and index can be set beforehand; ConstruireBoutons then reads them
 * once, and later calls of SetItems and SetItemIndex act on the existing widgets.
 */
#include "display/controls/LocalizerGroupBox.h"

#include <algorithm>
#include <memory>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

TLocalizerRadioGroup::TLocalizerRadioGroup(QWidget* parent) : QGroupBox(parent) {}

void TLocalizerRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    // Stops at the shorter of the two lists: with fewer texts than labels, the remaining labels
    // keep their old text.
    for (std::size_t i = 0; i < labels_.size() && i < static_cast<std::size_t>(items_.size()); ++i)
        labels_[i]->setText(items_[static_cast<qsizetype>(i)]);
}

void TLocalizerRadioGroup::ConstruireBoutons() {
    // A second call does nothing. The empty case must leave here too, because std::clamp below
    // needs n to be at least 1.
    if (!buttons_.empty() || items_.isEmpty()) return;
    const int n = static_cast<int>(items_.size());
    // Below the title, one cell per item (row by row): the button and its label side by side.
    const int colonnes = std::clamp(columns_, 1, n);
    auto* grille = MakeChild<QGridLayout>(this);
    grille->setContentsMargins(8, 2, 8, 2);
    grille->setVerticalSpacing(2);
    for (int i = 0; i < n; ++i) {
        auto* radio = MakeChild<QRadioButton>(this);
        SetWidgetTag(radio, i);
        radio->setEnabled(isEnabled());
        // Applies an index that was stored before the buttons existed.
        radio->setChecked(i == itemIndex_);
        // clicked reports the user's action, whereas setChecked from the program does not emit it.
        // With 2 columns, item 3 lands in row 1, column 1.
        connect(radio, &QRadioButton::clicked, this, [this, i] { BoutonClick(i); });
        auto* text = MakeChild<TZemCaptionLabel>(this);
        text->setText(items_[i]);
        auto cellule = std::make_unique<QHBoxLayout>();
        cellule->setSpacing(2);
        cellule->addWidget(radio);
        cellule->addWidget(text, 1);
        grille->addLayout(cellule.release(), i / colonnes, i % colonnes);  // the grid owns it
        radio->show();
        text->show();
        buttons_.push_back(radio);
        labels_.push_back(text);
    }
}

void TLocalizerRadioGroup::SetItemIndex(int index) {
    itemIndex_ = index;
    // An index too large or set too early is still stored, but checks nothing here.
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
    // Stored before the signal, so that a handler of Click reads the new ItemIndex().
    SetItemIndex(tag);
    emit Click();
}

}  // namespace karvelon
