/*
 * Converts between bytes and base64 text in groups of three bytes and four characters. The
 * decoding table is computed at compile time from the same alphabet the encoder indexes, so the
 * two directions cannot drift apart.
 */
#include "tacho/sources/zemBase64.h"

#include <array>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers are negative to stay apart from the sextet values 0 to 63.
constexpr int kSkip = -2;
constexpr int kInvalid = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // Zero is the value of 'A', so unused entries have to be marked invalid explicitly.
    for (int& value : table) value = kInvalid;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSkip;
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

[[noreturn]] void Invalid() { throw EConvertError("texte base64 invalide"); }

}  // namespace

void AppendBase64(std::span<const std::uint8_t> bytes, std::string& text) {
    // The division rounds up to whole groups before multiplying: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    text.reserve(text.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return;
    // The missing bytes count as zero bits. The single byte 0x41 gives the sextets 16 and 16,
    // hence "QQ==".
    std::uint32_t group = bytes[i] << 16;
    if (rest == 2) group |= bytes[i + 1] << 8;
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    AppendBase64(bytes, text);
    return text;
}

std::string EncodeBase64(std::string_view bytes) {
    return EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;    // sextets of the current group
    int padding = 0;  // '=' met
    for (const char c : text) {
        const int value = kDecode[static_cast<unsigned char>(c)];
        if (value == kSkip) continue;
        // Tested before kInvalid, because '=' is not in the alphabet and has that mark in the
        // table.
        if (c == '=') {
            // Padding needs at least two sextets before it and may not take the group past four
            // characters, so "Q===" and "QUI==" are refused.
            if (count < 2 || ++padding + count > 4) Invalid();
            continue;
        }
        // Once a '=' has been met, only blanks and further padding may follow.
        if (value == kInvalid || padding > 0) Invalid();
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 0) return bytes;
    if (count == 1 || count + padding != 4) Invalid();
    // Moves the sextets to where a full group would have them. "QUI=" holds 16, 20 and 8; shifted
    // by 6 bits they give 0x41 and 0x42.
    group <<= 6 * (4 - count);
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (count == 3) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    return bytes;
}

}  // namespace karvelon
