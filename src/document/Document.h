// The sheet as a document: the model, the file it belongs to, and the one
// undo stack that every change of the sheet goes through.
//
// Views show the model and change it only through the document: typing,
// clearing a line or all of them, pasting, another scale, opening a file are
// each a command on the stack, so that Undo goes back through the sheet's
// changes in the order they were made, whatever box has the focus. The
// document then says what changed with its signals, and every view follows,
// whatever has the focus.
//
// Typing in one box is one step while the box keeps the focus: each keystroke
// merges into the step before it until endTyping() (the box lost the focus)
// or any other change ends it. A step that types a line back to what it was
// goes away.
//
// The document differs from its file ("modified") exactly when the history
// is away from its clean state: undoing back to the sheet as it was opened or
// saved comes back to it.
//
// The history is bounded: at most kMaxSteps steps, which keep at most
// kMaxHistoryBytes of lines between them (the newest step always stays,
// however large); the oldest steps go first, and a typing step in progress
// stays whole. When the clean state goes with them, the sheet stays unsaved
// until it is saved again.
//
// Only the document changes its history: views undo and redo through it, make
// actions from it, and read the history through a const reference.
#pragma once

#include "document/History.h"
#include "sheet/dialect.h"
#include "sheet/fault.h"
#include "sheet/line.h"
#include "sheet/model.h"
#include "sheet/sheet.h"
#include "sheet/stamp.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// A sheet file's column names in the user's language (English under C and
// English locales): the header of a new sheet's file.
sheet::Headings localHeadings();

class QAction;

class Document final : public QObject {
    Q_OBJECT

public:
    // Typed numbers are read in `notation` (the user's locale); the sheet
    // holds at most maxLines lines and starts blank at 1:ratio, unmodified,
    // to be saved in `dialect`: the one the user's spreadsheet opens a .csv
    // in, which the caller, knowing the locale, decides.
    Document(measure::NumberFormat notation, int maxLines, double ratio = 160,
             sheet::Dialect dialect = sheet::kCommaDialect, QObject* parent = nullptr);
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    static constexpr int kMaxSteps = 100;
    static constexpr std::size_t kMaxHistoryBytes = std::size_t{128} << 20;

    const sheet::SheetModel& model() const noexcept { return model_; }
    // The memory the steps of the history keep, as counted against
    // kMaxHistoryBytes: the lines' texts and the lines themselves.
    std::size_t historyBytes() const;
    const History& history() const noexcept { return history_; }
    // Take back the last step done, and do again the last one taken back.
    void undo();
    void redo();
    // Actions that undo() and redo() while there is a step to, named "Undo"
    // and "Redo" followed by the step's text as QUndoStack's are; a prefix
    // stands for "Undo" or "Redo".
    QAction* createUndoAction(QObject* parent, const QString& prefix = {});
    QAction* createRedoAction(QObject* parent, const QString& prefix = {});

    // The sheet's file; empty until it is opened or saved.
    const QString& filePath() const noexcept { return filePath_; }
    // How the file writes its cells and numbers: as the file opened did (a
    // spreadsheet's semicolons and decimal commas stay theirs), as the last
    // Save As chose, or, for a new sheet, as the constructor was told.
    const sheet::Dialect& dialect() const noexcept { return dialect_; }
    // The words the file heads its columns with and names its sources in:
    // the opened file's own, and the user's language's for a new sheet and
    // for the columns the file lacks.
    const sheet::Headings& headings() const noexcept { return headings_; }
    // True while the sheet differs from what it was when last opened or saved.
    bool isModified() const { return !history_.isClean(); }
    // The file as the sheet last read or wrote it; none without one.
    const std::optional<sheet::FileStamp>& fileStamp() const noexcept { return stamp_; }
    // True when another program changed the sheet's file since this document
    // last read or wrote it (sheet::changedSince); false without a file.
    bool fileChangedOnDisk() const;

    // The user typed `text` into a box of the line (SheetModel::typed): a
    // step named "Typing" that the next keystroke in the same box extends.
    void type(int line, MeasureColumn column, std::string_view text);
    // The box typed in lost the focus: the next keystroke starts a new step.
    void endTyping() noexcept { ++typing_; }

    // Steps, each a no-op where it would change nothing.
    void clearLine(int line);
    void clearAll();
    // Puts `lines` in place of the lines from `first` on, adding lines as
    // needed; they must fit under the model's maxLines().
    void paste(int first, std::vector<sheet::Line> lines);
    // "This sheet is at 1:ratio": every line keeps what was typed, so a line
    // typed in a model column stands for another prototype length.
    void setScale(double ratio);
    // "Convert this sheet to 1:ratio": every line keeps its prototype length
    // (sheet::lineAtScale), a line typed in a model column becoming one typed
    // in millimetres.
    void convertToScale(double ratio);

    // The scale the user chose that is in force, which the next start is to
    // open at: setScale() and convertToScale() are the user's choices, and
    // their step makes its ratio the chosen one when done or redone and
    // brings back the one chosen before when undone. A scale a file brought
    // (open, restore) is never chosen, so undoing past a choice leaves the
    // one chosen before it even where the sheet is at a file's scale. A
    // choice of the sheet's own ratio is no step but chosen all the same.
    // Starts at the ratio the document starts at.
    double chosenRatio() const noexcept { return chosenRatio_; }

    // Appends up to `count` blank lines (not a step: blank lines change
    // nothing a file holds); gives the number appended.
    int addLines(int count);
    // True while the sheet holds fewer lines than its bound, so that a line
    // may be added.
    bool canAddLines() const noexcept { return model_.lineCount() < model_.maxLines(); }

    // Replaces the sheet with the file's lines and scale, as one step; lines
    // are added as needed and never removed. A file in error changes nothing
    // and gives what is wrong.
    std::optional<sheet::Fault> open(const QString& path);
    // The same in two halves, so that the reading may run on another thread
    // while the window goes on: reader() takes what reading needs from the
    // document now (its scale, notation and line bound) and gives the
    // reading, which touches nothing of the document; openRead() then
    // replaces the sheet with what it read, as one step, or gives the fault.
    // A reading stopped through its control changes nothing.
    std::function<sheet::ReadResult(sheet::ReadControl*)> reader(const QString& path) const;
    std::optional<sheet::Fault> openRead(const QString& path, sheet::ReadResult read);
    // Writes the sheet to the file, in dialect(), through a temporary one, so
    // that a failed save leaves the file as it was and gives why; the sheet
    // stays modified after a failure.
    std::optional<sheet::Fault> saveTo(const QString& path);
    // The same in `dialect`, which the sheet keeps for the saves after this
    // one once the file is written (a failure keeps the dialect it had).
    std::optional<sheet::Fault> saveTo(const QString& path, const sheet::Dialect& dialect);
    // The same in two halves, so that the writing may run on another thread
    // while the window goes on: writer() ends the typing step and takes the
    // sheet as it is now, and gives the writing, which touches nothing of the
    // document; wrote() then makes the file the sheet's (in `dialect`) or
    // gives the fault. The sheet is saved only when no step was done or
    // undone between the two halves; otherwise it stays unsaved, and no
    // undo brings it back to saved until the next save.
    struct Written {
        std::optional<sheet::Fault> fault;
        sheet::FileStamp stamp;
        sheet::Headings headings;
        std::uint64_t moves = 0;  // the history's runs when the writing was taken
    };
    std::function<Written()> writer(const QString& path, const sheet::Dialect& dialect);
    std::optional<sheet::Fault> wrote(const QString& path, const sheet::Dialect& dialect,
                                      Written written);

    // Makes the sheet what a journal kept of it: its lines (typed in
    // `notation`, which may be another locale's), its scale and its file,
    // with an empty undo stack that starts there, unsaved when `modified`.
    // Not a step: nothing before it can be undone.
    struct Kept {
        std::vector<sheet::Line> lines;
        double ratio = 160;
        measure::NumberFormat notation;
        QString filePath;
        sheet::Dialect dialect;
        sheet::Headings headings = localHeadings();
        std::optional<sheet::FileStamp> stamp;
        bool modified = false;
    };
    void restore(Kept kept);
    // What restore() would need to make the sheet again as it is now.
    Kept kept() const;

signals:
    // Lines first to end - 1 show something else.
    void linesChanged(int first, int end);
    // Lines were appended after the first previousCount.
    void linesAdded(int previousCount);
    // The scale changed; linesChanged for the lines follows.
    void scaleChanged();
    // chosenRatio() changed.
    void chosenRatioChanged();
    void modifiedChanged(bool modified);
    void fileChanged(const QString& path);

private:
    class Step;
    class TypingStep;
    class OpenStep;

    QAction* createAction(QObject* parent, const QString& prefix, const QString& defaultText,
                          bool (History::*can)() const noexcept, QString (History::*text)() const,
                          void (History::*canChanged)(bool),
                          void (History::*textChanged)(const QString&), void (Document::*run)());

    // Swaps what a step keeps with what the sheet holds, and says what changed.
    void swapLine(int line, sheet::Line& other);
    void swapLines(std::vector<sheet::Line>& other);
    void swapLinesFrom(int first, std::vector<sheet::Line>& other);
    void swapSheet(std::vector<sheet::Line>& lines, double& ratio);
    void swapRatio(double& ratio);
    // Pushes a step of the user's choice of 1:ratio, which runs `swap` and
    // then makes the choice (or, undone, the one before it) the chosen one.
    void pushChoice(const QString& text, std::size_t keptBytes, double ratio,
                    std::function<void(Document&)> swap);
    void choose(double ratio);
    void swapFile(QString& path, sheet::Dialect& dialect, sheet::Headings& headings,
                  std::optional<sheet::FileStamp>& stamp);
    // Tells of a change to every line of a sheet that had previousCount.
    void sheetChanged(int previousCount, bool rescaled);
    // Pushes a step, ending the typing in progress first (push) or not.
    void push(HistoryStep* step);
    void pushStep(HistoryStep* step);

    sheet::SheetModel model_;
    History history_;
    QString filePath_;
    sheet::Dialect dialect_;
    sheet::Headings headings_ = localHeadings();
    // The file as this document last read or wrote it.
    std::optional<sheet::FileStamp> stamp_;
    // Keystrokes of one typing session merge into one step.
    unsigned typing_ = 0;
    // What chosenRatio() gives; the model's ratio once constructed.
    double chosenRatio_ = 0;
    // Files saved so far: an Open's undo knows from it whether the sheet it
    // brings back may still be as its file holds it.
    unsigned saves_ = 0;
    // Times the undo stack moved (a step done, undone or redone).
};
