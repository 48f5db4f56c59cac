#include "window/frmMeasure.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    frmMeasure window;
    window.show();
    return QApplication::exec();
}
