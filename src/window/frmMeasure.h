// The measure window: a fraction calculator over a sheet of lines, each line
// one length in five measures plus a free-text note.
//
// The sheet is a view of a Document. Its model holds every line (the box its
// length was typed in, that text, and the note) and converts it; the window
// shows the lines in view, each in a row of six boxes, and moves rows to
// other lines as the sheet scrolls. A line out of view has no boxes. Every
// change the user makes goes to the document as a step of its undo stack;
// the window follows the document's signals, whoever made the change.
//
// The window is made of parts, one concern each: SheetColours (the colours
// by role, light or dark), MeasureLayout (where every control stands, in
// twips, and its font), FractionCalculator (the boxes above the sheet),
// RowPool (the rows of boxes for the lines in view, and how a row shows its
// line), TabOrder (where Tab and the keys that move between lines go, as
// arithmetic on places) and ColumnHeadings (the captions' words, which Copy
// Sheet and Print use too). frmMeasure holds them together, takes the
// events and sends what the user types to the document.
//
// How a keystroke travels: the user types "4" after "25." in the millimetres
// box of line 2.
//   toolkit  LineBox::textChanged -> BoxHandlers::change(2)
//   window   boxChanged(MM, 2): changeEnabled is on, so the typed text goes
//            to the document
//   document Document::type(2, MM, "25.4"): a typing step (merged with the
//            keystrokes before it in this box) makes MM the line's source;
//            the document emits linesChanged(2, 3)
//   window   linesChanged -> RowPool::showIn: the row of line 2 asks the
//            model what the line shows (showLine: readMeasure, lineFromMM,
//            Round3Dec, one conversion) and, with changeEnabled off, sets the
//            four other texts and the colours: the source highlighted, the
//            rest plain
//   main     the status bar reads the same conversion for the focused line
//   window   back to the event loop.
// Nothing on that path depends on how many lines the sheet holds.
#pragma once

#include "document/Document.h"
#include "sheet/line.h"
#include "sheet/model.h"
#include "toolkit/BoxArray.h"
#include "toolkit/SheetArea.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"
#include "window/RowPool.h"
#include "window/Scale.h"
#include "window/SheetColours.h"
#include "window/TabOrder.h"

#include <QLocale>
#include <QPalette>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FractionCalculator;
class QAction;
class QLabel;
class QPushButton;

// Everything a line shows: its six texts and the box it was typed in.
struct LineState {
    std::array<QString, kColumnCount> texts;
    std::optional<MeasureColumn> source;
    bool operator==(const LineState&) const = default;
};

class frmMeasure final : public toolkit::ClientArea {
    Q_OBJECT

public:
    static constexpr toolkit::BgrColor kHighlight = kHighlightColor;
    static constexpr toolkit::BgrColor kPlain = kPlainColor;

    // Who takes the Undo and Redo keys: a menu around the measure area (the
    // main window's Edit menu), or the measure area itself when it stands
    // alone.
    enum class UndoKeys { Menu, Own };

    // Shows `document`, which must outlive the window.
    explicit frmMeasure(Document& document, UndoKeys undoKeys = UndoKeys::Menu,
                        QWidget* parent = nullptr);
    ~frmMeasure() override;

    Document& document() noexcept { return document_; }
    const sheet::SheetModel& model() const noexcept { return document_.model(); }
    const SheetColours& colours() const noexcept { return colours_; }
    int lineCount() const noexcept { return model().lineCount(); }
    int maxLines() const noexcept { return model().maxLines(); }
    toolkit::BoxArray& column(MeasureColumn column) noexcept;
    // The box that shows the line in that column; nullptr while the line is
    // out of view (see showLine).
    toolkit::LineBox* box(MeasureColumn column, int line) noexcept {
        return this->column(column)[line];
    }
    // Scrolls the sheet as little as it takes to show the whole line.
    void showLine(int line);
    // The line of the focused box, or -1 when no line box has the focus.
    int focusedLine() const;
    // The column of the box that has the focus, if a line box has it.
    std::optional<MeasureColumn> focusedColumn() const;
    // A column's name as a screen reader says it: "Feet", "N scale inches".
    QString columnName(MeasureColumn column) const;

    // Blanks line `line` (Escape in any of its boxes).
    void clearLine(int line);
    // Blanks every line; the fraction calculator keeps its texts.
    void clearAll();
    // Appends an empty line below the last one and shows it; the window
    // grows by one line while it fits on the screen, and past that the sheet
    // scrolls. A window made taller than its lines gets lines to fill it, as
    // this adds them.
    void addLine();
    // Selects the whole text, so that the next keystroke replaces it.
    void selectTextBox(QLineEdit* box);

    // The words of the scale: its name in the model boxes' accessible names
    // ("N scale inches, line 1") and the captions over the columns, as
    // columnHeadings gives them ("NScale" over the model columns at N 1:160).
    void setScaleNames(const ScaleChoice& scale);

    // What a line shows: its texts and its source, from the model.
    LineState lineState(int line) const;
    std::optional<MeasureColumn> sourceOf(int line) const { return model().line(line).source; }
    bool lineIsBlank(int line) const { return model().line(line).isBlank(); }

    // The controls, named by kind: lbl label, txt text box, cmd button.
    QLabel* lblFraction;
    toolkit::LineBox* txtNumerator;
    QLabel* lblDivide;
    toolkit::LineBox* txtDenominator;
    QLabel* lblEqual;
    toolkit::LineBox* txtDecimal;
    QLabel* lblDecimal;
    QPushButton* cmdClearAll;
    QPushButton* cmdAdd;
    QLabel* lblValues;
    QLabel* lblNScaleT;
    QLabel* lblLabel;
    QLabel* lblFeet;
    QLabel* lblInches;
    QLabel* lblMM;
    QLabel* lblNScaleM;
    QLabel* lblNScaleI;
    QLabel* lblInfo;

    // The scroll area that holds the lines, and the sheet inside it, as tall
    // as all the lines.
    toolkit::SheetArea* sheetArea;
    QWidget* sheet;

    // The boxes of the lines in view, one array per column.
    toolkit::BoxArray txtFeet;
    toolkit::BoxArray txtInches;
    toolkit::BoxArray txtMM;
    toolkit::BoxArray txtNScaleM;
    toolkit::BoxArray txtNScaleI;
    toolkit::BoxArray txtLabel;

signals:
    // Cells of a paste were left out: `said` tells which and why, for the
    // status bar.
    void pasteLeftOut(const QString& said);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab walk every line of the sheet, in view or not.
    bool focusNextPrevChild(bool next) override;

private:
    void linesAdded(int previousCount);
    void linesChanged(int first, int end);

    void load();
    // The text of a box changed: typed into the model, unless the window
    // itself wrote it.
    void boxChanged(MeasureColumn column, int line);
    void lineKeyPress(int line, int characterCode);
    // Text pasted into a box of the line: several lines fill the column from
    // there down, tab-separated cells the columns to its right too. False for
    // a single line without a tab, which the box pastes itself.
    bool pasteInto(MeasureColumn column, int line, const QString& text);
    // What the status bar says of cells a paste left out.
    QString leftOutText(const std::vector<sheet::SheetModel::LeftOutCell>& cells) const;
    // Up and Down move the focus to the same column of the next line up or
    // down, Page Up and Page Down by as many lines as are in view.
    void stepToLine(MeasureColumn column, int line, toolkit::Step step);
    void createColumns();
    // Gives the lines in view a row each; a row keeps its line while it has
    // the focus, even out of view.
    void layoutRows();
    void growWindow(int lines);
    void fitSheet();
    // Adds the lines that a view taller than the sheet has room for.
    void fillView();
    // Widens the notes' column and its captions to the window's width.
    void fitWidth();
    int noteWidth() const;

    std::optional<TabStop> stopOf(const QWidget* widget) const;
    bool focusStop(const TabStop& stop, Qt::FocusReason reason);

    Document& document_;
    // Undo and Redo in a line box's context menu: the document's, never the
    // box's own typing history.
    QAction* undoAction_;
    QAction* redoAction_;
    // Off while a handler writes into line boxes, so that the change events
    // those writes raise do not reach the model.
    bool changeEnabled = false;
    bool loaded_ = false;
    // Set while lines are added to fill the view: the window keeps its size.
    bool filling_ = false;
    SheetColours colours_;
    QString scaleName_;
    QFont boxFont_;
    std::unique_ptr<FractionCalculator> fraction_;
    std::array<toolkit::BoxArray*, kColumnCount> columns_;
    RowPool rows_;
};
