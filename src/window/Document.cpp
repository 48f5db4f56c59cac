#include "window/Document.h"

#include "sheet/sheet.h"
#include "window/FaultText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Each step keeps what it replaced: undo and redo both swap that with what
// the sheet holds then, so that neither loses what was typed in between.
class StepGuard {
public:
    explicit StepGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~StepGuard() { flag_ = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& flag_;
};

// A step whose undo and redo are one swap of what it keeps with the sheet's.
class SwapStep final : public QUndoCommand {
public:
    SwapStep(const QString& text, bool& stepping, std::function<void()> swap)
        : QUndoCommand(text), stepping_(stepping), swap_(std::move(swap)) {}
    void undo() override { run(); }
    void redo() override { run(); }

private:
    void run() {
        const StepGuard guard(stepping_);
        swap_();
    }

    bool& stepping_;
    std::function<void()> swap_;
};

}  // namespace

// Opening swaps the lines, the scale and the file with its dialect, and also
// whether the sheet is as its file holds it: undoing an open of a sheet that
// was saved comes back to a sheet that is, and saves as that file did.
class OpenStep final : public QUndoCommand {
public:
    OpenStep(Document& document, sheet::Sheet opened, QString path, sheet::Dialect dialect)
        : QUndoCommand(QCoreApplication::translate("Document", "Open")),
          document_(document),
          lines_(std::move(opened.lines)),
          ratio_(opened.ratio),
          path_(std::move(path)),
          dialect_(dialect) {}
    void undo() override { swap(); }
    void redo() override { swap(); }

private:
    void swap() {
        const StepGuard guard(document_.stepping_);
        sheet::SheetModel& model = document_.model_;
        const bool cleanBefore = document_.undo_.isClean();
        const double ratio = model.ratio();
        model.swapLines(lines_);
        model.setRatio(ratio_);
        ratio_ = ratio;
        std::swap(document_.filePath_, path_);
        std::swap(document_.dialect_, dialect_);
        document_.cleanAfterStep_ = clean_;
        clean_ = cleanBefore;
    }

    Document& document_;
    std::vector<sheet::Line> lines_;
    double ratio_;
    QString path_;
    sheet::Dialect dialect_;
    bool clean_ = true;  // a file just opened is as its file holds it
};

Document::Document(measure::NumberFormat typedIn, int maxLines)
    : model_(std::move(typedIn), maxLines) {
    model_.watch(this);
    QObject::connect(&undo_, &QUndoStack::indexChanged, &undo_, [this] {
        if (const std::optional<bool> clean = std::exchange(cleanAfterStep_, std::nullopt))
            *clean ? undo_.setClean() : undo_.resetClean();
        if (changed) changed();
    });
    QObject::connect(&undo_, &QUndoStack::cleanChanged, &undo_, [this] {
        if (changed) changed();
    });
}

Document::~Document() {
    // The stack tells of the steps it deletes, and no one is to hear it now.
    QObject::disconnect(&undo_, nullptr, nullptr, nullptr);
    model_.unwatch(this);
}

void Document::leaveCleanState() {
    if (!stepping_) undo_.resetClean();
}

void Document::linesChanged(int, int) {
    leaveCleanState();
}

void Document::scaleChanged() {
    leaveCleanState();
}

QString Document::open(const QString& path) {
    sheet::ReadResult read =
        sheet::readSheetFile(QFile::encodeName(path).toStdString(), model_.ratio(),
                             model_.numberFormat(), static_cast<std::size_t>(model_.maxLines()));
    if (!read.sheet) return faultText(*read.fault);
    undo_.push(new OpenStep(*this, std::move(*read.sheet), path, read.dialect));
    return {};
}

QString Document::saveTo(const QString& path) {
    // A line no reader would take back is named in the user's words.
    if (const std::optional<sheet::Fault> unwritable = sheet::unwritableFault(model_.sheet()))
        return QCoreApplication::translate("Document", "%1 could not be saved: line %2: %3.")
            .arg(QFileInfo(path).fileName(), QString::number(unwritable->line),
                 faultWhat(*unwritable));
    if (const std::optional<sheet::Fault> failure =
            sheet::saveSheetFile(QFile::encodeName(path).toStdString(), model_.sheet(), dialect_))
        return QCoreApplication::translate("Document", "%1 could not be saved: %2.")
            .arg(QFileInfo(path).fileName(), faultWhat(*failure));
    filePath_ = path;
    undo_.setClean();
    if (changed) changed();
    return {};
}

void Document::clearLine(int line) {
    if (model_.line(line).isBlank()) return;
    // A blank line, until the first redo swaps it in.
    undo_.push(new SwapStep(
        QCoreApplication::translate("Document", "Clear Line"), stepping_,
        [this, line, kept = sheet::Line()]() mutable { model_.swapLine(line, kept); }));
}

void Document::clearAll() {
    if (model_.isBlank()) return;
    // No lines, which swap in as blank ones.
    undo_.push(new SwapStep(
        QCoreApplication::translate("Document", "Clear All"), stepping_,
        [this, kept = std::vector<sheet::Line>()]() mutable { model_.swapLines(kept); }));
}

void Document::paste(int first, std::vector<sheet::Line> lines) {
    if (lines.empty()) return;
    // The pasted lines, until the first redo swaps them in.
    undo_.push(new SwapStep(
        QCoreApplication::translate("Document", "Paste"), stepping_,
        [this, first, kept = std::move(lines)]() mutable { model_.swapLinesFrom(first, kept); }));
}

void Document::changeScale(double ratio) {
    if (ratio == model_.ratio()) return;
    // The ratio to swap in, until the first redo does.
    undo_.push(new SwapStep(QCoreApplication::translate("Document", "Change Scale"), stepping_,
                            [this, kept = ratio]() mutable {
                                const double was = model_.ratio();
                                model_.setRatio(kept);
                                kept = was;
                            }));
}
