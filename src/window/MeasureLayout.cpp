#include "window/MeasureLayout.h"

#include "document/SheetWords.h"
#include "toolkit/controls.h"
#include "window/SheetColours.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPalette>

namespace layout {

ControlFonts::ControlFonts() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString preferred = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::hasFamily(preferred)) {
        font.setFamilies({preferred, font.family()});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(QFontInfo(font).family());
    }
    font.setPointSize(12);
    // Numbers and captions need no text shaping: without it the first
    // paint sets up no shaper for the three control faces, while scripts
    // that need shaping still get it and the font's kerning still applies.
    font.setStyleStrategy(QFont::PreferNoShaping);
    for (const Weight weight : {Weight::Regular, Weight::Bold, Weight::BoldItalic}) {
        QFont& styled = fonts_[static_cast<std::size_t>(weight)];
        styled = font;
        styled.setBold(weight != Weight::Regular);
        styled.setItalic(weight == Weight::BoldItalic);
    }
}

QLabel* makeLabel(const QString& text, const LabelPlace& place, const ControlFonts& fonts,
                  const SheetColours& colours, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A caption may show a name the user chose (a kept scale's): never markup.
    label->setTextFormat(Qt::PlainText);
    toolkit::setGeometryTwips(label, place.left, place.top, place.width, place.height);
    label->setAlignment(place.alignment);
    label->setFont(fonts(place.weight));
    if (place.fill == Fill::Light) {
        toolkit::setBackground(label, colours.light);
    } else if (place.fill == Fill::Caption) {
        QPalette caption = label->palette();
        caption.setColor(QPalette::Window, colours.caption);
        caption.setColor(QPalette::WindowText, colours.captionText);
        label->setPalette(caption);
        label->setAutoFillBackground(true);
    }
    return label;
}

const std::array<ColumnPlace, kColumnCount> kColumns{{
    {MeasureColumn::Feet, false, 480, 1215, kRight},
    {MeasureColumn::Inches, false, 1920, 1215, kRight},
    {MeasureColumn::MM, false, 3360, 1575, kRight},
    {MeasureColumn::NScaleM, true, 5640, 1575, kRight},
    {MeasureColumn::NScaleI, true, 7560, 1215, kRight},
    {MeasureColumn::Label, false, 9120, 3735, kLeft},
}};

QString nameOf(const ColumnPlace& place, const QString& scaleName) {
    const QString name = sheetWord(place.column, sheet::WordUse::Spoken);
    return place.model ? scaleName + u' ' + name : name;
}

}  // namespace layout
