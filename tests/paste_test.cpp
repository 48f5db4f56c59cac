// Pasting into the sheet: a column of lines, tab-separated rows from a
// spreadsheet or from Copy Sheet, the sheet's bound, a single line as any
// box pastes it, and Undo Paste. The clipboard, keystrokes, clicks and the
// context menu on the offscreen platform.
#include "main_window_harness.h"
#include "sheet/model.h"
#include "toolkit/controls.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Column = MeasureColumn;

// Registers the enum with Qt's meta-type system so the data tables can hold a MeasureColumn column
// and QFETCH can read it back; without it, addColumn<MeasureColumn> would not compile.
Q_DECLARE_METATYPE(MeasureColumn)

class PasteTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    // A line's six texts as its boxes show them, joined by "|".
    QString shown(int line) {
        QStringList texts;
        // The order is Feet, Inches, MM, NScaleM, NScaleI, Label, so an expected string such as
        // "0.000|3.937|100|0.625|0.025|" reads in that order, and a trailing empty field is an
        // empty note.
        for (Column column : {Column::Feet, Column::Inches, Column::MM, Column::NScaleM,
                              Column::NScaleI, Column::Label}) {
            const QLineEdit* target = box(column, line);
            // A box out of view returns a readable text instead of failing here, so the QCOMPARE
            // that uses it shows which line was missing rather than dereferencing null.
            if (target == nullptr) return QStringLiteral("line %1 is not in view").arg(line + 1);
            texts << target->text();
        }
        return texts.join(u'|');
    }

    // The line's source is highlighted and its other numeric boxes are
    // plain; a line without a source has no box highlighted.
    void expectHighlight(int line) {
        // When the line has no source, the optional is empty and `source == column` is false for
        // every column, so every numeric box must then be plain.
        const std::optional<Column> source = measures()->sourceOf(line);
        for (Column column : kNumericColumns) {
            const toolkit::BgrColor colour = toolkit::background(box(column, line));
            if (source == column)
                QCOMPARE(colour, frmMeasure::kHighlight);
            else
                QVERIFY2(colour != frmMeasure::kHighlight,
                         qPrintable(QStringLiteral("line %1, column %2 is highlighted")
                                        .arg(line + 1)
                                        .arg(indexOf(column))));
        }
    }

    // Puts `text` on the clipboard and pastes it into the box as a user
    // would: a click into the box, then the keys or the context menu's Paste.
    void paste(Column column, int line, const QString& text,
               const QString& how = QStringLiteral("Ctrl+V")) {
        QApplication::clipboard()->setText(text);
        QLineEdit* target = box(column, line);
        // The click gives the box focus, so the key clicks or the context menu event that follow
        // reach this box.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        pasteClipboard(target, how);
    }

    void pasteClipboard(QLineEdit* target, const QString& how) {
        // Only the exact strings "Ctrl+V" and "Shift+Insert" choose keys; any other text, such as
        // "context menu", takes the menu route.
        if (how == QLatin1String("Ctrl+V")) {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("Shift+Insert")) {
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            const QPoint at = target->rect().center();
            // The event is delivered synchronously with sendEvent; the code then expects the box's
            // menu to be the active popup widget once the call returns.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu != nullptr, "no context menu");
            QAction* pasteAction = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QLatin1String("&Paste"))) pasteAction = action;
            QVERIFY2(pasteAction != nullptr, "no Paste in the context menu");
            // The test fails here if Paste is disabled, rather than triggering an action that
            // would do nothing.
            QVERIFY(pasteAction->isEnabled());
            pasteAction->trigger();
            // Closing the menu after triggering it leaves no popup open for the steps or tests
            // that follow.
            menu->close();
        }
    }

    // The text of the message box the window opened, closed after reading;
    // empty when there is none.
    QString takeMessage() {
        // Relies on the window's message box being the active modal widget when the paste returns;
        // an empty QString matches the data rows that expect no message.
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message == nullptr) return {};
        const QString text = message->text();
        message->close();
        return text;
    }

    // A window whose sheet holds at most maxLines lines.
    void openWithBound(int maxLines) {
        // The harness's window is destroyed before the new one is built, so two windows never
        // exist at once.
        window.reset();
        // The C locale keeps '.' as the decimal point the expected texts use; maxLines is the
        // sheet's bound.
        window = std::make_unique<MainWindow>(*settings, QLocale::c(), maxLines);
        window->show();
        // Waiting until the window is exposed and active makes sure the simulated clicks and keys
        // reach its boxes.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

private slots:
    // Each test starts from the harness's fresh window and ends with it torn down.
    void init() { start(); }
    void cleanup() { finish(); }

    // ------------------------------------------------------------ the text

    void pasted_text_splits_into_rows_and_cells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("LF") << "1\n2\n3" << QStringList{"1", "2", "3"};
        // A CR directly before LF is dropped with it, and a final line end makes no empty row
        // after it.
        QTest::newRow("CRLF, the last line ended") << "1\r\n2\r\n3\r\n"
                                                   << QStringList{"1", "2", "3"};
        QTest::newRow("an empty line inside") << "1\n\n3\n" << QStringList{"1", "", "3"};
        QTest::newRow("cells") << "1\t\tnote\n\t2\n" << QStringList{"1,,note", ",2"};
        // Only the CR of a CRLF is removed; a lone CR inside a line is kept in the cell.
        QTest::newRow("a CR inside a line stays") << "1\r2\n" << QStringList{"1\r2"};
        // A single line end still gives one row, with one empty cell, while empty text gives no
        // rows at all.
        QTest::newRow("a line end alone") << "\n" << QStringList{""};
        QTest::newRow("nothing") << "" << QStringList{};
        // A cell that opens with a quote and closes with one at its end may hold tabs and line
        // ends, and a doubled quote inside it becomes one quote.
        QTest::newRow("a quoted cell holds a tab, a line end and a quote")
            << "\"a\tb\nc \"\"d\"\"\"\t2\n"
            << QStringList{"a\tb\nc \"d\",2"};
        QTest::newRow("a quoted cell at the end, CRLF") << "1\t\"x\"\r\n2\r\n"
                                                        << QStringList{"1,x", "2"};
        QTest::newRow("quotes that close before other text stay as they stand")
            << "\"Big Boy\" loco\t3\n"
            << QStringList{"\"Big Boy\" loco,3"};
        // Because the quote never closes, the tab and the line end keep their usual meaning, so
        // "4" still makes its own row.
        QTest::newRow("a quote never closed stays as it stands") << "\"open\t3\n4\n"
                                                                 << QStringList{"\"open,3", "4"};
        QTest::newRow("a tab at the end gives an empty cell") << "1\t" << QStringList{"1,"};
    }

    void pasted_text_splits_into_rows_and_cells() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        // The returned string_views are read inside the loop, while both utf8 and storage are
        // still in scope.
        const std::string utf8 = text.toStdString();
        QStringList split;
        std::string storage;
        for (const std::vector<std::string_view>& row : sheet::splitPasted(utf8, storage)) {
            QStringList cells;
            for (const std::string_view cell : row)
                cells << QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
            // Cells are joined with ',' for comparison, so a row with one empty cell gives "" and
            // the row "1\t" gives "1,".
            split << cells.join(u',');
        }
        QCOMPARE(split, rows);
    }

    // ------------------------------------------------------------ a column

    void a_column_of_millimetres_fills_the_lines_below_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+V, LF") << "Ctrl+V"
                                    << "100\n200\n300\n";
        QTest::newRow("Shift+Insert, CRLF") << "Shift+Insert"
                                            << "100\r\n200\r\n300\r\n";
        QTest::newRow("context menu, no final line end") << "context menu"
                                                         << "100\n200\n300";
    }

    void a_column_of_millimetres_fills_the_lines_below() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        paste(Column::MM, 0, text, how);
        // 100 mm is 3.937 inches and less than a foot, so feet show 0.000; the N scale numbers
        // follow 1:160, since 100 / 160 = 0.625 mm and 0.625 / 25.4 ≈ 0.025 in.
        QCOMPARE(shown(0), "0.000|3.937|100|0.625|0.025|");
        QCOMPARE(shown(1), "0.000|7.874|200|1.250|0.049|");
        QCOMPARE(shown(2), "0.000|11.811|300|1.875|0.074|");
        for (int line = 0; line < 3; ++line) {
            QCOMPARE(measures()->sourceOf(line), Column::MM);
            expectHighlight(line);
        }
        QCOMPARE(shown(3), "|||||");
        // The sheet starts with six lines here, and three rows pasted from the first line fit
        // inside them, so the count stays unchanged.
        QCOMPARE(measures()->lineCount(), 6);
        QCOMPARE(window->undoAction->text(), "Undo Paste");
        // A paste that fits the sheet opens no message box.
        QCOMPARE(takeMessage(), QString());
        // Nothing of the text went into the box itself: one undo takes it all.
        QTest::keyClick(box(Column::MM, 0), Qt::Key_Z, Qt::ControlModifier);
        // A single Ctrl+Z blanks all three pasted lines at once.
        for (int line = 0; line < 3; ++line) QCOMPARE(shown(line), "|||||");
    }

    void a_column_pasted_near_the_end_grows_the_sheet() {
        // The four rows land on lines with indices 4 to 7, past the sixth line, so the sheet grows
        // from 6 to 8 lines.
        paste(Column::MM, 4, QStringLiteral("10\n20\n30\n40\n"));
        QCOMPARE(measures()->lineCount(), 8);
        QCOMPARE(box(Column::MM, 4)->text(), "10");
        QCOMPARE(shown(7), "0.000|1.575|40|0.250|0.010|");
        QCOMPARE(box(Column::MM, 7)->accessibleName(), "Millimetres, line 8");
        expectHighlight(7);
        QVERIFY(measures()->cmdAdd->isEnabled());
        QCOMPARE(takeMessage(), QString());
    }

    void a_column_past_the_bound_stops_there_and_says_how_many_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("two left out")
            << 5 << "2 lines were not pasted: a sheet holds at most 8 lines.";
        QTest::newRow("one left out")
            << 4 << "One line was not pasted: a sheet holds at most 8 lines.";
        QTest::newRow("none left out") << 3 << QString();
    }

    void a_column_past_the_bound_stops_there_and_says_how_many() {
        QFETCH(int, rows);
        QFETCH(QString, message);
        // With a bound of 8 and the paste starting at index 5, only indices 5, 6 and 7 fit: 5 rows
        // leave 2 out, 4 rows leave 1 out (spelled "One"), and 3 rows leave none out and give no
        // message.
        openWithBound(8);
        QString text;
        // Each row is its value times ten followed by LF, so the first three rows are always 10,
        // 20 and 30.
        for (int row = 1; row <= rows; ++row) text += QStringLiteral("%1\n").arg(row * 10);
        paste(Column::MM, 5, text);
        QCOMPARE(takeMessage(), message);
        QCOMPARE(measures()->lineCount(), 8);
        QCOMPARE(box(Column::MM, 5)->text(), "10");
        QCOMPARE(box(Column::MM, 6)->text(), "20");
        QCOMPARE(box(Column::MM, 7)->text(), "30");
        expectHighlight(7);
        // At the bound, both the Add button and the window's add-line action are disabled.
        QVERIFY(!measures()->cmdAdd->isEnabled());
        QVERIFY(!window->addLineAction->isEnabled());
        // The cut-off paste is a single history step, and nothing was typed before it.
        QCOMPARE(window->history().count(), 1);
    }

    // ------------------------------------------------------------ rows

    // Line 1 holds 1000 mm, line 2 holds 200 mm and a note; the text pasted
    // into line 1 changes lines 1 and 2 into what `first` and `second` show.
    void pasted_rows_fill_the_columns_to_the_right_data() {
        QTest::addColumn<MeasureColumn>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("firstSource");  // the column's index, -1 for none
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("secondSource");
        QTest::newRow("a column of inches keeps the feet the lines showed")
            << Column::Inches << "0\n7\n"
            << "3.000|0|914.400|5.715|0.225|" << 1 << "0.000|7|177.800|1.111|0.044|old note" << 1;
        QTest::newRow("a column of notes keeps the lengths")
            << Column::Label << "yard\nshed\n"
            << "3.000|3.370|1000|6.250|0.246|yard" << 2 << "0.000|7.874|200|1.250|0.049|shed" << 2;
        QTest::newRow("rows from feet, a blank length and a note")
            << Column::Feet << "1\t4\t\t\t\tshed\n\t\t\t\t\tjust a note\n"
            << "1|4|406.400|2.540|0.100|shed" << 0 << "|||||just a note" << -1;
        // The second row leaves MM blank and gives NScaleM 2, so 2 × 160 = 320 mm = 12.598 in = 1
        // ft 0.598 in, and the source becomes NScaleM (index 3).
        QTest::newRow("rows from millimetres take the first number from there")
            << Column::MM << "100\t\t\tboxcar\n\t2\t\tcaboose\n"
            << "0.000|3.937|100|0.625|0.025|boxcar" << 2 << "1.000|0.598|320.000|2|0.079|caboose"
            << 3;
        // Pasting into NScaleI puts the row's second cell in the note: 0.5 in × 160 = 80 in = 6 ft
        // 8 in = 2032 mm.
        QTest::newRow("cells past the note are left out")
            << Column::NScaleI << "0.5\tflat car\textra\n"
            << "6.000|8.000|2032.000|12.700|0.5|flat car" << 4
            << "0.000|7.874|200|1.250|0.049|old note" << 2;
        // A row pasted into the notes has no column to its right, so 5 and 6 are dropped and the
        // lengths stay as typed.
        QTest::newRow("rows into the notes keep the lengths")
            << Column::Label << "yard\t5\nshed\t6\n"
            << "3.000|3.370|1000|6.250|0.246|yard" << 2 << "0.000|7.874|200|1.250|0.049|shed" << 2;
        QTest::newRow("a spreadsheet's heading makes no line, CRLF")
            << Column::MM << "Length\tModel\tInches\tCar\r\n150\t\t\tbrake van\r\n"
            << "0.000|5.906|150|0.938|0.037|brake van" << 2
            << "0.000|7.874|200|1.250|0.049|old note" << 2;
    }

    void pasted_rows_fill_the_columns_to_the_right() {
        QFETCH(MeasureColumn, column);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(int, firstSource);
        QFETCH(QString, second);
        QFETCH(int, secondSource);
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::MM, 1, QStringLiteral("200"));
        typeInto(Column::Label, 1, QStringLiteral("old note"));

        paste(column, 0, text);
        QCOMPARE(shown(0), first);
        QCOMPARE(shown(1), second);
        // Maps the optional source to its column index, or to -1, the data table's way of writing
        // "no source".
        const auto sourceIndex = [this](int line) {
            const std::optional<Column> source = measures()->sourceOf(line);
            return source ? static_cast<int>(indexOf(*source)) : -1;
        };
        QCOMPARE(sourceIndex(0), firstSource);
        QCOMPARE(sourceIndex(1), secondSource);
        expectHighlight(0);
        expectHighlight(1);
        // Two rows were pasted, so the third line stays blank.
        QVERIFY(measures()->lineIsBlank(2));
        QCOMPARE(measures()->lineCount(), 6);
        QCOMPARE(window->undoAction->text(), "Undo Paste");
    }

    // No cell is dropped without a word: a text in a numeric column is not
    // pasted and the status bar says so; a heading of column names places
    // the cells below it by those names, wherever the paste starts.
    void pasted_cells_go_where_named_or_are_told_data() {
        QTest::addColumn<MeasureColumn>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("said");
        // 'Wasserturm' falls in NScaleM and is not a number, so it is not pasted and counts as
        // blank; 5000 mm = 196.850 in = 16 ft 4.850 in.
        QTest::newRow("a spreadsheet's row of four columns")
            << Column::Feet << "\t\t5000\tWasserturm\n"
            << "16.000|4.850|5000|31.250|1.230|"
            << "0.000|7.874|200|1.250|0.049|old note"
            << "One cell was not pasted: 'Wasserturm' is not a number for N scale millimetres in "
               "line 1";
        // The heading names place each cell by column, so 'Wasserturm' goes to the note, the row
        // pastes whole, and the status bar stays empty.
        QTest::newRow("the same rows under their German heading")
            << Column::Feet << "Fuß\tZoll\tMillimeter\tBezeichnung\n\t\t5000\tWasserturm\n"
            << "16.000|4.850|5000|31.250|1.230|Wasserturm"
            << "0.000|7.874|200|1.250|0.049|old note"
            << "";
        QTest::newRow("a heading places the cells wherever the paste starts")
            << Column::Label << "Bezeichnung\tMillimeter\nWasserturm\t5000\nShed\t\n"
            << "16.000|4.850|5000|31.250|1.230|Wasserturm"
            << "|||||Shed"
            << "";
        // The cells follow the heading's names from Feet onward, and the texts stay as written, so
        // both 10 ft and 3048.000 mm are shown.
        QTest::newRow("Copy Sheet's heading pasted into another column")
            << Column::MM
            << "Feet\tInches\tmilimeters\tNScale milimeters\tNScale inches\tInformation\n"
               "10\t\t3048.000\t19.050\t0.750\tshed\n"
            << "10||3048.000|19.050|0.750|shed"
            << "0.000|7.874|200|1.250|0.049|old note"
            << "";
        // Both texts are rejected, so the lines keep their old lengths; the message counts the
        // cells and lists each reason, separated by "; ".
        QTest::newRow("texts in a column of numbers")
            << Column::MM << "12 ft\n3/4\n"
            << "3.000|3.370|1000|6.250|0.246|"
            << "0.000|7.874|200|1.250|0.049|old note"
            << "2 cells were not pasted: '12 ft' is not a number for Millimetres in line 1; '3/4' "
               "is "
               "not a number for Millimetres in line 2";
        // 'ten' leaves Feet blank, so only 6 inches count: 152.400 mm.
        QTest::newRow("a text among the numbers of a row counts as blank")
            << Column::Feet << "ten\t6\t\t\t\tgate\n"
            << "|6|152.400|0.952|0.038|gate"
            << "0.000|7.874|200|1.250|0.049|old note"
            << "One cell was not pasted: 'ten' is not a number for Feet in line 1";
        QTest::newRow("cells past the notes") << Column::NScaleI << "0.5\tflat car\textra\tmore\n"
                                              << "6.000|8.000|2032.000|12.700|0.5|flat car"
                                              << "0.000|7.874|200|1.250|0.049|old note"
                                              << "2 cells were not pasted: 'extra' in line 1 lies "
                                                 "past the notes; 'more' in line 1 lies "
                                                 "past the notes";
    }

    void pasted_cells_go_where_named_or_are_told() {
        QFETCH(MeasureColumn, column);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, said);
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::MM, 1, QStringLiteral("200"));
        typeInto(Column::Label, 1, QStringLiteral("old note"));
        // Clearing first means the message read afterwards can only come from this paste, and an
        // expected "" means the paste said nothing.
        window->statusBar()->clearMessage();

        paste(column, 0, text);
        QCOMPARE(shown(0), first);
        QCOMPARE(shown(1), second);
        QCOMPARE(window->statusBar()->currentMessage(), said);
        expectHighlight(0);
        expectHighlight(1);
    }

    void copy_sheet_pasted_back_gives_the_same_lines() {
        window->setScale(ScaleChoice::fromRatio(87.1));
        typeInto(Column::Feet, 0, QStringLiteral("10"));
        typeInto(Column::Label, 0, QStringLiteral("shed, north end"));
        typeInto(Column::Inches, 1, QStringLiteral("6"));
        typeInto(Column::Label, 2, QStringLiteral("just a note"));
        // A negative length, a note with a comma, a note-only line and an inches-only line each
        // must survive the round trip.
        typeInto(Column::Feet, 3, QStringLiteral("-1.5"));
        std::vector<LineState> before;
        for (int line = 0; line < 4; ++line) before.push_back(measures()->lineState(line));
        // Ctrl+Shift+C is Copy Sheet; its text starts with the heading row, which the next check
        // looks for.
        QTest::keyClick(box(Column::Label, 3), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::clipboard()->text().startsWith(QLatin1String("Feet\tInches\t")));

        // Clear All empties the sheet, so the paste alone must rebuild the four lines.
        QTest::mouseClick(measures()->cmdClearAll, Qt::LeftButton);
        QVERIFY(measures()->lineIsBlank(0));
        QLineEdit* feet = box(Column::Feet, 0);
        QTest::mouseClick(feet, Qt::LeftButton, {}, feet->rect().center());
        // The clipboard still holds Copy Sheet's text, so paste(), which would overwrite the
        // clipboard, is not used here.
        pasteClipboard(feet, QStringLiteral("Ctrl+V"));

        for (int line = 0; line < 4; ++line) {
            // Comparing whole LineState values checks the texts and the source of each line.
            QCOMPARE(measures()->lineState(line), before[static_cast<std::size_t>(line)]);
            expectHighlight(line);
        }
        QVERIFY(measures()->lineIsBlank(4));
        QCOMPARE(shown(1), "|6|152.400|1.750|0.069|");
        QCOMPARE(measures()->lineCount(), 6);
    }

    // ------------------------------------------------------------ one line

    void a_single_line_pastes_into_the_box_as_ever_data() {
        // With atEnd false, Ctrl+A selects "12" and "7.5" replaces it; with atEnd true, "5" is
        // inserted after "12", giving "125".
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("atEnd");  // the cursor moved to the end first
        QTest::addColumn<QString>("pasted");
        QTest::newRow("Ctrl+V over the selection") << "Ctrl+V" << false << "7.5";
        QTest::newRow("Shift+Insert at the cursor") << "Shift+Insert" << true << "125";
        QTest::newRow("context menu at the cursor") << "context menu" << true << "125";
    }

    void a_single_line_pastes_into_the_box_as_ever() {
        QFETCH(QString, how);
        QFETCH(bool, atEnd);
        QFETCH(QString, pasted);
        typeInto(Column::MM, 1, QStringLiteral("12"));
        // Single-line clipboard text makes the box paste as usual instead of filling lines.
        QApplication::clipboard()->setText(atEnd ? QStringLiteral("5") : QStringLiteral("7.5"));
        QLineEdit* target = box(Column::MM, 1);
        if (atEnd)
            QTest::keyClick(target, Qt::Key_End);
        else
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        pasteClipboard(target, how);

        QCOMPARE(target->text(), pasted);
        // The model's text for the box follows what the box shows.
        QCOMPARE(measures()->lineState(1).texts[indexOf(Column::MM)], pasted);
        QCOMPARE(measures()->sourceOf(1), Column::MM);
        QVERIFY(measures()->lineIsBlank(2));
        // Two steps: the typing of "12", then the paste.
        QCOMPARE(window->history().count(), 2);
        // A step of its own, after the typing before it.
        QCOMPARE(window->undoAction->text(), "Undo Typing");
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(target->text(), "12");
        // One undo restores "12" and the inches derived from it: 12 / 25.4 ≈ 0.472.
        QCOMPARE(box(Column::Inches, 1)->text(), "0.472");
    }

    // ------------------------------------------------------------ undo

    void undo_paste_brings_back_what_was_there_and_redo_pastes_again() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::Feet, 2, QStringLiteral("10"));
        typeInto(Column::Label, 2, QStringLiteral("shed, north end"));
        typeInto(Column::Label, 3, QStringLiteral("just a note"));
        std::vector<LineState> before;
        // All six starting lines are recorded, including the blank ones, to compare after undo.
        for (int line = 0; line < 6; ++line) before.push_back(measures()->lineState(line));

        QString rows;
        // Each row fills MM with row × 16, leaves NScaleM and NScaleI blank, and sets the note;
        // pasted from index 1, the eight rows reach index 8, so the sheet grows from 6 to 9 lines.
        for (int row = 1; row <= 8; ++row)
            rows += QStringLiteral("%1\t\t\twagon %2\n").arg(row * 16).arg(row);
        paste(Column::MM, 1, rows);
        QCOMPARE(measures()->lineCount(), 9);
        // 32 mm is 1.260 in, 32 / 160 = 0.200 mm, and 0.200 / 25.4 ≈ 0.008 in.
        QCOMPARE(shown(2), "0.000|1.260|32|0.200|0.008|wagon 2");
        QCOMPARE(shown(8), "0.000|5.039|128|0.800|0.031|wagon 8");
        // Records the nine pasted lines at once, so Redo can be checked against them.
        const std::vector<LineState> pasted = [this] {
            std::vector<LineState> states;
            for (int line = 0; line < 9; ++line) states.push_back(measures()->lineState(line));
            return states;
        }();
        QCOMPARE(window->undoAction->text(), "Undo Paste");

        QTest::keyClick(box(Column::MM, 1), Qt::Key_Z, Qt::ControlModifier);
        for (int line = 0; line < 6; ++line) {
            QCOMPARE(measures()->lineState(line), before[static_cast<std::size_t>(line)]);
            expectHighlight(line);
        }
        QCOMPARE(shown(2), "10||3048.000|19.050|0.750|shed, north end");
        // Lines the paste added stay, blank as they were.
        for (int line = 6; line < 9; ++line) QVERIFY(measures()->lineIsBlank(line));
        QCOMPARE(window->redoAction->text(), "Redo Paste");

        // Ctrl+Shift+Z redoes the paste; all nine lines must match the recorded pasted states.
        QTest::keyClick(box(Column::MM, 1), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        for (int line = 0; line < 9; ++line) {
            QCOMPARE(measures()->lineState(line), pasted[static_cast<std::size_t>(line)]);
            expectHighlight(line);
        }
        QCOMPARE(window->undoAction->text(), "Undo Paste");
    }
};

QTEST_MAIN(PasteTest)
#include "paste_test.moc"
