#include "window/Scale.h"

#include "measure/measure.h"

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
    return preset == 0 ? QStringLiteral("NScale") : title();
}

QString ratioText(double ratio) {
    return QStringLiteral("1:") + QString::fromStdString(measure::writeRatio(ratio));
}

bool isRatioInRange(double ratio) {
    return ratio >= measure::kMinRatio && ratio <= measure::kMaxRatio;
}

QString presetName(int index) {
    const std::string_view name = measure::kScales[static_cast<std::size_t>(index)].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
