// Where the keyboard moves the focus among the sheet's lines, as plain
// arithmetic on places: no widget is needed to ask.
//
// Tab walks the five controls above the sheet (numerator, denominator,
// decimal, Clear All, Add Line), then the prototype boxes line by line
// (feet, inches, millimetres of line 1, then of line 2, ...), then the model
// boxes line by line, then the notes, and wraps round to the numerator.
// Shift+Tab walks the same way back.
#pragma once

#include "sheet/line.h"
#include "toolkit/LineBox.h"

#include <optional>

// How many controls stand above the sheet in the Tab order.
inline constexpr int kControlsAbove = 5;

// A place in the Tab order: a line's box, or a control above the sheet.
struct TabStop {
    std::optional<MeasureColumn> column;  // none for a control above
    int index;                            // the line, or the control's place
    bool operator==(const TabStop&) const = default;
};

// The stop after `stop` (before it when `forward` is false) in a sheet of
// `lineCount` lines, one or more. `stop` must be a place of that sheet.
TabStop nextTabStop(const TabStop& stop, bool forward, int lineCount);

// The line that `step` in a box of `line` moves to, in a sheet of
// `lineCount` lines whose view shows `page` lines whole (one or more);
// `lastFilled` is the last line that holds anything, or 0 for a blank
// sheet. None when the step leads nowhere: up from the first line, down from
// the last, or to the line it starts from.
std::optional<int> lineAfterStep(int line, toolkit::Step step, int lineCount, int page,
                                 int lastFilled);

// How many lines a view `viewHeight` pixels tall shows whole, one at least.
int pageLines(int viewHeight);
