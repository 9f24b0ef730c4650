#pragma once
// Test-only packer of tachograph files: raw deflate data encrypted with the traditional PKWARE
// cipher, written independently of the unpacking code.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvelon::testing {

// Encrypts already deflated bytes: a 12-byte encryption header whose last plain byte is
// checkByte, then the bytes, all under the traditional PKWARE cipher.
std::vector<std::uint8_t> EncryptTacho1B(std::span<const std::uint8_t> deflated,
                                         const std::string& passPhrase,
                                         std::uint8_t checkByte = 0xFF);

// A 12-byte encryption header whose last plain byte is checkByte (0xFF is what the reader
// accepts), then the encrypted raw deflate stream of plain.
std::vector<std::uint8_t> PackTacho1B(std::span<const std::uint8_t> plain,
                                      const std::string& passPhrase,
                                      std::uint8_t checkByte = 0xFF);

}  // namespace karvelon::testing
