#include "toolkit/LineBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <optional>

namespace toolkit {
namespace {

// Focus that moves to a box, as opposed to focus that comes back to it.
bool movesFocus(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
    }
}

std::optional<Step> stepOf(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Home and Ctrl+End go to the sheet's first and last lines; Home
    // and End stay the box's own.
    if (modifiers == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Home) return Step::First;
        if (event->key() == Qt::Key_End) return Step::Last;
        return std::nullopt;
    }
    if (modifiers != Qt::NoModifier) return std::nullopt;
    switch (event->key()) {
        case Qt::Key_Up:
            return Step::LineUp;
        case Qt::Key_Down:
            return Step::LineDown;
        case Qt::Key_PageUp:
            return Step::PageUp;
        case Qt::Key_PageDown:
            return Step::PageDown;
        default:
            return std::nullopt;
    }
}

// The warning sign's width beside the text: as wide as it is tall, and a gap.
int warningWidth(const QWidget* box) {
    return box->height() * 3 / 5 + 4;
}

}  // namespace

void LineBox::setWarning(const QString& why) {
    if (why == warning_) return;
    const bool marked = !warning_.isEmpty();
    warning_ = why;
    setAccessibleDescription(why);
    if (marked != hasWarning()) {
        setTextMargins(hasWarning() ? warningWidth(this) : 0, 0, 0, 0);
        update();
    }
}

void LineBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasWarning()) return;
    // A triangle with an exclamation mark, the sign of a warning everywhere.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Text);
    const double size = height() * 3.0 / 5.0;
    const QRectF area(3, (height() - size) / 2, size, size);
    QPainterPath sign;
    sign.moveTo(area.center().x(), area.top());
    sign.lineTo(area.right(), area.bottom());
    sign.lineTo(area.left(), area.bottom());
    sign.closeSubpath();
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sign);
    const double x = area.center().x();
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, area.top() + size * 0.35), QPointF(x, area.top() + size * 0.65));
    painter.drawPoint(QPointF(x, area.top() + size * 0.82));
}

LineBox::LineBox(const BoxHandlers* handlers, int index, QWidget* parent)
    : QLineEdit(parent), handlers_(handlers), index_(index) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (handlers_->change) handlers_->change(index_);
    });
}

namespace {

bool undoesOrRedoes(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
}

}  // namespace

void LineBox::setUndoActions(QAction* undo, QAction* redo) {
    windowUndo_ = true;
    undo_ = undo;
    redo_ = redo;
}

bool LineBox::event(QEvent* event) {
    // The Undo and Redo keys belong to the window's Undo and Redo; a box of
    // its own history keeps them while it has typing to undo or redo.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool toWindow = windowUndo_
                                  ? undoesOrRedoes(key)
                                  : (key->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
                                        (key->matches(QKeySequence::Redo) && !isRedoAvailable());
        if (toWindow) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LineBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    scrollIntoView(this);
    if (!movesFocus(event->reason())) return;
    // The press that brought focus is handled after this event and would move
    // the cursor over any selection made now, so report focus after it.
    if (event->reason() == Qt::MouseFocusReason)
        focusAwaitsClick_ = true;
    else
        reportFocus();
}

void LineBox::focusOutEvent(QFocusEvent* event) {
    focusAwaitsClick_ = false;
    focusClickHeld_ = false;
    QLineEdit::focusOutEvent(event);
    if (handlers_->leave) handlers_->leave(index_);
}

void LineBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (focusAwaitsClick_) {
        focusAwaitsClick_ = false;
        focusClickHeld_ = event->button() == Qt::LeftButton;
        focusClickAt_ = event->position().toPoint();
        reportFocus();
    }
}

void LineBox::mouseMoveEvent(QMouseEvent* event) {
    if (focusClickHeld_) {
        // A hand that moves a little during a click still clicks.
        const QPoint moved = event->position().toPoint() - focusClickAt_;
        if (moved.manhattanLength() < QApplication::startDragDistance()) {
            event->accept();
            return;
        }
        // A deliberate drag selects from where it started, as in any box.
        focusClickHeld_ = false;
        setCursorPosition(cursorPositionAt(focusClickAt_));
    }
    QLineEdit::mouseMoveEvent(event);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event) {
    focusClickHeld_ = false;
    QLineEdit::mouseReleaseEvent(event);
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
    if (const std::optional<Step> step = stepOf(event); step && handlers_->step) {
        handlers_->step(index_, *step);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly() && pasteTaken()) {
        event->accept();
        return;
    }
    // Reached only when the window has nothing to undo or redo: the box has
    // no history of its own to fall back on.
    if (windowUndo_ && undoesOrRedoes(event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LineBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste goes to QLineEdit::paste, which is no virtual; the
    // action is known by the text QLineEdit gives it.
    const QString pasteText = QLineEdit::tr("&Paste");
    const QString undoText = QLineEdit::tr("&Undo");
    const QString redoText = QLineEdit::tr("&Redo");
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (text.startsWith(pasteText)) {
            // QLineEdit's own connection to paste() goes, however it was made.
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, [this] {
                if (!pasteTaken()) paste();
            });
        } else if (windowUndo_ && (text.startsWith(undoText) || text.startsWith(redoText))) {
            QAction* window = text.startsWith(undoText) ? undo_.data() : redo_.data();
            disconnect(action, &QAction::triggered, this, nullptr);
            action->setEnabled(window != nullptr && window->isEnabled());
            if (window != nullptr) connect(action, &QAction::triggered, window, &QAction::trigger);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool LineBox::pasteTaken() {
    return handlers_->paste && handlers_->paste(index_, QGuiApplication::clipboard()->text());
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
