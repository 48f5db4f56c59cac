#include "document/Document.h"

#include "document/SheetWords.h"
#include "sheet/rescale.h"
#include "sheet/sheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kTypingId = 1;

// The texts QUndoStack gives its actions, looked up in its own context, so
// that Qt's translations (qtbase) name them; they are Qt's, not ours to list
// for translation.
constexpr char kUndoStack[] = "QUndoStack";
constexpr char kUndoText[] = "Undo %1";
constexpr char kUndo[] = "Undo";
constexpr char kRedoText[] = "Redo %1";
constexpr char kRedo[] = "Redo";

QString undoPrefix() {
    return QCoreApplication::translate(kUndoStack, kUndoText);
}
QString undoDefault() {
    return QCoreApplication::translate(kUndoStack, kUndo, "Default text for undo action");
}
QString redoPrefix() {
    return QCoreApplication::translate(kUndoStack, kRedoText);
}
QString redoDefault() {
    return QCoreApplication::translate(kUndoStack, kRedo, "Default text for redo action");
}

// As QUndoStack names its actions: without a default text, the caller's
// prefix goes before the step's text; with one, Qt's own takes it as %1.
void setPrefixedText(QAction* action, const QString& prefix, const QString& defaultText,
                     const QString& text) {
    if (defaultText.isEmpty())
        action->setText(text.isEmpty() ? prefix : prefix + u' ' + text);
    else
        action->setText(text.isEmpty() ? defaultText : prefix.arg(text));
}

std::size_t bytesOf(const sheet::Line& line) noexcept {
    return sizeof line + line.typed.size() + line.partner.size() + line.note.size();
}

std::size_t bytesOf(const std::vector<sheet::Line>& lines, std::size_t first = 0,
                    std::size_t count = static_cast<std::size_t>(-1)) noexcept {
    std::size_t bytes = 0;
    for (std::size_t i = first; i < lines.size() && i - first < count; ++i)
        bytes += bytesOf(lines[i]);
    return bytes;
}

}  // namespace

sheet::Headings localHeadings() {
    // A sheet file's header as a spreadsheet shows it to the user, in the
    // words the reader takes back in every language.
    sheet::Headings headings;
    for (std::size_t field = 0; field < sheet::Headings::kFields; ++field)
        headings.names[field] =
            sheetWord(static_cast<sheet::Field>(field), sheet::WordUse::File).toStdString();
    return headings;
}

// A step whose undo and redo are one swap of what it keeps with what the
// sheet holds, so that neither loses what was typed in between. Undoing or
// redoing any step ends the typing in progress.
class Document::Step final : public HistoryStep {
public:
    Step(const QString& text, Document& document, std::size_t keptBytes,
         std::function<void(Document&)> swap)
        : HistoryStep(text), document_(document), keptBytes_(keptBytes), swap_(std::move(swap)) {}
    void undo() override { run(); }
    void redo() override { run(); }
    std::size_t keptBytes() const noexcept override { return keptBytes_; }

private:
    void run() {
        document_.endTyping();
        swap_(document_);
    }

    Document& document_;
    std::size_t keptBytes_;
    std::function<void(Document&)> swap_;
};

// Keystrokes in one box while it keeps the focus: one step from the line as
// it was before the first to the line after the last.
class Document::TypingStep final : public HistoryStep {
public:
    TypingStep(Document& document, int line, MeasureColumn column, sheet::Line before,
               sheet::Line after)
        : HistoryStep(QCoreApplication::translate("Document", "Typing")),
          document_(document),
          line_(line),
          column_(column),
          session_(document.typing_),
          before_(std::move(before)),
          after_(std::move(after)) {}

    int id() const noexcept override { return kTypingId; }

    bool mergeWith(const HistoryStep& other) override {
        // Only typing steps have this id.
        const auto& next = static_cast<const TypingStep&>(other);
        if (next.line_ != line_ || next.column_ != column_ || next.session_ != session_)
            return false;
        after_ = next.after_;
        // Typed back to what it was: no step at all.
        setObsolete(after_ == before_);
        return true;
    }

    void undo() override {
        document_.endTyping();
        set(before_);
    }
    std::size_t keptBytes() const noexcept override { return bytesOf(before_) + bytesOf(after_); }

    void redo() override {
        // The push's redo is the keystroke itself, which goes on typing.
        if (pushed_) document_.endTyping();
        pushed_ = true;
        set(after_);
    }

private:
    void set(const sheet::Line& line) {
        sheet::Line shown = line;
        document_.swapLine(line_, shown);
    }

    Document& document_;
    int line_;
    MeasureColumn column_;
    unsigned session_;
    sheet::Line before_;
    sheet::Line after_;
    bool pushed_ = false;
};

// Opening swaps the lines, the scale and the file with its dialect, and also
// whether the sheet is as its file holds it: undoing an open of a sheet that
// was saved comes back to a sheet that is, and saves as that file did.
class Document::OpenStep final : public HistoryStep {
public:
    OpenStep(Document& document, sheet::Sheet opened, QString path, sheet::Dialect dialect,
             sheet::Headings headings, sheet::FileStamp stamp)
        : HistoryStep(QCoreApplication::translate("Document", "Open")),
          document_(document),
          keptBytes_(std::max(bytesOf(opened.lines), bytesOf(document.model().sheet().lines))),
          lines_(std::move(opened.lines)),
          ratio_(opened.ratio),
          path_(std::move(path)),
          dialect_(dialect),
          headings_(std::move(headings)),
          stamp_(stamp),
          saves_(document.saves_) {}
    void undo() override { swap(); }
    void redo() override { swap(); }
    std::size_t keptBytes() const noexcept override { return keptBytes_; }
    std::optional<bool> takeCleanAfterRun() override { return std::exchange(cleanAfter_, {}); }

private:
    void swap() {
        document_.endTyping();
        const bool cleanBefore = document_.history_.isClean();
        document_.swapSheet(lines_, ratio_);
        document_.swapFile(path_, dialect_, headings_, stamp_);
        // A save since the other side was left may have changed its file:
        // then it no longer holds what the file does.
        cleanAfter_ = clean_ && saves_ == document_.saves_;
        clean_ = cleanBefore;
        saves_ = document_.saves_;
    }

    Document& document_;
    std::size_t keptBytes_;
    std::vector<sheet::Line> lines_;
    double ratio_;
    QString path_;
    sheet::Dialect dialect_;
    sheet::Headings headings_;
    std::optional<sheet::FileStamp> stamp_;
    bool clean_ = true;   // a file just opened is as its file holds it
    unsigned saves_ = 0;  // the document's saves when clean_ was taken
    std::optional<bool> cleanAfter_;
};

Document::Document(measure::NumberFormat notation, int maxLines, double ratio,
                   sheet::Dialect dialect, QObject* parent)
    : QObject(parent),
      model_(std::move(notation), maxLines),
      history_(kMaxSteps, kMaxHistoryBytes),
      dialect_(dialect) {
    model_.setRatio(ratio);
    chosenRatio_ = model_.ratio();
    connect(&history_, &History::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

Document::~Document() = default;

QAction* Document::createUndoAction(QObject* parent, const QString& prefix) {
    return createAction(parent, prefix.isEmpty() ? undoPrefix() : prefix,
                        prefix.isEmpty() ? undoDefault() : QString(), &History::canUndo,
                        &History::undoText, &History::canUndoChanged, &History::undoTextChanged,
                        &Document::undo);
}

QAction* Document::createRedoAction(QObject* parent, const QString& prefix) {
    return createAction(parent, prefix.isEmpty() ? redoPrefix() : prefix,
                        prefix.isEmpty() ? redoDefault() : QString(), &History::canRedo,
                        &History::redoText, &History::canRedoChanged, &History::redoTextChanged,
                        &Document::redo);
}

QAction* Document::createAction(QObject* parent, const QString& prefix, const QString& defaultText,
                                bool (History::*can)() const noexcept,
                                QString (History::*text)() const, void (History::*canChanged)(bool),
                                void (History::*textChanged)(const QString&),
                                void (Document::*run)()) {
    auto* action = new QAction(parent);
    action->setEnabled((history_.*can)());
    setPrefixedText(action, prefix, defaultText, (history_.*text)());
    connect(&history_, canChanged, action, &QAction::setEnabled);
    connect(&history_, textChanged, action, [action, prefix, defaultText](const QString& changed) {
        setPrefixedText(action, prefix, defaultText, changed);
    });
    connect(action, &QAction::triggered, this, run);
    return action;
}

void Document::undo() {
    history_.undo();
}

void Document::redo() {
    history_.redo();
}

void Document::push(HistoryStep* step) {
    endTyping();
    pushStep(step);
}

void Document::pushStep(HistoryStep* step) {
    history_.push(std::unique_ptr<HistoryStep>(step));
}

std::size_t Document::historyBytes() const {
    return history_.bytes();
}

void Document::swapLine(int line, sheet::Line& other) {
    model_.swapLine(line, other);
    emit linesChanged(line, line + 1);
}

void Document::swapLines(std::vector<sheet::Line>& other) {
    const int previousCount = model_.lineCount();
    model_.swapLines(other);
    sheetChanged(previousCount, false);
}

void Document::swapLinesFrom(int first, std::vector<sheet::Line>& other) {
    const int previousCount = model_.lineCount();
    model_.swapLinesFrom(first, other);
    const int end = first + static_cast<int>(other.size());
    if (first < previousCount) emit linesChanged(first, std::min(end, previousCount));
    if (model_.lineCount() > previousCount) emit linesAdded(previousCount);
}

void Document::swapSheet(std::vector<sheet::Line>& lines, double& ratio) {
    const int previousCount = model_.lineCount();
    const double was = model_.ratio();
    model_.swapSheet(lines, ratio);
    sheetChanged(previousCount, model_.ratio() != was);
}

void Document::swapRatio(double& ratio) {
    const double was = model_.ratio();
    model_.setRatio(ratio);
    ratio = was;
    sheetChanged(model_.lineCount(), true);
}

void Document::sheetChanged(int previousCount, bool rescaled) {
    // Each line is shown once: those there before as changed, the rest as
    // added.
    if (rescaled) emit scaleChanged();
    emit linesChanged(0, previousCount);
    if (model_.lineCount() > previousCount) emit linesAdded(previousCount);
}

void Document::swapFile(QString& path, sheet::Dialect& dialect, sheet::Headings& headings,
                        std::optional<sheet::FileStamp>& stamp) {
    std::swap(dialect_, dialect);
    std::swap(headings_, headings);
    std::swap(stamp_, stamp);
    if (path == filePath_) return;
    std::swap(filePath_, path);
    emit fileChanged(filePath_);
}

void Document::type(int line, MeasureColumn column, std::string_view text) {
    sheet::Line after = model_.typed(line, column, text);
    if (after == model_.line(line)) return;
    // A step typed back to where it began is obsolete, and the stack drops it.
    pushStep(new TypingStep(*this, line, column, model_.line(line), std::move(after)));
}

void Document::clearLine(int line) {
    if (model_.line(line).isBlank()) return;
    // A blank line, until the first redo swaps it in.
    push(new Step(QCoreApplication::translate("Document", "Clear Line"), *this,
                  bytesOf(model_.line(line)),
                  [line, kept = sheet::Line()](Document& document) mutable {
                      document.swapLine(line, kept);
                  }));
}

void Document::clearAll() {
    if (model_.isBlank()) return;
    // No lines, which swap in as blank ones.
    push(new Step(QCoreApplication::translate("Document", "Clear All"), *this,
                  bytesOf(model_.sheet().lines),
                  [kept = std::vector<sheet::Line>()](Document& document) mutable {
                      document.swapLines(kept);
                  }));
}

void Document::paste(int first, std::vector<sheet::Line> lines) {
    if (lines.empty()) return;
    // The pasted lines, until the first redo swaps them in.
    const std::size_t keptBytes =
        std::max(bytesOf(lines),
                 bytesOf(model_.sheet().lines, static_cast<std::size_t>(first), lines.size()));
    push(new Step(QCoreApplication::translate("Document", "Paste"), *this, keptBytes,
                  [first, kept = std::move(lines)](Document& document) mutable {
                      document.swapLinesFrom(first, kept);
                  }));
}

void Document::pushChoice(const QString& text, std::size_t keptBytes, double ratio,
                          std::function<void(Document&)> swap) {
    // The two ends are fixed when the choice is made: the one before is what
    // was chosen then, not the sheet's scale, which may be a file's.
    push(new Step(text, *this, keptBytes,
                  [swap = std::move(swap),
                   chosen = std::pair{ratio, chosenRatio_}](Document& document) mutable {
                      swap(document);
                      // Undo and redo take turns: each run brings in one end
                      // and leaves the other for the next.
                      document.choose(chosen.first);
                      std::swap(chosen.first, chosen.second);
                  }));
}

void Document::choose(double ratio) {
    if (ratio == chosenRatio_) return;
    chosenRatio_ = ratio;
    emit chosenRatioChanged();
}

void Document::setScale(double ratio) {
    if (ratio == model_.ratio()) {
        choose(ratio);
        return;
    }
    // The lines stay as typed; only the ratio swaps.
    pushChoice(QCoreApplication::translate("Document", "Change Scale"), sizeof ratio, ratio,
               [kept = ratio](Document& document) mutable { document.swapRatio(kept); });
}

void Document::convertToScale(double ratio) {
    if (ratio == model_.ratio()) {
        choose(ratio);
        return;
    }
    std::vector<sheet::Line> lines = model_.sheet().lines;
    for (sheet::Line& line : lines)
        line = sheet::lineAtScale(line, model_.ratio(), ratio, sheet::ScaleChange::Convert,
                                  model_.numberFormat());
    const std::size_t keptBytes = std::max(bytesOf(lines), bytesOf(model_.sheet().lines));
    pushChoice(QCoreApplication::translate("Document", "Convert Scale"), keptBytes, ratio,
               [lines = std::move(lines), kept = ratio](Document& document) mutable {
                   document.swapSheet(lines, kept);
               });
}

int Document::addLines(int count) {
    const int previousCount = model_.lineCount();
    const int added = model_.addLines(count);
    if (added > 0) emit linesAdded(previousCount);
    return added;
}

std::optional<sheet::Fault> Document::open(const QString& path) {
    return openRead(path, reader(path)(nullptr));
}

std::function<sheet::ReadResult(sheet::ReadControl*)> Document::reader(const QString& path) const {
    return [file = QFile::encodeName(path).toStdString(), ratio = model_.ratio(),
            notation = model_.numberFormat(),
            maxLines = static_cast<std::size_t>(model_.maxLines())](sheet::ReadControl* control) {
        return sheet::readSheetFile(file, ratio, notation, maxLines, control);
    };
}

std::optional<sheet::Fault> Document::openRead(const QString& path, sheet::ReadResult read) {
    if (!read.sheet) return read.fault;
    // The file's own words stay; the names it lacks are in its language, or
    // the user's where none of its names tells one.
    const std::string_view language = sheet::languageOf(read.headings);
    sheet::Headings headings = read.headings.completedBy(
        language.empty() ? localHeadings() : sheet::fileHeadings(language));
    push(new OpenStep(*this, std::move(*read.sheet), path, read.dialect, std::move(headings),
                      read.stamp));
    return std::nullopt;
}

std::optional<sheet::Fault> Document::saveTo(const QString& path) {
    return saveTo(path, dialect_);
}

std::optional<sheet::Fault> Document::saveTo(const QString& path, const sheet::Dialect& dialect) {
    return wrote(path, dialect, writer(path, dialect)());
}

std::function<Document::Written()> Document::writer(const QString& path,
                                                    const sheet::Dialect& dialect) {
    // Typing after this is a step of its own, which leaves the sheet unsaved.
    endTyping();
    return [file = QFile::encodeName(path).toStdString(), sheet = model_.sheet(), dialect,
            headings = headings_, moves = history_.runs()] {
        Written written{{}, {}, headings, moves};
        written.fault = sheet::unwritableFault(sheet);
        if (!written.fault)
            written.fault = sheet::saveSheetFile(file, sheet, dialect, headings, &written.stamp);
        return written;
    };
}

std::optional<sheet::Fault> Document::wrote(const QString& path, const sheet::Dialect& dialect,
                                            Written written) {
    if (written.fault) return written.fault;
    ++saves_;
    QString saved = path;
    sheet::Dialect kept = dialect;
    std::optional<sheet::FileStamp> stamp = written.stamp;
    swapFile(saved, kept, written.headings, stamp);
    if (written.moves == history_.runs())
        history_.setClean();
    else
        history_.resetClean();
    return std::nullopt;
}

void Document::restore(Kept kept) {
    endTyping();
    history_.clear();
    if (kept.notation != model_.numberFormat()) {
        // Typed under another locale: each number as this one writes it.
        for (sheet::Line& line : kept.lines) {
            for (std::string* text : {&line.typed, &line.partner})
                if (!text->empty())
                    *text = sheet::localNumber(sheet::portableNumber(*text, kept.notation),
                                               model_.numberFormat());
        }
    }
    if (kept.lines.size() > static_cast<std::size_t>(model_.maxLines()))
        kept.lines.resize(static_cast<std::size_t>(model_.maxLines()));
    swapSheet(kept.lines, kept.ratio);
    swapFile(kept.filePath, kept.dialect, kept.headings, kept.stamp);
    if (kept.modified)
        history_.resetClean();
    else
        history_.setClean();
}

Document::Kept Document::kept() const {
    return {model_.sheet().lines,
            model_.ratio(),
            model_.numberFormat(),
            filePath_,
            dialect_,
            headings_,
            stamp_,
            isModified()};
}

bool Document::fileChangedOnDisk() const {
    return !filePath_.isEmpty() && stamp_ &&
           sheet::changedSince(QFile::encodeName(filePath_).toStdString(), *stamp_);
}
