#include "toolkit/ApplicationStyle.h"

#include "toolkit/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace toolkit {
namespace {

class ApplicationStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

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
