#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

class TSilentNotifier final : public IZemNotifier {
public:
    void ShowMessage(const std::string&) override {}
};

IZemNotifier* gInstalled = nullptr;

}  // namespace

IZemNotifier::~IZemNotifier() = default;

IZemNotifier& GetZemNotifier() {
    static TSilentNotifier silent;
    return gInstalled != nullptr ? *gInstalled : silent;
}

void SetZemNotifier(IZemNotifier* notifier) { gInstalled = notifier; }

}  // namespace karvelon
