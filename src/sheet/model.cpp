#include "sheet/model.h"

#include <algorithm>
#include <utility>

namespace sheet {

SheetModel::SheetModel(measure::NumberFormat typedIn, int maxLines)
    : typedIn_(std::move(typedIn)), maxLines_(std::clamp(maxLines, kStartLines, kMaxLines)) {
    sheet_.lines.resize(kStartLines);
}

void SheetModel::watch(Watcher* watcher) {
    watchers_.push_back(watcher);
}

void SheetModel::unwatch(Watcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

const ShownLine& SheetModel::shown(int index) const {
    if (shownLine_ != index) {
        shownLine_ = -1;
        shown_ = showLine(line(index), sheet_.ratio, typedIn_);
        shownLine_ = index;
    }
    return shown_;
}

void SheetModel::forget(int line) const {
    if (line < 0 || shownLine_ == line) shownLine_ = -1;
}

void SheetModel::changed(int first, int end) {
    for (Watcher* watcher : watchers_) watcher->linesChanged(first, end);
}

void SheetModel::type(int index, MeasureColumn column, std::string_view text) {
    Line& changing = sheet_.lines.at(static_cast<std::size_t>(index));
    if (column == MeasureColumn::Label) {
        changing.note = text;
    } else {
        if (isFeetOrInches(column)) {
            // The partner keeps the text the line showed: typed, converted,
            // or nothing on a line without a length.
            const MeasureColumn partner = partnerOf(column);
            if (const std::string* typed = changing.typedText(partner))
                changing.partner = *typed;
            else
                changing.partner = changing.source ? shown(index)[partner] : std::string();
        } else {
            changing.partner.clear();
        }
        changing.typed = text;
        changing.source = column;
    }
    forget(index);
    changed(index, index + 1);
}

void SheetModel::swapLine(int index, Line& other) {
    std::swap(sheet_.lines.at(static_cast<std::size_t>(index)), other);
    forget(index);
    changed(index, index + 1);
}

void SheetModel::swapLines(std::vector<Line>& other) {
    const int previousCount = lineCount();
    if (other.size() < sheet_.lines.size()) other.resize(sheet_.lines.size());
    std::swap(sheet_.lines, other);
    forget(-1);
    if (lineCount() > previousCount)
        for (Watcher* watcher : watchers_) watcher->linesAdded(previousCount);
    changed(0, lineCount());
}

bool SheetModel::clearLine(int index) {
    if (line(index).isBlank()) return false;
    Line blank;
    swapLine(index, blank);
    return true;
}

bool SheetModel::clearAll() {
    if (isBlank()) return false;
    std::vector<Line> blank;
    swapLines(blank);
    return true;
}

bool SheetModel::isBlank() const noexcept {
    return std::all_of(sheet_.lines.begin(), sheet_.lines.end(),
                       [](const Line& each) { return each.isBlank(); });
}

int SheetModel::addLines(int count) {
    const int previousCount = lineCount();
    const int added = std::clamp(count, 0, maxLines_ - previousCount);
    if (added == 0) return 0;
    sheet_.lines.resize(static_cast<std::size_t>(previousCount + added));
    for (Watcher* watcher : watchers_) watcher->linesAdded(previousCount);
    return added;
}

void SheetModel::setRatio(double ratio) {
    if (ratio == sheet_.ratio) return;
    sheet_.ratio = ratio;
    forget(-1);
    for (Watcher* watcher : watchers_) watcher->scaleChanged();
    changed(0, lineCount());
}

}  // namespace sheet
