// A single-line text box that reports its events, with its line index, to
// handlers that it shares with the other boxes of its column.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace toolkit {

// The character code a key press carries for Escape.
inline constexpr int kEscapeCode = 27;

// Keys that ask to move to another line of the same column.
enum class Step { LineUp, LineDown, PageUp, PageDown, First, Last };

struct BoxHandlers {
    // The text changed, by the user or by setText; runs before setText returns.
    std::function<void(int index)> change;
    // The box became the window's focused control, by Tab, Shift+Tab, a click
    // or from the program; not when focus merely comes back to it (its window
    // activated again, a popup or menu closed). For a click it runs after the
    // press has placed the cursor, so that a selection made here is what the
    // user sees, and a press that moves less than the drag distance before
    // its release keeps that selection.
    std::function<void(int index)> focus;
    // The box lost the focus, for whatever reason: another control, a menu,
    // another window.
    std::function<void(int index)> leave;
    // A key was pressed, with its character code (kEscapeCode for Escape, 0
    // for keys without a character).
    std::function<void(int index, int characterCode)> keyPress;
    // Up, Down, Page Up or Page Down without modifiers. When set, the box
    // takes these keys, so that nothing around it scrolls instead.
    std::function<void(int index, Step step)> step;
    // The user pastes the clipboard's text (Ctrl+V, Shift+Insert, the context
    // menu's Paste). True when the handler took the text; otherwise, or when
    // unset, the box pastes it at its cursor as any box does.
    std::function<bool(int index, const QString& text)> paste;
};

class LineBox final : public QLineEdit {
    Q_OBJECT

public:
    LineBox(const BoxHandlers* handlers, int index, QWidget* parent);

    // The element the box shows: its line, or -1 while it shows none. A box
    // may show one line after another as the sheet scrolls.
    int index() const noexcept { return index_; }
    void setIndex(int index) noexcept { index_ = index; }

    // Marks the box as holding a text it cannot take: a warning sign at its
    // left edge, drawn in the box's own text colour so that it shows on any
    // background and is a shape, not a colour; `why` becomes the box's
    // accessible description. An empty `why` takes the mark away.
    void setWarning(const QString& why);
    bool hasWarning() const noexcept { return !warning_.isEmpty(); }

    // A box that shows one line after another keeps no typing history of its
    // own, which would belong to whichever line it showed last: once given
    // the window's Undo and Redo, the keys go past it to the window, and its
    // context menu's Undo and Redo trigger these. A box never given them
    // undoes its own typing first, as any text box does.
    void setUndoActions(QAction* undo, QAction* redo);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void reportFocus();
    // Offers the clipboard's text to the paste handler; true when it took it.
    bool pasteTaken();

    const BoxHandlers* handlers_;
    int index_;
    bool focusAwaitsClick_ = false;
    // Set from a press that brought focus until the pointer moves past the
    // drag distance or the button is released.
    bool focusClickHeld_ = false;
    QPoint focusClickAt_;
    QString warning_;
    bool windowUndo_ = false;
    QPointer<QAction> undo_;
    QPointer<QAction> redo_;
};

// Scrolls the nearest scroll area around the widget so that all of it shows.
void scrollIntoView(QWidget* widget);

}  // namespace toolkit
