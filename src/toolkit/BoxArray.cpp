#include "toolkit/BoxArray.h"

#include <utility>

namespace toolkit {

BoxArray::BoxArray(std::function<QWidget*(int index)> parentFor)
    : parentFor_(std::move(parentFor)) {}

LineBox* BoxArray::create() {
    auto* box = new LineBox(&handlers_, count(), parentFor_(count()));
    box->hide();
    if (!boxes_.empty()) {
        const LineBox* first = boxes_.front();
        box->resize(first->size());
        box->setFont(first->font());
        box->setAlignment(first->alignment());
    }
    boxes_.push_back(box);
    return box;
}

}  // namespace toolkit
