#include "toolkit/BoxArray.h"

namespace toolkit {

BoxArray::BoxArray(QWidget* parent) : parent_(parent) {}

LineBox* BoxArray::create() {
    auto* box = new LineBox(&handlers_, count(), parent_);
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
