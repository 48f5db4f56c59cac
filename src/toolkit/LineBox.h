// A single-line text box that reports its events, with its line index, to
// handlers that it shares with the other boxes of its column.
#pragma once

#include <QLineEdit>

#include <functional>

namespace toolkit {

// The character code a key press carries for Escape.
inline constexpr int kEscapeCode = 27;

struct BoxHandlers {
    // The text changed, by the user or by setText; runs before setText returns.
    std::function<void(int index)> change;
    // The box gained focus, by Tab, by a click or from the program. For a click
    // it runs after the click has placed the cursor, so that a selection made
    // here is what the user sees.
    std::function<void(int index)> focus;
    // A key was pressed, with its character code (kEscapeCode for Escape, 0
    // for keys without a character).
    std::function<void(int index, int characterCode)> keyPress;
};

class LineBox final : public QLineEdit {
public:
    LineBox(const BoxHandlers* handlers, int index, QWidget* parent);

    int index() const noexcept { return index_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reportFocus();

    const BoxHandlers* handlers_;
    int index_;
    bool focusAwaitsClick_ = false;
};

// Scrolls the nearest scroll area around the widget so that all of it shows.
void scrollIntoView(QWidget* widget);

}  // namespace toolkit
