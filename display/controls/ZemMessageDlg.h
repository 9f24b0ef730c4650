#pragma once
// The program's message dialog, the application's exception handler and the Qt face of the core's
// notifier. The dialog itself is injectable: tests install one that answers without showing
// anything, so no test ever waits in a modal loop.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <QtCore/QString>

#include "tacho/model/zemBitSet.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : std::uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};
using TMsgDlgButtons = TBitSet<TMsgDlgBtn, std::uint16_t>;

// The result of a dialog: the button pressed, mrNone when it was closed without one.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

struct TZemMessage {
    QString Text;  // shown as plain text
    TMsgDlgType Type = TMsgDlgType::mtInformation;
    TMsgDlgButtons Buttons;
    QString LanguageCode;  // the registry's language extension; Unicode text needs no character set
    int HelpContext = 0;
    QString Caption;  // the window title; empty: the title of the type
    std::optional<TMsgDlgBtn> DefaultButton;  // none: the platform's choice
};

class IZemMessageDialog {
public:
    virtual ~IZemMessageDialog();
    // Shows the message modally and returns the result of the button pressed.
    virtual int Show(const TZemMessage& message) = 0;
};

// The installed dialog, else the real one: a message box centred on the screen, above the other
// windows, with the title and icon of its type.
IZemMessageDialog& GetZemMessageDialog();
// Not owned; nullptr restores the real one.
void SetZemMessageDialog(IZemMessageDialog* dialog);

int ZemMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  const QString& languageCode = QString(), int helpContext = 0);
int ZemMessageDlg(const TZemMessage& message);
// A message with an OK button only.
void ZemShowMessage(const QString& text);
// The application-wide handler of exceptions: the message in an error box.
void ZemShowException(const std::exception& error);

// The notifier the shell installs for the core (SetZemNotifier): its messages in the dialog.
class TZemDialogNotifier final : public IZemNotifier {
public:
    void ShowMessage(const std::string& text) override;
};

}  // namespace karvelon
