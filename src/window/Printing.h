// The sheet on paper: a title, the scale, a key to the shading and a table of
// the lines that hold anything, on as many pages as they need, the heading
// repeated on each and a foot naming the file, the date and the page.
//
// The table has the window's six columns with two more before the note: the
// prototype and the model length as a ruler reads them, in 64ths of an inch,
// written by rulerTexts as the status bar writes them. A cell's text wraps
// within its column and its row grows to hold it; a row stays on one page
// unless it is taller than a whole page.
#pragma once

#include "sheet/line.h"
#include "sheet/model.h"

#include <QString>

#include <array>

class QPrinter;

// The least margin on every side of a printed page, in millimetres: most
// printers cannot print nearer the edge of the paper.
inline constexpr double kPrintMarginMM = 15;

// The words of a printed page, as the window shows them.
struct PrintedHeadings {
    QString title;                            // "layout.csv — Velmora"
    QString fileName;                         // at each foot: "layout.csv", or "Velmora"
    QString date;                             // at each foot: "3/9/24"
    QString scale;                            // "N 1:160"
    std::array<QString, 3> groups;            // over the prototype, model and note columns
    std::array<QString, kColumnCount> units;  // over each column
};

// Prints the model's lines that are not blank to `printer`, in whatever page
// size and orientation it has. Its margins are raised to kPrintMarginMM where
// they are narrower, and nothing is drawn nearer the paper's edge than that,
// even on a printer set to print on the full page. Prints nothing when the
// printer cannot be painted on (an output file that cannot be written).
void printSheet(QPrinter& printer, const sheet::SheetModel& model, const PrintedHeadings& headings);
