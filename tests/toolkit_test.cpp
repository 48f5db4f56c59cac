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

#include <algorithm>
#include <cstdlib>

namespace {

// A 16 x 16 picture and a 32 x 32 one of different colours.
QIcon twoPictures() {
    // Each picture is one flat colour, so the pixel at (8, 8) tells which one was used: red means
    // the 16 x 16 picture, blue the 32 x 32 one.
    QIcon icon;
    for (const auto& [size, colour] : {std::pair{16, Qt::red}, std::pair{32, Qt::blue}}) {
        QPixmap picture(size, size);
        picture.fill(colour);
        icon.addPixmap(picture);
    }
    return icon;
}

// A text box's panel drawn by `style` onto a window-coloured picture, at an
// offset from its corner as a box stands in its window.
QImage panelDrawnBy(const QStyle& style, const QStyleOptionFrame& frame, qreal ratio) {
    // The picture is 12 x 10 larger than the panel, and the panel is placed at (5, 4), which
    // leaves 5 px on the left and 7 on the right, 4 above and 6 below; an 81 x 28 box gives a 93 x
    // 38 picture.
    const QSize size = frame.rect.size() + QSize{12, 10};
    // The pixel size is scaled by the ratio and the device pixel ratio is set to match, so the
    // painter keeps working in unscaled coordinates; at ratio 2, a 93 x 38 picture holds 186 x 76
    // pixels.
    QImage drawn(size * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    // Both the expected picture and the proxy's picture start from the frame's Window colour, so
    // panels with partly transparent edges are compared as they would look on their window.
    drawn.fill(frame.palette.color(QPalette::Window));
    QPainter painter(&drawn);
    // Both drawings start with the same render hints, so any difference comes from how the panel
    // is drawn and not from the painter.
    painter.setRenderHint(QPainter::Antialiasing, false);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter);
    // The painter is ended before the image is returned, so every stroke is finished in the
    // picture that is handed back.
    painter.end();
    return drawn;
}

// The largest difference of any colour channel between two pictures of one
// size.
int largestDifference(const QImage& a, const QImage& b) {
    // `b` must be at least as large as `a`, because only `a`'s bounds are walked; callers compare
    // sizes first. A result of 0 means every pixel matches in all four channels, alpha included.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

QImage imageOf(const QIcon& icon, int size) {
    // Both sides are converted to Format_ARGB32, so QCOMPARE matches them pixel by pixel whatever
    // format each pixmap came back in.
    return icon.pixmap(QSize{size, size}).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Qt Test runs private slots in the order they are declared. The slots after
// the_application_style_keeps_the_chosen_style look up the QProxyStyle that it installed and fail
// their QVERIFY when it is missing.
class ToolkitTest final : public QObject {
    Q_OBJECT

private slots:
    void a_deferred_icon_is_made_once_on_first_use() {
        int made = 0;
        const QIcon icon = toolkit::deferredIcon([&made] {
            ++made;
            return twoPictures();
        });
        // The copy is taken before the icon is used. Because made ends at 1 and not 2 after both
        // are drawn, the copy shares the one icon that was made.
        const QIcon copy = icon;
        QCOMPARE(made, 0);
        // Whether the icon is null is expected to be answered without calling the maker.
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 0);
        // The icon asked for 16 gives red and the copy asked for 32 gives blue, so the made icon
        // keeps both of its pictures and not a single scaled one.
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
        // Only the Normal mode's sizes are given, so the Disabled mode reports no sizes, and
        // neither answer makes the icon.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
        QCOMPARE(made, 0);
        // Painting into a 32 x 32 area forces the icon to be made. The centre is expected to be
        // blue, drawn from the 32 x 32 picture.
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
        // The pixmap is asked for first, and asking makes the icon. Only once it is made is the
        // icon expected to be null; before that, isNull is answered without making it.
        QVERIFY(icon.pixmap(16).isNull());
        QVERIFY(icon.isNull());
    }

    // The style Qt chose stays the style; only its extension arrows wait.
    void the_application_style_keeps_the_chosen_style() {
        // The name is read before useApplicationStyle runs, so it records the style Qt chose and
        // not the proxy.
        const QString chosen = QApplication::style()->name();
        toolkit::useApplicationStyle();
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name(), chosen);
    }

    void standard_icons_are_the_chosen_styles_data() {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // Each pixmap is tried in both directions. SP_ArrowForward stands for the icons other than
        // the extension arrows.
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
        // The base style and the proxy are asked with the same option, which carries only the
        // direction, so any difference comes from the proxy.
        QStyleOption option;
        option.direction = direction;
        const auto which = static_cast<QStyle::StandardPixmap>(pixmap);
        const QIcon expected = proxy->baseStyle()->standardIcon(which, &option);
        const QIcon icon = proxy->standardIcon(which, &option);
        // A null expected icon would let the comparison below pass without checking anything.
        QVERIFY(!expected.isNull());
        for (const int size : {8, 16}) QCOMPARE(imageOf(icon, size), imageOf(expected, size));
    }

    // A text box's panel, drawn once and put down as a picture after that,
    // looks as the chosen style draws it, whatever its size, state,
    // colours and pixel ratio.
    void text_box_panels_look_as_the_chosen_style_draws_them_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<qreal>("ratio");
        // A panel that is not disabled carries Enabled and Sunken; the disabled row keeps only
        // Sunken.
        const int enabled = QStyle::State_Enabled | QStyle::State_Sunken;
        const int focused = enabled | QStyle::State_HasFocus;
        const QColor white(Qt::white), grey(0xE0, 0xE0, 0xE0);
        const QColor typed(0xFF, 0xFF, 0xC0), dark(0x1E, 0x1E, 0x1E), darkWindow(0x2B, 0x2B, 0x2B);
        QTest::newRow("a feet box") << QSize{81, 28} << enabled << white << grey << 1.0;
        QTest::newRow("a millimetres box") << QSize{105, 28} << enabled << white << grey << 1.0;
        QTest::newRow("the focused box") << QSize{81, 28} << focused << white << grey << 1.0;
        QTest::newRow("the typed box") << QSize{105, 28} << focused << typed << grey << 1.0;
        QTest::newRow("a disabled box")
            << QSize{49, 25} << int{QStyle::State_Sunken} << white << grey << 1.0;
        QTest::newRow("a dark box") << QSize{81, 28} << enabled << dark << darkWindow << 1.0;
        QTest::newRow("a dark focused box")
            << QSize{81, 28} << focused << dark << darkWindow << 1.0;
        // The rows at ratios 2 and 1.5 check that the kept picture fits each pixel ratio; at 1.5,
        // a 117 x 38 picture holds 176 x 57 pixels.
        QTest::newRow("twice the size") << QSize{81, 28} << focused << typed << grey << 2.0;
        QTest::newRow("one and a half") << QSize{105, 28} << enabled << white << grey << 1.5;
    }

    void text_box_panels_look_as_the_chosen_style_draws_them() {
        QFETCH(QSize, size);
        QFETCH(int, state);
        QFETCH(QColor, base);
        QFETCH(QColor, window);
        QFETCH(qreal, ratio);
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy != nullptr);
        QStyleOptionFrame frame;
        // The panel is placed at (5, 4), inside the margin that panelDrawnBy adds.
        frame.rect = QRect{QPoint{5, 4}, size};
        frame.state = QStyle::State(state);
        // The line width comes from the proxy's own metric, and the same frame goes to both
        // styles, so both draw the same frame width.
        frame.lineWidth = proxy->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame);
        frame.palette.setColor(QPalette::Base, base);
        frame.palette.setColor(QPalette::Window, window);
        const QImage expected = panelDrawnBy(*proxy->baseStyle(), frame, ratio);
        // The first drawing makes the picture, the second puts it down.
        for (int drawing = 0; drawing < 2; ++drawing) {
            const QImage drawn = panelDrawnBy(*proxy, frame, ratio);
            // Sizes are compared first because largestDifference reads `expected` at the
            // coordinates of `drawn`.
            QCOMPARE(drawn.size(), expected.size());
            QCOMPARE(largestDifference(drawn, expected), 0);
        }
    }

    void the_menu_bar_extension_shows_its_arrow() {
        QMenuBar bar;
        // The extension button is found under the object name Qt gives it inside a QMenuBar.
        auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension != nullptr);
        const QIcon expected = qobject_cast<QProxyStyle*>(QApplication::style())
                                   ->baseStyle()
                                   ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        // The menu bar's button is expected to show the base style's horizontal extension arrow,
        // even though the application style holds that arrow back.
        QCOMPARE(imageOf(extension->icon(), 16), imageOf(expected, 16));
    }
};

// QTEST_MAIN creates the QApplication before any slot runs, so QApplication::style() at the start
// is the platform's choice.
QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
