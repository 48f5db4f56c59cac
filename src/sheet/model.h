// The sheet as a document: its lines and its scale, held for the window that
// shows them.
//
// The model keeps what the user typed (sheet::Line) and derives every other
// text with showLine, the conversion the sheet file and the batch conversion
// use. Views and the main window watch it: each change is made here, and the
// model then tells its watchers which lines show something else. A line costs
// only its Line here, whether a view shows it or not.
#pragma once

#include "sheet/line.h"
#include "sheet/sheet.h"

#include "measure/measure.h"

#include <string_view>
#include <vector>

namespace sheet {

class SheetModel {
public:
    // Told of every change once it is made, in the order the watchers began
    // to watch.
    class Watcher {
    public:
        // Lines were appended; previousCount is the count before.
        virtual void linesAdded(int previousCount) = 0;
        // Lines first to end - 1 show something else: other texts, another
        // source, or the same source converted at another scale.
        virtual void linesChanged(int first, int end) = 0;
        // The scale changed; linesChanged for every line follows.
        virtual void scaleChanged() {}

    protected:
        Watcher() = default;
        Watcher(const Watcher&) = default;
        Watcher& operator=(const Watcher&) = default;
        ~Watcher() = default;
    };

    // Typed numbers are read in typedIn (the user's locale). The sheet starts
    // with kStartLines blank lines at 1:160, and holds at most maxLines lines,
    // kept from kStartLines to kMaxLines.
    explicit SheetModel(measure::NumberFormat typedIn = {}, int maxLines = kMaxLines);
    SheetModel(const SheetModel&) = delete;
    SheetModel& operator=(const SheetModel&) = delete;

    // A watcher watches until unwatch; it must not change the model while it
    // is told of a change.
    void watch(Watcher* watcher);
    void unwatch(Watcher* watcher);

    int lineCount() const noexcept { return static_cast<int>(sheet_.lines.size()); }
    int maxLines() const noexcept { return maxLines_; }
    double ratio() const noexcept { return sheet_.ratio; }
    const measure::NumberFormat& numberFormat() const noexcept { return typedIn_; }
    // The lines and the scale, as the sheet file writes them.
    const Sheet& sheet() const noexcept { return sheet_; }
    const Line& line(int index) const { return sheet_.lines.at(static_cast<std::size_t>(index)); }

    // What the line's boxes show at the scale in force. The line last asked
    // for is kept converted until it changes, so the view and the status bar
    // share one conversion per keystroke. The reference is valid until the
    // next call or change.
    const ShownLine& shown(int index) const;

    // The user typed `text` into a box of the line: a numeric column becomes
    // the line's source with the text as typed (feet or inches keep the
    // partner's text as the line showed it), Label takes the note.
    void type(int line, MeasureColumn column, std::string_view text);

    // Swaps the line with `other`: the line becomes what other held, other
    // what the line held. Undo and redo of a clear are this swap.
    void swapLine(int line, Line& other);
    // The same for every line: the sheet becomes `other`, padded with blank
    // lines to the count it had (lines are never removed), and other what the
    // sheet held. More lines than the sheet had are added.
    void swapLines(std::vector<Line>& other);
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
    // again at it.
    void setRatio(double ratio);

private:
    void changed(int first, int end);
    void forget(int line) const;

    Sheet sheet_;
    measure::NumberFormat typedIn_;
    int maxLines_;
    std::vector<Watcher*> watchers_;
    // The line last converted, and what it shows; -1 for none.
    mutable int shownLine_ = -1;
    mutable ShownLine shown_;
};

}  // namespace sheet
