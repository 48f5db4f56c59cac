// The sheet as a document: its lines and its scale, held for the window that
// shows them.
//
// The model keeps what the user typed (sheet::Line) and derives every other
// text with showLine, the conversion the sheet file and the batch conversion
// use. It tells no one of a change: the document that owns it makes every
// change through it and says what changed. A line costs only its Line here,
// whether a view shows it or not.
#pragma once

#include "sheet/line.h"
#include "sheet/sheet.h"

#include "measure/measure.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// Text pasted into a box as rows of cells: a row for each line of the text,
// which LF or CRLF ends (the end of the last line starts no row of its own),
// and a cell for each stretch of the row between tabs. A cell that starts
// with a quote and whose closing quote stands before a tab, a line end or
// the end of the text is a quoted field, as spreadsheets and Copy Sheet
// write a cell that holds a tab, a line end or a quote: its text is what
// the quotes enclose, a doubled quote standing for one, tabs and line ends
// included. Any other cell is its text as it stands, quotes and all
// ('"Big Boy" loco'). The cells point into `storage`, which the call fills.
using PastedRows = std::vector<std::vector<std::string_view>>;
PastedRows splitPasted(std::string_view text, std::string& storage);

class SheetModel {
public:
    // The sheet's notation is typedIn (the user's locale). The sheet starts
    // with kStartLines blank lines at 1:160, and holds at most maxLines lines,
    // kept from kStartLines to kMaxLines.
    explicit SheetModel(measure::NumberFormat typedIn = {}, int maxLines = kMaxLines);
    SheetModel(const SheetModel&) = delete;
    SheetModel& operator=(const SheetModel&) = delete;

    int lineCount() const noexcept { return static_cast<int>(sheet_.lines.size()); }
    int maxLines() const noexcept { return maxLines_; }
    double ratio() const noexcept { return sheet_.ratio; }
    const measure::NumberFormat& numberFormat() const noexcept { return sheet_.notation; }
    // The lines, the scale and the notation, as the sheet file writes them.
    const Sheet& sheet() const noexcept { return sheet_; }
    const Line& line(int index) const { return sheet_.lines.at(static_cast<std::size_t>(index)); }

    // What the line's boxes show at the scale in force. The line last asked
    // for is kept converted until it changes, so the view and the status bar
    // share one conversion per keystroke. The reference is valid until the
    // next call or change.
    const ShownLine& shown(int index) const;

    // What the line becomes when the user types `text` into one of its
    // boxes: a numeric column becomes the line's source with the text as
    // typed (feet or inches keep the partner's text as the line showed it),
    // Label takes the note.
    Line typed(int line, MeasureColumn column, std::string_view text) const;
    // Makes the line what typed() gives.
    void type(int line, MeasureColumn column, std::string_view text);

    // What pasting `text` into `column` of line `first` makes of that line
    // and those below it: one line per row of the text (splitPasted), lines
    // past the last starting blank, and the rows that would go past
    // maxLines() left out.
    //
    // Text without a tab is a column: each row is typed into the column, as
    // type() does. Tab-separated rows fill the column and those to its right
    // (cells past Label are dropped), as a file row without a Source does:
    // the line's source is the first pasted numeric cell that holds more
    // than blanks, and none when each is blank; Label takes its cell as the
    // note. A line keeps what its row's cells do not reach, and feet or
    // inches pasted without the partner keep the partner as typing does. A
    // first row whose cells all hold text, none in a numeric column a number,
    // is a heading (Copy Sheet writes one) and makes no line; when each of
    // its cells names a field of a sheet file (words.h's fieldNamed, each
    // once, one of them a column), the cells below are placed in the columns
    // they name, wherever the paste starts. Under such a heading, a row whose
    // Source cell names a numeric column holding a number (its partner too,
    // for feet or inches) is the line typed there, as a file's row is: its
    // typed texts exactly as the cells hold them, so that Copy Sheet's text
    // pasted back gives the same lines. A Scale cell is not pasted: the
    // sheet keeps its scale.
    //
    // A cell of a numeric column that holds text but no number in the
    // sheet's notation is not pasted (in a row, it counts as blank; in a
    // column, the line keeps what it had), and neither is a cell past the
    // notes; each is told in leftOutCells.
    struct LeftOutCell {
        int line;
        // The column it would have gone into; none past the notes.
        std::optional<MeasureColumn> column;
        std::string text;
        bool operator==(const LeftOutCell&) const = default;
    };
    struct Pasted {
        std::vector<Line> lines;
        int leftOut = 0;  // rows past maxLines()
        std::vector<LeftOutCell> leftOutCells;
    };
    Pasted pasted(int first, MeasureColumn column, std::string_view text) const;

    // Swaps the line with `other`: the line becomes what other held, other
    // what the line held. Undo and redo of a clear are this swap.
    void swapLine(int line, Line& other);
    // The same for every line: the sheet becomes `other`, padded with blank
    // lines to the count it had (lines are never removed), and other what the
    // sheet held. More lines than the sheet had are added.
    void swapLines(std::vector<Line>& other);
    // The same for the lines and the scale.
    void swapSheet(std::vector<Line>& lines, double& ratio);
    // The same for the lines from `first` on, as many as other holds; blank
    // lines are appended as needed. The lines must fit under maxLines().
    void swapLinesFrom(int first, std::vector<Line>& other);
    // Blanks the line; false when it was blank already.
    bool clearLine(int line);
    // Blanks every line; false when each was blank already.
    bool clearAll();
    // True when no line shows anything.
    bool isBlank() const noexcept;

    // Appends up to `count` blank lines, no more than maxLines() allows;
    // gives the number appended.
    int addLines(int count);

    // The scale 1:ratio; lines with a source show their lengths converted
    // again at it, each keeping what was typed.
    void setRatio(double ratio);

private:
    void forget(int line) const;
    // Types `text` into `column` of `changing`, which is line `index` as it
    // stands or a blank line past the last.
    void typeInto(Line& changing, int index, MeasureColumn column, std::string_view text) const;
    // The cells of one pasted row, by column: none where the row does not
    // reach the column.
    using PlacedRow = std::array<std::optional<std::string_view>, kColumnCount>;
    // Pastes one tab-separated row into `changing`, as typeInto.
    void pasteRow(Line& changing, int index, const PlacedRow& placed) const;
    // Pastes a row whose Source cell names the column it was typed in (the
    // heading's cellOf(row, field) gives each field's cell) as that typed
    // line; false, changing nothing, for a row that names none or whose
    // typed cells hold no number.
    template <class CellOf>
    bool pasteTyped(Line& changing, const std::vector<std::string_view>& row,
                    const CellOf& cellOf) const;

    Sheet sheet_;
    int maxLines_;
    // The line last converted, and what it shows; -1 for none.
    mutable int shownLine_ = -1;
    mutable ShownLine shown_;
};

}  // namespace sheet
