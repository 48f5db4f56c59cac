#include "window/StatusLine.h"

#include <QStringBuilder>

#include <cmath>
#include <string>

QString statusStart(const QString& scaleTitle) {
    return QStringLiteral("Scale ") + scaleTitle;
}

QString statusText(const QString& start, int line,
                   const std::optional<measure::LineValues>& values) {
    if (line < 0 || !values) return start;
    double prototypeInches = values->inches + values->feet * 12;
    // Past a double the feet are infinite and their remainder NaN; the
    // length itself is still the infinite one the millimetres show.
    if (std::isnan(prototypeInches)) prototypeInches = values->mm / 25.4;
    // Built in one piece: the status bar is rewritten on every keystroke.
    const std::string prototype = measure::writeInches64(prototypeInches, true);
    const std::string model = measure::writeInches64(values->nScaleI, false);
    return start % QLatin1StringView(". Line ") % QString::number(line + 1) %
           QLatin1StringView(": ") % QLatin1StringView(prototype) % QLatin1StringView("; model ") %
           QLatin1StringView(model) % QLatin1StringView(" (nearest 1/64 in)");
}
