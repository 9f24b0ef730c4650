#pragma once
// Packed tachograph files (".C1Z", ".V1Z", ".DDZ", ".TGZ"): raw deflate data encrypted with the
// traditional PKWARE cipher under a shared pass phrase. Unpacking also drops the short header
// that some downloads carry in front of the data.
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

// The process-wide pass phrase of packed files; empty until the settings give it. It is a shared
// secret: never write it to a log.
void SetZip1BPassPhrase(const std::string& passPhrase);
std::string GetZip1BPassPhrase();

// Packed layout: a 12-byte encryption header whose last decrypted byte is 0xFF, then the
// encrypted raw deflate data up to the end. True, with plain holding the inflated bytes, when
// the data decrypts and inflates to its end; false otherwise (plain is then unspecified).
bool InflateTacho1B(std::span<const std::uint8_t> packed, const std::string& passPhrase,
                    std::vector<std::uint8_t>& plain);

// The plain bytes of a file, packed or not, into memory: inflated with the pass phrase when the
// file is packed with it, else the file's bytes unchanged; then the leading header is dropped and
// the name's packed extension becomes the plain one. EReadError when fewer than 2 bytes result
// or the header runs past the end; EFileTooLarge for a file larger than kMaxTachoFileBytes.
void UnzipTachoFile(std::istream& file, std::vector<std::uint8_t>& memory, std::string& fileName);
// The same on bytes changed in place; bytes that do not inflate stay as they are.
void UnzipTachoStream(std::vector<std::uint8_t>& stream, std::string& fileName);
// ".C1Z" to ".C1B", ".V1Z" to ".V1B", ".DDZ" to ".DDD", ".TGZ" to ".TGD" (any case); any
// other name is left as it is.
void UnzippedFileName(std::string& fileName);

}  // namespace karvelon
