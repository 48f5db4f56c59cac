// The colours the measure window paints with, by role, for a light or a dark
// desktop.
#pragma once

#include "toolkit/units.h"

#include <QColor>
#include <QPalette>

// A length as typed, and a converted one, on a light desktop.
inline constexpr toolkit::BgrColor kHighlightColor = 0x00C0FFFF;
inline constexpr toolkit::BgrColor kPlainColor = 0x00FFFFFF;

// The colours the window paints with, by role. A light desktop gets the
// window's own colours; a dark one (its window colour darker than its text)
// gets dark counterparts of the same roles, each readable under its text.
struct SheetColours {
    toolkit::BgrColor window;     // behind the controls
    toolkit::BgrColor light;      // behind "Fraction:" and ":Decimal"
    QColor caption, captionText;  // the column group captions
    toolkit::BgrColor empty;      // a box of a line without a length, and the notes
    toolkit::BgrColor plain;      // a converted length
    toolkit::BgrColor highlight;  // the length as typed
    toolkit::BgrColor decimal;    // the fraction calculator's result
    bool dark;

    // The colours for a desktop whose palette is `system`.
    static SheetColours forPalette(const QPalette& system);
};
