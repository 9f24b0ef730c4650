// DiagnosticVQ: checks, sets up and tests the RUX-Reader unit of a workstation.
#include <QApplication>

#include "acquisition/sources/UiDispatcher.h"
#include "diagnostic/gui/DiagnosticTool.h"
#include "diagnostic/gui/DiagnosticWindow.h"
#include "platform/qt/QtTranslations.h"

int main(int argc, char** argv) {
    using namespace karvelon::diagnostic;
    QApplication application(argc, argv);
    karvelon::platform::InstallQtTranslations("FRA");  // Qt's buttons and dialogs in the tool's French
    QtUiDispatcher dispatcher;
    karvelon::acquisition::SetUiDispatcher(&dispatcher);
    DiagnosticTool tool;
    DiagnosticWindow window(tool.Core(), &tool.Watch(), tool.MessageBoxes(), tool.ProgramFolder());
    tool.MessageBoxes().SetParent(&window);
    window.show();
    const int result = application.exec();
    karvelon::acquisition::SetUiDispatcher(nullptr);
    return result;
}
