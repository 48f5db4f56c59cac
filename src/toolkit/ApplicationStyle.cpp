#include "toolkit/ApplicationStyle.h"

#include "toolkit/DeferredIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <cmath>

namespace toolkit {
namespace {

// The key of a text box's panel as the style draws it from the option: its
// size, the device's pixel ratio, its state and the colours a panel and its
// frame are drawn in. None when a picture of the panel would not put down
// the same pixels: through a transform other than a move, at a fractional
// pixel ratio (whose antialiased edges fall elsewhere), or with an opacity
// or a composition that would change how the picture is put down.
QString panelKey(const QStyleOptionFrame& frame, const QPainter& painter) {
    const QBrush& base = frame.palette.brush(QPalette::Base);
    if (base.style() != Qt::SolidPattern || painter.device() == nullptr ||
        painter.device()->devicePixelRatio() != std::floor(painter.device()->devicePixelRatio()) ||
        painter.transform().type() > QTransform::TxTranslate ||
        painter.transform().dx() != std::floor(painter.transform().dx()) ||
        painter.transform().dy() != std::floor(painter.transform().dy()) ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    QString key = QStringLiteral("velmora-panel-%1x%2@%3-%4-%5-%6-%7-%8-%9")
                      .arg(frame.rect.width())
                      .arg(frame.rect.height())
                      .arg(painter.device()->devicePixelRatio())
                      .arg(static_cast<int>(frame.state))
                      .arg(frame.lineWidth)
                      .arg(frame.midLineWidth)
                      .arg(static_cast<int>(frame.direction))
                      .arg(static_cast<int>(frame.features))
                      .arg(static_cast<int>(frame.frameShape));
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Window, QPalette::Highlight, QPalette::Shadow, QPalette::Dark,
          QPalette::Mid, QPalette::Light, QPalette::Midlight, QPalette::Button, QPalette::Text})
        key += u'-' + QString::number(frame.palette.color(role).rgba(), 16);
    return key;
}

class ApplicationStyle final : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const QString key = element == PE_PanelLineEdit && frame != nullptr && painter != nullptr
                                ? panelKey(*frame, *painter)
                                : QString();
        if (key.isEmpty() || frame->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A window of text boxes of a few sizes draws the same panel again
        // and again, an antialiased rounded frame each time; drawn once as a
        // picture, each box puts the picture down.
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            const qreal ratio = painter->device()->devicePixelRatio();
            panel = QPixmap(frame->rect.size() * ratio);
            panel.setDevicePixelRatio(ratio);
            panel.fill(Qt::transparent);
            QStyleOptionFrame at(*frame);
            at.rect.moveTo(0, 0);
            QPainter drawing(&panel);
            drawing.setRenderHints(painter->renderHints());
            drawing.setFont(painter->font());
            QProxyStyle::drawPrimitive(element, &at, &drawing, widget);
            drawing.end();
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(frame->rect.topLeft(), panel);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton &&
            which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The arrow points the way the layout runs; that is all it needs to
        // know of the option and the widget, which may be gone by then.
        const Qt::LayoutDirection direction = option != nullptr ? option->direction
                                              : widget != nullptr
                                                  ? widget->layoutDirection()
                                                  : QGuiApplication::layoutDirection();
        const QPointer<QStyle> base = baseStyle();
        return deferredIcon([base, which, direction] {
            if (base.isNull()) return QIcon{};
            QStyleOption arrow;
            arrow.direction = direction;
            return base->standardIcon(which, &arrow, nullptr);
        });
    }
};

}  // namespace

void useApplicationStyle() {
    if (!qApp->styleSheet().isEmpty()) return;
    // The proxy takes the current style over, so the application keeps it
    // rather than deleting it.
    QApplication::setStyle(new ApplicationStyle(QApplication::style()));
}

}  // namespace toolkit

#include "ApplicationStyle.moc"
