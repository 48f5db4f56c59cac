// A column of single-line boxes that share one set of handlers. Each box shows
// one element (a line) at a time and tells the handlers its index; a column
// has boxes only for the elements in view, and a box may show one element
// after another.
#pragma once

#include "toolkit/LineBox.h"

#include <vector>

namespace toolkit {

class BoxArray {
public:
    BoxArray() = default;
    BoxArray(const BoxArray&) = delete;
    BoxArray& operator=(const BoxArray&) = delete;

    // Set before the first box is created; every box uses them.
    BoxHandlers& handlers() noexcept { return handlers_; }

    // The boxes made so far, in the order they were made.
    int count() const noexcept { return static_cast<int>(boxes_.size()); }
    LineBox* at(int made) const noexcept { return boxes_[static_cast<std::size_t>(made)]; }

    // The box that shows element `index`, or nullptr when none does.
    LineBox* operator[](int index) const noexcept;

    // A new box, a child of parent, showing no element (index -1). Its
    // background is the platform's default.
    LineBox* create(QWidget* parent);

private:
    BoxHandlers handlers_;
    std::vector<LineBox*> boxes_;  // owned by their parents
};

}  // namespace toolkit
