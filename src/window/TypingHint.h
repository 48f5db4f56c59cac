// What the status bar says of a box whose text is no number: what it holds,
// that it counts as 0, and what the box takes instead.
#pragma once

#include "measure/measure.h"

#include <QString>

// "Feet: '3' 6 1/2"' is not a number and counts as 0. Type feet in Feet and
// inches in Inches; the fraction calculator turns 1/2 into 0.5". `column` is
// the box's name as a screen reader says it ("Feet", "N scale inches");
// `feetOrInches` tells the two boxes that share one length. Numbers in the
// advice use typedIn's decimal sign; a long text is cut with "…".
QString unreadableText(const QString& column, bool feetOrInches, const QString& text,
                       const measure::NumberFormat& typedIn);
