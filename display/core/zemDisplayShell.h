#pragma once
// What the display asks of the application shell besides words: the edition the program runs as
// and the language extension of the registry. The shell installs its implementation at start-up;
// the built-in one gives the main edition (0) and no extension.
#include <string>

namespace karvelon {

class IZemDisplayShell {
public:
    virtual ~IZemDisplayShell();
    // 0 the main edition, 1 the Bulgarian edition, 2 the Swiss edition.
    virtual int ModeApplication() const;
    // The language extension of the registry ("BGR" ...), empty when none.
    virtual std::string LocalizerExt() const;
};

// The edition of the Bulgarian program.
inline constexpr int kModeApplicationBulgare = 1;

const IZemDisplayShell& GetZemDisplayShell();
// Not owned; nullptr restores the built-in one.
void SetZemDisplayShell(const IZemDisplayShell* shell);

}  // namespace karvelon
