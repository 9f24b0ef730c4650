// qxsemi7 and qxsemisd: the semi-automatic disc entry, built with a display on the terminal and
// without any display (QXSEMI_SANS_AFFICHAGE), from this one source.
#include <cstdio>
#include <exception>
#include <memory>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/qxsemi/QxSemi.h"
#ifndef QXSEMI_SANS_AFFICHAGE
#include "scanner-console/common/curses/ConsoleCurses.h"
#endif

namespace {

using namespace karvelon;

constexpr int kSortieAnormale = 255;

#ifdef QXSEMI_SANS_AFFICHAGE
constexpr bool kAffichage = false;
std::unique_ptr<console::IConsole> CreeConsole() { return std::make_unique<console::TConsoleNulle>(); }
#else
constexpr bool kAffichage = true;
// Without a terminal the program runs as its build without display would show it: not at all.
std::unique_ptr<console::IConsole> CreeConsole() {
    if (auto terminal = console::CreeConsoleCurses())
        return terminal;
    return std::make_unique<console::TConsoleNulle>();
}
#endif

int Execute(int argc, const char* const* argv) {
    const std::unique_ptr<console::IConsole> ecran = CreeConsole();
    qxsemi::TContexte contexte{*ecran, console::HorlogeSysteme(), console::PortsCarte(), kAffichage,
                               console::CheminProgramme().string()};
    qxsemi::TQxSemi programme(contexte);
    return programme.Execute(console::ItemsDesArguments(argc, argv));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Execute(argc, argv);
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "qxsemi: %s\n", erreur.what());
        return kSortieAnormale;
    }
}
