/*
 * Gives each control test a fresh format, date settings, fake shell and forms before its space is
 * activated. Teardown deactivates the space first, while these still stand, then detaches them.
 */
#include "model/control/tests/ControleFixture.h"

#include "model/control/uControleFormats.h"

namespace karvelon::controltest {

bool TFakeShell::EstPaysEtranger(std::string_view pays) const { return !SameTextNoCase(pays, PaysApplication); }

ControleTest::ControleTest() : space(ModelControle()) {
    // Copied because the next call replaces the settings. If none were set, the destructor puts
    // back none.
    if (const TZemFormatSettings* current = GetZemFormatSettings())
        savedFormat_ = std::make_unique<TZemFormatSettings>(*current);
    SetZemFormatSettings(std::make_unique<TZemFormatSettings>());
    GetDateSettings() = DateSettings{};
    SetControleShell(&shell);
    SetControleFormes(&formes);
    space.Activate();
}

ControleTest::~ControleTest() {
    space.Deactivate();
    SetControleShell(nullptr);
    SetControleFormes(nullptr);
    SetControleTextes(nullptr);
    SetControlableLinkFactory({});
    SetZemFormatSettings(std::move(savedFormat_));
}

TControle& ControleTest::NouveauControle() {
    TControle& controle = space.Create<TControle>();
    controle.SetrEntreprise(&space.Create<TEntreprise>());
    return controle;
}

}  // namespace karvelon::controltest
