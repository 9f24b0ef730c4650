#pragma once
// The free-running 32-bit millisecond counter that timers and time-outs are measured on.
#include <cstdint>

namespace karvelon::platform {

// Milliseconds of a monotonic counter, cut to 32 bits: it wraps to 0 about every 49.7 days.
std::uint32_t TickCount();

// Milliseconds from since to now on that counter, right across a wrap (an unsigned difference).
constexpr std::uint32_t TickElapsed(std::uint32_t now, std::uint32_t since) { return now - since; }

// True once at least delay milliseconds have passed from since to now, across a wrap.
constexpr bool TickReached(std::uint32_t now, std::uint32_t since, std::uint32_t delay) {
    return TickElapsed(now, since) >= delay;
}

}  // namespace karvelon::platform
