#pragma once
// Waiting for a device while the window keeps handling its messages: a local event loop that
// looks at the condition every pasMs until it holds or the deadline passes.
#include <functional>

namespace karvelon::acquisition {

// Whether the condition held before delaiMs passed; aChaqueTour runs at each look.
bool AttendEnTraitantMessages(const std::function<bool()>& condition, int delaiMs,
                              const std::function<void()>& aChaqueTour = {}, int pasMs = 10);

}  // namespace karvelon::acquisition
