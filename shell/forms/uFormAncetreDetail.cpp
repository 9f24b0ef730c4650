/*
 * Builds the frame of a single-object dialog: a content area, an information label and the two
 * closing buttons. The constructor sets the undo point, so what is changed from then on is either
 * saved by BitBtn1Click or undone by BitBtn2Click. Both record the result and close the form.
 */
#include "shell/forms/uFormAncetreDetail.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "display/controls/zemQtSupport.h"
#include "shell/forms/uDeuxModeles.h"

namespace karvelon {

TFormAncetreDetail::TFormAncetreDetail(QWidget* owner) : TFormAncetre(owner) {
    auto* principal = MakeChild<QVBoxLayout>(this);
    contenu_ = MakeChild<QWidget>(this);
    principal->addWidget(contenu_, 1);
    auto* bas = AddChildLayout<QHBoxLayout>(*principal);
    info_ = MakeChild<QLabel>(this);
    info_->setTextFormat(Qt::PlainText);
    bas->addWidget(info_, 1);
    valider_ = MakeChild<QPushButton>(QString::fromUtf8("&Valider"), this);
    valider_->setDefault(true);
    annuler_ = MakeChild<QPushButton>(QString::fromUtf8("&Annuler"), this);
    bas->addWidget(valider_);
    bas->addWidget(annuler_);
    // The focus stays in the field being edited: its value is written here, without the message
    // leaving it would show.
    valider_->setFocusPolicy(Qt::NoFocus);
    connect(valider_, &QPushButton::clicked, this, [this] {
        EcritSaisies();
        BitBtn1Click();
    });
    connect(annuler_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    timer_ = MakeChild<QTimer>(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    timer_->start();
    PoseAnnulationModeles();
}

void TFormAncetreDetail::TimerTimer() {
    // PeutValider is virtual and may process events, which could fire the timer again inside it;
    // the nested tick is dropped.
    if (dansTimer_)
        return;
    dansTimer_ = true;
    try {
        valider_->setEnabled(PeutValider());
    } catch (...) {
        // The flag is cleared on an exception too; left set, it would stop every later check and
        // freeze the button's state.
        dansTimer_ = false;
        throw;
    }
    dansTimer_ = false;
}

void TFormAncetreDetail::keyPressEvent(QKeyEvent* event) {
    // Goes through the button's own click, so Escape takes the same path as the mouse; with the
    // button hidden or disabled the key goes to the base class.
    if (event->key() == Qt::Key_Escape && annuler_->isVisible() && annuler_->isEnabled()) {
        annuler_->click();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

void TFormAncetreDetail::BitBtn1Click() {
    ValideModeles();
    // In place before close(), whose hiding ends the modal runner's loop and lets it read
    // Resultat().
    resultat_ = Valide;
    close();
}

void TFormAncetreDetail::BitBtn2Click() {
    AnnuleModeles();
    resultat_ = Annule;
    close();
}

}  // namespace karvelon
