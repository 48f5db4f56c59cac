// Icons made on first use, and the application's style around the style Qt
// chose.
#include "toolkit/ApplicationStyle.h"
#include "toolkit/DeferredIcon.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

namespace {

// A 16 x 16 picture and a 32 x 32 one of different colours.
QIcon twoPictures() {
    QIcon icon;
    for (const auto& [size, colour] : {std::pair{16, Qt::red}, std::pair{32, Qt::blue}}) {
        QPixmap picture(size, size);
        picture.fill(colour);
        icon.addPixmap(picture);
    }
    return icon;
}

QImage imageOf(const QIcon& icon, int size) {
    return icon.pixmap(QSize{size, size}).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class ToolkitTest final : public QObject {
    Q_OBJECT

private slots:
    void a_deferred_icon_is_made_once_on_first_use() {
        int made = 0;
        const QIcon icon = toolkit::deferredIcon([&made] {
            ++made;
            return twoPictures();
        });
        const QIcon copy = icon;
        QCOMPARE(made, 0);
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 0);
        QCOMPARE(imageOf(icon, 16).pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(imageOf(copy, 32).pixelColor(8, 8), QColor(Qt::blue));
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        QCOMPARE(made, 1);
    }

    void given_sizes_are_known_before_the_icon_is_made() {
        int made = 0;
        const QIcon icon = toolkit::deferredIcon(
            [&made] {
                ++made;
                return twoPictures();
            },
            {{16, 16}, {32, 32}});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
        QCOMPARE(made, 0);
        QImage drawn(32, 32, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        icon.paint(&painter, drawn.rect());
        painter.end();
        QCOMPARE(made, 1);
        QCOMPARE(drawn.pixelColor(16, 16), QColor(Qt::blue));
    }

    void a_deferred_icon_of_nothing_is_null_once_made() {
        const QIcon icon = toolkit::deferredIcon([] { return QIcon{}; });
        QVERIFY(icon.pixmap(16).isNull());
        QVERIFY(icon.isNull());
    }

    // The style Qt chose stays the style; only its extension arrows wait.
    void the_application_style_keeps_the_chosen_style() {
        const QString chosen = QApplication::style()->name();
        toolkit::useApplicationStyle();
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name(), chosen);
    }

    void standard_icons_are_the_chosen_styles_data() {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const char* way = direction == Qt::LeftToRight ? "left to right" : "right to left";
            QTest::addRow("horizontal extension, %s", way)
                << int{QStyle::SP_ToolBarHorizontalExtensionButton} << direction;
            QTest::addRow("vertical extension, %s", way)
                << int{QStyle::SP_ToolBarVerticalExtensionButton} << direction;
            QTest::addRow("another icon, %s", way) << int{QStyle::SP_ArrowForward} << direction;
        }
    }

    void standard_icons_are_the_chosen_styles() {
        QFETCH(int, pixmap);
        QFETCH(Qt::LayoutDirection, direction);
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy != nullptr);
        QStyleOption option;
        option.direction = direction;
        const auto which = static_cast<QStyle::StandardPixmap>(pixmap);
        const QIcon expected = proxy->baseStyle()->standardIcon(which, &option);
        const QIcon icon = proxy->standardIcon(which, &option);
        QVERIFY(!expected.isNull());
        for (const int size : {8, 16}) QCOMPARE(imageOf(icon, size), imageOf(expected, size));
    }

    void the_menu_bar_extension_shows_its_arrow() {
        QMenuBar bar;
        auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension != nullptr);
        const QIcon expected = qobject_cast<QProxyStyle*>(QApplication::style())
                                   ->baseStyle()
                                   ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QCOMPARE(imageOf(extension->icon(), 16), imageOf(expected, 16));
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
