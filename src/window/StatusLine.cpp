#include "window/StatusLine.h"

#include <QCoreApplication>

#include <cmath>

QString statusStart(const QString& scaleTitle) {
    return QCoreApplication::translate("StatusLine", "Scale %1").arg(scaleTitle);
}

std::pair<QString, QString> rulerTexts(const measure::LineValues& values) {
    double prototypeInches = values.inches + values.feet * 12;
    // Past a double the feet are infinite and their remainder NaN; the
    // length itself is still the infinite one the millimetres show.
    if (std::isnan(prototypeInches)) prototypeInches = values.mm / 25.4;
    return {QString::fromLatin1(measure::writeInches64(prototypeInches, true)),
            QString::fromLatin1(measure::writeInches64(values.nScaleI, false))};
}

QString statusText(const QString& start, int line,
                   const std::optional<measure::LineValues>& values) {
    if (line < 0 || !values) return start;
    const auto [prototype, model] = rulerTexts(*values);
    // The words are looked up once; the status bar is rewritten on every
    // keystroke.
    static const QString kLine = QCoreApplication::translate(
        "StatusLine", "%1. Line %2: %3; model %4 (nearest 1/64 in)",
        "the scale, the line's number, its prototype length, its model length");
    return kLine.arg(start, QString::number(line + 1), prototype, model);
}
