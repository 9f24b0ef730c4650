#pragma once
// 8-bit texts (tachograph data, Windows text files): code-page conversion to UTF-8, and small
// UTF-8 text helpers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvelon::platform {

// Code-page numbers as tachograph data give them: the ISO/IEC 8859 part, or 85 for KOI8-R.
constexpr std::uint8_t kCodePageLatin1 = 1;  // 1..16: ISO/IEC 8859-n (there is no 8859-12)
constexpr std::uint8_t kCodePageKoi8R = 85;

// Converts 8-bit text of the given code page to UTF-8. Bytes below 0x80 are kept as they are;
// an unknown code-page byte is read as ISO 8859-1; a byte the code page leaves undefined
// becomes U+FFFD.
std::string CodePageToUtf8(const std::string& bytes, std::uint8_t codePage);
std::string Latin1ToUtf8(const std::string& bytes);
// Windows-1252 text (8-bit text files, not card data) to UTF-8; the five bytes the code page
// leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(const std::string& bytes);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code);

// Removes leading and trailing blanks and control characters (bytes 0x00-0x20).
std::string TrimControls(const std::string& text);
// Keeps only the bytes 0x20-0x7E and 0x80-0xFE of an 8-bit text.
std::string KeepPrintableBytes(std::string text);

// The first maxChars characters of a UTF-8 text; never cuts inside a multi-byte sequence.
std::string Utf8Left(const std::string& text, std::size_t maxChars);

// The text cut to width characters or padded with pad up to them; a character is a byte and the
// continuation bytes that follow it (never split).
std::string Utf8Fit(const std::string& text, std::size_t width, char pad);

}  // namespace karvelon::platform

namespace karvelon::platform {

// Length of the well-formed UTF-8 sequence at text[i] (no surrogate, no overlong form) and its
// code point; 0 when malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& code);

// UTF-8 text to Windows-1252 (for 8-bit text files); a character the code page lacks, or a
// malformed sequence, becomes "?".
std::string Utf8ToCp1252(const std::string& text);
// True when the text is well-formed UTF-8 holding at least one multi-byte character.
bool LooksLikeUtf8(const std::string& bytes);

// UTF-16 bytes (without their byte-order mark) to UTF-8; none when they are not well formed (an
// odd count, a surrogate without its pair).
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// UTF-8 text to UTF-16 bytes (no byte-order mark); a malformed sequence becomes U+FFFD.
std::string Utf8ToUtf16(const std::string& text, bool bigEndian);

}  // namespace karvelon::platform
