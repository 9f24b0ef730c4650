// qxdiag7: the scanner test and diagnostic program. It needs a terminal: without one it says so
// on the standard error output and ends.
#include <cstdio>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/Principal.h"
#include "scanner-console/common/curses/ConsoleCurses.h"
#include "scanner-console/diag/QxDiag.h"

int main(int argc, char** argv) {
    using namespace karvelon;
    console::ExecuteProgramme("qxdiag7", [argc, argv] {
        const std::unique_ptr<console::IConsole> ecran = console::CreeConsoleCurses();
        if (!ecran) {
            std::fprintf(stderr, "qxdiag7: a terminal is needed\n");
            return 0;
        }
        diag::TContexte contexte{*ecran, console::HorlogeSysteme(), console::PortsCarte(),
                                 console::CheminProgramme().string(), {}};
        return diag::TQxDiag(contexte).Execute(console::ItemsDesArguments(argc, argv));
    });
    return 0;
}
