#pragma once
// A notifier that records the messages the core shows, installed for its lifetime.
#include <string>
#include <vector>

#include "tacho/model/zemNotifier.h"

namespace karvelon::testing {

class NotifierEnregistreur final : public IZemNotifier {
public:
    NotifierEnregistreur() { SetZemNotifier(this); }
    ~NotifierEnregistreur() override { SetZemNotifier(nullptr); }
    NotifierEnregistreur(const NotifierEnregistreur&) = delete;
    NotifierEnregistreur& operator=(const NotifierEnregistreur&) = delete;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }

    std::vector<std::string> Messages;
};

}  // namespace karvelon::testing
