#pragma once
// Messages that the core would show the user: handed to the notifier installed by the shell.
#include <string>

namespace karvelon {

class IZemNotifier {
public:
    virtual ~IZemNotifier();
    // Shows one message to the user (a message box in the application).
    virtual void ShowMessage(const std::string& text) = 0;
};

// The installed notifier, or a built-in one that shows nothing when none is installed.
IZemNotifier& GetZemNotifier();

// Installs the shell's notifier (not owned: the shell keeps it alive until it installs nullptr,
// which restores the built-in silent one).
void SetZemNotifier(IZemNotifier* notifier);

}  // namespace karvelon
