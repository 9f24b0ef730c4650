// qxsemi7 and qxsemisd: the semi-automatic disc entry, built with a display on the terminal and
// without any display (CONSOLE_SANS_AFFICHAGE), from this one source.
#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/ConsoleProgramme.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/Principal.h"
#include "scanner-console/qxsemi/QxSemi.h"

int main(int argc, char** argv) {
    using namespace karvelon;
    return console::ExecuteProgramme("qxsemi", [argc, argv] {
        const std::unique_ptr<console::IConsole> ecran = console::CreeConsoleProgramme();
        qxsemi::TContexte contexte{*ecran, console::HorlogeSysteme(), console::PortsCarte(),
                                   console::kAffichageProgramme, console::CheminProgramme().string()};
        return qxsemi::TQxSemi(contexte).Execute(console::ItemsDesArguments(argc, argv));
    });
}
