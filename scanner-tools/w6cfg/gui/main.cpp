// W6Cfg: the workshop tool for the disc scanner's USB interface board.
#include <QApplication>

#include "platform/qt/QtTranslations.h"
#include "scanner-tools/w6cfg/gui/W6CfgWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    karvelon::platform::InstallQtTranslations("FRA");  // Qt's buttons and dialogs in the tool's French
    karvelon::w6cfg::W6CfgWindow window;
    window.show();
    return application.exec();
}
