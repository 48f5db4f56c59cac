// The six columns of a line and which of a line's numbers each one shows.
#pragma once

#include "measure/measure.h"

// Left to right; the first five are numeric, the last a free-text note.
enum class MeasureColumn { Feet, Inches, MM, NScaleM, NScaleI, Label };

inline constexpr MeasureColumn kNumericColumns[] = {MeasureColumn::Feet, MeasureColumn::Inches,
                                                    MeasureColumn::MM, MeasureColumn::NScaleM,
                                                    MeasureColumn::NScaleI};

// Feet and inches describe one length together: either is read with the other.
constexpr bool isFeetOrInches(MeasureColumn column) noexcept {
    return column == MeasureColumn::Feet || column == MeasureColumn::Inches;
}

// The number of a line that a numeric column shows.
constexpr double valueIn(const measure::LineValues& values, MeasureColumn column) noexcept {
    switch (column) {
        case MeasureColumn::Feet:
            return values.feet;
        case MeasureColumn::Inches:
            return values.inches;
        case MeasureColumn::MM:
            return values.mm;
        case MeasureColumn::NScaleM:
            return values.nScaleM;
        case MeasureColumn::NScaleI:
        case MeasureColumn::Label:
            break;
    }
    return values.nScaleI;
}
