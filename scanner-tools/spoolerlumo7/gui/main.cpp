// spoolerlumo7: hands the parallel port to the disc scanner or back to the printer.
#include <QApplication>

#include "platform/qt/QtTranslations.h"
#include "scanner-tools/spoolerlumo7/gui/SpoolerWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    karvelon::platform::InstallQtTranslations("FRA");  // Qt's buttons and dialogs in the tool's French
    QCoreApplication::setApplicationName("Spooler Lumo7");
    karvelon::spooler::SpoolerWindow window(QCoreApplication::applicationDirPath().toStdString());
    window.show();
    return application.exec();
}
