#pragma once
// Translatable texts that the readings layer asks of the application shell.
#include <string>

namespace karvelon {

// Vocabulary of the shell's localisation component. The defaults are the built-in French texts;
// the shell installs its own implementation at start-up.
class IZemVocabulaire {
public:
    virtual ~IZemVocabulaire() = default;

    // Text shown for a value that was never given (the no-value marker of odometer fields).
    virtual std::string Lang_NonSpecifie() const;
    // Caption of the "miscellaneous" entries.
    virtual std::string GetSDivers() const;
};

// The installed vocabulary, or the built-in default when none is installed.
const IZemVocabulaire& GetZemVocabulaire();

// Installs the shell's vocabulary (not owned: the shell keeps it alive until it installs nullptr,
// which restores the built-in default).
void SetZemVocabulaire(const IZemVocabulaire* vocabulaire);

}  // namespace karvelon
