#include "model/control/uNomFichierControle.h"

#include "platform/CodePage.h"

namespace karvelon {

namespace {

// Each character of the text found in `from` becomes `to`.
std::string Replace(std::string text, std::string_view from, char to) {
    for (char& c : text)
        if (from.find(c) != std::string_view::npos) c = to;
    return text;
}

std::string Trimmed(std::string_view text) { return platform::TrimControls(std::string(text)); }

}  // namespace

std::string ReplaceFileNameChars(std::string_view text) { return Replace(Trimmed(text), " /\\?*", '_'); }

std::string ReplaceFileNameCharsRegistration(std::string_view text) { return ReplaceFileNameChars(text); }

std::string ReplaceFileNameCharsSET(std::string_view text) {
    return Replace(Replace(Trimmed(text), " \\?*", '_'), "/", '^');
}

std::string SlashToCaret(std::string_view text) { return Replace(std::string(text), "/", '^'); }

std::string UnderscoreToBlank(std::string_view text) { return Replace(Trimmed(text), "_", ' '); }

}  // namespace karvelon
