#include "window/ColumnHeadings.h"

#include <QCoreApplication>

QStringList ColumnHeadings::row() const {
    const QString model = groups[1] + u' ';
    return {columns[0], columns[1], columns[2], model + columns[3], model + columns[4], groups[2]};
}

ColumnHeadings columnHeadings(const ScaleChoice& scale) {
    // The words are translated as the measure area's, whose captions they are.
    return {{QCoreApplication::translate("frmMeasure", "Prototype Measures"), scale.caption(),
             QCoreApplication::translate("frmMeasure", "Information")},
            {QCoreApplication::translate("frmMeasure", "Feet"),
             QCoreApplication::translate("frmMeasure", "Inches"),
             QCoreApplication::translate("frmMeasure", "milimeters"),
             QCoreApplication::translate("frmMeasure", "milimeters"),
             QCoreApplication::translate("frmMeasure", "inches"),
             QCoreApplication::translate("frmMeasure", "Label")}};
}
