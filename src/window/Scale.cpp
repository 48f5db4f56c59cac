/*
 * Turns a scale choice into the words the window shows, and looks up preset names and notes in the
 * user's language. A ScaleChoice holds a preset index into measure::kScales (or none), its ratio
 * and a kept name. name, title and caption choose among the translated preset name, the kept name
 * and the ratio text, and presetTip joins a title with the translated note. The tables below only
 * mark strings for the translation tools. Each lookup uses the text measure::kScales holds as its
 * key, so a table entry must match the library's text for its translation to be found.
 */
#include "window/Scale.h"

#include "measure/measure.h"
#include "sheet/line.h"
#include "window/NumberFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <iterator>

ScaleChoice ScaleChoice::fromRatio(double ratio) {
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i)
        if (measure::kScales[i].ratio == ratio) return {static_cast<int>(i), ratio, {}};
    return {std::nullopt, ratio, {}};
}

QString ScaleChoice::name() const {
    if (preset) return presetName(*preset);
    return keptName.isEmpty() ? ratioText(ratio) : keptName;
}

QString ScaleChoice::title() const {
    if (preset) return presetName(*preset) + u' ' + ratioText(ratio);
    return keptName.isEmpty() ? ratioText(ratio) : keptName + u' ' + ratioText(ratio);
}

QString ScaleChoice::caption() const {
    // Comparing the optional with 0 is true only when it holds index 0; a custom choice holds no
    // value, so it takes the title.
    return preset == 0 ? QCoreApplication::translate("frmMeasure", "NScale") : title();
}

QString ratioText(double ratio) {
    return QStringLiteral("1:") + QString::fromStdString(sheet::localDecimal(
                                      measure::writeRatio(ratio), numberFormatOf(QLocale())));
}

bool isRatioInRange(double ratio) {
    return measure::isRatioInRange(ratio);
}

QString presetKey(int index) {
    // index must lie within measure::kScales, because it is cast and used without a check.
    const std::string_view name = measure::kScales[static_cast<std::size_t>(index)].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString presetName(int index) {
    // The names measure::kScales holds, for the translations to find.
    static constexpr const char* kNames[] = {
        QT_TRANSLATE_NOOP("Scale", "N"),           QT_TRANSLATE_NOOP("Scale", "British N"),
        QT_TRANSLATE_NOOP("Scale", "Japanese N"),  QT_TRANSLATE_NOOP("Scale", "2 mm finescale"),
        QT_TRANSLATE_NOOP("Scale", "Z"),           QT_TRANSLATE_NOOP("Scale", "TT"),
        QT_TRANSLATE_NOOP("Scale", "HO"),          QT_TRANSLATE_NOOP("Scale", "OO"),
        QT_TRANSLATE_NOOP("Scale", "S"),           QT_TRANSLATE_NOOP("Scale", "O"),
        QT_TRANSLATE_NOOP("Scale", "British O"),   QT_TRANSLATE_NOOP("Scale", "Gauge 1"),
        QT_TRANSLATE_NOOP("Scale", "G"),           QT_TRANSLATE_NOOP("Scale", "Continental O"),
        QT_TRANSLATE_NOOP("Scale", "Japanese HO"), QT_TRANSLATE_NOOP("Scale", "3 mm"),
        QT_TRANSLATE_NOOP("Scale", "T"),           QT_TRANSLATE_NOOP("Scale", "Fn3"),
        QT_TRANSLATE_NOOP("Scale", "G"),           QT_TRANSLATE_NOOP("Scale", "G")};
    static_assert(std::size(kNames) == std::size(measure::kScales));
    // kNames serves only for extraction and its size check; the key passed to translate is the
    // library's own name, converted to UTF-8.
    return QCoreApplication::translate("Scale", presetKey(index).toUtf8().constData());
}

QString presetNote(int index) {
    static constexpr const char* kNotes[] = {
        QT_TRANSLATE_NOOP("Scale", "9 mm track; Europe and America"),
        QT_TRANSLATE_NOOP("Scale", "9 mm track; Britain"),
        QT_TRANSLATE_NOOP("Scale", "9 mm track; Japan"),
        QT_TRANSLATE_NOOP("Scale", "9.42 mm track; 2 mm to the foot, Britain"),
        QT_TRANSLATE_NOOP("Scale", "6.5 mm track"),
        QT_TRANSLATE_NOOP("Scale", "12 mm track; Central Europe"),
        QT_TRANSLATE_NOOP("Scale", "16.5 mm track; 3.5 mm to the foot"),
        QT_TRANSLATE_NOOP("Scale", "16.5 mm track; 4 mm to the foot, Britain"),
        QT_TRANSLATE_NOOP("Scale", "22.5 mm track; 3/16 inch to the foot, America"),
        QT_TRANSLATE_NOOP("Scale", "32 mm track; 1/4 inch to the foot, America"),
        QT_TRANSLATE_NOOP("Scale", "32 mm track; 7 mm to the foot, Britain and France"),
        QT_TRANSLATE_NOOP("Scale", "45 mm track; 10 mm to the foot"),
        QT_TRANSLATE_NOOP("Scale", "45 mm track; metre-gauge prototypes, Europe"),
        QT_TRANSLATE_NOOP("Scale", "32 mm track; continental Europe"),
        QT_TRANSLATE_NOOP("Scale", "16.5 mm track; Japan"),
        QT_TRANSLATE_NOOP("Scale", "12 mm track; 3 mm to the foot, Britain"),
        QT_TRANSLATE_NOOP("Scale", "3 mm track"),
        QT_TRANSLATE_NOOP("Scale", "45 mm track; 3-foot narrow-gauge prototypes"),
        QT_TRANSLATE_NOOP("Scale", "45 mm track; 1/2 inch to the foot, American narrow gauge"),
        QT_TRANSLATE_NOOP("Scale", "45 mm track; standard-gauge prototypes, America")};
    static_assert(std::size(kNotes) == std::size(measure::kScales));
    const std::string_view note = measure::kScales[static_cast<std::size_t>(index)].note;
    // The library's note and this table's are one text.
    const QByteArray key(note.data(), static_cast<qsizetype>(note.size()));
    return QCoreApplication::translate("Scale", key.constData());
}

QString presetTip(int index) {
    //: A scale's title and its note: "HO 1:87.1 — 16.5 mm track; 3.5 mm to the foot".
    return QCoreApplication::translate("Scale", "%1 — %2")
        .arg(
            ScaleChoice{index, measure::kScales[static_cast<std::size_t>(index)].ratio, {}}.title(),
            presetNote(index));
}
