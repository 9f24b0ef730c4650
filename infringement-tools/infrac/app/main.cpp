// TorvaInfrac: builds an infringement reference file from a list of infringements.
#include <filesystem>

#include <QtWidgets/QApplication>

#include "infringement-tools/infrac/FormInfrac.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TORVA ref builder"));
    karvelon::TFormInfrac fenetre(argc > 1, std::filesystem::current_path(), QApplication::applicationDirPath());
    fenetre.show();
    return application.exec();
}
