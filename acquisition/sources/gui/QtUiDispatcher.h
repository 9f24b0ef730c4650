#pragma once
// The dispatcher of the Qt programs: tasks posted to the application's event loop.
#include "acquisition/sources/UiDispatcher.h"

namespace karvelon::acquisition {

class QtUiDispatcher final : public UiDispatcher {
public:
    void Post(std::function<void()> task) override;
    bool OnUiThread() const override;
};

}  // namespace karvelon::acquisition
