#pragma once
// The hash of the passwords that lock the utilities form and the download-device settings.
#include <cstdint>
#include <string>

namespace karvelon {

// Signed 32-bit hash of a typed password (UTF-8, hashed as its Windows-1252 bytes); 0 for the
// empty password, odd for any other. Deterministic and the same for every lock that checks it; not
// a protection against someone who reads the settings file.
std::int32_t HashMotDePasse(const std::string& motDePasse);

}  // namespace karvelon
