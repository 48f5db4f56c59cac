#include "window/Scale.h"

#include "measure/measure.h"

#include <QCoreApplication>
#include <QLocale>

#include <iterator>

ScaleChoice ScaleChoice::fromRatio(double ratio) {
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i)
        if (measure::kScales[i].ratio == ratio) return {static_cast<int>(i), ratio};
    return {std::nullopt, ratio};
}

QString ScaleChoice::name() const {
    return preset ? presetName(*preset) : ratioText(ratio);
}

QString ScaleChoice::title() const {
    return preset ? presetName(*preset) + u' ' + ratioText(ratio) : ratioText(ratio);
}

QString ScaleChoice::caption() const {
    return preset == 0 ? QCoreApplication::translate("frmMeasure", "NScale") : title();
}

QString ratioText(double ratio) {
    QString digits = QString::fromStdString(measure::writeRatio(ratio));
    digits.replace(u'.', QLocale().decimalPoint());
    return QStringLiteral("1:") + digits;
}

bool isRatioInRange(double ratio) {
    return ratio >= measure::kMinRatio && ratio <= measure::kMaxRatio;
}

QString presetKey(int index) {
    const std::string_view name = measure::kScales[static_cast<std::size_t>(index)].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString presetName(int index) {
    // The names measure::kScales holds, for the translations to find.
    static constexpr const char* kNames[] = {
        QT_TRANSLATE_NOOP("Scale", "N"),          QT_TRANSLATE_NOOP("Scale", "British N"),
        QT_TRANSLATE_NOOP("Scale", "Japanese N"), QT_TRANSLATE_NOOP("Scale", "2 mm finescale"),
        QT_TRANSLATE_NOOP("Scale", "Z"),          QT_TRANSLATE_NOOP("Scale", "TT"),
        QT_TRANSLATE_NOOP("Scale", "HO"),         QT_TRANSLATE_NOOP("Scale", "OO"),
        QT_TRANSLATE_NOOP("Scale", "S"),          QT_TRANSLATE_NOOP("Scale", "O"),
        QT_TRANSLATE_NOOP("Scale", "British O"),  QT_TRANSLATE_NOOP("Scale", "Gauge 1"),
        QT_TRANSLATE_NOOP("Scale", "G")};
    static_assert(std::size(kNames) == std::size(measure::kScales));
    return QCoreApplication::translate("Scale", presetKey(index).toUtf8().constData());
}
