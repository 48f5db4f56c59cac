// A frameless area that scrolls its one widget vertically once that widget is
// taller than the area.
#pragma once

#include <QScrollArea>

namespace toolkit {

class SheetArea final : public QScrollArea {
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
};

}  // namespace toolkit
