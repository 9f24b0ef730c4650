/*
 * Hands out the installed notifier through one global pointer, or a static silent object while it
 * is null, so callers need no null test.
 */
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

class TSilentNotifier final : public IZemNotifier {
public:
    void ShowMessage(const std::string&) override {}
};

IZemNotifier* gNotifier = nullptr;

}  // namespace

IZemNotifier::~IZemNotifier() = default;

IZemNotifier& GetZemNotifier() {
    static TSilentNotifier silent;
    return gNotifier != nullptr ? *gNotifier : silent;
}

void SetZemNotifier(IZemNotifier* notifier) { gNotifier = notifier; }

}  // namespace karvelon
