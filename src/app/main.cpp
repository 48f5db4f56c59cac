#include "app/application.h"
#include "toolkit/ApplicationStyle.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[]) {
    // --help, --version and --convert open no window, so they work without a
    // display.
    if (app::needsNoDisplay(argc, argv)) app::useMinimalPlatform();
    QApplication application(argc, argv);
    app::describe();
    const app::CommandLine command = app::readCommandLine();
    if (command.exitStatus) return *command.exitStatus;
    toolkit::useApplicationStyle();

    QSettings settings;
    MainWindow window(settings);
    window.show();
    if (!command.sheetFile.isEmpty()) window.openFile(command.sheetFile);
    return QApplication::exec();
}
