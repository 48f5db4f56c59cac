// The sheet's undo history: a list of steps, the index of the next one to
// undo, and the clean index, where the sheet is as its file holds it.
//
// QUndoStack drops its oldest steps only by count, under a limit that is
// fixed while it holds any; this history also drops them by the memory they
// keep, so that a bound tripped in the middle of typing leaves the typing
// step whole and tells nothing but what changed. Every other rule is
// QUndoStack's: a pushed step is done at once and merges into the one before
// it when both have the same id() (never into a clean one), a step merged
// into nothing (obsolete) goes, and a push drops the steps that were undone.
//
// The Document owns its history and gives views a const one: they read it
// and make actions from it, and only the Document adds, undoes or redoes.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One change of the sheet, done by redo() and taken back by undo().
class HistoryStep {
public:
    explicit HistoryStep(QString text) : text_(std::move(text)) {}
    virtual ~HistoryStep() = default;
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    const QString& text() const noexcept { return text_; }
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The memory the step keeps, as counted against the history's bound.
    virtual std::size_t keptBytes() const noexcept = 0;
    // Steps with the same id other than -1 may merge: mergeWith() takes
    // `next`, done after this one, into this one, or gives false.
    virtual int id() const noexcept { return -1; }
    virtual bool mergeWith(const HistoryStep& /*next*/) { return false; }
    // Merged into a step that changes nothing: the history drops it.
    bool isObsolete() const noexcept { return obsolete_; }
    // Whether the sheet is as its file holds it after the last undo() or
    // redo(), where the step knows better than the clean index; read once.
    virtual std::optional<bool> takeCleanAfterRun() { return std::nullopt; }

protected:
    void setObsolete(bool obsolete) noexcept { obsolete_ = obsolete; }

private:
    QString text_;
    bool obsolete_ = false;
};

class History final : public QObject {
    Q_OBJECT

public:
    // At most maxSteps steps, keeping at most maxBytes between them; the
    // newest step always stays, however large.
    History(int maxSteps, std::size_t maxBytes, QObject* parent = nullptr);
    ~History() override;

    int count() const noexcept { return static_cast<int>(steps_.size()); }
    // The number of steps done: the next undo() takes back step index() - 1.
    int index() const noexcept { return index_; }
    // -1 when the clean state left the history.
    int cleanIndex() const noexcept { return clean_; }
    bool isClean() const noexcept { return index_ == clean_; }
    bool canUndo() const noexcept { return index_ > 0; }
    bool canRedo() const noexcept { return index_ < count(); }
    QString undoText() const;
    QString redoText() const;
    const HistoryStep& step(int i) const { return *steps_[static_cast<std::size_t>(i)]; }
    // How many times a step has been done or undone: the sheet is as it was
    // when this last read the same (a save that ran meanwhile wrote it).
    std::uint64_t runs() const noexcept { return runs_; }
    // What the steps keep between them (HistoryStep::keptBytes).
    std::size_t bytes() const noexcept;

    // Does the step and keeps it, after the steps done so far.
    void push(std::unique_ptr<HistoryStep> step);
    void undo();
    void redo();
    void setClean();
    void resetClean();
    // No steps; clean.
    void clear();

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString& text);
    void redoTextChanged(const QString& text);
    // Emitted once per change of isClean().
    void cleanChanged(bool clean);

private:
    // What the signals tell of.
    struct Shown {
        bool clean;
        bool canUndo;
        bool canRedo;
        QString undoText;
        QString redoText;
    };
    Shown shown() const;
    // Emits the signals of what changed since `before`.
    void tell(const Shown& before);
    // Drops the oldest steps beyond the bounds.
    void bound();

    std::vector<std::unique_ptr<HistoryStep>> steps_;
    int index_ = 0;
    int clean_ = 0;
    int maxSteps_;
    std::size_t maxBytes_;
    std::uint64_t runs_ = 0;
};
