// qxlect7 and qxlectsd: the disc-reading program, built with a display on the terminal and
// without any display (CONSOLE_SANS_AFFICHAGE), from this one source.
#include <cstdlib>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/ConsoleProgramme.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Principal.h"
#include "scanner-console/lecture/AffichageTraces.h"
#include "scanner-console/lecture/ImageDisque.h"
#include "scanner-console/lecture/QxLect.h"

// Runs one reading inside the lambda given to ExecuteProgramme and returns its result. The console
// is created first and so destroyed last, because the picture source, the trace display and its
// window factory all work on it; the context then gathers them for TQxLect.
int main(int argc, char** argv) {
    using namespace karvelon;
    return console::ExecuteProgramme("qxlect", [argc, argv] {
        const std::unique_ptr<console::IConsole> ecran = console::CreeConsoleProgramme();
        // getenv returns null when the variable is not set, so the pointer is tested below and an
        // empty string put in its place.
        const char* os = std::getenv("OS");
        lecture::TImagesZem images(*ecran);
        lecture::TAffichageTraces traces(*ecran, [&ecran](const std::string& dossier) {
            return lecture::FenetreFichier(*ecran, dossier);
        });
        lecture::TContexte contexte{*ecran, console::PortsCarte(), console::kAffichageProgramme,
                                    console::CheminProgramme().string(), os ? os : ""};
        if (console::kAffichageProgramme) {
            contexte.Images = &images;
            contexte.Traces = &traces;
        }
        return lecture::TQxLect(contexte).Execute(console::ItemsDesArguments(argc, argv));
    });
}
