/*
 * Runs the backup program from its command line to the end of the event loop. The program name is
 * set first, then the instance lock is tried, and Qt and the window are created once it is held.
 * The lock is a local object, so it lives until the function returns.
 */
#include "backup/app/uProgrammeSauvegarde.h"

#include <QtWidgets/QApplication>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "backup/app/uFormSauvegarde.h"
#include "backup/core/uEditionSauvegarde.h"
#include "platform/InstanceLock.h"
#include "platform/qt/QtRegionalLocale.h"
#include "platform/qt/QtTranslations.h"
#include "shell/core/uEdition.h"

namespace karvelon {

int ProgrammeSauvegarde(int argc, char** argv) {
    SetNomProgramme(argc > 0 ? argv[0] : "");
    // Skips the program's name; with argc 0 the minimum is 0 and the range is empty.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    platform::InstanceLock verrou(NomVerrouSauvegarde(arguments.size() == 1));
    try {
        if (!verrou.TryAcquire())
            return 0;
    } catch (const platform::EInstanceError& erreur) {
        std::cerr << erreur.what() << '\n';
        return 0;
    }
    std::setlocale(LC_ALL, "");  // the month names of the tree
    QApplication application(argc, argv);
    platform::InstallRegionalLocale();
    platform::InstallQtTranslations("FRA");
    TOptionsSauvegarde options;
    options.Arguments = arguments;
    TFormSauvegarde fenetre(std::move(options));
    fenetre.show();
    return application.exec();
}

}  // namespace karvelon
