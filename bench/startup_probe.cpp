// Starts exactly as velmora does (src/app/main.cpp, which this follows line
// by line) and quits right after the window's first paint, so that timing the
// whole process times the start-up, with the sheet file named on the command
// line opened, if any. A sheet that does not open makes it exit with 1, so
// that such a run is never timed as an open.
#include "app/application.h"
#include "quit_after_first_paint.h"
#include "toolkit/ApplicationStyle.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[]) {
    if (app::needsNoDisplay(argc, argv)) return app::runWithoutWindow(argc, argv);
    QApplication application(argc, argv);
    app::describe();
    app::installTranslations();
    const app::CommandLine command = app::readCommandLine();
    if (command.exitStatus) return *command.exitStatus;
    toolkit::useApplicationStyle();

    QSettings settings;
    MainWindow window(settings);
    bench::QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    const bool opened = command.sheetFile.isEmpty() || window.openFile(command.sheetFile);
    const int status = QApplication::exec();
    return opened ? status : 1;
}
