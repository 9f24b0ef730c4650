/*
 * Turns a message request into a modal Qt message box and turns the button pressed back into the
 * program's own result number. The shortcut functions end in the one-argument ZemMessageDlg, which
 * passes the message to whichever dialog is current: the installed one, or the real one when the
 * global pointer is null. One button table serves both ways, first to add the requested buttons
 * and then to find the result of the one clicked.
 */
#include "display/controls/ZemMessageDlg.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

struct TButtonKind {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    int Result;
};

// Row order matters, because the result lookup returns the first requested row with the pressed Qt
// button. The mbAll row therefore has to stay before mbYesToAll: a click on the shared button
// gives 12 when both are asked, and 14 when mbYesToAll is asked alone.
constexpr TButtonKind kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},           {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},              {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},     {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},  {mbAll, QMessageBox::YesToAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrHelp},        {mbClose, QMessageBox::Close, mrClose},
};

QString TitleOf(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return QStringLiteral("Avertissement");
        case TMsgDlgType::mtError: return QStringLiteral("Erreur");
        case TMsgDlgType::mtInformation: return QStringLiteral("Information");
        case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirmation");
        case TMsgDlgType::mtCustom: break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return QMessageBox::Warning;
        case TMsgDlgType::mtError: return QMessageBox::Critical;
        case TMsgDlgType::mtInformation: return QMessageBox::Information;
        case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
        case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

class TRealMessageDialog final : public IZemMessageDialog {
public:
    int Show(const TZemMessage& message) override {
        const QString title = message.Caption.isEmpty() ? TitleOf(message.Type) : message.Caption;
        QMessageBox box(IconOf(message.Type), title, message.Text, QMessageBox::NoButton,
                        QApplication::activeWindow(), Qt::Dialog | Qt::WindowStaysOnTopHint);
        // Left to detect the format itself, Qt would render a text holding tags as rich text.
        box.setTextFormat(Qt::PlainText);
        // mbAll and mbYesToAll share Qt's button: mbAll alone takes it when both are asked.
        bool yesToAllTaken = false;
        for (const TButtonKind& kind : kButtons) {
            if (!message.Buttons.Contains(kind.Button)) continue;
            if (kind.Standard == QMessageBox::YesToAll) {
                if (yesToAllTaken) continue;
                yesToAllTaken = true;
            }
            QPushButton* button = box.addButton(kind.Standard);
            if (message.DefaultButton == kind.Button) box.setDefaultButton(button);
        }
        // A box for an empty button set still needs a way out. The lookup below finds no requested
        // row for this OK, so the last return supplies mrOk.
        if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
        // The centring subtracts half of the box's size, so the size must be settled first.
        box.adjustSize();
        if (const QScreen* screen = QApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
        box.exec();
        // Closing with Escape counts as a click on the box's escape button if Qt finds one, such
        // as Cancel. Otherwise clickedButton is null, which maps to no standard button and ends as
        // mrNone.
        const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
        for (const TButtonKind& kind : kButtons)
            if (kind.Standard == pressed && message.Buttons.Contains(kind.Button)) return kind.Result;
        return pressed == QMessageBox::Ok ? mrOk : mrNone;
    }
};

// Not owned: an installed dialog must outlive its use or be replaced before it is destroyed.
IZemMessageDialog* gMessageDialog = nullptr;

}  // namespace

IZemMessageDialog::~IZemMessageDialog() = default;

IZemMessageDialog& GetZemMessageDialog() {
    static TRealMessageDialog real;
    return gMessageDialog != nullptr ? *gMessageDialog : real;
}

void SetZemMessageDialog(IZemMessageDialog* dialog) { gMessageDialog = dialog; }

int ZemMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, const QString& languageCode,
                  int helpContext) {
    return ZemMessageDlg(TZemMessage{text, type, buttons, languageCode, helpContext, QString()});
}

int ZemMessageDlg(const TZemMessage& message) { return GetZemMessageDialog().Show(message); }

// mtCustom gives no icon and the application's display name as title.
void ZemShowMessage(const QString& text) { ZemMessageDlg(text, TMsgDlgType::mtCustom, {mbOK}); }

void ZemShowException(const std::exception& error) {
    ZemMessageDlg(ToQString(error.what()), TMsgDlgType::mtError, {mbOK});
}

void TZemDialogNotifier::ShowMessage(const std::string& text) { ZemShowMessage(ToQString(text)); }

}  // namespace karvelon
