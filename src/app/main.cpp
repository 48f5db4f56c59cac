#include "app/application.h"
#include "toolkit/ApplicationStyle.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[]) {
    // --help, --version and --convert open no window: they run without a
    // display, and start no more of Qt than their words need.
    if (app::needsNoDisplay(argc, argv)) return app::runWithoutWindow(argc, argv);
    QApplication application(argc, argv);
    app::describe();
    app::installTranslations();
    const app::CommandLine command = app::readCommandLine();
    if (command.exitStatus) return *command.exitStatus;
    toolkit::useApplicationStyle();

    QSettings settings;
    MainWindow window(settings);
    window.show();
    if (!command.sheetFile.isEmpty()) window.openFile(command.sheetFile);
    return QApplication::exec();
}
