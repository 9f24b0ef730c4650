/*
 * Turns field texts into parts of a control file name by replacing characters one at a time.
 * Trimmed first cuts both ends and only then marks the control characters left inside, so a line
 * break at the end of a field disappears instead of becoming "_".
 */
#include "model/control/uNomFichierControle.h"

#include "platform/CodePage.h"

namespace karvelon {

namespace {

// Each character of the text found in `from` becomes `to`.
std::string Replace(std::string text, std::string_view from, char to) {
    // Works byte by byte, which suits UTF-8 as long as `from` holds ASCII only: the bytes of a
    // multi-byte character are all 0x80 or above.
    for (char& c : text)
        if (from.find(c) != std::string_view::npos) c = to;
    return text;
}

// Each control character (U+0000-U+001F, U+007F-U+009F) becomes "_".
std::string ReplaceControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = platform::DecodeUtf8(text, at, code);
        const bool control = length != 0 && (code < 0x20 || (code >= 0x7F && code <= 0x9F));
        // A length of 0 means the byte does not decode. It is taken alone, so that the loop still
        // advances, and copied unchanged.
        const std::size_t taken = length == 0 ? 1 : length;
        if (control) out += '_';
        else out.append(text, at, taken);
        at += taken;
    }
    return out;
}

std::string Trimmed(std::string_view text) { return ReplaceControls(platform::TrimControls(std::string(text))); }

}  // namespace

std::string ReplaceFileNameChars(std::string_view text) { return Replace(Trimmed(text), " /\\?*", '_'); }

std::string ReplaceFileNameCharsRegistration(std::string_view text) { return ReplaceFileNameChars(text); }

std::string ReplaceFileNameCharsSET(std::string_view text) {
    // Replace maps its whole set to one character, so the slash needs a second pass: "A/B C" gives
    // "A^B_C".
    return Replace(Replace(Trimmed(text), " \\?*", '_'), "/", '^');
}

std::string SlashToCaret(std::string_view text) { return Replace(ReplaceControls(text), "/", '^'); }

// Trimming comes first, so blanks made from underscores at the ends stay: "_A_" gives " A ".
std::string UnderscoreToBlank(std::string_view text) { return Replace(platform::TrimControls(std::string(text)), "_", ' '); }

}  // namespace karvelon
