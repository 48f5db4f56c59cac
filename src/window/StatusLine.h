// What the status bar says: the scale, and the focused line as a ruler
// reads it.
#pragma once

#include "measure/measure.h"

#include <QString>

#include <optional>
#include <utility>

// "Scale HO 1:87.1": how the status bar starts at a scale titled so.
QString statusStart(const QString& scaleTitle);

// A line's lengths as a ruler reads them, to the nearest 1/64 in: the
// prototype in feet and inches ("3 ft 3 1/64 in") and the model in inches
// ("1/4 in"), as writeInches64 writes them ("inf" past a double). The status
// bar and the printed sheet both write them with this, so the two agree.
// Allocates, so it may throw std::bad_alloc.
std::pair<QString, QString> rulerTexts(const measure::LineValues& values);

// The status bar's text: the start alone, or with the line (0-based) that
// has the focus and its converted numbers, when it has a length:
// "Scale N 1:160. Line 1: 3 ft 3 3/8 in; model 1/4 in (nearest 1/64 in)".
QString statusText(const QString& start, int line,
                   const std::optional<measure::LineValues>& values);
