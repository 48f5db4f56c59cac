/*
 * Keeps a pool of row widgets, each holding one box per column, and binds them to whichever sheet
 * lines are in view, so the number of widgets follows the visible span and not the sheet's length.
 * layout is the entry point: it recycles rows that scrolled away, creates rows only when none are
 * free, and unbinds the rest. bind places a row, sets its boxes' index and screen-reader names,
 * and fills it from the model through showIn. All of them share the window's parts: the model,
 * colours, fonts, undo actions and the changeEnabled flag.
 */
#include "window/RowPool.h"

#include "toolkit/controls.h"
#include "window/MeasureLayout.h"
#include "window/SheetColours.h"

#include <QCoreApplication>
#include <QWidget>

#include <limits>

using namespace layout;

RowPool::Row& RowPool::createRow(int width, int noteWidth) {
    // made is the row's position in rows_, and the index its boxes are found by through at() in
    // every column's BoxArray.
    Row row{new QWidget(parts_.sheet), static_cast<int>(rows_.size())};
    row.widget->setGeometry(0, 0, width, kLinePixels);
    for (const ColumnPlace& place : kColumns) {
        toolkit::LineBox* made = column(place.column).create(row.widget);
        made->setGeometry(toolkit::rectFromTwips(place.left, 0, place.width, kLineHeight));
        // The note box takes the width the caller passes in place of its twips width, so it can
        // grow with the window.
        if (place.column == MeasureColumn::Label) made->resize(noteWidth, made->height());
        made->setAlignment(place.alignment);
        made->setFont(*parts_.font);
        // A note of any length stays whole: the model holds what the box shows.
        made->setMaxLength(std::numeric_limits<int>::max());
        made->setUndoActions(parts_.undo, parts_.redo);
        made->show();
    }
    rows_.push_back(row);
    return rows_.back();
}

void RowPool::layout(int first, int last, const QWidget* focused, int width, int noteWidth) {
    // One flag per line from first to last: set where some row already shows that line and needs
    // no rebinding.
    std::vector<bool> shown(static_cast<std::size_t>(last - first + 1), false);
    std::vector<std::size_t> idle;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.line >= first && row.line <= last)
            shown[static_cast<std::size_t>(row.line - first)] = true;
        else if (row.line < 0 || focused == nullptr || !row.widget->isAncestorOf(focused))
            idle.push_back(i);
    }
    for (int line = first; line <= last; ++line) {
        if (shown[static_cast<std::size_t>(line - first)]) continue;
        if (idle.empty()) {
            bind(createRow(width, noteWidth), line);
        } else {
            bind(rows_[idle.back()], line);
            idle.pop_back();
        }
    }
    for (const std::size_t i : idle) {
        Row& row = rows_[i];
        // A row already unbound stays as it is; only rows that just lost their line are hidden and
        // cleared.
        if (row.line < 0) continue;
        row.line = -1;
        row.widget->hide();
        // A screen reader that walks hidden boxes finds no line in them.
        for (const toolkit::BoxArray* boxes : parts_.columns) {
            boxes->at(row.made)->setIndex(-1);
            boxes->at(row.made)->setAccessibleName(QString());
        }
    }
}

void RowPool::bind(Row& row, int line) {
    row.line = line;
    row.widget->move(0, line * kSpacingPixels);
    for (const toolkit::BoxArray* boxes : parts_.columns) boxes->at(row.made)->setIndex(line);
    nameRow(row);
    showIn(row);
    row.widget->show();
}

// The range is half-open: end itself is not refreshed.
void RowPool::showLines(int first, int end) {
    for (const Row& row : rows_)
        if (row.line >= first && row.line < end) showIn(row);
}

void RowPool::showIn(const Row& row) {
    const sheet::SheetModel& model = *parts_.model;
    const SheetColours& colours = *parts_.colours;
    const sheet::ShownLine& shown = model.shown(row.line);
    const std::optional<MeasureColumn> source = model.line(row.line).source;
    // The shared flag is cleared while the boxes are filled and then restored to its earlier
    // value, so a caller that had already turned it off keeps it off.
    bool& changeEnabled = *parts_.changeEnabled;
    const bool wasEnabled = changeEnabled;
    changeEnabled = false;
    for (const ColumnPlace& place : kColumns) {
        toolkit::LineBox* target = column(place.column).at(row.made);
        const QString text = QString::fromStdString(shown[place.column]);
        // A box whose text already matches is left untouched.
        if (target->text() != text) target->setText(text);
    }
    // A typed text that is no number counts as 0; the box says so, and the
    // status bar says what to type instead.
    for (const MeasureColumn which : kNumericColumns)
        column(which).at(row.made)->setWarning(
            shown.unreadable[indexOf(which)]
                ? QCoreApplication::translate("frmMeasure", "Not a number; counts as 0")
                : QString());
    // The source is highlighted and the rest of a converted line plain; a
    // line without a length keeps the boxes' own background (the first
    // line's model millimetres are plain from the start).
    for (const MeasureColumn which : kNumericColumns) {
        toolkit::LineBox* target = column(which).at(row.made);
        if (source)
            toolkit::setBackground(target, which == *source ? colours.highlight : colours.plain);
        else if (which == MeasureColumn::NScaleM && row.line == 0)
            toolkit::setBackground(target, colours.plain);
        else
            toolkit::resetBackground(target);
    }
    changeEnabled = wasEnabled;
}

void RowPool::renameRows() {
    for (const Row& row : rows_)
        if (row.line >= 0) nameRow(row);
}

void RowPool::nameRow(const Row& row) {
    // The line number is spoken one-based, and a name is set only when it differs.
    for (const ColumnPlace& place : kColumns) {
        //: A box's name for a screen reader: "Millimetres, line 5000".
        const QString name = QCoreApplication::translate("frmMeasure", "%1, line %2")
                                 .arg(nameOf(place, *parts_.scaleName))
                                 .arg(row.line + 1);
        toolkit::LineBox* named = column(place.column).at(row.made);
        if (named->accessibleName() != name) named->setAccessibleName(name);
    }
}

void RowPool::fitWidth(int width, int noteWidth) {
    for (const Row& row : rows_) {
        // Only the note box changes width; the other boxes keep their twips places.
        row.widget->resize(width, row.widget->height());
        QWidget* box = column(MeasureColumn::Label).at(row.made);
        if (box->width() != noteWidth) box->resize(noteWidth, box->height());
    }
}
