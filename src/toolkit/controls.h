// Positions in twips within the window's client area, backgrounds as
// 0x00BBGGRR colours, and selections: what the window's handlers ask of boxes,
// labels, buttons and the window itself.
#pragma once

#include "toolkit/units.h"

#include <QLineEdit>
#include <QWidget>

namespace toolkit {

// The widget whose top-left corner positions are measured from. Controls
// with no client area among their ancestors measure from their window.
class ClientArea : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Top and left of a control, measured from the top-left corner of its
// client area, whatever widgets stand in between.
double topTwips(const QWidget* control);
double leftTwips(const QWidget* control);
void setTopTwips(QWidget* control, double twips);
void setLeftTwips(QWidget* control, double twips);
void setGeometryTwips(QWidget* control, double left, double top, double width, double height);

// The window's height including its frame. A window keeps its frame, so
// setting a taller outer height makes the client area taller by as much.
double outerHeightTwips(const QWidget* window);
void setOuterHeightTwips(QWidget* window, double twips);
// Places the window's frame on the screen.
void moveWindowTwips(QWidget* window, double left, double top);

// The background of a box or a window: the palette role it is painted with.
// Setting the colour it already has does nothing, so repeated writes stay cheap.
void setBackground(QWidget* control, BgrColor color);
BgrColor background(const QWidget* control);
// Gives the control back the background (and text colour) its parent and the
// platform give it.
void resetBackground(QWidget* control);

// Selects `length` characters from `start` (0 is before the first).
void setSelection(QLineEdit* box, int start, int length);

}  // namespace toolkit
