// The window as a user meets it: real keystrokes and clicks on the offscreen
// platform, checked by what the boxes show.
#include "measure/measure.h"
#include "toolkit/controls.h"
#include "window/NumberFormat.h"
#include "window/frmMeasure.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

using Column = MeasureColumn;

namespace {

// Maps a column to the short lowercase name that highlighted() returns and that data rows compare
// with. Label leaves the switch and falls through to the final return, so it gives "label" as
// well.
QString columnName(Column column) {
    switch (column) {
        case Column::Feet:
            return QStringLiteral("feet");
        case Column::Inches:
            return QStringLiteral("inches");
        case Column::MM:
            return QStringLiteral("mm");
        case Column::NScaleM:
            return QStringLiteral("nScaleM");
        case Column::NScaleI:
            return QStringLiteral("nScaleI");
        case Column::Label:
            break;
    }
    return QStringLiteral("label");
}

// Leaves Round3Dec's string exactly as it comes, with no locale decimal sign put in. That matches
// the C locale that open() uses by default and that typing_converts_after_every_keystroke runs in.
QString written(double value) {
    return QString::fromStdString(measure::Round3Dec(value));
}

}  // namespace

// Registers MeasureColumn with the meta-type system so that QTest can carry it in a data column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(MeasureColumn)

class WindowTest : public QObject {
    Q_OBJECT

private:
    // The measure area alone, on a sheet of its own that outlives it.
    std::unique_ptr<Document> document;
    // Declared after document, so when the test object is destroyed the window goes first and
    // never outlives the sheet it was built on. open() keeps that same order by resetting it
    // before it replaces the document.
    std::unique_ptr<frmMeasure> window;

    // Builds a fresh sheet and window for the given locale and line limit. It waits first for the
    // window to be exposed and then for it to be active, because the focus and keystroke tests
    // need an active window. A failing QVERIFY here returns only from open(); the failure is still
    // recorded for the test.
    void open(const QLocale& locale = QLocale::c(), int maxLines = sheet::kMaxLines) {
        window.reset();
        document = std::make_unique<Document>(numberFormatOf(locale), maxLines);
        window = std::make_unique<frmMeasure>(*document, frmMeasure::UndoKeys::Own);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The box of the line where it stands now: nullptr while the line is out
    // of view.
    toolkit::LineBox* shownBox(Column column, int line) { return window->box(column, line); }

    // The box of the line, scrolled into view first as a user would.
    toolkit::LineBox* box(Column column, int line) {
        // box() returns nullptr for a line that is out of view, so the line is scrolled to first.
        // A caller can therefore always dereference the result.
        window->showLine(line);
        return window->box(column, line);
    }

    // Clicks into a box the way a user does; focus by click selects its text,
    // so what is typed replaces it.
    void typeInto(Column column, int line, const QString& text) {
        // Clicks the middle of the box. The click gives it focus and so selects its old text,
        // which the typed keys then replace.
        QLineEdit* target = box(column, line);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // Stops the test here if the click did not give this box the focus, since the keys below
        // would otherwise reach a different widget.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClicks(target, text);
    }

    // Only the five numeric columns, in kNumericColumns order (feet, inches, mm, nScaleM,
    // nScaleI), which is the order the data rows list them in. The label is left out.
    QStringList lineTexts(int line) {
        QStringList texts;
        for (Column column : kNumericColumns) texts << box(column, line)->text();
        return texts;
    }

    // The columns of a line shown in the highlight colour.
    QStringList highlighted(int line) {
        // A column counts as highlighted only when its background equals kHighlight exactly. The
        // list is empty when no box is highlighted, and follows column order when several are.
        QStringList columns;
        for (Column column : kNumericColumns)
            if (toolkit::background(box(column, line)) == frmMeasure::kHighlight)
                columns << columnName(column);
        return columns;
    }

    // True only when all five numeric boxes are empty and none is highlighted, and the label is
    // empty too. The label's background is never checked.
    bool lineIsBlankAndPlain(int line) {
        for (Column column : kNumericColumns)
            if (!box(column, line)->text().isEmpty() ||
                toolkit::background(box(column, line)) == frmMeasure::kHighlight)
                return false;
        return box(Column::Label, line)->text().isEmpty();
    }

    // Afterwards the line has mm as its source, showing 25.4 mm, 1.000 inch and so on, and its
    // label reads "note". The clearing tests use this as a known filled state.
    void fillLine(int line) {
        typeInto(Column::MM, line, QStringLiteral("25.4"));
        typeInto(Column::Label, line, QStringLiteral("note"));
    }

private slots:
    // QTest calls init before each test function and before each data row. Every case therefore
    // starts from a new C-locale window with sheet::kMaxLines as its limit.
    void init() { open(); }
    // Only the window is released. The document stays alive until the next open() replaces it.
    void cleanup() { window.reset(); }

    // ------------------------------------------------------------ converting a line

    void typing_converts_after_every_keystroke_data() {
        QTest::addColumn<Column>("source");
        QTest::addColumn<QString>("typed");
        // The expected texts of the line after the last keystroke, one for each numeric column.
        QTest::addColumn<QStringList>("shown");  // feet, inches, mm, nScaleM, nScaleI

        // 25.4 mm is exactly one inch, so feet shows 0.000 and inches 1.000. The source box keeps
        // its typed text without padding, while each converted box gets three decimals.
        QTest::newRow("an inch in millimetres")
            << Column::MM << "25.4" << QStringList{"0.000", "1.000", "25.4", "0.159", "0.006"};
        // 1000 mm is 39.370 inches, which shows as 3 feet with 3.370 inches left over.
        QTest::newRow("a metre") << Column::MM << "1000"
                                 << QStringList{"3.000", "3.370", "1000", "6.250", "0.246"};
        // The expected strings fix Round3Dec's form for a negative below one: no zero before the
        // point, so "-.159". A zero whole-foot part still shows as "0.000", not as a negative
        // zero.
        QTest::newRow("a negative inch")
            << Column::MM << "-25.4" << QStringList{"0.000", "-1.000", "-25.4", "-.159", "-.006"};
        // With feet as the source, inches is its partner and is never written, so it stays empty.
        // 10 feet gives 3048 mm.
        QTest::newRow("ten feet, inches left empty")
            << Column::Feet << "10" << QStringList{"10", "", "3048.000", "19.050", "0.750"};
        // Inches alone likewise leave the feet box empty. 30 inches is 762 mm.
        QTest::newRow("inches alone")
            << Column::Inches << "30" << QStringList{"", "30", "762.000", "4.762", "0.188"};
        // One N scale inch gives 4064.000 mm, which is 160 inches and so shows as 13 feet 4
        // inches.
        QTest::newRow("an N scale inch")
            << Column::NScaleI << "1" << QStringList{"13.000", "4.000", "4064.000", "25.400", "1"};
        QTest::newRow("ten feet in N scale millimetres")
            << Column::NScaleM << "19.05"
            << QStringList{"10.000", "0.000", "3048.000", "19.05", "0.750"};
        // 0.75 N scale inch comes to exactly 3048 mm, or 120 inches. The remainder is carried into
        // a whole foot, so the line shows 10 feet and 0 inches rather than 9 feet and 12 inches.
        QTest::newRow("whole feet never show as twelve inches")
            << Column::NScaleI << "0.75"
            << QStringList{"10.000", "0.000", "3048.000", "19.050", "0.75"};
        // The same carry for a negative length: -609.6 mm shows as -2 feet and 0.000 inches, never
        // as -1 foot and -12 inches.
        QTest::newRow("negative whole feet never show as twelve inches")
            << Column::NScaleI << "-0.15"
            << QStringList{"-2.000", "0.000", "-609.600", "-3.810", "-0.15"};
        // "1e3" is read as 1000, so the results equal those of the metre row, while the source
        // keeps its text "1e3".
        QTest::newRow("exponent") << Column::MM << "1e3"
                                  << QStringList{"3.000", "3.370", "1e3", "6.250", "0.246"};
        // A text that does not read as a number converts as zero. Every other box shows 0.000, and
        // the source keeps what the user typed.
        QTest::newRow("not a number counts as zero")
            << Column::NScaleM << "12 ft"
            << QStringList{"0.000", "0.000", "0.000", "12 ft", "0.000"};
        // 20000 N scale mm comes to 3,200,000 mm, which is 3,200,000,000 thousandths. That is more
        // than a signed 32-bit integer holds, and the row checks that the full value is still
        // written.
        QTest::newRow("beyond 32-bit thousandths")
            << Column::NScaleM << "20000"
            << QStringList{"10498.000", "8.252", "3200000.000", "20000", "787.402"};
    }

    void typing_converts_after_every_keystroke() {
        QFETCH(Column, source);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);

        const int line = 2;
        QLineEdit* target = box(source, line);
        // The box starts empty, so the click only gives it focus. There is no old text to select
        // and replace.
        QTest::mouseClick(target, Qt::LeftButton);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // Each character is sent as its own key event, one at a time, so the line can be
            // checked after every keystroke. toLatin1 only works because every typed row is plain
            // ASCII.
            QTest::keyClick(target, typed.at(i).toLatin1());
            // After each keystroke the line shows what the prefix converts to.
            const QString prefix = typed.left(i + 1);
            // The expected values are rebuilt for each prefix with the same measure functions. A
            // half-typed prefix such as "-" or "1e" is therefore checked as whatever readMeasure
            // makes of it.
            const double value = measure::readMeasure(prefix.toStdString());
            // A lone feet or inches source pairs with 0 for the other half, because that partner
            // box stays empty and an empty box reads as zero.
            const measure::LineValues expected =
                source == Column::MM        ? measure::lineFromMM(value)
                : source == Column::NScaleM ? measure::lineFromNScaleM(value)
                : source == Column::NScaleI ? measure::lineFromNScaleI(value)
                : source == Column::Feet    ? measure::lineFromFeetInches(value, 0)
                                            : measure::lineFromFeetInches(0, value);
            // The box being typed in always shows exactly what was typed; the window never
            // rewrites its source box.
            QCOMPARE(target->text(), prefix);
            // Only mm and N scale inches are checked after each key. All five columns are compared
            // after the last key.
            if (source != Column::MM) QCOMPARE(box(Column::MM, line)->text(), written(expected.mm));
            if (source != Column::NScaleI)
                QCOMPARE(box(Column::NScaleI, line)->text(), written(expected.nScaleI));
        }
        QCOMPARE(lineTexts(line), shown);
        // Only the source box carries the highlight.
        QCOMPARE(highlighted(line), QStringList{columnName(source)});
        // Typing in one line must leave every other starting line blank and unhighlighted.
        for (int other : {0, 1, 3, 4, 5})
            QVERIFY2(lineIsBlankAndPlain(other), qPrintable(QString::number(other)));
    }

    // Both texts are read together: 2 feet plus 30 inches is 54 inches, which is 1371.6 mm. Both
    // boxes keep what was typed, and the highlight goes to inches because it was typed last.
    void feet_and_inches_are_read_together() {
        typeInto(Column::Feet, 0, QStringLiteral("2"));
        typeInto(Column::Inches, 0, QStringLiteral("30"));
        QCOMPARE(lineTexts(0), (QStringList{"2", "30", "1371.600", "8.572", "0.338"}));
        QCOMPARE(highlighted(0), QStringList{"inches"});
    }

    void highlight_moves_to_the_new_source() {
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        QCOMPARE(lineTexts(0), (QStringList{"0.000", "1.000", "25.4", "0.159", "0.006"}));
        // The click selects "0.000", so "2" replaces it; the inches of the
        // earlier conversion count toward the total.
        typeInto(Column::Feet, 0, QStringLiteral("2"));
        // 2 feet plus the 1.000 inch left by the mm conversion is 25 inches, or 635 mm. The inches
        // box keeps 1.000 because feet and inches are never written from each other.
        QCOMPARE(lineTexts(0), (QStringList{"2", "1.000", "635.000", "3.969", "0.156"}));
        QCOMPARE(highlighted(0), QStringList{"feet"});
        // The old source goes back to the plain colour once it is no longer the source.
        QCOMPARE(toolkit::background(box(Column::MM, 0)), frmMeasure::kPlain);
    }

    // After Backspace the N scale inches box is empty and converts as zero. The emptied box keeps
    // both its highlight and its empty text.
    void emptying_a_source_box_converts_zero() {
        typeInto(Column::NScaleI, 1, QStringLiteral("1"));
        QTest::keyClick(box(Column::NScaleI, 1), Qt::Key_Backspace);
        QCOMPARE(lineTexts(1), (QStringList{"0.000", "0.000", "0.000", "0.000", ""}));
        QCOMPARE(highlighted(1), QStringList{"nScaleI"});
    }

    // Inches is typed first, so feet stays empty and receives the "3". Once feet is emptied again,
    // only the inch counts: 25.400 mm.
    void emptying_feet_keeps_the_inches_partner() {
        typeInto(Column::Inches, 1, QStringLiteral("1"));
        typeInto(Column::Feet, 1, QStringLiteral("3"));
        QTest::keyClick(box(Column::Feet, 1), Qt::Key_Backspace);
        QCOMPARE(lineTexts(1), (QStringList{"", "1", "25.400", "0.159", "0.006"}));
    }

    // A lone minus sign reads as zero, so every other column shows 0.000.
    void typing_a_sign_alone_converts_zero() {
        typeInto(Column::MM, 0, QStringLiteral("-"));
        QCOMPARE(lineTexts(0), (QStringList{"0.000", "0.000", "-", "0.000", "0.000"}));
    }

    // open() replaces the C-locale window with one whose number format comes from the German
    // locale.
    void comma_locale_reads_a_decimal_comma() {
        open(QLocale(QLocale::German, QLocale::Germany));
        typeInto(Column::MM, 0, QStringLiteral("25,4"));
        // Results are written with the comma too, so that they read back.
        QCOMPARE(lineTexts(0), (QStringList{"0,000", "1,000", "25,4", "0,159", "0,006"}));
        // In this locale "1.016" reads as 1016 mm, with the point taken as a group separator, and
        // that gives 6,350 N scale mm.
        typeInto(Column::MM, 1, QStringLiteral("1.016"));  // a group separator, not a point
        QCOMPARE(box(Column::NScaleM, 1)->text(), "6,350");
        typeInto(Column::MM, 2, QStringLiteral("-80"));
        // -80 mm gives -0.5 N scale mm, which is written in the small-negative form with a comma:
        // "-,500".
        QCOMPARE(box(Column::NScaleM, 2)->text(), "-,500");
    }

    // ------------------------------------------------------------ clearing

    void escape_clears_only_its_line() {
        fillLine(1);
        fillLine(2);
        typeInto(Column::Feet, 3, QStringLiteral("1"));
        txtFraction(QStringLiteral("3"), QStringLiteral("8"));
        QTest::keyClick(box(Column::Label, 2), Qt::Key_Escape);
        QVERIFY(lineIsBlankAndPlain(2));
        QCOMPARE(lineTexts(1), (QStringList{"0.000", "1.000", "25.4", "0.159", "0.006"}));
        QCOMPARE(highlighted(1), QStringList{"mm"});
        QCOMPARE(box(Column::Label, 1)->text(), "note");
        QCOMPARE(box(Column::Feet, 3)->text(), "1");
        // The fraction calculator is left alone as well.
        QCOMPARE(window->txtDecimal->text(), "0.375");
        // Escape clears the line and does not close or hide the window.
        QVERIFY(window->isVisible());
    }

    // The measure area alone takes the Undo and Redo keys itself: they go
    // through the sheet's steps, the box's own typing among them.
    void undo_keys_go_through_the_sheets_steps() {
        typeInto(Column::MM, 0, QStringLiteral("12"));
        typeInto(Column::Feet, 1, QStringLiteral("3"));
        QTest::keyClick(box(Column::Feet, 1), Qt::Key_Escape);
        QLineEdit* first = box(Column::MM, 0);
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::Feet, 1)->text(), "3");
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(lineIsBlankAndPlain(1));
        QCOMPARE(first->text(), "12");
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(lineIsBlankAndPlain(0));
        // Ctrl+Shift+Z redoes the typing of "12" and the conversion with it: 12 mm is 0.472 inch.
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(first->text(), "12");
        QCOMPARE(box(Column::Inches, 0)->text(), "0.472");
    }

    void escape_in_any_box_of_a_line_clears_it_data() {
        QTest::addColumn<Column>("column");
        // One row for each of the six columns, the label included.
        for (Column column : {Column::Feet, Column::Inches, Column::MM, Column::NScaleM,
                              Column::NScaleI, Column::Label})
            QTest::newRow(qPrintable(columnName(column))) << column;
    }

    void escape_in_any_box_of_a_line_clears_it() {
        QFETCH(Column, column);
        fillLine(4);
        QTest::keyClick(box(column, 4), Qt::Key_Escape);
        QVERIFY(lineIsBlankAndPlain(4));
        // Converting again after the clear works as before.
        typeInto(Column::MM, 4, QStringLiteral("25.4"));
        // 25.4 mm converts to 1.000 inch again, so the clear left the line able to convert.
        QCOMPARE(box(Column::Inches, 4)->text(), "1.000");
    }

    void clear_all_blanks_every_line_but_not_the_fraction() {
        // Every starting line gets 25.4 mm and a note before Clear All is pressed.
        for (int line = 0; line < window->lineCount(); ++line) fillLine(line);
        txtFraction(QStringLiteral("3"), QStringLiteral("8"));
        QTest::mouseClick(window->cmdClearAll, Qt::LeftButton);
        for (int line = 0; line < window->lineCount(); ++line) QVERIFY(lineIsBlankAndPlain(line));
        QCOMPARE(window->txtNumerator->text(), "3");
        QCOMPARE(window->txtDenominator->text(), "8");
        QCOMPARE(window->txtDecimal->text(), "0.375");
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        // A conversion after Clear All still works: 1000 mm shows as 3.000 feet.
        QCOMPARE(box(Column::Feet, 0)->text(), "3.000");
    }

    // ------------------------------------------------------------ focus

    void focus_selects_the_whole_text_data() {
        // Three ways the box can get the focus: Tab, a mouse click, and setFocus from code.
        QTest::addColumn<QString>("how");
        QTest::newRow("tab") << "tab";
        QTest::newRow("click") << "click";
        QTest::newRow("program") << "program";
    }

    void focus_selects_the_whole_text() {
        QFETCH(QString, how);
        // Feet keeps its typed "12.500" as it stands.
        typeInto(Column::Feet, 0, QStringLiteral("12.500"));
        QLineEdit* inches = box(Column::Inches, 0);
        // 12.5 feet plus 3.25 inches is 153.25 inches, or 3892.55 mm, so a fractional foot counts
        // in full.
        inches->setText(QStringLiteral("3.25"));  // converts, as typing would
        QCOMPARE(box(Column::MM, 0)->text(), "3892.550");
        typeInto(Column::Label, 0, QStringLiteral("shed"));

        if (how == "tab") {
            // The click on feet checks that a click selects its whole text. Tab then moves on to
            // inches, the next box in the tab order.
            QTest::mouseClick(box(Column::Feet, 0), Qt::LeftButton);
            QCOMPARE(box(Column::Feet, 0)->selectedText(), "12.500");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The click lands near the left edge rather than the middle, so the whole text is selected
        // wherever the click falls.
        if (how == "click") QTest::mouseClick(inches, Qt::LeftButton, {}, QPoint(3, 5));
        if (how == "program") inches->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), inches);
        QCOMPARE(inches->selectedText(), "3.25");
        // Because the whole text was selected, the typed "7" replaces "3.25".
        QTest::keyClicks(inches, "7");
        QCOMPARE(inches->text(), "7");
    }

    // Focus that comes back to a box, rather than moving to it, leaves its
    // text and cursor as the user left them.
    void focus_coming_back_keeps_the_typing_data() {
        QTest::addColumn<int>("reason");
        QTest::newRow("window activated again") << static_cast<int>(Qt::ActiveWindowFocusReason);
        QTest::newRow("popup closed") << static_cast<int>(Qt::PopupFocusReason);
        QTest::newRow("menu bar left") << static_cast<int>(Qt::MenuBarFocusReason);
    }

    // Sends a matching focus-out and focus-in pair with the given reason. If focus that comes back
    // selected the text, the "4" would replace "25." instead of being added to it.
    void focus_coming_back_keeps_the_typing() {
        QFETCH(int, reason);
        typeInto(Column::MM, 0, QStringLiteral("25."));
        QLineEdit* mm = box(Column::MM, 0);
        QFocusEvent out(QEvent::FocusOut, static_cast<Qt::FocusReason>(reason));
        QApplication::sendEvent(mm, &out);
        QFocusEvent in(QEvent::FocusIn, static_cast<Qt::FocusReason>(reason));
        QApplication::sendEvent(mm, &in);
        QTest::keyClicks(mm, "4");
        QCOMPARE(mm->text(), "25.4");
        // The text that was continued, 25.4 mm, converts to 1.000 inch.
        QCOMPARE(box(Column::Inches, 0)->text(), "1.000");
    }

    void switching_to_another_window_and_back_keeps_the_typing() {
        typeInto(Column::MM, 1, QStringLiteral("25."));
        // A second top-level window takes the activation away from the measure window.
        QWidget other;
        other.setWindowTitle(QStringLiteral("other program"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // window() gives the top-level widget, which is the one activated again.
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        // Activating the window again puts the focus back on the box it was in, and the typing
        // carries on from where it stopped.
        QCOMPARE(QApplication::focusWidget(), box(Column::MM, 1));
        QTest::keyClicks(box(Column::MM, 1), "4");
        QCOMPARE(box(Column::MM, 1)->text(), "25.4");
    }

    void context_menu_acts_on_the_selection() {
        // Shift+Left selects only the final "4" of "25.4", and the menu's Delete must remove just
        // that.
        typeInto(Column::MM, 2, QStringLiteral("25.4"));
        QLineEdit* mm = box(Column::MM, 2);
        QTest::keyClick(mm, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(mm->selectedText(), "4");
        const QPoint at = mm->rect().center();
        // The event holds the position both in box coordinates and in global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, mm->mapToGlobal(at));
        QApplication::sendEvent(mm, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* remove = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Delete")))
                remove = action;
        QVERIFY(remove != nullptr);
        menu->setActiveAction(remove);
        QTest::keyClick(menu, Qt::Key_Return);
        // Waits until the popup has closed before the box is read.
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(mm->text(), "25.");
        // A text change from the menu converts like typing does: 25 mm is 0.984 inch.
        QCOMPARE(box(Column::Inches, 2)->text(), "0.984");
    }

    // A press and release that moves less than the drag distance is a click,
    // and a click that brings focus selects the whole text.
    void a_click_that_moves_a_little_still_selects_all() {
        typeInto(Column::MM, 0, QStringLiteral("12.5"));
        // The focus is moved to feet first, so that the press on mm is one that brings the focus.
        QTest::mouseClick(box(Column::Feet, 0), Qt::LeftButton);
        QLineEdit* mm = box(Column::MM, 0);
        const QPoint press = mm->rect().center();
        // Each axis of the move stays at least one pixel below the drag distance, and at most 3 by
        // 1 pixels.
        const int slack = QApplication::startDragDistance() - 1;
        const QPoint release = press + QPoint(qMin(3, slack), qMin(1, slack));
        QTest::mousePress(mm, Qt::LeftButton, {}, press);
        QTest::mouseMove(mm, release);
        QTest::mouseRelease(mm, Qt::LeftButton, {}, release);
        // The press and release count as a click, so the whole "12.5" is selected.
        QCOMPARE(mm->selectedText(), "12.5");
        QTest::keyClicks(mm, "7");
        QCOMPARE(mm->text(), "7");
    }

    // A deliberate drag selects what it covers, as in any text box.
    void a_drag_into_a_box_selects_what_it_covers() {
        typeInto(Column::MM, 0, QStringLiteral("1234.5"));
        QLineEdit* mm = box(Column::MM, 0);
        // Puts the cursor at a position and returns the x of the middle of the cursor rectangle,
        // that is, the boundary before that character.
        const auto xBefore = [mm](int position) {
            mm->setCursorPosition(position);
            return mm->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        // Position 6 is the end of "1234.5" and position 3 is just before "4". Adding one pixel
        // puts each point just to the right of its boundary, so the drag covers "4.5".
        const int end = xBefore(6) + 1;
        const int middle = xBefore(3) + 1;
        const int y = mm->height() / 2;
        QTest::mouseClick(box(Column::Feet, 0), Qt::LeftButton);
        // The test only makes sense if the span is longer than the drag distance, so that the
        // press and move really make a drag.
        QVERIFY(end - middle > QApplication::startDragDistance());
        QTest::mousePress(mm, Qt::LeftButton, {}, QPoint(middle, y));
        // The pointer stops at the midpoint first, so the box sees a move while the button is held
        // before it reaches the end.
        QTest::mouseMove(mm, QPoint((end + middle) / 2, y));
        QTest::mouseMove(mm, QPoint(end, y));
        QTest::mouseRelease(mm, Qt::LeftButton, {}, QPoint(end, y));
        QCOMPARE(mm->selectedText(), "4.5");
    }

    void enter_in_a_box_clicks_no_button() {
        // The spies count every click of the two buttons, so an Enter that pressed either one
        // would show up here.
        QSignalSpy clearAll(window->cmdClearAll, &QPushButton::clicked);
        QSignalSpy add(window->cmdAdd, &QPushButton::clicked);
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        QTest::keyClick(box(Column::MM, 0), Qt::Key_Return);
        QTest::keyClick(box(Column::MM, 0), Qt::Key_Enter);
        QCOMPARE(clearAll.count(), 0);
        QCOMPARE(add.count(), 0);
        // The count is still the starting line count, so no line was added.
        QCOMPARE(window->lineCount(), sheet::kStartLines);
        // The conversion made before Enter was pressed is still in place.
        QCOMPARE(box(Column::Inches, 0)->text(), "1.000");
    }

    void initial_focus_and_position() {
        // When the window opens, the focus is on the feet box of the first line.
        QCOMPARE(QApplication::focusWidget(), box(Column::Feet, 0));
        // The window frame opens at the top-left corner of the screen's usable area.
        QCOMPARE(window->frameGeometry().topLeft(),
                 window->screen()->availableGeometry().topLeft());
    }

    void tab_walks_the_window_in_order() {
        // Accessible names count lines from 1, while box() counts from 0.
        QStringList expected;
        for (int line = 1; line <= 6; ++line)
            expected << QStringLiteral("Feet, line %1").arg(line)
                     << QStringLiteral("Inches, line %1").arg(line)
                     << QStringLiteral("Millimetres, line %1").arg(line);
        // After feet, inches and mm of each line, Tab walks the two N scale columns line by line,
        // then the information boxes.
        for (int line = 1; line <= 6; ++line)
            expected << QStringLiteral("N scale millimetres, line %1").arg(line)
                     << QStringLiteral("N scale inches, line %1").arg(line);
        for (int line = 1; line <= 6; ++line)
            expected << QStringLiteral("Information, line %1").arg(line);
        // Then the fraction boxes and the two buttons, and the walk wraps around to the first box
        // of the first line.
        expected << "Numerator"
                 << "Denominator"
                 << "Decimal"
                 << "Clear All"
                 << "Add Line"
                 << "Feet, line 1";
        // tabWalk returns the starting control plus one name for each press, so it needs one press
        // fewer than the number of expected names.
        QCOMPARE(tabWalk(static_cast<int>(expected.size()) - 1), expected);
    }

    // ------------------------------------------------------------ layout

    void controls_stand_as_laid_out_data() {
        QTest::addColumn<QString>("control");  // accessible name, or a label's caption
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");

        // Alignment is reduced to its horizontal part, so vertical flags never affect the
        // comparison. The buttons pass none, because only labels and line boxes have their
        // alignment compared.
        const auto row = [](const char* name, QRect twips, Qt::Alignment align, bool bold,
                            bool italic) {
            QTest::newRow(name) << QString::fromUtf8(name) << twips
                                << static_cast<int>(align & Qt::AlignHorizontal_Mask) << bold
                                << italic;
        };
        // Header captions such as "Fraction:" and ":Decimal" are found by their label text, and
        // the boxes by their accessible names.
        row("Fraction:", {2160, 120, 1335, 375}, Qt::AlignRight, true, true);
        row("Numerator", {3480, 120, 735, 375}, Qt::AlignHCenter, false, false);
        row("/", {4200, 120, 230, 375}, Qt::AlignHCenter, true, false);
        row("Denominator", {4440, 120, 735, 375}, Qt::AlignHCenter, false, false);
        row("=", {5280, 120, 225, 375}, Qt::AlignHCenter, true, false);
        row("Decimal", {5640, 120, 735, 375}, Qt::AlignHCenter, false, false);
        row(":Decimal", {6360, 120, 1335, 375}, Qt::AlignLeft, true, true);
        row("Clear All", {9960, 120, 1215, 375}, {}, true, false);
        row("Add Line", {11400, 120, 1455, 375}, {}, true, false);
        row("Prototype Measures", {480, 600, 4455, 375}, Qt::AlignHCenter, true, false);
        row("NScale", {5640, 600, 3135, 375}, Qt::AlignHCenter, true, false);
        row("Information", {9120, 600, 3735, 375}, Qt::AlignHCenter, true, false);
        row("Feet", {480, 1080, 1215, 375}, Qt::AlignRight, true, false);
        row("Inches", {1920, 1080, 1215, 375}, Qt::AlignRight, true, false);
        row("Label", {9120, 1080, 3735, 375}, Qt::AlignHCenter, true, false);
        row("inches", {7560, 1080, 1215, 375}, Qt::AlignRight, true, false);
        row("Feet, line 1", {480, 1440, 1215, 420}, Qt::AlignRight, false, false);
        row("Inches, line 1", {1920, 1440, 1215, 420}, Qt::AlignRight, false, false);
        row("Millimetres, line 1", {3360, 1440, 1575, 420}, Qt::AlignRight, false, false);
        row("N scale millimetres, line 1", {5640, 1440, 1575, 420}, Qt::AlignRight, false, false);
        row("N scale inches, line 1", {7560, 1440, 1215, 420}, Qt::AlignRight, false, false);
        row("Information, line 1", {9120, 1440, 3735, 420}, Qt::AlignLeft, false, false);
        row("Feet, line 6", {480, 3840, 1215, 420}, Qt::AlignRight, false, false);
        row("Information, line 6", {9120, 3840, 3735, 420}, Qt::AlignLeft, false, false);
        row("N scale inches, line 4", {7560, 2880, 1215, 420}, Qt::AlignRight, false, false);
    }

    // Every control is checked against its place, its font and its alignment. Boxes must also
    // start empty and show no placeholder.
    void controls_stand_as_laid_out() {
        QFETCH(QString, control);
        QFETCH(QRect, twips);
        QFETCH(int, alignment);
        QFETCH(bool, bold);
        QFETCH(bool, italic);

        QWidget* widget = findControl(control);
        QVERIFY2(widget != nullptr, qPrintable(control));
        const QRect expected =
            toolkit::rectFromTwips(twips.x(), twips.y(), twips.width(), twips.height());
        // The position is mapped to window coordinates, because the line boxes sit inside the
        // scroll area and not directly on the window.
        const QRect actual{widget->mapTo(window.get(), QPoint{}), widget->size()};
        QCOMPARE(actual, expected);
        QCOMPARE(widget->font().bold(), bold);
        QCOMPARE(widget->font().italic(), italic);
        QCOMPARE(widget->font().pointSize(), 12);
        // "MS Sans Serif" where it is installed, else the platform's own font.
        const QString family =
            QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                ? QStringLiteral("MS Sans Serif")
                : QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        // Only line boxes are checked for empty text and an empty placeholder.
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(static_cast<int>(box->alignment() & Qt::AlignHorizontal_Mask), alignment);
            QVERIFY(box->text().isEmpty());
            QVERIFY(box->placeholderText().isEmpty());
        }
    }

    void the_two_millimetre_captions() {
        // The exact caption text is pinned as the window shows it, for both millimetre columns.
        QCOMPARE(window->lblMM->text(), "milimeters");
        QCOMPARE(window->lblNScaleM->text(), "milimeters");
        QCOMPARE(window->lblMM->geometry(), toolkit::rectFromTwips(3360, 1080, 1575, 375));
        QCOMPARE(window->lblNScaleM->geometry(), toolkit::rectFromTwips(5640, 1080, 1575, 375));
    }

    // The title, the start-up size in pixels, the window grey, the green of the decimal box and
    // the white of a plain box.
    void window_caption_size_and_colours() {
        QCOMPARE(window->windowTitle(), "Velmora");
        QCOMPARE(window->size(), QSize(880, 294));
        QCOMPARE(toolkit::background(window.get()), toolkit::bgr(224, 224, 224));
        QCOMPARE(toolkit::background(window->txtDecimal), toolkit::bgr(192, 255, 192));
        QCOMPARE(toolkit::background(box(Column::NScaleM, 0)), toolkit::bgr(255, 255, 255));
        // Caption labels keep their text readable on their fill.
        const QPalette caption = window->lblValues->palette();
        // The text and fill of the values caption must differ in grey level by more than 60, so
        // that it stays readable.
        QVERIFY(qAbs(qGray(caption.color(QPalette::Window).rgb()) -
                     qGray(caption.color(QPalette::WindowText).rgb())) > 60);
        const QImage picture = window->grab().toImage();
        // A pixel near the bottom-left corner of the 294-pixel-high window shows the window grey,
        // not some other fill.
        QCOMPARE(picture.pixelColor(2, 290), QColor(224, 224, 224));
    }

    // ------------------------------------------------------------ fraction calculator

    // The wiring of the calculator: both boxes read their whole texts as
    // the line boxes do (a text that is no number counts as 0), no result
    // without a usable denominator, the quotient written with three
    // decimals. (The arithmetic's own cases are the measure tests'.)
    void fraction_shows_the_quotient_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("decimal");
        // 3 divided by 8 shows as 0.375.
        QTest::newRow("three eighths") << "3"
                                       << "8"
                                       << "0.375";
        // An empty denominator gives no result at all: the decimal box stays empty.
        QTest::newRow("empty denominator") << "1"
                                           << ""
                                           << "";
        // A zero denominator also gives an empty decimal.
        QTest::newRow("zero denominator") << "1"
                                          << "0"
                                          << "";
        QTest::newRow("unreadable denominator") << "1"
                                                << "abc"
                                                << "";
        // An empty numerator counts as zero, so 0 divided by 4 gives "0.000" rather than an empty
        // box.
        QTest::newRow("empty numerator") << ""
                                         << "4"
                                         << "0.000";
        // "3/4" is not read as a fraction. It counts as zero, so the quotient is 0.000.
        QTest::newRow("a fraction is no number") << "3/4"
                                                 << "2.5"
                                                 << "0.000";
        // "2.5mm" does not read as a number, so the denominator counts as zero and there is no
        // result.
        QTest::newRow("a unit is no number") << "3"
                                             << "2.5mm"
                                             << "";
    }

    // Each row types both texts through the keyboard and then compares the decimal box with the
    // expected text.
    void fraction_shows_the_quotient() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, decimal);
        txtFraction(numerator, denominator);
        QCOMPARE(window->txtDecimal->text(), decimal);
    }

    // The numerator is 3 and the denominator starts empty.
    void fraction_updates_on_every_keystroke() {
        txtFraction(QStringLiteral("3"), QString());
        QCOMPARE(window->txtDecimal->text(), "");
        QTest::keyClick(window->txtDenominator, '1');
        // 3 divided by 1.
        QCOMPARE(window->txtDecimal->text(), "3.000");
        QTest::keyClick(window->txtDenominator, '6');
        // 3 divided by 16 is 0.1875.
        QCOMPARE(window->txtDecimal->text(), "0.188");
        QTest::mouseClick(window->txtNumerator, Qt::LeftButton);
        QCOMPARE(window->txtNumerator->selectedText(), "3");
        QTest::keyClick(window->txtNumerator, '5');
        // 5 divided by 16 is 0.3125. Both quotients are exact halves at the third decimal, and the
        // expected 0.188 and 0.312 each go to the even last digit.
        QCOMPARE(window->txtDecimal->text(), "0.312");
        QTest::keyClick(window->txtNumerator, Qt::Key_Backspace);
        // With the numerator emptied, 0 divided by 16 gives 0.000.
        QCOMPARE(window->txtDecimal->text(), "0.000");
        // Nothing reads the decimal box, and no line changes.
        QTest::mouseClick(window->txtDecimal, Qt::LeftButton);
        // The decimal box accepts typing, but what is typed there is never read back into the
        // fraction or the lines.
        QTest::keyClicks(window->txtDecimal, "9");
        QCOMPARE(window->txtDecimal->text(), "9");
        for (int line = 0; line < window->lineCount(); ++line) QVERIFY(lineIsBlankAndPlain(line));
    }

    // ------------------------------------------------------------ adding lines

    void add_line_places_the_line_below_and_grows_the_window() {
        // The frame height before the add, to measure the growth against.
        const int height = window->frameGeometry().height();
        clickAdd();
        QCOMPARE(window->lineCount(), 7);
        // Each added line makes the window frame 32 pixels taller.
        QCOMPARE(window->frameGeometry().height(), height + 32);
        for (Column column : {Column::Feet, Column::Inches, Column::MM, Column::NScaleM,
                              Column::NScaleI, Column::Label}) {
            QCOMPARE(toolkit::topTwips(box(column, 6)), 4320.0);
            QCOMPARE(toolkit::leftTwips(box(column, 6)), toolkit::leftTwips(box(column, 0)));
            QCOMPARE(box(column, 6)->size(), box(column, 0)->size());
            QVERIFY(box(column, 6)->isVisible());
        }
        clickAdd();
        // The eighth line is 480 twips further down, at 4800.
        QCOMPARE(toolkit::topTwips(box(Column::Feet, 7)), 4800.0);
        QCOMPARE(window->frameGeometry().height(), height + 64);
        // Accessible names keep counting from 1 for added lines.
        QCOMPARE(box(Column::Label, 7)->accessibleName(), "Information, line 8");
        QCOMPARE(box(Column::MM, 7)->alignment(), box(Column::MM, 0)->alignment());
        QCOMPARE(box(Column::MM, 7)->font(), box(Column::MM, 0)->font());
        // The window grew to hold the new lines, so the sheet has nothing to scroll.
        QVERIFY(window->sheetArea->verticalScrollBar()->maximum() == 0);
    }

    // ------------------------------------------------------------ the window's size

    void a_larger_window_fills_with_lines_and_widens_the_notes_data() {
        QTest::addColumn<int>("wider");   // pixels past the start-up width
        QTest::addColumn<int>("taller");  // pixels past the start-up height
        QTest::addColumn<int>("lines");   // the lines the sheet then holds
        QTest::addColumn<int>("note");    // the notes' width, in pixels

        // The start-up view holds six lines of 28 pixels, 32 apart, in 198.
        QTest::newRow("start-up") << 0 << 0 << 6 << 249;
        // A seventh line needs 6 × 32 + 28 = 220 pixels, which is 22 more than 198, so 21 more
        // pixels are not enough.
        QTest::newRow("a line short by a pixel") << 0 << 21 << 6 << 249;
        QTest::newRow("room for one more") << 0 << 22 << 7 << 249;
        // 320 more pixels is room for ten more lines of 32, which makes 16.
        QTest::newRow("ten lines taller") << 0 << 320 << 16 << 249;
        // The extra width all goes to the notes: 249 + 300 = 549.
        QTest::newRow("wider") << 300 << 0 << 6 << 549;
        // 198 + 700 = 898 pixels hold n lines while (n − 1) × 32 + 28 ≤ 898, which gives 28. The
        // notes become 249 + 1000 = 1249 pixels wide.
        QTest::newRow("both") << 1000 << 700 << 28 << 1249;
    }

    void a_larger_window_fills_with_lines_and_widens_the_notes() {
        QFETCH(int, wider);
        QFETCH(int, taller);
        QFETCH(int, lines);
        QFETCH(int, note);
        const QSize start = window->size();
        QCOMPARE(start, QSize(880, 294));
        // The geometry of the mm box before the resize, to check afterwards that it has not moved.
        const QRect mmBox = box(Column::MM, 0)->geometry();
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        // Resizing the window adds lines until its height is filled.
        window->resize(start + QSize(wider, taller));
        QCOMPARE(window->lineCount(), lines);
        // Every line in view, and no scroll bar beside lines that fit.
        QVERIFY(!window->sheetArea->verticalScrollBar()->isVisible());
        for (int line = 0; line < lines; ++line)
            QVERIFY2(isShownInSheet(shownBox(Column::Label, line)),
                     qPrintable(QString::number(line)));
        // The notes take the width; every other box stays where it was.
        for (QWidget* column : {static_cast<QWidget*>(box(Column::Label, lines - 1)),
                                findControl("Label"), findControl("Information")})
            QCOMPARE(column->width(), note);
        QCOMPARE(box(Column::MM, 0)->geometry(), mmBox);
        // Text typed before the resize is still there afterwards.
        QCOMPARE(box(Column::MM, 0)->text(), "25.4");
        // Made small again, the window keeps its lines; they scroll.
        window->resize(start);
        // Shrinking the window removes no lines. The extra lines scroll instead.
        QCOMPARE(window->lineCount(), lines);
        QCOMPARE(box(Column::Label, 0)->width(), 249);
        // The check is retried while events are processed, since the scroll bar may only appear
        // after the resize has been handled.
        QTRY_COMPARE(window->sheetArea->verticalScrollBar()->isVisible(), lines > 6);
    }

    void add_line_still_grows_a_filled_window() {
        // 100 more pixels give 298, and 8 × 32 + 28 = 284 fits while 9 × 32 + 28 = 316 does not,
        // so 9 lines.
        window->resize(window->width(), window->height() + 100);
        const int filled = window->lineCount();
        QCOMPARE(filled, 9);
        const int height = window->height();
        clickAdd();
        QCOMPARE(window->lineCount(), filled + 1);
        // Add Line still grows the window by 32 pixels even after a resize has filled it.
        QCOMPARE(window->height(), height + 32);
        QVERIFY(!window->sheetArea->verticalScrollBar()->isVisible());
    }

    // A few pixels less than the lines' margin under them leave the lines in
    // view: no scroll bar for lines that all fit.
    void no_scroll_bar_beside_lines_that_fit() {
        // 198 − 8 = 190 pixels still hold the 188 that six lines need.
        window->resize(window->width(), window->height() - 8);
        QCOMPARE(window->lineCount(), 6);
        QVERIFY(isShownInSheet(shownBox(Column::MM, 5)));
        QVERIFY(!window->sheetArea->verticalScrollBar()->isVisible());
    }

    // ------------------------------------------------------------ colours

    void a_light_desktop_keeps_the_window_colours() {
        const QPalette system = QApplication::palette();
        // The default test palette counts as light.
        QVERIFY(!window->colours().dark);
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        txtFraction(QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(toolkit::background(window.get()), 0x00E0E0E0u);
        QCOMPARE(toolkit::background(window->txtDecimal), 0x00C0FFC0u);
        QCOMPARE(toolkit::background(box(Column::MM, 0)), frmMeasure::kHighlight);
        QCOMPARE(toolkit::background(box(Column::Feet, 0)), frmMeasure::kPlain);
        // The highlight and plain colours are pinned to fixed values.
        QCOMPARE(frmMeasure::kHighlight, 0x00C0FFFFu);
        QCOMPARE(frmMeasure::kPlain, 0x00FFFFFFu);
        // The fraction caption and the values caption take their fills from roles of the desktop
        // palette.
        QCOMPARE(window->lblFraction->palette().color(QPalette::Window).rgb(),
                 system.color(QPalette::Midlight).rgb());
        QCOMPARE(window->lblValues->palette().color(QPalette::Window),
                 system.color(QPalette::Highlight));
        QCOMPARE(window->lblValues->palette().color(QPalette::WindowText),
                 system.color(QPalette::HighlightedText));
        // Boxes without a colour of their own keep the desktop's.
        QCOMPARE(box(Column::MM, 1)->palette().color(QPalette::Base), system.color(QPalette::Base));
        QCOMPARE(box(Column::MM, 1)->palette().color(QPalette::Text), system.color(QPalette::Text));
    }

    void a_dark_desktop_gets_readable_dark_colours_data() {
        QTest::addColumn<QPalette>("desktop");
        // A dark palette set role by role.
        QPalette adwaita;  // the colours of a common dark desktop theme
        adwaita.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        adwaita.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC));
        adwaita.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
        adwaita.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEC));
        adwaita.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        adwaita.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEC));
        adwaita.setColor(QPalette::Midlight, QColor(0xB0, 0xB0, 0xB0));
        adwaita.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
        adwaita.setColor(QPalette::HighlightedText, Qt::white);
        QTest::newRow("Adwaita dark") << adwaita;
        // A copy of the dark palette with pure black and white and a cyan highlight.
        QPalette black = adwaita;  // a high-contrast one
        black.setColor(QPalette::Window, Qt::black);
        black.setColor(QPalette::WindowText, Qt::white);
        black.setColor(QPalette::Base, Qt::black);
        black.setColor(QPalette::Highlight, QColor(0x00, 0xFF, 0xFF));
        black.setColor(QPalette::HighlightedText, Qt::black);
        QTest::newRow("black") << black;
    }

    void a_dark_desktop_gets_readable_dark_colours() {
        QFETCH(QPalette, desktop);
        // The application palette is swapped in only while the window is built, then restored for
        // the tests that follow. The checks below therefore see the colours the window chose when
        // it was built.
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(desktop);
        open();
        QApplication::setPalette(saved);
        QVERIFY(window->colours().dark);
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        typeInto(Column::MM, 2, QStringLiteral("abc"));
        typeInto(Column::Label, 1, QStringLiteral("note"));
        txtFraction(QStringLiteral("1"), QStringLiteral("2"));

        // Every text and the background it stands on, as the window shows them.
        struct Pair {
            QString what;
            QColor text, background;
        };
        std::vector<Pair> pairs;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // A label that does not fill its own background shows on its parent, so the parent's
            // colour counts as its background.
            const QWidget* behind = label->autoFillBackground() ? label : label->parentWidget();
            pairs.push_back({label->text(), label->palette().color(QPalette::WindowText),
                             behind->palette().color(behind->backgroundRole())});
        }
        for (toolkit::LineBox* shown : window->findChildren<toolkit::LineBox*>()) {
            // Only line boxes in view are checked; boxes of scrolled-away lines do not count.
            if (!shown->isVisible()) continue;
            pairs.push_back({shown->accessibleName(), shown->palette().color(QPalette::Text),
                             shown->palette().color(QPalette::Base)});
        }
        for (QPushButton* button : window->findChildren<QPushButton*>())
            pairs.push_back({button->text(), button->palette().color(QPalette::ButtonText),
                             button->palette().color(QPalette::Button)});
        // There must be more than 40 pairs, so the collection really found the window's controls.
        QVERIFY(pairs.size() > 40);
        for (const Pair& pair : pairs) {
            const double ratio = contrast(pair.text, pair.background);
            // 4.5:1 is the WCAG minimum contrast for normal text.
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                    .arg(pair.what, pair.text.name(), pair.background.name())
                                    .arg(ratio)));
            // Dark counterparts: no light box or label on the dark desktop.
            QVERIFY2(pair.background.lightness() < 128, qPrintable(pair.what));
        }
        // The roles stay apart: the typed length, the converted ones, a blank
        // box and the fraction's result each have their own colour.
        const QList<toolkit::BgrColor> roles = {toolkit::background(box(Column::MM, 0)),
                                                toolkit::background(box(Column::Feet, 0)),
                                                toolkit::background(window->txtDecimal)};
        // The typed source, a converted box and the fraction's result each use a different
        // background colour.
        QCOMPARE(QSet<toolkit::BgrColor>(roles.begin(), roles.end()).size(), 3);
    }

    void added_line_starts_empty_and_plain() {
        // 19.05 N scale mm is 10 feet.
        typeInto(Column::NScaleM, 0, QStringLiteral("19.05"));
        clickAdd();
        // The new line starts blank and plain, even while another line has a highlighted source.
        QVERIFY(lineIsBlankAndPlain(6));
        QVERIFY(toolkit::background(box(Column::NScaleM, 6)) != frmMeasure::kHighlight);
        QCOMPARE(lineTexts(0), (QStringList{"10.000", "0.000", "3048.000", "19.05", "0.750"}));
        QCOMPARE(highlighted(0), QStringList{"nScaleM"});
    }

    void added_line_behaves_like_the_first_six() {
        clickAdd();
        clickAdd();
        typeInto(Column::MM, 7, QStringLiteral("25.4"));
        QCOMPARE(lineTexts(7), (QStringList{"0.000", "1.000", "25.4", "0.159", "0.006"}));
        QCOMPARE(highlighted(7), QStringList{"mm"});
        QVERIFY(lineIsBlankAndPlain(6));
        typeInto(Column::Feet, 7, QStringLiteral("2"));
        // 2 feet plus the 1.000 inch left by the mm conversion is 25 inches, or 635 mm.
        QCOMPARE(box(Column::MM, 7)->text(), "635.000");
        QTest::mouseClick(box(Column::MM, 7), Qt::LeftButton);
        // A click brings the focus and selects the whole text in an added line too.
        QCOMPARE(box(Column::MM, 7)->selectedText(), "635.000");
        QTest::keyClick(box(Column::NScaleI, 7), Qt::Key_Escape);
        QVERIFY(lineIsBlankAndPlain(7));
        fillLine(6);
        // Clear All reaches added lines as well as the starting six.
        QTest::mouseClick(window->cmdClearAll, Qt::LeftButton);
        QVERIFY(lineIsBlankAndPlain(6));
    }

    void tab_walks_added_lines_in_order() {
        clickAdd();
        box(Column::MM, 5)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(tabWalk(5), (QStringList{"Millimetres, line 6", "Feet, line 7", "Inches, line 7",
                                          "Millimetres, line 7", "N scale millimetres, line 1",
                                          "N scale inches, line 1"}));
        box(Column::NScaleI, 5)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(tabWalk(3), (QStringList{"N scale inches, line 6", "N scale millimetres, line 7",
                                          "N scale inches, line 7", "Information, line 1"}));
        box(Column::Label, 5)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(tabWalk(2),
                 (QStringList{"Information, line 6", "Information, line 7", "Numerator"}));
    }

    void window_stops_at_the_screen_and_the_sheet_scrolls() {
        const int available = window->screen()->availableGeometry().height();
        int clicks = 0;
        // Lines are added as long as one more 32-pixel step still fits the screen. The click count
        // guards against a loop that never ends.
        while (window->frameGeometry().height() + 32 <= available) {
            clickAdd();
            ++clicks;
            QVERIFY(clicks < 1000);
        }
        // Up to that point the window grew instead of scrolling.
        QVERIFY(window->sheetArea->verticalScrollBar()->maximum() == 0);
        const int capped = window->frameGeometry().height();
        // Twenty more lines go beyond the screen. The window stops growing, and the sheet scrolls
        // instead.
        for (int more = 0; more < 20; ++more) clickAdd();
        QVERIFY(window->frameGeometry().height() <= available);
        QVERIFY(window->frameGeometry().height() >= capped);
        QScrollBar* bar = window->sheetArea->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTRY_VERIFY(bar->isVisible());

        // The newest line was scrolled into view and can be typed into.
        const int last = window->lineCount() - 1;
        // The newest line was scrolled into view and can be typed into: 10 feet is 3048 mm.
        QVERIFY(isShownInSheet(shownBox(Column::Feet, last)));
        typeInto(Column::Feet, last, QStringLiteral("10"));
        QCOMPARE(box(Column::MM, last)->text(), "3048.000");

        // Going back to the first line by keyboard brings it into view.
        box(Column::MM, last)->setFocus(Qt::OtherFocusReason);
        // With the sheet scrolled to the end, the first line has no box in view.
        QVERIFY(!isShownInSheet(shownBox(Column::Feet, 0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // N scale millimetres, line 1
        QVERIFY(isShownInSheet(shownBox(Column::NScaleM, 0)));
        // And a far line focused from the program is scrolled to as well.
        box(Column::Label, last - 1)->setFocus(Qt::OtherFocusReason);
        // A far line that gets the focus from code is scrolled into view as well.
        QVERIFY(isShownInSheet(shownBox(Column::Label, last - 1)));
    }

    void the_sheet_never_scrolls_sideways() {
        growUntilTheSheetScrolls();
        QScrollBar* bar = window->sheetArea->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QWidget* viewport = window->sheetArea->viewport();
        const QPoint centre = viewport->rect().center();
        // The deltas are a sideways step each way and a mixed sideways and downward turn.
        for (const QPoint delta : {QPoint(-120, 0), QPoint(120, 0), QPoint(-480, -40)}) {
            QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint{}, delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            // Each box's left edge must still match its column header's after every wheel turn.
            for (Column column : {Column::Feet, Column::Label})
                QCOMPARE(
                    toolkit::leftTwips(box(column, 0)),
                    toolkit::leftTwips(findControl(column == Column::Feet ? "Feet" : "Label")));
        }
        // There is nothing to scroll sideways.
        QCOMPARE(window->sheetArea->horizontalScrollBar()->maximum(), 0);
        // The rightmost boxes end left of the scroll bar.
        const QLineEdit* note = box(Column::Label, 0);
        // The right edge of the notes box ends inside the viewport, left of the scroll bar.
        QVERIFY(note->mapTo(viewport, QPoint(note->width(), 0)).x() <= viewport->width());
    }

    void arrow_and_page_keys_move_between_lines_data() {
        QTest::addColumn<Column>("column");
        // A negative from counts back from the last line: -1 is the last line and -2 the one
        // before it.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        // The move counted in whole lines.
        QTest::addColumn<int>("pages");  // the move, in pages; 0 for a line
        QTest::addColumn<int>("lines");

        // Down moves one line.
        QTest::newRow("down") << Column::MM << 3 << int(Qt::Key_Down) << 0 << 1;
        QTest::newRow("up") << Column::Feet << 3 << int(Qt::Key_Up) << 0 << -1;
        // At either end the focus stays where it was.
        QTest::newRow("up at the first line") << Column::NScaleI << 0 << int(Qt::Key_Up) << 0 << 0;
        QTest::newRow("down at the last line")
            << Column::Label << -1 << int(Qt::Key_Down) << 0 << 0;
        // A page is as many lines as the view holds.
        QTest::newRow("page down") << Column::Inches << 0 << int(Qt::Key_PageDown) << 1 << 0;
        QTest::newRow("page up") << Column::NScaleM << 40 << int(Qt::Key_PageUp) << -1 << 0;
        QTest::newRow("page down near the end")
            << Column::MM << -2 << int(Qt::Key_PageDown) << 1 << 0;
        QTest::newRow("page up near the start")
            << Column::MM << 1 << int(Qt::Key_PageUp) << -1 << 0;
        // The information column moves between lines too.
        QTest::newRow("information column") << Column::Label << 10 << int(Qt::Key_Down) << 0 << 1;
    }

    void arrow_and_page_keys_move_between_lines() {
        QFETCH(Column, column);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, pages);
        QFETCH(int, lines);
        growUntilTheSheetScrolls();
        // Forty more lines give room for a whole page in both directions.
        for (int more = 0; more < 40; ++more) clickAdd();
        const int last = window->lineCount() - 1;
        if (from < 0) from += window->lineCount();

        const QWidget* viewport = window->sheetArea->viewport();
        // n lines fill n × 32 − 4 pixels, so adding 4 before dividing counts a last line whose
        // 4-pixel gap does not fit.
        const int inView = (viewport->height() + 4) / 32;
        QVERIFY(inView >= 2);
        const int expected = std::clamp(from + lines + pages * inView, 0, last);

        const QString shown =
            column == Column::Label ? QStringLiteral("a note") : QStringLiteral("12.5");
        // The target is given text beforehand, so that the selection on arrival can be checked.
        box(column, expected)->setText(shown);
        box(column, from)->setFocus(Qt::OtherFocusReason);
        // The scroll position before the key, to check that a key which moves nothing scrolls
        // nothing.
        const int scrolled = window->sheetArea->verticalScrollBar()->value();
        QTest::keyClick(box(column, from), static_cast<Qt::Key>(key));
        // The focus moves to the box in the same column of the target line, and that box is in
        // view.
        QCOMPARE(QApplication::focusWidget(), shownBox(column, expected));
        QVERIFY(isShownInSheet(shownBox(column, expected)));
        if (expected == from) QCOMPARE(window->sheetArea->verticalScrollBar()->value(), scrolled);
        // A numeric box the key moves to selects its whole text, so a typed key replaces it. The
        // label column is not checked for this.
        if (column != Column::Label) {
            QCOMPARE(box(column, expected)->selectedText(), shown);
            QTest::keyClicks(box(column, expected), "7");
            QCOMPARE(box(column, expected)->text(), "7");
        }
    }

    void the_focused_box_stays_in_view_when_the_window_shrinks() {
        growUntilTheSheetScrolls();
        const int last = window->lineCount() - 1;
        // The last line is focused while the sheet is scrolled to show it.
        box(Column::MM, last)->setFocus(Qt::OtherFocusReason);
        window->resize(window->width(), window->height() - 100);
        // After the window shrinks by 100 pixels, the focused box must come back into view, which
        // may take some event processing.
        QTRY_VERIFY(isShownInSheet(shownBox(Column::MM, last)));
    }

    void add_line_is_disabled_at_the_limit() {
        // A limit of 9 leaves room for three lines beyond the starting six.
        open(QLocale::c(), 9);
        clickAdd();
        clickAdd();
        QVERIFY(window->cmdAdd->isEnabled());
        clickAdd();
        QCOMPARE(window->lineCount(), 9);
        // The button is disabled once the line count reaches the limit.
        QVERIFY(!window->cmdAdd->isEnabled());
        // A click on the disabled button adds nothing.
        clickAdd();
        QCOMPARE(window->lineCount(), 9);
        typeInto(Column::MM, 8, QStringLiteral("25.4"));
        // The line at the limit converts like any other.
        QCOMPARE(box(Column::Inches, 8)->text(), "1.000");
    }

private:
    void txtFraction(const QString& numerator, const QString& denominator) {
        QTest::mouseClick(window->txtNumerator, Qt::LeftButton);
        // Ctrl+A and Delete empty the box whatever the click selected. An empty text then types
        // nothing and leaves the box empty.
        QTest::keyClick(window->txtNumerator, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->txtNumerator, Qt::Key_Delete);
        QTest::keyClicks(window->txtNumerator, numerator);
        // The denominator is cleared and typed the same way, after the numerator.
        QTest::mouseClick(window->txtDenominator, Qt::LeftButton);
        QTest::keyClick(window->txtDenominator, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->txtDenominator, Qt::Key_Delete);
        QTest::keyClicks(window->txtDenominator, denominator);
    }

    void clickAdd() { QTest::mouseClick(window->cmdAdd, Qt::LeftButton); }

    // The contrast of two colours as WCAG 2 counts it, from 1 to 21.
    static double contrast(const QColor& one, const QColor& other) {
        // Relative luminance: each sRGB channel is linearised, then the channels are weighted by
        // their green, red and blue shares.
        const auto luminance = [](const QColor& color) {
            const auto channel = [](double value) {
                return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
                   0.0722 * channel(color.blueF());
        };
        const double a = luminance(one), b = luminance(other);
        // The lighter luminance is always the numerator, so the order of the arguments does not
        // matter. Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }

    // Adds lines until one more would pass the screen, then ten more, so that the sheet must
    // scroll. Fails if it does not.
    void growUntilTheSheetScrolls() {
        const int available = window->screen()->availableGeometry().height();
        while (window->frameGeometry().height() + 32 <= available) clickAdd();
        for (int more = 0; more < 10; ++more) clickAdd();
        QVERIFY(window->sheetArea->verticalScrollBar()->maximum() > 0);
    }

    // The accessible names of the focused control and of the next `presses`
    // controls that Tab moves to.
    QStringList tabWalk(int presses) {
        // The focused control is listed first, so the result holds presses + 1 names.
        QStringList names{QApplication::focusWidget()->accessibleName()};
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->accessibleName();
        }
        return names;
    }

    QWidget* findControl(const QString& name) {
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->accessibleName() == name) return child;
            if (auto* label = qobject_cast<QLabel*>(child); label && label->text() == name)
                return label;
        }
        return nullptr;
    }

    // A line out of view has no box, so nullptr counts as not shown. Otherwise the box must lie
    // wholly inside the viewport.
    bool isShownInSheet(QWidget* widget) {
        if (widget == nullptr) return false;
        const QWidget* viewport = window->sheetArea->viewport();
        const QRect inViewport{widget->mapTo(viewport, QPoint{}), widget->size()};
        return viewport->rect().contains(inViewport);
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
