#pragma once
// The questions and messages of the device actions; the tool's window shows them, tests answer
// them.
#include <string>

namespace karvelon::diagnostic {

enum class DialogKind { Information, Warning, Confirmation };

// Closing a dialog without a button answers Cancel.
enum class DialogAnswer { Yes, No, Ok, YesToAll, Cancel };

class DeviceDialogs {
public:
    virtual ~DeviceDialogs() = default;
    // Yes and No buttons: true for Yes.
    virtual bool AskYesNo(const std::string& text, DialogKind kind) = 0;
    // Yes, No and Cancel buttons.
    virtual DialogAnswer AskYesNoCancel(const std::string& text) = 0;
    // Yes, No, OK and Yes to all buttons.
    virtual DialogAnswer AskYesNoOkYesToAll(const std::string& text) = 0;
    virtual void Inform(const std::string& text, DialogKind kind) = 0;
};

}  // namespace karvelon::diagnostic
