// The rows of boxes that show the sheet's lines in view: six boxes a row, made
// as the view first needs them and moved to other lines as the sheet
// scrolls, so that a line out of view has no boxes.
#pragma once

#include "sheet/line.h"
#include "sheet/model.h"
#include "toolkit/BoxArray.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

class QAction;
class QWidget;
struct SheetColours;

class RowPool {
public:
    // What the rows are made in and drawn with; each must outlive the pool.
    struct Parts {
        QWidget* sheet;  // the widget the rows stand in
        // The boxes of each column, in the order of MeasureColumn.
        std::array<toolkit::BoxArray*, kColumnCount> columns;
        const sheet::SheetModel* model;
        const SheetColours* colours;
        const QFont* font;
        // Undo and Redo in a box's context menu.
        QAction* undo;
        QAction* redo;
        // The scale's name, in the model boxes' accessible names.
        const QString* scaleName;
        // Turned off while the rows write into boxes, so that the change
        // events those writes raise are known for the window's own.
        bool* changeEnabled;
    };

    explicit RowPool(const Parts& parts) : parts_(parts) {}

    // Gives the lines first to last a row each, `width` pixels wide with a
    // note `noteWidth` wide. A row keeps its line while it holds `focused`,
    // even out of view; the other rows are free for other lines.
    void layout(int first, int last, const QWidget* focused, int width, int noteWidth);
    // Shows the lines from first up to end again, as the model says.
    void showLines(int first, int end);
    // Names every shown row's boxes again, after a change of the scale.
    void renameRows();
    // Makes every row `width` wide, with a note `noteWidth` wide.
    void fitWidth(int width, int noteWidth);

private:
    // Six boxes that show one line, or none (line -1).
    struct Row {
        QWidget* widget;
        int made;  // the boxes' place in their columns' arrays
        int line = -1;
    };

    toolkit::BoxArray& column(MeasureColumn which) const { return *parts_.columns[indexOf(which)]; }
    Row& createRow(int width, int noteWidth);
    void bind(Row& row, int line);
    // Sets the row's texts and colours to what the model says its line shows.
    void showIn(const Row& row);
    void nameRow(const Row& row);

    Parts parts_;
    std::vector<Row> rows_;
};
