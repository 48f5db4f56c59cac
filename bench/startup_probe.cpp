// Starts exactly as velmora does (src/app/main.cpp, which this follows line
// by line) and quits right after the window's first paint, so that timing the
// whole process times the start-up.
#include "app/application.h"
#include "quit_after_first_paint.h"
#include "toolkit/ApplicationStyle.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[]) {
    if (app::needsNoDisplay(argc, argv)) app::useMinimalPlatform();
    QApplication application(argc, argv);
    app::describe();
    const app::CommandLine command = app::readCommandLine();
    if (command.exitStatus) return *command.exitStatus;
    toolkit::useApplicationStyle();

    QSettings settings;
    MainWindow window(settings);
    bench::QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    if (!command.sheetFile.isEmpty()) window.openFile(command.sheetFile);
    return QApplication::exec();
}
