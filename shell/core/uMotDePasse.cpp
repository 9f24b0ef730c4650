#include "shell/core/uMotDePasse.h"

#include "platform/CodePage.h"

namespace karvelon {

namespace {

// The two fixed values of the hash (not secrets). The mask has its top bit clear and is not all
// ones: the step below never divides by zero nor takes the lowest 64-bit value modulo -1.
constexpr std::int64_t kMasque = 0x0F3C5A96E1D2B487;
constexpr std::uint32_t kAjout = 0x2545F491;

static_assert(kMasque > 0);

}  // namespace

std::int32_t HashMotDePasse(const std::string& motDePasse) {
    std::uint32_t h = 0;
    for (const char c : platform::Utf8ToCp1252(motDePasse)) {
        h = (static_cast<std::uint8_t>(c) ^ static_cast<std::uint32_t>(kMasque)) + h * 16u;
        const std::int64_t g = static_cast<std::int64_t>(static_cast<std::int32_t>(h)) & kMasque;
        if (g != 0) h ^= static_cast<std::uint32_t>(static_cast<std::uint64_t>(g) >> 4);
        h *= static_cast<std::uint32_t>(kMasque % ~g) + kAjout;
        h = 2u * h + 1u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace karvelon
