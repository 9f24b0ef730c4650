#include "acquisition/sources/uCommunicationThread.h"

#include <utility>

namespace karvelon::acquisition {

void PostCommunicationText(const std::string& text, TCommunicationTextReceiver receiver,
                           UiDispatcher& dispatcher) {
    if (!receiver) return;
    // A posted task must be copyable: the message travels in a shared holder until delivered.
    auto message = std::make_shared<std::unique_ptr<TCommunicationThread>>(
        std::make_unique<TCommunicationThread>(text));
    dispatcher.Post([message, receiver = std::move(receiver)] {
        if (*message) receiver(std::move(*message));
    });
}

}  // namespace karvelon::acquisition
