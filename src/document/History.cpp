/*
 * Keeps the steps in a vector, with index_ as the number of steps done and clean_ as the index
 * where the sheet matches its file, or -1 once that state is gone. Each call that changes the
 * history first takes shown() and ends with tell(), so only the signals of what really changed are
 * emitted. push() runs the step, cuts off the undone steps, then merges or appends it, and bound()
 * trims the oldest. undo() and redo() move index_ by one and let the step override the clean
 * index.
 */
#include "document/History.h"

#include <utility>

History::History(int maxSteps, std::size_t maxBytes, QObject* parent)
    : QObject(parent), maxSteps_(maxSteps), maxBytes_(maxBytes) {}

History::~History() = default;

QString History::undoText() const {
    return canUndo() ? steps_[static_cast<std::size_t>(index_ - 1)]->text() : QString();
}

QString History::redoText() const {
    return canRedo() ? steps_[static_cast<std::size_t>(index_)]->text() : QString();
}

std::size_t History::bytes() const noexcept {
    std::size_t bytes = 0;
    for (const std::unique_ptr<HistoryStep>& step : steps_) bytes += step->keptBytes();
    return bytes;
}

History::Shown History::shown() const {
    return {isClean(), canUndo(), canRedo(), undoText(), redoText()};
}

void History::tell(const Shown& before) {
    const Shown now = shown();
    if (now.canUndo != before.canUndo) emit canUndoChanged(now.canUndo);
    if (now.undoText != before.undoText) emit undoTextChanged(now.undoText);
    if (now.canRedo != before.canRedo) emit canRedoChanged(now.canRedo);
    if (now.redoText != before.redoText) emit redoTextChanged(now.redoText);
    if (now.clean != before.clean) emit cleanChanged(now.clean);
}

void History::push(std::unique_ptr<HistoryStep> step) {
    const Shown before = shown();
    ++runs_;
    step->redo();
    // The steps undone go; the clean state with them.
    if (clean_ > index_) clean_ = -1;
    steps_.resize(static_cast<std::size_t>(index_));
    HistoryStep* top = index_ > 0 ? steps_.back().get() : nullptr;
    // A step never merges into the clean top step, so the saved state stays reachable. If merging
    // made the top a no-op, it goes and index_ steps back with it.
    if (top != nullptr && top->id() != -1 && top->id() == step->id() && index_ != clean_ &&
        top->mergeWith(*step)) {
        if (top->isObsolete()) {
            steps_.pop_back();
            --index_;
        }
    } else if (!step->isObsolete()) {
        const std::optional<bool> cleanAfter = step->takeCleanAfterRun();
        steps_.push_back(std::move(step));
        ++index_;
        // True makes the new top the clean state; false leaves no clean state to come back to.
        if (cleanAfter) clean_ = *cleanAfter ? index_ : -1;
    }
    bound();
    tell(before);
}

void History::bound() {
    // Only steps before the newest go, and the newest is the one done last:
    // neither what undo and redo would do nor whether the sheet is clean
    // changes.
    std::size_t kept = bytes();
    std::size_t drop = 0;
    // The first condition keeps the newest step however large it is. With 102 steps, a bound of
    // 100 and bytes under maxBytes_, two steps go.
    while (drop + 1 < steps_.size() &&
           (steps_.size() - drop > static_cast<std::size_t>(maxSteps_) || kept > maxBytes_)) {
        kept -= steps_[drop]->keptBytes();
        ++drop;
    }
    if (drop == 0) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    const int dropped = static_cast<int>(drop);
    index_ -= dropped;
    // With clean_ 2 and two steps dropped, the clean state moves to 0. With clean_ 1, it was
    // dropped, so it becomes -1.
    clean_ = clean_ < dropped ? -1 : clean_ - dropped;
}

void History::undo() {
    if (!canUndo()) return;
    const Shown before = shown();
    HistoryStep& step = *steps_[static_cast<std::size_t>(index_ - 1)];
    ++runs_;
    step.undo();
    --index_;
    // index_ is lowered first, so a step reporting clean marks the index the undo leaves.
    if (const std::optional<bool> clean = step.takeCleanAfterRun()) clean_ = *clean ? index_ : -1;
    tell(before);
}

void History::redo() {
    if (!canRedo()) return;
    const Shown before = shown();
    HistoryStep& step = *steps_[static_cast<std::size_t>(index_)];
    ++runs_;
    step.redo();
    ++index_;
    if (const std::optional<bool> clean = step.takeCleanAfterRun()) clean_ = *clean ? index_ : -1;
    tell(before);
}

void History::setClean() {
    const Shown before = shown();
    clean_ = index_;
    tell(before);
}

void History::resetClean() {
    const Shown before = shown();
    clean_ = -1;
    tell(before);
}

void History::clear() {
    const Shown before = shown();
    steps_.clear();
    index_ = 0;
    // An empty history counts as clean at index 0.
    clean_ = 0;
    tell(before);
}
