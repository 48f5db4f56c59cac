#include "window/UserScales.h"

#include "measure/measure.h"
#include "window/Scale.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace {

// Characters as the user counts them: an emoji is one, not two UTF-16 units.
qsizetype codePoints(const QString& text) {
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

bool isPresetName(const QString& name) {
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i) {
        const int index = static_cast<int>(i);
        if (name.compare(presetKey(index), Qt::CaseInsensitive) == 0 ||
            name.compare(presetName(index), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A stored name: only a string counts. A hand-written "a, b" reads back as a
// list and an "@Variant(…)" as whatever it holds; neither is a name.
std::optional<QString> storedName(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return cleanScaleName(value.toString());
}

// A stored ratio: a number, or the text of one as an ini file holds it.
std::optional<double> storedRatio(const QVariant& value) {
    bool ok = false;
    double ratio = 0;
    switch (value.typeId()) {
        case QMetaType::QString:
            ratio = value.toString().trimmed().toDouble(&ok);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            ratio = value.toDouble(&ok);
            break;
        default:
            break;
    }
    if (!ok || !isRatioInRange(ratio)) return std::nullopt;
    return ratio;
}

}  // namespace

QString cleanScaleName(const QString& name) {
    QString cleaned = name;
    cleaned.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return cleaned.trimmed();
}

ScaleNameFault checkScaleName(const QString& name, const std::vector<UserScale>& kept,
                              std::optional<std::size_t> renaming) {
    if (name.isEmpty()) return ScaleNameFault::Empty;
    if (!renaming && kept.size() >= kMaxUserScales) return ScaleNameFault::Full;
    if (codePoints(name) > kMaxUserScaleName) return ScaleNameFault::TooLong;
    if (isPresetName(name)) return ScaleNameFault::Preset;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (i != renaming && name.compare(kept[i].name, Qt::CaseInsensitive) == 0)
            return ScaleNameFault::Taken;
    return ScaleNameFault::None;
}

QString scaleNameRefusal(ScaleNameFault fault, const QString& name) {
    switch (fault) {
        case ScaleNameFault::None:
            return {};
        case ScaleNameFault::Empty:
            return QCoreApplication::translate("UserScale", "A kept scale needs a name.");
        case ScaleNameFault::TooLong:
            return QCoreApplication::translate("UserScale",
                                               "The name has %1 characters; a name has at most %2.")
                .arg(codePoints(name))
                .arg(kMaxUserScaleName);
        case ScaleNameFault::Preset:
            return QCoreApplication::translate(
                       "UserScale", "\"%1\" is the name of a preset scale; choose another name.")
                .arg(name);
        case ScaleNameFault::Taken:
            return QCoreApplication::translate(
                       "UserScale",
                       "\"%1\" is already the name of a kept scale; choose another name.")
                .arg(name);
        case ScaleNameFault::Full:
            return QCoreApplication::translate("UserScale",
                                               "%1 scales are kept already, the most there can be; "
                                               "remove one under Manage Scales first.")
                .arg(kMaxUserScales);
    }
    return {};
}

QString userScaleTitle(const UserScale& scale) {
    return ScaleChoice{std::nullopt, scale.ratio, scale.name}.title();
}

std::vector<UserScale> loadUserScales(QSettings& settings) {
    std::vector<UserScale> scales;
    settings.beginGroup(QLatin1String(kUserScalesKey));
    // The entries that are there, not the count the file claims: a damaged
    // "size=1000000" costs nothing.
    bool ok = false;
    const int size = settings.value(QStringLiteral("size")).toInt(&ok);
    std::vector<int> indices;
    if (ok && size > 0)
        for (const QString& group : settings.childGroups()) {
            const int index = group.toInt(&ok);
            if (ok && index >= 1 && index <= size && group == QString::number(index))
                indices.push_back(index);
        }
    std::sort(indices.begin(), indices.end());
    for (const int index : indices) {
        if (scales.size() >= kMaxUserScales) break;
        const QString entry = QString::number(index) + u'/';
        const std::optional<QString> name =
            storedName(settings.value(entry + QStringLiteral("name")));
        const std::optional<double> ratio =
            storedRatio(settings.value(entry + QStringLiteral("ratio")));
        if (!name || !ratio) continue;
        // A name kept in one language may be a preset's name in another
        // ("H0" in German); it stays the user's scale. Repeats go.
        const ScaleNameFault fault = checkScaleName(*name, scales);
        if (fault != ScaleNameFault::None && fault != ScaleNameFault::Preset) continue;
        scales.push_back({*name, *ratio});
    }
    settings.endGroup();
    return scales;
}

bool saveUserScales(QSettings& settings, const std::vector<UserScale>& scales) {
    settings.remove(QLatin1String(kUserScalesKey));
    const std::size_t count = std::min(scales.size(), kMaxUserScales);
    settings.beginWriteArray(QLatin1String(kUserScalesKey), static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(QStringLiteral("name"), scales[i].name);
        settings.setValue(QStringLiteral("ratio"), scales[i].ratio);
    }
    settings.endArray();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<QString> userScaleNameFor(const std::vector<UserScale>& scales, double ratio) {
    for (const UserScale& scale : scales)
        if (scale.ratio == ratio) return scale.name;
    return std::nullopt;
}
