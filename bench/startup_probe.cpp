// Runs velmora's own start-up (app::run, as main does) and quits right after
// the window's first paint, so that timing the whole process times the
// start-up, with the sheet file named on the command line opened, if any. A
// sheet that does not open makes it exit with 1, so that such a run is never
// timed as an open.
#include "app/application.h"
#include "quit_after_first_paint.h"

#include <QWidget>

int main(int argc, char* argv[]) {
    bench::QuitAfterFirstPaint quitter;
    bool opened = true;
    const int status = app::run(argc, argv, [&](QWidget& window, bool sheetOpened) {
        opened = sheetOpened;
        window.installEventFilter(&quitter);
    });
    return opened ? status : 1;
}
