// The window on the screen it opens on, whatever that screen's size and
// scale: the whole frame within the screen's room, with and without the
// Compare Scales panel, and every box still in reach. CTest runs it on
// laptop screens at one and two times the scale.
#include "main_window_harness.h"
#include "window/CompareScales.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

class WindowFitTest : public QObject, private MainWindowHarness {
    Q_OBJECT

    QRect room() const { return window->screen()->availableGeometry(); }

    void verifyOnScreen(const char* what) {
        QTRY_VERIFY2(room().contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1: frame %2,%3 %4x%5 beyond %6x%7")
                                    .arg(QLatin1String(what))
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(room().width())
                                    .arg(room().height())));
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void the_window_fits_the_screen() {
        verifyOnScreen("at start");
        // The title bar's row is the screen's first.
        QCOMPARE(window->frameGeometry().topLeft(), room().topLeft());
        typeInto(MeasureColumn::Feet, 0, QStringLiteral("40"));
        QCOMPARE(measures()->box(MeasureColumn::MM, 0)->text(), QStringLiteral("12192.000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTRY_VERIFY(window->findChild<CompareScalesPanel*>()->isVisible());
        verifyOnScreen("with Compare Scales");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        verifyOnScreen("after Compare Scales");
    }

    // Narrower than the measure area's design, the sheet scrolls sideways to
    // the box that takes the focus, as far as its cursor.
    void every_box_is_in_reach() {
        auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
        if (room().width() >= measures()->minimumWidth()) {
            // Wide enough: the measure area is the window's, whole.
            QCOMPARE(window->centralWidget(), measures());
            QCOMPARE(measures()->width(), measures()->minimumWidth());
            return;
        }
        QVERIFY(area != nullptr);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        for (const MeasureColumn column : {MeasureColumn::Label, MeasureColumn::Feet}) {
            QLineEdit* target = measures()->box(column, 1);
            target->setFocus(Qt::TabFocusReason);
            // Where typing goes shows.
            QTRY_VERIFY(
                QRect(QPoint(), area->viewport()->size())
                    .contains(target->mapTo(
                        area->viewport(),
                        target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center())));
        }
    }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
