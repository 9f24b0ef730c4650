/*
 * Holds one shell pointer for the whole program and falls back to a built-in object when none is
 * installed. An installed shell must outlive its installation, as callers get a reference to it.
 */
#include "display/core/zemDisplayShell.h"

namespace karvelon {

namespace {
const IZemDisplayShell* gInstalled = nullptr;
}  // namespace

IZemDisplayShell::~IZemDisplayShell() = default;

int IZemDisplayShell::ModeApplication() const { return 0; }

std::string IZemDisplayShell::LocalizerExt() const { return std::string(); }

const IZemDisplayShell& GetZemDisplayShell() {
    static const IZemDisplayShell builtIn;
    return gInstalled != nullptr ? *gInstalled : builtIn;
}

void SetZemDisplayShell(const IZemDisplayShell* shell) { gInstalled = shell; }

}  // namespace karvelon
