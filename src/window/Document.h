// The sheet as a document: the model, the file it belongs to, and the undo
// stack of the steps that replace lines (Clear All, Clear Line, Open, Paste).
//
// The document differs from its file ("modified") exactly when the undo stack
// is away from its clean state. Typing is not a step of the stack (a box
// undoes its own typing), so typing, like choosing another scale, leaves the
// clean state for good until the next save; undoing a step back to where the
// file was saved or opened comes back to it.
#pragma once

#include "sheet/dialect.h"
#include "sheet/model.h"

#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

class Document final : private sheet::SheetModel::Watcher {
public:
    // Typed numbers are read in typedIn; the sheet holds at most maxLines.
    Document(measure::NumberFormat typedIn, int maxLines);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    sheet::SheetModel& model() noexcept { return model_; }
    const sheet::SheetModel& model() const noexcept { return model_; }
    QUndoStack& undoStack() noexcept { return undo_; }

    // The sheet's file; empty until it is opened or saved.
    const QString& filePath() const noexcept { return filePath_; }
    // How the file writes its cells and numbers: as the file opened did (a
    // spreadsheet's semicolons and decimal commas stay theirs), or, for a
    // new sheet, commas and periods.
    const sheet::Dialect& dialect() const noexcept { return dialect_; }
    // True while the sheet differs from what it was when last opened or saved.
    bool isModified() const { return !undo_.isClean(); }
    // Runs when the file or the modified state changes.
    std::function<void()> changed;

    // Replaces the sheet with the file's lines and scale, as an undoable
    // step; lines are added as needed and never removed. Typed numbers come
    // in as the user types them here. A file in error changes nothing and
    // gives what is wrong ("layout.csv:3: ..."); success gives an empty text.
    QString open(const QString& path);
    // Writes the sheet to the file, in dialect(), through a temporary one, so
    // that a failed save leaves the file as it was (sheet::saveSheetFile).
    // Gives the error ("layout.csv could not be saved: No space left on
    // device."), or an empty text; the sheet stays modified after a failure.
    QString saveTo(const QString& path);

    // Undoable steps.
    void clearLine(int line);
    void clearAll();
    // Puts `lines` in place of the lines from `first` on, adding lines as
    // needed; they must fit under the model's maxLines().
    void paste(int first, std::vector<sheet::Line> lines);
    // Converts every line again at 1:ratio, as a step that undo takes back.
    void changeScale(double ratio);

private:
    friend class OpenStep;
    void linesAdded(int) override {}
    void linesChanged(int first, int end) override;
    void scaleChanged() override;
    void leaveCleanState();

    sheet::SheetModel model_;
    QUndoStack undo_;
    QString filePath_;
    sheet::Dialect dialect_;
    // Set while a step of the stack changes the model.
    bool stepping_ = false;
    // The clean state to take once the stack has moved to its new index.
    std::optional<bool> cleanAfterStep_;
};
