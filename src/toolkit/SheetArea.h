// A frameless area that scrolls its one widget vertically once that widget is
// taller than the area. It never scrolls sideways: the widget is kept as wide
// as the part of the area left of the scroll bar.
#pragma once

#include <QEvent>
#include <QScrollArea>

#include <functional>

namespace toolkit {

class SheetArea final : public QScrollArea {
    Q_OBJECT

public:
    explicit SheetArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lays the viewport out at once, without the frame it was made with,
        // so that widgets placed before the area is shown land where it will
        // show them.
        setViewportMargins(0, 0, 0, 0);
    }

    // Runs whenever the part of the widget in view may have changed size.
    std::function<void()> viewportResized;

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Resize && widget() != nullptr)
            widget()->resize(viewport()->width(), widget()->height());
        const bool handled = QScrollArea::viewportEvent(event);
        if (event->type() == QEvent::Resize && viewportResized) viewportResized();
        return handled;
    }
};

}  // namespace toolkit
