// The sheet on paper: a title, the scale and a table of the lines that hold
// anything, on as many pages as they need, the heading repeated on each.
#pragma once

#include "sheet/line.h"
#include "sheet/model.h"

#include <QString>

#include <array>

class QPrinter;

// The words of a printed page, as the window shows them.
struct PrintedHeadings {
    QString title;                            // "layout.csv — Velmora"
    QString scale;                            // "N 1:160"
    std::array<QString, 3> groups;            // over the prototype, model and note columns
    std::array<QString, kColumnCount> units;  // over each column
};

void printSheet(QPrinter& printer, const sheet::SheetModel& model, const PrintedHeadings& headings);
