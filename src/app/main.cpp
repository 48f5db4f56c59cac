#include "app/application.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[]) {
    // --help and --version print text only, so they work without a display.
    if (app::asksForText(argc, argv)) app::useMinimalPlatform();
    QApplication application(argc, argv);
    app::describe();
    if (const int status = app::readCommandLine(); status != 0) return status;

    QSettings settings;
    MainWindow window(settings);
    window.show();
    return QApplication::exec();
}
