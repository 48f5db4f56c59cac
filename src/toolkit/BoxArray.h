// A column of single-line boxes that grows one element at a time. All its
// boxes share one set of handlers, which learn the element's index.
#pragma once

#include "toolkit/LineBox.h"

#include <functional>
#include <vector>

namespace toolkit {

class BoxArray {
public:
    // Element n becomes a child of parentFor(n).
    explicit BoxArray(std::function<QWidget*(int index)> parentFor);
    BoxArray(const BoxArray&) = delete;
    BoxArray& operator=(const BoxArray&) = delete;

    // Set before the first element is created; every element uses them.
    BoxHandlers& handlers() noexcept { return handlers_; }

    int count() const noexcept { return static_cast<int>(boxes_.size()); }
    LineBox* operator[](int index) const noexcept {
        return boxes_[static_cast<std::size_t>(index)];
    }

    // Creates element count(): hidden, with the size, font and alignment of
    // element 0 (a plain box when it is element 0 itself). Its background is
    // the platform's default, whatever element 0 shows.
    LineBox* create();

private:
    std::function<QWidget*(int index)> parentFor_;
    BoxHandlers handlers_;
    std::vector<LineBox*> boxes_;  // owned by their parents
};

}  // namespace toolkit
