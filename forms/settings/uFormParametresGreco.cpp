/*
 * Fills two address edits from the settings store and hands their text on in two steps, to the
 * workstation and to the store. LitAdresses is the one place that fills the edits, at construction
 * and again after a cancel. The form watches its first edit through an event filter to learn when
 * the focus leaves it. Errors caught while reading the first address or writing either one are
 * shown as a message and go no further.
 */
#include "forms/settings/uFormParametresGreco.h"

#include "ui_uFormParametresGreco.h"

#include <QtGui/QFocusEvent>

#include <exception>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon {

namespace {

void MontreErreur(const std::exception& erreur) { ZemShowMessage(ToQString(erreur.what())); }

}  // namespace

TFormParametresGreco::TFormParametresGreco(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormParametresGreco>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Paramètres généraux"));
    LitAdresses();
    // Installed after the first filling; from here on the focus events of this edit pass through
    // eventFilter.
    ui_->EditUrlGreco->installEventFilter(this);
}

TFormParametresGreco::~TFormParametresGreco() = default;

void TFormParametresGreco::LitAdresses() {
    std::string greco;
    try {
        greco = GetUrlGreco();
    } catch (const std::exception& erreur) {
        // The address stays in the settings file; the workstation's copy is shown.
        MontreErreur(erreur);
        greco = GetPoste().GetUrlGreco();
    }
    ui_->EditUrlGreco->setText(ToQString(greco));
    ui_->EditUrlChronoservices->setText(ToQString(GetUrlChronoservices()));
}

void TFormParametresGreco::showEvent(QShowEvent* event) {
    TFormAncetreDetail::showEvent(event);
    ui_->EditUrlGreco->setFocus();
}

bool TFormParametresGreco::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->EditUrlGreco && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the context menu, also takes the
        // focus, but the user has not left the edit, so nothing is copied.
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
            EditUrlGrecoExit();
    }
    // The event is not consumed here; the base class decides whether the edit receives it.
    return TFormAncetreDetail::eventFilter(watched, event);
}

void TFormParametresGreco::EditUrlGrecoExit() {
    TPoste& poste = GetPoste();
    poste.SetUrlGreco(ui_->EditUrlGreco->text().toStdString());
    poste.SetUrlChronoservices(ui_->EditUrlChronoservices->text().toStdString());
}

void TFormParametresGreco::BitBtn1Click() {
    TFormAncetreDetail::BitBtn1Click();
    try {
        // Both writes share one try block: if the first throws, the second is not attempted.
        SetUrlGreco(ui_->EditUrlGreco->text().toStdString());
        SetUrlChronoservices(ui_->EditUrlChronoservices->text().toStdString());
    } catch (const std::exception& erreur) {
        MontreErreur(erreur);
    }
}

void TFormParametresGreco::BitBtn2Click() {
    // The undo has to come first, because LitAdresses falls back on the workstation's address when
    // the store cannot be read, and that address must already be restored.
    TFormAncetreDetail::BitBtn2Click();
    LitAdresses();
}

}  // namespace karvelon
