// The baseline of the start-up probe: a bare Qt window of the measure
// window's size holding one QLineEdit, that quits right after its first paint.
#include "plain_sheet.h"
#include "quit_after_first_paint.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(bench::kWindowWidth, bench::kWindowHeight);
    auto* box = new QLineEdit(&window);
    box->setGeometry(bench::kColumnLeft[0], bench::kSheetTop, bench::kColumnWidth[0],
                     bench::kRowHeight);
    bench::QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
