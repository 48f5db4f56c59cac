// The words over the sheet's columns at a scale: what the window's captions
// show, what heads Copy Sheet's text and what heads the printed table.
#pragma once

#include "sheet/line.h"
#include "window/Scale.h"

#include <QString>
#include <QStringList>

#include <array>

struct ColumnHeadings {
    // Over the prototype, model and note columns: "Prototype Measures", the
    // scale's caption ("NScale", "HO 1:87.1"), "Information".
    std::array<QString, 3> groups;
    // Over each column: "Feet", "Inches", "milimeters", "milimeters",
    // "inches", "Label".
    std::array<QString, kColumnCount> columns;

    // Copy Sheet's header row: the prototype columns' headings, the model
    // columns' after the scale's caption ("NScale milimeters"), and the
    // notes' group heading.
    QStringList row() const;
};

// The headings at `scale`, in the user's language.
ColumnHeadings columnHeadings(const ScaleChoice& scale);
