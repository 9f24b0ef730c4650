#pragma once
// A progress text that a device thread hands to a form on the user-interface thread.
#include <functional>
#include <memory>
#include <string>

#include "acquisition/sources/UiDispatcher.h"

namespace karvelon::acquisition {

class TCommunicationThread {
public:
    explicit TCommunicationThread(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// The form's receiver of progress texts; it owns each message it receives.
using TCommunicationTextReceiver = std::function<void(std::unique_ptr<TCommunicationThread>)>;

// Posts the text to receiver on the user-interface thread (the dispatcher's) without waiting.
void PostCommunicationText(const std::string& text, TCommunicationTextReceiver receiver,
                           UiDispatcher& dispatcher = GetUiDispatcher());

}  // namespace karvelon::acquisition
