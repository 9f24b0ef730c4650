#pragma once
// The European root public key of first-generation tachographs, compiled in from
// tacho/download/data/european-root.pk.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace karvelon {

// Key file layout: key identifier (8), RSA modulus (128), public exponent (8).
constexpr std::size_t kRootKeyFileSize = 144;

std::span<const std::uint8_t, kRootKeyFileSize> EuropeanRootKeyData();

}  // namespace karvelon
