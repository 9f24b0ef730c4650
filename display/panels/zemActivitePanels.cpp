/*
 * Shows driving, work, availability and rest as picture buttons, once as a selector and once as a
 * row of totals. The button and label arrays follow the order of kTypesCTDR, and IndexOf turns a
 * type into its place there, so the label names must keep that order too. A user's click in the
 * selector goes through BoutonClick, which leaves at most one button down, and Report then hands
 * the resulting type to OnCTDRClick.
 */
#include "display/panels/zemActivitePanels.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "display/controls/zemGlyphs.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr int kButtonSize = 22;

// The place of a type among the four; EListError for another type.
std::size_t IndexOf(TActiviteType type) {
    // Another type runs the loop to its end, so index is 4 and fails the check against a size of 4
    // before it can reach an array.
    std::size_t index = 0;
    while (index < kTypesCTDR.size() && kTypesCTDR[index] != type) ++index;
    CheckListIndex(static_cast<int>(index), static_cast<int>(kTypesCTDR.size()));
    return index;
}

QToolButton* MakeGlyphButton(QWidget& parent, TActiviteType type, int left) {
    auto* button = MakeChild<QToolButton>(&parent);
    button->setGeometry(left, 3, kButtonSize, kButtonSize);
    button->setIcon(ActiviteGlyph(type));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

const char* const kLabelNames[] = {"XXXX_LabelConduite", "XXXX_LabelTravail", "XXXX_LabelDispo", "XXXX_LabelRepos"};

}  // namespace

TzemActivitePanel::TzemActivitePanel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

// ---- selector ----

TzemActivitePanelCTDR::TzemActivitePanelCTDR(QWidget* parent) : TzemActivitePanel(parent) {
    resize(103, 28);
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i) {
        // Buttons of 22 at a step of 25 start at 3, 28, 53 and 78; the last ends at 100, leaving a
        // margin of 3 in the width of 103.
        buttons_[i] = MakeGlyphButton(*this, kTypesCTDR[i], 3 + 25 * static_cast<int>(i));
        buttons_[i]->setCheckable(true);
        buttons_[i]->setAutoRaise(true);
        connect(buttons_[i], &QToolButton::clicked, this, [this, i] { BoutonClick(i); });
    }
}

QToolButton& TzemActivitePanelCTDR::Bouton(TActiviteType type) const { return *buttons_[IndexOf(type)]; }

bool TzemActivitePanelCTDR::Flag(TActiviteType type) const { return Bouton(type).isChecked(); }

void TzemActivitePanelCTDR::SetFlag(TActiviteType type, bool down) { Bouton(type).setChecked(down); }

TActiviteType TzemActivitePanelCTDR::ActiviteType() const {
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i)
        if (buttons_[i]->isChecked()) return kTypesCTDR[i];
    return atInconnu;
}

void TzemActivitePanelCTDR::SetActiviteType(TActiviteType type) {
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i) buttons_[i]->setChecked(kTypesCTDR[i] == type);
}

TActiviteTypes TzemActivitePanelCTDR::ActiviteTypes() const {
    TActiviteTypes types;
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i)
        if (buttons_[i]->isChecked()) types.Include(kTypesCTDR[i]);
    return types;
}

void TzemActivitePanelCTDR::SetActiviteTypes(TActiviteTypes types) {
    // Several buttons may go down here, but the report carries one type: work and rest together
    // report work, the earlier in kTypesCTDR.
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i) buttons_[i]->setChecked(types.Contains(kTypesCTDR[i]));
    Report();
}

void TzemActivitePanelCTDR::BoutonClick(std::size_t index) {
    // Qt toggles the button before it emits clicked, and setChecked does not emit clicked, so
    // these changes cannot call this method again.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (i != index) buttons_[i]->setChecked(false);
    // The clicked button is up when the user has just released it; without acceptInconnu_ it goes
    // down again and nothing is reported.
    if (!buttons_[index]->isChecked() && !acceptInconnu_) {
        buttons_[index]->setChecked(true);
        return;
    }
    Report();
}

void TzemActivitePanelCTDR::Report() {
    if (OnCTDRClick) OnCTDRClick(*this, ActiviteType());
}

// ---- totals ----

TZemActiviteDisplayCTDR_Kms::TZemActiviteDisplayCTDR_Kms(QWidget* parent) : TzemActivitePanel(parent) {
    int left = 3;
    for (std::size_t i = 0; i < kTypesCTDR.size(); ++i) AjouterPaire(i, left);
    kms_ = MakeChild<QLabel>(this);
    kms_->setObjectName(QStringLiteral("XXXX_LabelKms"));
    kms_->move(left, labels_[3]->y());
    resize(left + 40, 28);
}

// Advances left past the picture and the room for its text, so the next pair, or the distance
// after the last one, starts there. Index 0 must come first, since it measures the pairWidth_ the
// others use.
void TZemActiviteDisplayCTDR_Kms::AjouterPaire(std::size_t index, int& left) {
    buttons_[index] = MakeGlyphButton(*this, kTypesCTDR[index], left);
    left += kButtonSize + 6;
    labels_[index] = MakeChild<QLabel>(this);
    labels_[index]->setObjectName(QString::fromLatin1(kLabelNames[index]));
    labels_[index]->move(left, 3 + 3);
    if (index == 0) {  // the width "AA:AA" takes, measured once
        labels_[0]->setText(QStringLiteral("AA:AA"));
        labels_[0]->adjustSize();
        pairWidth_ = labels_[0]->width();
        labels_[0]->clear();
    }
    left += pairWidth_ + 6;
}

QLabel& TZemActiviteDisplayCTDR_Kms::Label(TActiviteType type) const { return *labels_[IndexOf(type)]; }

QToolButton& TZemActiviteDisplayCTDR_Kms::Bouton(TActiviteType type) const { return *buttons_[IndexOf(type)]; }

void TZemActiviteDisplayCTDR_Kms::SetDuree(TActiviteType type, TDateTime duree) {
    QLabel& label = Label(type);
    label.setText(ToQString(FormatDateTimeZem("hh:nn", duree, CurrentZemFormatSettings())));
    label.adjustSize();
}

void TZemActiviteDisplayCTDR_Kms::SetKms(int kms) {
    kms_->setText(QStringLiteral("(%1)").arg(kms));
    kms_->adjustSize();
}

}  // namespace karvelon
