// What the status bar says: the scale, and the focused line as a ruler
// reads it.
#pragma once

#include "measure/measure.h"

#include <QString>

#include <optional>

// "Scale HO 1:87.1": how the status bar starts at a scale titled so.
QString statusStart(const QString& scaleTitle);

// The status bar's text: the start alone, or with the line (0-based) that
// has the focus and its converted numbers, when it has a length:
// "Scale N 1:160. Line 1: 3 ft 3 3/8 in; model 1/4 in (nearest 1/64 in)".
QString statusText(const QString& start, int line,
                   const std::optional<measure::LineValues>& values);
