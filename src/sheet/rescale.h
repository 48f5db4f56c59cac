// What a line of the sheet becomes at another scale. The document's Convert
// Scale (the Scale menu's choice to convert), the Compare Scales panel and
// the batch conversion's --to-scale all ask here, so that a line means one
// thing wherever it is shown at another scale.
#pragma once

#include "sheet/line.h"
#include "sheet/sheet.h"

#include "measure/measure.h"

namespace sheet {

// The two things a new scale can mean for a sheet.
enum class ScaleChange {
    // "This sheet is at that scale": every line keeps what was typed. A line
    // typed in a model column keeps its model length, and so stands for
    // another prototype.
    Relabel,
    // "Convert this sheet to that scale": every line keeps its prototype. A
    // line typed in a model column becomes a line typed in Millimetres,
    // holding the prototype millimetres it stood for at the old scale to the
    // last digit (measure::writeRatio's shortest text that reads back as the
    // same double, written in the sheet's notation; "1e999" or "-1e999" for
    // a length beyond a double), its note kept. Converting from millimetres
    // divides by 25.4 as converting from a model length does, so its feet,
    // inches and millimetres are the same doubles at the new scale as at the
    // old.
    Convert,
};

// The line `line`, shown at 1:fromRatio with its typed texts in `notation`
// (the notation of its Sheet), as it stands at 1:toRatio under `meaning`;
// showLine(result, toRatio, notation) tells what its boxes show there.
//
// The line comes back as it is:
//  - under Relabel, always;
//  - when fromRatio equals toRatio;
//  - without a source, or with Feet, Inches or Millimetres as its source:
//    what was typed is the prototype already;
//  - when the typed model length holds only blanks, or is no number in
//    `notation` ("abc"): it counts as 0 at any scale, and the line keeps its
//    text rather than be given a "0" nobody typed.
// Otherwise (Convert, a model column holding a number) it is rewritten as
// ScaleChange::Convert says.
Line lineAtScale(const Line& line, double fromRatio, double toRatio, ScaleChange meaning,
                 const measure::NumberFormat& notation);

// The sheet with every line as lineAtScale gives it from the sheet's ratio to
// toRatio, in the sheet's notation, and toRatio as its ratio.
Sheet sheetAtScale(const Sheet& sheet, double toRatio, ScaleChange meaning);

}  // namespace sheet
