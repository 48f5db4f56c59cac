/*
 * Looks boxes up by the element they show, scanning them in the order they were made, and makes
 * each new box on the column's one set of handlers.
 */
#include "toolkit/BoxArray.h"

namespace toolkit {

LineBox* BoxArray::operator[](int index) const noexcept {
    if (index < 0) return nullptr;  // the boxes that show nothing
    for (LineBox* box : boxes_)
        if (box->index() == index) return box;
    return nullptr;
}

LineBox* BoxArray::create(QWidget* parent) {
    auto* box = new LineBox(&handlers_, -1, parent);
    boxes_.push_back(box);
    return box;
}

}  // namespace toolkit
