// The fraction calculator above the sheet: "Fraction:", a numerator box, "/",
// a denominator box, "=", the quotient's box and ":Decimal". Typing in either
// of the first two boxes writes their quotient, with three decimals and the
// sheet's decimal sign, into the third; it has nothing to do with the lines.
// The first two read their numbers as the line boxes do, in the sheet's
// notation, and mark a text that is none.
#pragma once

#include "measure/measure.h"
#include "toolkit/LineBox.h"

class QLabel;
class QWidget;
struct SheetColours;
namespace layout {
class ControlFonts;
}

class FractionCalculator {
    const measure::NumberFormat& notation_;
    // The three boxes share handlers and are told apart by index.
    toolkit::BoxHandlers handlers_;

public:
    // Makes the calculator's labels and boxes in `parent`, at their places;
    // `notation` must outlive the calculator.
    FractionCalculator(QWidget* parent, const layout::ControlFonts& fonts,
                       const SheetColours& colours, const measure::NumberFormat& notation);
    FractionCalculator(const FractionCalculator&) = delete;
    FractionCalculator& operator=(const FractionCalculator&) = delete;

    QLabel* const fractionLabel;
    QLabel* const divideLabel;
    QLabel* const equalLabel;
    QLabel* const decimalLabel;
    toolkit::LineBox* const numerator;
    toolkit::LineBox* const denominator;
    toolkit::LineBox* const decimal;

private:
    // Writes the numerator over the denominator into the decimal box, or
    // blanks it when there is no quotient (a zero denominator).
    void update();
    // Widens the decimal box to show its whole text, and narrows it back.
    void fitDecimal();
};
