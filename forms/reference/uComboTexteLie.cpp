/*
 * Ties a combo box to one text member through a follower, which has Display as its callback; a
 * user's pick goes the other way, through Picked. affichage_ is set while the code itself changes
 * the list, so that such a change is never written back.
 */
#include "forms/reference/uComboTexteLie.h"

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon {

TComboTexteLie::TComboTexteLie(QWidget* parent) : QComboBox(parent), follower_([this] { Display(); }) {
    connect(this, &QComboBox::activated, this, &TComboTexteLie::Picked);
}

void TComboTexteLie::SetItems(const std::vector<std::string>& items) {
    affichage_ = true;
    clear();
    for (const std::string& item : items)
        addItem(ToQString(item));
    affichage_ = false;
    Display();
}

void TComboTexteLie::Display() {
    affichage_ = true;
    setCurrentIndex(follower_.Element() != nullptr ? findText(ToQString(follower_.Text())) : -1);
    affichage_ = false;
}

void TComboTexteLie::Picked(int index) {
    if (affichage_ || index < 0 || !follower_.MayModify())
        return;
    try {
        follower_.WriteText(ToStdString(itemText(index)));
    } catch (const std::exception& error) {
        ZemShowException(error);
    }
    // Runs after a failed write too, so the list returns to the text the member really holds.
    Display();
}

}  // namespace karvelon
