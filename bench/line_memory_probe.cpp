// Prints the resident memory that one more line costs, in bytes: the growth
// of the process's resident set over 1,000 lines added one click at a time,
// divided by 1,000.
//
//   line_memory_probe window    the measure window's "Add Line"
//   line_memory_probe plain     six plain QLineEdits created and placed per
//                               line in a sheet of the same kind
//
// Both first add 100 lines, so that the window has stopped growing taller
// and its first-use caches are filled before the first reading. Each reading
// follows malloc_trim, so that memory freed by then is not counted.
#include "plain_sheet.h"
#include "window/NumberFormat.h"
#include "window/frmMeasure.h"

#include <QApplication>
#include <QLocale>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

constexpr int kWarmLines = 100;
constexpr int kMeasuredLines = 1000;

long residentBytes() {
    QCoreApplication::processEvents();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Adds `lines` lines, handling the events that follow each click.
void add(int lines, const std::function<void()>& addLine) {
    for (int i = 0; i < lines; ++i) {
        addLine();
        QCoreApplication::processEvents();
    }
}

double bytesPerLine(QWidget& window, const std::function<void()>& addLine) {
    window.show();
    QCoreApplication::processEvents();
    add(kWarmLines, addLine);
    const long before = residentBytes();
    add(kMeasuredLines, addLine);
    const long after = residentBytes();
    return static_cast<double>(after - before) / kMeasuredLines;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool window = argc == 2 && std::strcmp(argv[1], "window") == 0;
    if (!window && !(argc == 2 && std::strcmp(argv[1], "plain") == 0)) {
        std::fprintf(stderr, "usage: line_memory_probe window|plain\n");
        return 2;
    }
    QApplication app(argc, argv);
    double bytes = 0;
    if (window) {
        Document document(numberFormatOf(QLocale::c()), sheet::kMaxLines);
        frmMeasure measure(document, frmMeasure::UndoKeys::Own);
        bytes = bytesPerLine(measure, [&] { measure.addLine(); });
    } else {
        bench::PlainSheet sheet(sheet::kStartLines + kWarmLines + kMeasuredLines,
                                bench::kWindowHeight);
        for (int row = 0; row < sheet::kStartLines; ++row) sheet.addRow();
        bytes = bytesPerLine(sheet, [&] { sheet.addRow(); });
    }
    std::printf("%.0f\n", bytes);
    return 0;
}
