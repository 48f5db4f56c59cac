// The measure window: a fraction calculator over a sheet of lines, each line
// one length in five measures plus a free-text note.
//
// How a keystroke travels: the user types "4" after "25." in the millimetres
// box of line 2.
//   toolkit  LineBox::textChanged -> BoxHandlers::change(2)
//   window   measureChanged(MM, 2): changeEnabled off, highlight txtMM[2]
//   measure  readMeasure("25.4") -> lineFromMM(25.4) -> Round3Dec of each field
//   toolkit  setText on the four other boxes of line 2 (their own change
//            events return at once, since changeEnabled is off), plain colour
//   window   changeEnabled on; back to the event loop.
// Nothing on that path depends on how many lines the sheet holds.
#pragma once

#include "measure/measure.h"
#include "toolkit/BoxArray.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"
#include "window/MeasureColumn.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

// Everything a line shows: its six texts and the box it was typed in.
struct LineState {
    std::array<QString, 6> texts;
    std::optional<MeasureColumn> source;
    bool operator==(const LineState&) const = default;
    bool holdsAnything() const noexcept {
        for (const QString& text : texts)
            if (!text.isEmpty()) return true;
        return source.has_value();
    }
};

class QPushButton;
class QScrollArea;

class frmMeasure final : public toolkit::ClientArea {
public:
    // The sheet's line index is 16-bit, so it holds at most this many lines.
    static constexpr int kMaxLines = 32767;
    static constexpr int kStartLines = 6;

    static constexpr toolkit::BgrColor kHighlight = 0x00C0FFFF;
    static constexpr toolkit::BgrColor kPlain = 0x00FFFFFF;

    // Typed numbers are read with the locale's decimal and group separators.
    // "Add Line" stops at maxLines (at most kMaxLines).
    explicit frmMeasure(const QLocale& locale, int maxLines = kMaxLines, QWidget* parent = nullptr);
    explicit frmMeasure(QWidget* parent = nullptr);

    int lineCount() const noexcept { return txtFeet.count(); }
    int maxLines() const noexcept { return maxLines_; }
    toolkit::BoxArray& column(MeasureColumn column) noexcept;
    toolkit::LineBox* box(MeasureColumn column, int line) noexcept {
        return this->column(column)[line];
    }

    // Blanks line `line`: every text empty, the numeric boxes plain; true
    // when it held anything. Callers turn changeEnabled off around it.
    bool clearLine(int line);
    // Blanks every line; the fraction calculator keeps its texts.
    void clearAll();
    // Appends an empty line below the last one and makes the window taller by
    // one line while it fits on the screen; past that the sheet scrolls.
    void addLine();
    // Appends `count` lines at once (fewer at the sheet's bound), as many
    // clicks on "Add Line" would, with the window grown and laid out once.
    void addLines(int count);
    // Selects the whole text, so that the next keystroke replaces it.
    void selectTextBox(QLineEdit* box);

    // The model columns show lengths at 1:ratio. `name` names the scale in
    // the model boxes' accessible names ("N scale inches, line 1") and
    // `caption` heads the model columns ("NScale" at N 1:160). Every line
    // with a source converts again from the source's text.
    void setScale(double ratio, const QString& name, const QString& caption);
    double ratio() const noexcept { return ratio_; }
    // How typed numbers are read: the locale's decimal and group separators.
    const measure::NumberFormat& numberFormat() const noexcept { return numberFormat_; }
    // The highlighted box of a line, the one its numbers were typed in.
    std::optional<MeasureColumn> sourceOf(int line) const;
    // The line's numbers converted from its source, if it has one.
    std::optional<measure::LineValues> lineValues(int line) const;

    // What a line shows, and a line made to show it again: its texts, the
    // source highlighted and the other numeric boxes plain, without
    // converting.
    LineState lineState(int line) const;
    // True when no box of the line holds text (and so none is highlighted).
    bool lineIsBlank(int line) const;
    void setLine(int line, const LineState& state);

    // Runs after a handler changed the boxes of a line (a conversion, a
    // clear, typing in its note) with the line's index, or -1 when it
    // changed every line.
    std::function<void(int line)> lineChanged;
    // Runs before Escape clears a line (its index) or Clear All clears every
    // line (-1), while they still show what they held.
    std::function<void(int line)> aboutToClear;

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

    // The scroll area that holds the lines, and the sheet inside it.
    QScrollArea* sheetArea;
    QWidget* sheet;

    toolkit::BoxArray txtFeet;
    toolkit::BoxArray txtInches;
    toolkit::BoxArray txtMM;
    toolkit::BoxArray txtNScaleM;
    toolkit::BoxArray txtNScaleI;
    toolkit::BoxArray txtLabel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void measureChanged(MeasureColumn source, int line);
    measure::LineValues convert(MeasureColumn source, int line) const;
    // Writes the conversion of a line from its source into its other boxes.
    // Callers turn changeEnabled off around it.
    void writeConversion(MeasureColumn source, int line);
    void lineKeyPress(int line, int characterCode);
    // Up and Down move the focus to the same column of the next line up or
    // down, Page Up and Page Down by as many lines as are in view.
    void stepToLine(toolkit::BoxArray& boxes, int line, toolkit::Step step);
    void updateFraction();
    void createLines(const QFont& boxFont);
    // Places line lineCount() one spacing (in twips) below the last, empty,
    // visible and in the Tab order. Callers turn changeEnabled off around it.
    void appendLine(double spacing);
    void nameLine(int line);
    void joinTabOrder(int line);
    void fitSheet();
    QWidget* blockFor(int line);

    // Off while a handler writes into line boxes, so that the change events
    // those writes raise do not convert again.
    bool changeEnabled = false;
    bool loaded_ = false;
    int maxLines_;
    double ratio_ = 160;
    // The last line converted and its numbers; forgotten when the line is
    // cleared or rewritten without converting.
    std::optional<std::pair<int, measure::LineValues>> lastConversion_;
    QString scaleName_ = QStringLiteral("N");
    measure::NumberFormat numberFormat_;
    toolkit::BoxHandlers fractionHandlers_;
    std::array<toolkit::BoxArray*, 6> columns_;
    // The sheet's lines stand in blocks of kLinesPerBlock: Qt repaints a
    // changed box after looking at each of its siblings, so this keeps a
    // repaint's cost from growing with the length of the sheet.
    static constexpr int kLinesPerBlock = 64;
    std::vector<QWidget*> blocks_;
};
