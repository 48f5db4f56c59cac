#include "toolkit/LineBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

namespace toolkit {

LineBox::LineBox(const BoxHandlers* handlers, int index, QWidget* parent)
    : QLineEdit(parent), handlers_(handlers), index_(index) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (handlers_->change) handlers_->change(index_);
    });
}

void LineBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    scrollIntoView(this);
    // The press that brought focus is handled after this event and would move
    // the cursor over any selection made now, so report focus after it.
    if (event->reason() == Qt::MouseFocusReason)
        focusAwaitsClick_ = true;
    else
        reportFocus();
}

void LineBox::focusOutEvent(QFocusEvent* event) {
    focusAwaitsClick_ = false;
    QLineEdit::focusOutEvent(event);
}

void LineBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (focusAwaitsClick_) {
        focusAwaitsClick_ = false;
        reportFocus();
    }
}

void LineBox::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape;
    if (handlers_->keyPress) {
        const QString text = event->text();
        const int code = escape ? kEscapeCode : text.isEmpty() ? 0 : text.front().unicode();
        handlers_->keyPress(index_, code);
    }
    if (escape) {
        // Nothing beyond the box's own handler acts on Escape.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LineBox::reportFocus() {
    if (handlers_->focus) handlers_->focus(index_);
}

void scrollIntoView(QWidget* widget) {
    for (QWidget* ancestor = widget->parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (area == nullptr || area->widget() == nullptr) continue;
        // The whole box, not just its cursor, which is all that
        // ensureWidgetVisible would bring into view for a text box.
        const QPoint centre = widget->mapTo(area->widget(), widget->rect().center());
        area->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1,
                            widget->height() / 2 + 1);
        return;
    }
}

}  // namespace toolkit
