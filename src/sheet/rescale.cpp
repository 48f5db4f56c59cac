/*
 * Rewrites a line or a whole sheet for a new scale. lineAtScale hands the line back unchanged
 * unless it is being converted and holds a number typed in a model column; such a line becomes a
 * Millimetres line holding its prototype length, its note kept. sheetAtScale applies this to each
 * line, using the sheet's own ratio and notation, and sets the new ratio.
 */
#include "sheet/rescale.h"

#include <cmath>
#include <optional>
#include <utility>

namespace sheet {

Line lineAtScale(const Line& line, double fromRatio, double toRatio, ScaleChange meaning,
                 const measure::NumberFormat& notation) {
    if (meaning == ScaleChange::Relabel || fromRatio == toRatio || !line.source ||
        isFeetOrInches(*line.source) || *line.source == MeasureColumn::MM)
        return line;
    const std::optional<double> typed = measure::readNumber(line.typed, notation);
    if (!typed) return line;
    // The prototype length the model length stood for at fromRatio; as a Millimetres line it no
    // longer depends on the ratio, so toRatio is not read past the first test.
    const double mm = lineFromTyped(*line.source, *typed, fromRatio).mm;
    Line prototype;
    prototype.source = MeasureColumn::MM;
    // writeRatio's "inf" is no number to a reader; a text past a double's
    // range reads back as the same infinity.
    prototype.typed = std::isinf(mm) ? (mm > 0 ? "1e999" : "-1e999")
                                     : localDecimal(measure::writeRatio(mm), notation);
    prototype.note = line.note;
    return prototype;
}

Sheet sheetAtScale(const Sheet& sheet, double toRatio, ScaleChange meaning) {
    Sheet result;
    result.lines.reserve(sheet.lines.size());
    for (const Line& line : sheet.lines)
        result.lines.push_back(lineAtScale(line, sheet.ratio, toRatio, meaning, sheet.notation));
    result.ratio = toRatio;
    result.notation = sheet.notation;
    return result;
}

}  // namespace sheet
