/*
 * Converts between twips measured from a control's client area and Qt's pixels relative to the
 * parent, and sets palette backgrounds with a readable text colour. Reads map the control's origin
 * into the nearest ClientArea or window. Writes map the wanted client point back into the parent
 * before moving the control. Window heights add or take away the frame's height.
 */
#include "toolkit/controls.h"

#include <QPalette>
#include <QWindow>

namespace toolkit {
namespace {

// Line edits paint their field with Base, so that role holds a box's background; every other
// control uses Window.
QPalette::ColorRole backgroundRole(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) != nullptr ? QPalette::Base : QPalette::Window;
}

const QWidget* clientAreaOf(const QWidget* control) {
    const QWidget* area = control;
    // The climb stops at the first window, so a control outside any ClientArea measures from its
    // window, and a control that is itself an area or a window is at (0, 0).
    while (!area->isWindow() && qobject_cast<const ClientArea*>(area) == nullptr)
        area = area->parentWidget();
    return area;
}

QPoint clientPosition(const QWidget* control) {
    const QWidget* area = clientAreaOf(control);
    return area == control ? QPoint{} : control->mapTo(area, QPoint{});
}

// Where a client position lies in the control's parent.
QPoint inParent(const QWidget* control, QPoint client) {
    const QWidget* parent = control->parentWidget();
    if (parent == nullptr) return client;
    const QWidget* area = clientAreaOf(parent);
    return area == parent ? client : parent->mapFrom(area, client);
}

int frameHeight(const QWidget* window) {
    return window->frameGeometry().height() - window->height();
}

}  // namespace

double topTwips(const QWidget* control) {
    return twipsFromPixels(clientPosition(control).y());
}

double leftTwips(const QWidget* control) {
    return twipsFromPixels(clientPosition(control).x());
}

void setTopTwips(QWidget* control, double twips) {
    // Only the vertical coordinate is replaced: 300 twips gives 20 pixels, and x is recomputed
    // from the current place so the control does not move sideways.
    const QPoint client{clientPosition(control).x(), pixelsFromTwips(twips)};
    control->move(control->x(), inParent(control, client).y());
}

void setLeftTwips(QWidget* control, double twips) {
    const QPoint client{pixelsFromTwips(twips), clientPosition(control).y()};
    control->move(inParent(control, client).x(), control->y());
}

void setGeometryTwips(QWidget* control, double left, double top, double width, double height) {
    const QRect client = rectFromTwips(left, top, width, height);
    control->setGeometry(QRect{inParent(control, client.topLeft()), client.size()});
}

double outerHeightTwips(const QWidget* window) {
    return twipsFromPixels(window->height() + frameHeight(window));
}

void setOuterHeightTwips(QWidget* window, double twips) {
    // For example, 4500 twips is 300 pixels; with a 30-pixel frame the client height becomes 270.
    const int client = pixelsFromTwips(twips) - frameHeight(window);
    window->resize(window->width(), client);
}

void moveWindowTwips(QWidget* window, double left, double top) {
    const QPoint frame{pixelsFromTwips(left), pixelsFromTwips(top)};
    window->move(frame);
    // Before a window is mapped Qt takes a move to where it already believes
    // the window stands for no move, and the window manager then places it
    // anywhere; the native window is asked for its frame's place outright.
    if (QWindow* native = window->windowHandle()) native->setFramePosition(frame);
}

void setBackground(QWidget* control, BgrColor color) {
    const QPalette::ColorRole role = backgroundRole(control);
    const QColor wanted = toQColor(color);
    if (control->palette().color(role) == wanted) return;
    QPalette palette = control->palette();
    palette.setColor(role, wanted);
    // Keep the text readable on the new colour whatever the desktop's theme.
    const QColor text = qGray(wanted.rgb()) >= 128 ? Qt::black : Qt::white;
    // For example, yellow (255,255,0) grays to 215, which is at least 128, so its text turns
    // black; the text role set is the one that goes with the background role.
    palette.setColor(role == QPalette::Base ? QPalette::Text : QPalette::WindowText, text);
    control->setPalette(palette);
    // A widget paints its Window colour behind itself only while auto-fill is on.
    if (role == QPalette::Window) control->setAutoFillBackground(true);
}

BgrColor background(const QWidget* control) {
    const QColor color = control->palette().color(backgroundRole(control));
    return bgr(color.red(), color.green(), color.blue());
}

void resetBackground(QWidget* control) {
    // Only a palette set on the control itself is undone; an untouched control keeps what it
    // already inherits.
    if (!control->testAttribute(Qt::WA_SetPalette)) return;
    control->setPalette(QPalette());
    if (backgroundRole(control) == QPalette::Window) control->setAutoFillBackground(false);
}

void setSelection(QLineEdit* box, int start, int length) {
    box->setSelection(start, length);
}

}  // namespace toolkit
