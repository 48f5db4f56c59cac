/*
 * Builds the headings from translated group titles, the scale's caption and each column's caption
 * word, taken in MeasureColumn order. row() puts the scale's caption before the two model columns
 * and ends with the notes group.
 */
#include "window/ColumnHeadings.h"

#include "document/SheetWords.h"

#include <QCoreApplication>

QStringList ColumnHeadings::row() const {
    const QString model = groups[1] + u' ';
    return {columns[0], columns[1], columns[2], model + columns[3], model + columns[4], groups[2]};
}

ColumnHeadings columnHeadings(const ScaleChoice& scale) {
    using sheet::WordUse;
    ColumnHeadings headings{{QCoreApplication::translate("frmMeasure", "Prototype Measures"),
                             scale.caption(), sheetWord(MeasureColumn::Label, WordUse::Spoken)},
                            {}};
    for (std::size_t column = 0; column < kColumnCount; ++column)
        headings.columns[column] = sheetWord(static_cast<MeasureColumn>(column), WordUse::Caption);
    return headings;
}
