// The sheet as a document: opening, saving, the title, the question before
// closing, Copy Sheet, printing, and undoing a clear or an open. Real
// keystrokes and clicks on the offscreen platform; files and settings live in
// a temporary folder.
#include "full_disk.h"
#include "main_window_harness.h"
#include "measure/measure.h"
#include "sheet/convert.h"
#include "sheet/sheet.h"
#include "toolkit/controls.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <sstream>

#include <sys/resource.h>

using Column = MeasureColumn;

namespace {

constexpr char kHeader[] =
    "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale\n";

}  // namespace

class DocumentTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    QString path(const QString& name) { return directory->filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(bytes);
        return file.fileName();
    }

    QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QStringList texts(int line) {
        QStringList shown;
        for (const QString& text : measures()->lineState(line).texts) shown << text;
        return shown;
    }

    QString focusedName() { return QApplication::focusWidget()->accessibleName(); }

    // Line `line` of a sheet whose line n holds 10 n millimetres and the note
    // "wagon n" is in view and shows them converted.
    void expectShown(int line) {
        const measure::LineValues values = measure::lineFromMM((line + 1) * 10.0);
        const QStringList expected = {QString::fromStdString(measure::Round3Dec(values.feet)),
                                      QString::fromStdString(measure::Round3Dec(values.inches)),
                                      QString::number((line + 1) * 10),
                                      QString::fromStdString(measure::Round3Dec(values.nScaleM)),
                                      QString::fromStdString(measure::Round3Dec(values.nScaleI)),
                                      QStringLiteral("wagon %1").arg(line + 1)};
        const QWidget* viewport = measures()->sheetArea->viewport();
        for (Column column : {Column::Feet, Column::Inches, Column::MM, Column::NScaleM,
                              Column::NScaleI, Column::Label}) {
            QLineEdit* shown = measures()->box(column, line);
            QVERIFY2(shown != nullptr,
                     qPrintable(QStringLiteral("line %1 is not in view").arg(line)));
            QCOMPARE(shown->text(), expected.at(static_cast<qsizetype>(indexOf(column))));
            QVERIFY(
                viewport->rect().contains(QRect(shown->mapTo(viewport, QPoint{}), shown->size())));
            QCOMPARE(shown->accessibleName().endsWith(QStringLiteral(", line %1").arg(line + 1)),
                     true);
        }
        QCOMPARE(toolkit::background(measures()->box(Column::MM, line)), frmMeasure::kHighlight);
    }

    // The message box the window opened, closed after its text is read.
    QString takeMessage() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return {};
        const QString text = box->text();
        box->close();
        return text;
    }

    // Answers the question that close() asks with `button`, once it shows.
    void answerWith(QMessageBox::StandardButton button, bool* asked) {
        QTimer::singleShot(0, this, [button, asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            *asked = true;
            box->button(button)->click();
        });
    }

    // A sheet of three lines: a metre, ten feet with a note, and a blank line
    // between them and a note alone.
    void fillThreeLines() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::Feet, 2, QStringLiteral("10"));
        typeInto(Column::Label, 2, QStringLiteral("shed, north end"));
        typeInto(Column::Label, 3, QStringLiteral("just a note"));
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    // ------------------------------------------------------------ opening

    void opening_a_spreadsheet_list_converts_every_line() {
        fillThreeLines();
        QString list = QStringLiteral("Information,Millimetres\r\n");
        for (int row = 1; row <= 9; ++row)
            list += QStringLiteral("wagon %1,%2\r\n").arg(row).arg(row * 100);
        const QString file = write(QStringLiteral("layout.csv"), "\xEF\xBB\xBF" + list.toUtf8());
        QVERIFY(finished(window->openFile(file)));

        QCOMPARE(measures()->lineCount(), 9);
        QCOMPARE(texts(0), (QStringList{"0.000", "3.937", "100", "0.625", "0.025", "wagon 1"}));
        QCOMPARE(texts(8), (QStringList{"2.000", "11.433", "900", "5.625", "0.221", "wagon 9"}));
        QCOMPARE(measures()->sourceOf(8), Column::MM);
        QCOMPARE(toolkit::background(box(Column::MM, 8)), frmMeasure::kHighlight);
        QCOMPARE(toolkit::background(box(Column::Feet, 2)), frmMeasure::kPlain);
        QCOMPARE(window->windowTitle(), "layout.csv[*] — Velmora");
        QVERIFY(!window->isWindowModified());
        // Typing after opening converts as ever and marks the sheet changed.
        typeInto(Column::MM, 8, QStringLiteral("25.4"));
        QCOMPARE(box(Column::Inches, 8)->text(), "1.000");
        QVERIFY(window->isWindowModified());
    }

    void opening_keeps_lines_and_takes_the_files_scale() {
        for (int more = 0; more < 4; ++more) QTest::mouseClick(measures()->cmdAdd, Qt::LeftButton);
        typeInto(Column::MM, 9, QStringLiteral("5"));
        const QString file =
            write(QStringLiteral("ho.csv"), QByteArray(kHeader) + ",,,,1,,Model inches,1:87.1\n");
        QVERIFY(finished(window->openFile(file)));
        QCOMPARE(measures()->lineCount(), 10);  // lines are never removed
        for (int line = 1; line < 10; ++line) QVERIFY(measures()->lineIsBlank(line));
        QCOMPARE(measures()->lblNScaleT->text(), "HO 1:87.1");
        QCOMPARE(box(Column::MM, 0)->text(), "2212.340");
    }

    void a_file_in_error_changes_nothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown source")
            << QByteArray("Millimetres,Source\n25.4,\n12,Meters\n")
            << "layout.csv:3: 'Source' is 'Meters'; expected one of Feet, Inches, Millimetres, "
               "Model millimetres, Model inches";
        QTest::newRow("unknown column") << QByteArray("Metres\n1\n") << "layout.csv:1: ";
        QTest::newRow("unclosed quote")
            << QByteArray("Millimetres,Information\n1,\"open\n2,x\n") << "layout.csv:2: ";
        QTest::newRow("two scales")
            << QByteArray("Millimetres,Scale\n1,1:160\n2,1:87.1\n") << "layout.csv:3: ";
        QTest::newRow("not UTF-8")
            << QByteArray("Millimetres,Information\n1,caf\xE9\n") << "layout.csv:2: ";
        QTest::newRow("too many cells") << QByteArray("Millimetres\n1,2\n") << "layout.csv:2: ";
        QTest::newRow("ratio out of range")
            << QByteArray("Millimetres,Scale\n1,1:0.5\n") << "layout.csv:2: ";
    }

    void a_file_in_error_changes_nothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        fillThreeLines();
        QVERIFY(finished(window->saveTo(path(QStringLiteral("mine.csv")))));
        const QStringList before = texts(0) + texts(2) + texts(3);
        const int steps = window->history().count();
        QVERIFY(!finished(window->openFile(write(QStringLiteral("layout.csv"), bytes))));
        const QString shown = takeMessage();
        QVERIFY2(shown.endsWith(message) || shown.contains(message), qPrintable(shown));
        QCOMPARE(texts(0) + texts(2) + texts(3), before);
        QCOMPARE(measures()->sourceOf(0), Column::MM);
        QCOMPARE(window->windowTitle(), "mine.csv[*] — Velmora");
        QCOMPARE(window->history().count(), steps);
    }

    void a_missing_file_says_so() {
        QVERIFY(!finished(window->openFile(path(QStringLiteral("nowhere.csv")))));
        QVERIFY(takeMessage().contains(QLatin1String("nowhere.csv")));
        QCOMPARE(window->windowTitle(), "Velmora");
    }

    // A list as long as a sheet holds opens whole; its first, middle and last
    // lines are reached by keyboard and by the scroll bar, each converted.
    void a_sheet_of_32767_lines_is_reachable_everywhere() {
        QByteArray bytes = "Millimetres,Information\n";
        for (int line = 1; line <= sheet::kMaxLines; ++line)
            bytes += QByteArray::number(line * 10) + ",wagon " + QByteArray::number(line) + '\n';
        QVERIFY(finished(window->openFile(write(QStringLiteral("long.csv"), bytes))));
        QCOMPARE(measures()->lineCount(), sheet::kMaxLines);
        QVERIFY(!measures()->cmdAdd->isEnabled());
        // Boxes stand only for the lines in view.
        QVERIFY(measures()->findChildren<toolkit::LineBox*>().size() < 300);
        QScrollBar* bar = measures()->sheetArea->verticalScrollBar();

        // The last line from the keyboard: Shift+Tab from the numerator.
        QTest::mouseClick(measures()->txtNumerator, Qt::LeftButton);
        QTest::keyClick(measures()->txtNumerator, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), "Information, line 32767");
        expectShown(sheet::kMaxLines - 1);
        // Up, line by line, past the top of the lines in view.
        const int inView = measures()->sheetArea->viewport()->height() / 32;
        for (int up = 1; up <= inView + 3; ++up) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(focusedName(), QStringLiteral("Information, line %1").arg(32767 - up));
            expectShown(sheet::kMaxLines - 1 - up);
        }
        // Tab on the last prototype box in view goes on to the next line,
        // below the view.
        const int bottom = (bar->value() + measures()->sheetArea->viewport()->height()) / 32 - 1;
        measures()->box(Column::MM, bottom)->setFocus(Qt::OtherFocusReason);
        for (int line = bottom + 1; line <= bottom + 3; ++line) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusedName(), QStringLiteral("Feet, line %1").arg(line + 1));
            expectShown(line);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }

        // The middle by the scroll bar.
        bar->setValue(16383 * 32);
        expectShown(16383);
        expectShown(16384);
        // And the first, where Tab from "Add Line" goes too.
        bar->setValue(0);
        expectShown(0);
        measures()->cmdAdd->setEnabled(true);
        measures()->cmdAdd->setFocus(Qt::OtherFocusReason);
        bar->setValue(bar->maximum());
        QTest::keyClick(measures()->cmdAdd, Qt::Key_Tab);
        QCOMPARE(focusedName(), "Feet, line 1");
        QCOMPARE(bar->value(), 0);
        // Typing there converts that line alone, with the inches it showed,
        // and the status bar reads it.
        QTest::keyClicks(QApplication::focusWidget(), "1");
        QCOMPARE(texts(0), (QStringList{"1", "0.394", "314.808", "1.968", "0.077", "wagon 1"}));
        QCOMPARE(texts(1).at(2), "20");
        QVERIFY(window->statusBar()->findChild<QLabel*>()->text().contains(
            QLatin1String("Line 1: 1 ft 25/64 in;")));
        // The end again by the scroll bar: the last line is as it was.
        bar->setValue(bar->maximum());
        expectShown(sheet::kMaxLines - 1);
    }

    // ------------------------------------------------------------ saving

    void save_writes_every_line_up_to_the_last_that_holds_anything() {
        fillThreeLines();
        QCOMPARE(window->windowTitle(), "Velmora");
        const QString file = path(QStringLiteral("sheet.csv"));
        QVERIFY(finished(window->saveTo(file)));
        QCOMPARE(read(file), QByteArray(kHeader) +
                                 "3.000,3.370,1000,6.250,0.246,,Millimetres,1:160\n"
                                 ",,,,,,,1:160\n"
                                 "10,,3048.000,19.050,0.750,\"shed, north end\",Feet,1:160\n"
                                 ",,,,,just a note,,1:160\n");
        QCOMPARE(window->windowTitle(), "sheet.csv[*] — Velmora");
        QVERIFY(!window->isWindowModified());
        typeInto(Column::Label, 0, QStringLiteral("x"));
        QVERIFY(window->isWindowModified());
        // Ctrl+S saves to the same file.
        QTest::keyClick(box(Column::Label, 0), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window->isWindowModified());
        QVERIFY(read(file).contains(",x,Millimetres,1:160\n"));
    }

    void a_failed_save_says_why_and_keeps_the_file_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << true << "No space left on device";
        QTest::newRow("write refused") << false << "File too large";
    }

    // A save that fails while writing the very file keeps that file as it
    // was, says why, and keeps the sheet unsaved, so that Quit still asks.
    void a_failed_save_says_why_and_keeps_the_file() {
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        std::optional<test_support::SmallDisk> disk;
        QString file = path(QStringLiteral("kept.csv"));
        if (fullDisk) {
            std::string whyNot;
            std::optional<test_support::SmallDisk> made =
                test_support::SmallDisk::make(64 * 1024, whyNot);
            if (!made) QSKIP(whyNot.c_str());
            disk.emplace(std::move(*made));
            file = QString::fromStdString((disk->folder() / "kept.csv").string());
        }
        fillThreeLines();
        QVERIFY(finished(window->saveTo(file)));
        const QByteArray saved = read(file);
        for (int line = 4; line < 40; ++line) {
            if (line >= measures()->lineCount()) measures()->addLine();
            typeInto(Column::Label, line, QStringLiteral("a note long enough to need room"));
        }
        // The file system refuses the write: full, or past the file size the
        // process may write (a write failure without a disk of its own).
        rlimit before{};
        if (disk) {
            disk->fill();
        } else {
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit small = before;
            small.rlim_cur = static_cast<rlim_t>(saved.size());
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
        }
        QTest::keyClick(box(Column::Label, 39), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window->files().saving());
        if (!disk) {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        QCOMPARE(takeMessage(), QStringLiteral("kept.csv could not be saved: %1.").arg(reason));
        QCOMPARE(read(file), saved);
        QCOMPARE(
            QDir(QFileInfo(file).path())
                .entryList(QStringList{QStringLiteral(".velmora-*")}, QDir::Hidden | QDir::Files),
            QStringList());
        QCOMPARE(window->windowTitle(), "kept.csv[*] — Velmora");
        QVERIFY(window->isWindowModified());
        bool asked = false;
        answerWith(QMessageBox::Cancel, &asked);
        QVERIFY(!window->close());
        QVERIFY(asked);
    }

    // The window keeps what it cannot write as a number in a file: such a
    // line is named and the file left as it was, rather than written so that
    // it could never be opened again.
    void a_line_that_is_not_a_number_is_not_saved_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction") << int(Column::Feet) << "3/4"
                                  << "kept.csv could not be saved: line 2: Feet is '3/4', not a "
                                     "number.";
        QTest::newRow("unit") << int(Column::MM) << "25.4 mm"
                              << "kept.csv could not be saved: line 2: Millimetres is '25.4 mm', "
                                 "not a number.";
        QTest::newRow("beyond a double")
            << int(Column::NScaleI) << "1e309"
            << "kept.csv could not be saved: line 2: Model inches is '1e309', too large to "
               "convert.";
    }

    void a_line_that_is_not_a_number_is_not_saved() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QString file = path(QStringLiteral("kept.csv"));
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        QVERIFY(finished(window->saveTo(file)));
        const QByteArray saved = read(file);
        typeInto(static_cast<Column>(column), 1, typed);
        QVERIFY(!finished(window->save()));
        QCOMPARE(takeMessage(), message);
        QCOMPARE(read(file), saved);
        QVERIFY(window->isWindowModified());
        // Cleared, the line is no obstacle.
        QTest::keyClick(box(static_cast<Column>(column), 1), Qt::Key_Escape);
        QVERIFY(finished(window->save()));
        QVERIFY(!window->isWindowModified());
    }

    // Open reads while the window goes on: its events are handled, and Cancel
    // in the progress ends the reading with the sheet as it was and no
    // message.
    void opening_goes_on_in_the_background_and_can_be_cancelled() {
        QByteArray bytes = "Millimetres,Information\n";
        for (int i = 0; i < 32767; ++i)
            bytes += QByteArray::number(i + 1) + "," + QByteArray(300, 'w') + "\n";
        const QString file = write(QStringLiteral("long.csv"), bytes);
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        bool handled = false;
        QTimer::singleShot(0, this, [&] {
            handled = true;
            auto* progress = window->findChild<QProgressDialog*>();
            QVERIFY(progress != nullptr);
            auto* cancel = progress->findChild<QPushButton*>();
            QVERIFY(cancel != nullptr);
            cancel->click();
        });
        QVERIFY(!finished(window->openFile(file)));
        QVERIFY(handled);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(texts(0).at(2), QStringLiteral("1000"));
        QVERIFY(window->document().filePath().isEmpty());
        // Left alone, the same reading opens the whole file.
        QVERIFY(finished(window->openFile(file)));
        QCOMPARE(window->document().model().lineCount() >= 32767, true);
        QCOMPARE(window->document().model().line(32766).typed, std::string("32767"));
    }

    // What a file holds is quoted, never read as markup, and a huge cell (as
    // large as a record may be) makes no huge message.
    void an_open_error_quotes_the_file_safely() {
        const QString file = write(QStringLiteral("odd.csv"),
                                   "Millimetres,<h1>big</h1>" + QByteArray(1000000, 'x') + "\n");
        QVERIFY(!finished(window->openFile(file)));
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(message != nullptr);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), file + ":1: unknown column '<h1>big</h1>" + QString(48, u'x') +
                                      "…'; expected Feet, Inches, Millimetres, Model "
                                      "millimetres, Model inches, Information, Source, Scale");
        message->close();
    }

    // In commas and points, which a German sheet is saved in when asked to.
    void a_decimal_comma_is_saved_as_a_point_and_read_back_as_a_comma() {
        open(QLocale(QLocale::German, QLocale::Germany));
        typeInto(Column::MM, 0, QStringLiteral("25,4"));
        typeInto(Column::Feet, 1, QStringLiteral("1.016"));  // a thousand and sixteen feet
        const QString file = path(QStringLiteral("comma.csv"));
        QVERIFY(!window->document().saveTo(file, sheet::kCommaDialect));
        QVERIFY(read(file).contains("0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n"));
        QVERIFY(read(file).contains("\n1016,,309676.800,"));

        open(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(finished(window->openFile(file)));
        QCOMPARE(box(Column::MM, 0)->text(), "25,4");
        QCOMPARE(box(Column::Feet, 1)->text(), "1016");
        open(QLocale::c());
        QVERIFY(finished(window->openFile(file)));
        QCOMPARE(box(Column::MM, 0)->text(), "25.4");
        QCOMPARE(box(Column::Inches, 0)->text(), "1.000");
    }

    // What --convert writes for a file is what the window shows for it.
    void convert_agrees_with_the_window() {
        QByteArray bytes = "Model inches,Feet,Inches,Millimetres,Source\n";
        const char* rows[] = {"0.75,,,,", ",2,30,,Inches", ",,,131.445,", "-0.15,,,,",
                              ",,7.5,,",  ",1e3,,,Feet",   ",,,-25.4,",   "1,,,,Model inches"};
        for (const char* row : rows) bytes += QByteArray(row) + '\n';
        const QString file = write(QStringLiteral("rows.csv"), bytes);
        std::ostringstream converted;
        QCOMPARE(sheet::convertFile(file.toStdString(), std::nullopt, 160, converted).status, 0);
        const sheet::ReadResult result = sheet::readSheet(converted.str(), "out", 160, {});
        QVERIFY(result.sheet);
        QVERIFY(finished(window->openFile(file)));
        for (std::size_t line = 0; line < std::size(rows); ++line) {
            QStringList written;
            for (const std::string& text :
                 sheet::showLine(result.sheet->lines[line], result.sheet->ratio,
                                 result.sheet->notation)
                     .text)
                written << QString::fromStdString(text);
            QCOMPARE(texts(static_cast<int>(line)), written);
        }
        QCOMPARE(box(Column::Feet, 0)->text(), "10.000");
        QCOMPARE(box(Column::Inches, 0)->text(), "0.000");
    }

    // ------------------------------------------------------------ closing

    void a_sheet_without_a_file_closes_without_a_question() {
        fillThreeLines();
        bool asked = false;
        answerWith(QMessageBox::Cancel, &asked);
        QVERIFY(window->close());
        QVERIFY(!asked);
    }

    void closing_unsaved_changes_asks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    }

    void closing_unsaved_changes_asks() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        const QString file = path(QStringLiteral("asked.csv"));
        QVERIFY(finished(window->saveTo(file)));
        bool asked = false;
        answerWith(QMessageBox::Cancel, &asked);
        QVERIFY(window->close());  // nothing changed since the save
        QVERIFY(!asked);
        open();
        QVERIFY(finished(window->openFile(file)));
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        answerWith(static_cast<QMessageBox::StandardButton>(answer), &asked);
        // A save the answer starts closes the window once it is done.
        QCOMPARE(window->close(), closed && answer != QMessageBox::Save);
        QTRY_COMPARE(window->isHidden(), closed);
        QVERIFY(asked);
        QCOMPARE(read(file).contains("1000"), saved);
    }

    // Another program appended a line to the open sheet's file: the status
    // bar tells of it, and Save asks before it overwrites the line. Cancel
    // keeps the file as the other program left it; Reload shows its line and
    // Undo takes the reload back; Overwrite saves the sheet.
    void a_file_changed_by_another_program_is_never_overwritten_silently_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("theirsInFile");
        QTest::addColumn<bool>("oursInFile");
        QTest::newRow("cancel") << QStringLiteral("Cancel") << true << false;
        QTest::newRow("reload") << QStringLiteral("Reload") << true << false;
        QTest::newRow("overwrite") << QStringLiteral("Overwrite") << false << true;
    }

    void a_file_changed_by_another_program_is_never_overwritten_silently() {
        QFETCH(QString, answer);
        QFETCH(bool, theirsInFile);
        QFETCH(bool, oursInFile);
        const QString file = write(QStringLiteral("shared.csv"), "Millimetres\n1000\n");
        QVERIFY(finished(window->openFile(file)));
        typeInto(Column::MM, 1, QStringLiteral("2000"));
        {
            QFile other(file);
            QVERIFY(other.open(QIODevice::Append));
            other.write("3000\n");
        }
        QTRY_VERIFY(window->statusBar()->currentMessage().contains(
            QStringLiteral("shared.csv was changed by another program")));

        // The question comes once the look at the file has answered.
        bool asked = false;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || asked) return;
            asked = true;
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(u'&') == answer) button->click();
        });
        look.start(10);
        QCOMPARE(finished(window->save()), answer == QStringLiteral("Overwrite"));
        look.stop();
        QVERIFY(asked);
        QCOMPARE(read(file).contains("3000"), theirsInFile);
        QCOMPARE(read(file).contains("2000"), oursInFile);
        if (answer == QStringLiteral("Reload")) {
            QCOMPARE(texts(1).at(2), QStringLiteral("3000"));
            window->document().undo();
            QCOMPARE(texts(1).at(2), QStringLiteral("2000"));
        }
    }

    // A file only touched, or saved again here, holds what the sheet was
    // read from: Save does not ask.
    void a_file_touched_but_unchanged_saves_without_asking() {
        const QString file = write(QStringLiteral("touched.csv"), "Millimetres\n1000\n");
        QVERIFY(finished(window->openFile(file)));
        typeInto(Column::MM, 1, QStringLiteral("2000"));
        {
            QFile same(file);
            QVERIFY(same.open(QIODevice::ReadWrite));
            QVERIFY(same.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
        }
        bool asked = false;
        answerWith(QMessageBox::Cancel, &asked);
        QVERIFY(finished(window->save()));
        QVERIFY(!asked);
        typeInto(Column::MM, 2, QStringLiteral("3000"));
        QVERIFY(finished(window->save()));
        QVERIFY(!asked);
        QVERIFY(read(file).contains("3000"));
    }

    // Typing "layout" in Save As means layout.csv, and the dialog asks about
    // that file before anything replaces it.
    void save_as_adds_csv_before_asking_to_replace_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("keep") << int(QMessageBox::No) << false;
        QTest::newRow("replace") << int(QMessageBox::Yes) << true;
    }

    void save_as_adds_csv_before_asking_to_replace() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QString existing = write(QStringLiteral("layout.csv"), "keep me\n");
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        QString question;
        bool dialogStayed = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->setDirectory(directory->path());
            // The question comes up inside the dialog's accept.
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                question = box->text();
                box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
                QTimer::singleShot(0, this, [&] {
                    if (auto* still =
                            qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                        dialogStayed = true;
                        still->reject();
                    }
                });
            });
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(QStringLiteral("layout"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        window->saveAsAction->trigger();
        QTRY_VERIFY(!window->files().saving());
        QVERIFY2(question.contains(QLatin1String("layout.csv")), qPrintable(question));
        QCOMPARE(dialogStayed, !replaced);
        QCOMPARE(read(existing).contains("1000"), replaced);
        QCOMPARE(window->filePath(), replaced ? existing : QString());
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("layout"))), false);
    }

    // The kinds of .csv Save As offers, as the dialog lists them.
    static QString semicolonKind() {
        return QStringLiteral("CSV, semicolons and decimal commas (*.csv)");
    }
    static QString commaKind() { return QStringLiteral("CSV, commas and points (*.csv)"); }
    static QString anyFile() { return QStringLiteral("All files (*)"); }

    void save_as_writes_the_kind_chosen_data() {
        // The sheet's file before Save As, none for a new sheet (25.4 typed
        // in millimetres); the kind the dialog comes up with; the kind
        // chosen; and the sheet's row as the file then holds it.
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("row");
        const QByteArray points = "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160";
        const QByteArray commas = "0,000;1,000;25,4;0,159;0,006;;Millimetres;1:160";
        const QByteArray semicolonFile = "Millimetres;Information\n25,4;\n";
        const QByteArray tabFile = "Millimetres\tInformation\n25,4\t\n";
        const QByteArray pointsFile = "Millimetres;Information\n25.4;\n";
        QTest::newRow("new sheet as it is") << QByteArray() << commaKind() << commaKind() << points;
        QTest::newRow("new sheet for a German spreadsheet")
            << QByteArray() << commaKind() << semicolonKind() << commas;
        QTest::newRow("new sheet as any file")
            << QByteArray() << commaKind() << anyFile() << points;
        QTest::newRow("spreadsheet's file as it is")
            << semicolonFile << semicolonKind() << semicolonKind() << commas;
        QTest::newRow("spreadsheet's file for an English spreadsheet")
            << semicolonFile << semicolonKind() << commaKind() << points;
        QTest::newRow("tabs and decimal commas as semicolons")
            << tabFile << semicolonKind() << semicolonKind() << commas;
        QTest::newRow("tabs and decimal commas as any file")
            << tabFile << semicolonKind() << anyFile() << QByteArray(commas).replace(';', '\t');
        QTest::newRow("semicolons and points as commas")
            << pointsFile << commaKind() << commaKind() << points;
        QTest::newRow("semicolons and points as any file")
            << pointsFile << commaKind() << anyFile() << QByteArray(points).replace(',', ';');
    }

    // Save As offers both kinds of .csv, the one the sheet is in selected;
    // the kind chosen is what the file is written in, and what Save goes on
    // writing it in.
    void save_as_writes_the_kind_chosen() {
        QFETCH(QByteArray, opened);
        QFETCH(QString, selected);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, row);
        QString theirs;
        if (opened.isEmpty()) {
            typeInto(Column::MM, 0, QStringLiteral("25.4"));
        } else {
            theirs = write(QStringLiteral("theirs.csv"), opened);
            QVERIFY(finished(window->openFile(theirs)));
        }
        QStringList offered;
        QString cameSelected;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            offered = dialog->nameFilters();
            cameSelected = dialog->selectedNameFilter();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const int wanted = types != nullptr ? types->findText(chosen) : -1;
            // The dialog comes up at the sheet's file, which it selects (and
            // names again) once it has read the folder.
            auto* files = dialog->findChild<QListView*>(QStringLiteral("listView"));
            const auto ready = [&] {
                return theirs.isEmpty() ||
                       (files != nullptr && files->selectionModel() != nullptr &&
                        files->selectionModel()->hasSelection());
            };
            dialog->activateWindow();
            if (name == nullptr || wanted < 0 ||
                !QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }) ||
                !QTest::qWaitFor(ready)) {
                dialog->reject();
                QFAIL("no file type or name to choose");
            }
            dialog->setDirectory(directory->path());
            // The kind chosen from the list with the keys, as a user does.
            types->setFocus(Qt::OtherFocusReason);
            while (types->currentIndex() < wanted) QTest::keyClick(types, Qt::Key_Down);
            while (types->currentIndex() > wanted) QTest::keyClick(types, Qt::Key_Up);
            // Then the name, typed over the one the dialog came up with.
            name->setFocus(Qt::OtherFocusReason);
            name->setText(QStringLiteral("saved.csv"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        window->saveAsAction->trigger();
        QTRY_VERIFY(!window->files().saving());
        QCOMPARE(offered, (QStringList{semicolonKind(), commaKind(), anyFile()}));
        QCOMPARE(cameSelected, selected);

        const QString saved = path(QStringLiteral("saved.csv"));
        QCOMPARE(window->filePath(), saved);
        const char separator = row.at(5);
        const QByteArray header = QByteArray(kHeader).replace(',', separator);
        QCOMPARE(read(saved), header + row + '\n');
        if (!theirs.isEmpty()) QCOMPARE(read(theirs), opened);

        typeInto(Column::Feet, 1, QStringLiteral("1.5"));
        QVERIFY(finished(window->save()));
        // 1.5 feet, in the file's decimal sign and separator.
        const char decimal = row.at(1);
        QByteArray more;
        for (const char c : QByteArrayView("1.5,,457.200,"))
            more += c == '.' ? decimal : c == ',' ? separator : c;
        QVERIFY2(read(saved).startsWith(header + row + '\n' + more), read(saved).constData());
    }

    void opening_with_unsaved_changes_asks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    }

    // Open replaces the sheet: with a file and unsaved changes it asks first,
    // as closing does; Cancel goes no further than the question.
    void opening_with_unsaved_changes_asks() {
        QFETCH(int, answer);
        QFETCH(bool, opens);
        QFETCH(bool, saved);
        const QString file = path(QStringLiteral("asked.csv"));
        QVERIFY(finished(window->saveTo(file)));
        bool asked = false;
        bool fileDialog = false;
        // The dialog comes at once, or once the save the answer started is done.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                fileDialog = true;
                look.stop();
                dialog->reject();
            }
        });
        const auto catchFileDialog = [&] { look.start(10); };
        // Nothing changed since the save: no question, straight to the dialog.
        catchFileDialog();
        window->openAction->trigger();
        QVERIFY(fileDialog);

        typeInto(Column::MM, 0, QStringLiteral("1000"));
        fileDialog = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            asked = box->text() == QLatin1String("Save the changes to asked.csv?");
            catchFileDialog();
            box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
        });
        window->openAction->trigger();
        QVERIFY(asked);
        QTRY_COMPARE(fileDialog, opens);
        QTRY_VERIFY(!window->files().saving());
        QCOMPARE(read(file).contains("1000"), saved);
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
    }

    // ------------------------------------------------------------ copy and print

    void copy_sheet_puts_tab_separated_lines_on_the_clipboard() {
        fillThreeLines();
        QTest::keyClick(box(Column::Label, 3), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // Each line says which box it was typed in, and the sheet its scale;
        // the blank line between stays, so that a paste gives the same lines.
        QCOMPARE(QApplication::clipboard()->text(),
                 "Feet\tInches\tmilimeters\tNScale milimeters\tNScale inches\tInformation\tSource"
                 "\tScale\n"
                 "3.000\t3.370\t1000\t6.250\t0.246\t\tMillimetres\t1:160\n"
                 "\t\t\t\t\t\t\t1:160\n"
                 "10\t\t3048.000\t19.050\t0.750\tshed, north end\tFeet\t1:160\n"
                 "\t\t\t\t\tjust a note\t\t1:160\n");
        window->setScale(ScaleChoice::fromRatio(87.1));
        QVERIFY(window->sheetAsText().startsWith(
            "Feet\tInches\tmilimeters\tHO 1:87.1 milimeters\tHO 1:87.1 inches\tInformation\t"
            "Source\tScale\n"));
    }

    void printing_writes_every_line_under_a_repeated_heading() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (int line = 0; line < 120; ++line) {
            if (line >= measures()->lineCount()) measures()->addLine();
            box(Column::MM, line)->setText(QString::number(line * 10 + 1));
        }
        box(Column::Label, 117)->setText(QStringLiteral("last wagon"));
        QVERIFY(finished(window->saveTo(path(QStringLiteral("printed.csv")))));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        printer.setOutputFileName(pdf);
        window->printTo(printer);

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("printed.csv — Velmora")),
                 qPrintable(text.left(400)));
        QVERIFY(text.contains(QLatin1String("Scale N 1:160")));
        QVERIFY(text.contains(QLatin1String("1171")));
        QVERIFY(text.contains(QLatin1String("last wagon")));
        // Line 100 is 991 mm: 3 ft 3.016 in.
        QVERIFY(QRegularExpression(QStringLiteral("3\\.000 +3\\.016 +991 +6\\.194 +0\\.244"))
                    .match(text)
                    .hasMatch());
        // 120 lines take more than one page, each headed.
        const qsizetype pages = text.count(u'\f');
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(text.count(QLatin1String("Prototype Measures")), pages);
        // The two ruler columns stand between the model's inches and the note.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral(
                     "Feet +Inches +milimeters +milimeters +inches +Prototype +Model +Label"))),
                 pages);
        QVERIFY(!text.contains(QLatin1String("Information, line")));
    }

    // ------------------------------------------------------------ undo

    void undo_brings_back_what_clear_all_cleared() {
        fillThreeLines();
        window->setScale(ScaleChoice::fromRatio(48));
        const QStringList before = texts(0) + texts(2) + texts(3);
        QTest::mouseClick(measures()->cmdClearAll, Qt::LeftButton);
        QVERIFY(measures()->lineIsBlank(0));
        QCOMPARE(window->undoAction->text(), "Undo Clear All");

        QTest::keyClick(window->measures()->cmdClearAll, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texts(0) + texts(2) + texts(3), before);
        QCOMPARE(measures()->sourceOf(0), Column::MM);
        QCOMPARE(measures()->sourceOf(2), Column::Feet);
        QCOMPARE(toolkit::background(box(Column::MM, 0)), frmMeasure::kHighlight);
        QCOMPARE(measures()->lblNScaleT->text(), "O 1:48");

        QTest::keyClick(window->measures()->cmdClearAll, Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(measures()->lineIsBlank(0));
        QVERIFY(measures()->lineIsBlank(2));
    }

    void undo_brings_back_a_line_that_escape_cleared() {
        fillThreeLines();
        typeInto(Column::NScaleI, 1, QStringLiteral("0.5"));
        const QStringList line2 = texts(2);
        QTest::keyClick(box(Column::Label, 2), Qt::Key_Escape);
        QVERIFY(measures()->lineIsBlank(2));
        // Undo goes back through the changes in the order they were made:
        // the typing after the clear first, then the clear.
        typeInto(Column::MM, 4, QStringLiteral("12"));
        QTest::mouseClick(box(Column::Feet, 2), Qt::LeftButton);
        QCOMPARE(window->undoAction->text(), "Undo Typing");
        QTest::keyClick(box(Column::Feet, 2), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 4)->text(), "");
        QCOMPARE(window->undoAction->text(), "Undo Clear Line");
        QTest::keyClick(box(Column::Feet, 2), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texts(2), line2);
        QCOMPARE(measures()->sourceOf(2), Column::Feet);
        QCOMPARE(box(Column::NScaleI, 1)->text(), "0.5");
        QTest::keyClick(box(Column::Feet, 2), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(measures()->lineIsBlank(2));
        QTest::keyClick(box(Column::Feet, 2), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box(Column::MM, 4)->text(), "12");
    }

    // Keystrokes in one box are one step while it keeps the focus; leaving
    // it ends the step, and typing back to what was there is no step.
    void typing_in_a_box_is_one_step_until_it_loses_the_focus() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        QCOMPARE(window->history().count(), 1);
        QCOMPARE(window->undoAction->text(), "Undo Typing");
        typeInto(Column::MM, 1, QStringLiteral("7"));
        QTest::keyClick(box(Column::MM, 1), Qt::Key_Escape);
        QCOMPARE(window->history().count(), 3);
        // Back in line 1: the clear of line 2 goes first, then its 7, and
        // line 1 keeps its 1000 until its own typing is undone.
        QLineEdit* first = box(Column::MM, 0);
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 1)->text(), "7");
        QCOMPARE(first->text(), "1000");
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 1)->text(), "");
        QCOMPARE(first->text(), "1000");
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(first->text(), "");
        QVERIFY(measures()->lineIsBlank(0));
        QVERIFY(!window->undoAction->isEnabled());
        // Typed over with what it held: no step.
        window->redoAction->trigger();
        const int steps = window->history().index();
        QTest::mouseClick(box(Column::MM, 1), Qt::LeftButton);
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        QCOMPARE(window->history().index(), steps);
        QCOMPARE(window->history().count(), steps);
    }

    // Leaving the box in any way ends its typing step: here the focus goes
    // and comes back as it does from a menu or another program.
    void typing_ends_when_the_box_loses_the_focus_in_any_way() {
        typeInto(Column::Feet, 0, QStringLiteral("12"));
        QLineEdit* feet = box(Column::Feet, 0);
        feet->clearFocus();
        feet->setFocus(Qt::ActiveWindowFocusReason);
        QTest::keyClick(feet, Qt::Key_End);
        QTest::keyClicks(feet, QStringLiteral("3"));
        QCOMPARE(feet->text(), "123");
        QCOMPARE(window->history().count(), 2);
        QTest::keyClick(feet, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(feet->text(), "12");
    }

    // The fraction calculator's boxes show no line: they undo their own
    // typing, and their Ctrl+Z never reaches the sheet's steps.
    void the_fraction_boxes_undo_their_own_typing() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        QLineEdit* numerator = measures()->txtNumerator;
        QTest::mouseClick(numerator, Qt::LeftButton);
        QTest::keyClicks(numerator, QStringLiteral("35"));
        QTest::keyClick(numerator, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(numerator->text() != "35");
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
        QCOMPARE(window->history().index(), 1);
    }

    // A box shows one line after another as the sheet scrolls, and never
    // replays a line's typing into another: the keys undo the sheet's steps.
    void undo_in_a_reused_box_never_types_another_lines_text() {
        typeInto(Column::Feet, 0, QStringLiteral("5"));
        QTest::keyClick(box(Column::Feet, 0), Qt::Key_Backspace);
        typeInto(Column::Label, 3, QStringLiteral("shed"));
        QTest::keyClick(box(Column::Label, 3), Qt::Key_Tab);
        while (measures()->lineCount() < 200) window->addLineAction->trigger();
        for (int line : {199, 120, 60}) {
            QLineEdit* far = box(Column::Feet, line);
            QTest::mouseClick(far, Qt::LeftButton);
            QTest::keyClick(far, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(far->text(), "");
            QVERIFY(measures()->lineIsBlank(line));
            window->redoAction->trigger();
        }
        QCOMPARE(box(Column::Label, 3)->text(), "shed");
        QCOMPARE(box(Column::Feet, 0)->text(), "");
        // The context menu's Undo is the sheet's too.
        QLineEdit* note = box(Column::Label, 3);
        QTest::mouseClick(note, Qt::LeftButton);
        QCOMPARE(window->undoAction->text(), "Undo Typing");
        window->undoAction->trigger();
        QCOMPARE(note->text(), "");
    }

    void undo_brings_back_the_sheet_an_open_replaced() {
        fillThreeLines();
        QVERIFY(finished(window->saveTo(path(QStringLiteral("mine.csv")))));
        typeInto(Column::MM, 1, QStringLiteral("5"));
        const QStringList before = texts(0) + texts(1) + texts(2) + texts(3);
        const QString other = write(QStringLiteral("other.csv"),
                                    QByteArray(kHeader) + ",,,,1,,Model inches,1:87.1\n");
        QVERIFY(finished(window->openFile(other)));
        QCOMPARE(window->undoAction->text(), "Undo Open");
        window->undoAction->trigger();
        QCOMPARE(texts(0) + texts(1) + texts(2) + texts(3), before);
        QCOMPARE(measures()->lblNScaleT->text(), "NScale");
        QCOMPARE(window->filePath(), path(QStringLiteral("mine.csv")));
        QVERIFY(window->isWindowModified());
        window->redoAction->trigger();
        QCOMPARE(box(Column::MM, 0)->text(), "2212.340");
        QCOMPARE(window->windowTitle(), "other.csv[*] — Velmora");
        QVERIFY(!window->isWindowModified());
    }

    // Typing after Clear All is undone before the clear.
    void ctrl_z_undoes_the_typing_after_a_clear_first() {
        fillThreeLines();
        QTest::mouseClick(measures()->cmdClearAll, Qt::LeftButton);
        typeInto(Column::MM, 5, QStringLiteral("42"));
        QTest::keyClick(box(Column::MM, 5), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 5)->text(), "");
        QVERIFY(measures()->lineIsBlank(0));
        QTest::keyClick(box(Column::MM, 5), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
        QCOMPARE(box(Column::Label, 3)->text(), "just a note");
    }

    void clearing_what_is_blank_is_nothing_to_undo() {
        QVERIFY(finished(window->saveTo(path(QStringLiteral("blank.csv")))));
        QTest::keyClick(box(Column::MM, 2), Qt::Key_Escape);
        QTest::mouseClick(measures()->cmdClearAll, Qt::LeftButton);
        QCOMPARE(window->history().count(), 0);
        QVERIFY(!window->isWindowModified());
        typeInto(Column::Label, 1, QStringLiteral("a"));
        QTest::keyClick(box(Column::Label, 1), Qt::Key_Escape);
        QCOMPARE(window->history().count(), 2);
        QVERIFY(window->isWindowModified());
    }

    // After each step, Undo names it and Redo names the step it would redo.
    void the_edit_menu_names_what_it_undoes() {
        QVERIFY(!window->undoAction->isEnabled());
        QCOMPARE(window->undoAction->text(), "Undo");
        fillThreeLines();
        window->clearAllAction->trigger();
        QCOMPARE(window->undoAction->text(), "Undo Clear All");
        window->undoAction->trigger();
        QCOMPARE(window->redoAction->text(), "Redo Clear All");
        QTest::keyClick(box(Column::MM, 0), Qt::Key_Escape);
        QCOMPARE(window->undoAction->text(), "Undo Clear Line");
        const QString file = write(QStringLiteral("named.csv"), "Millimetres\n25.4\n");
        QVERIFY(finished(window->openFile(file)));
        QCOMPARE(window->undoAction->text(), "Undo Open");
        window->undoAction->trigger();
        QCOMPARE(window->undoAction->text(), "Undo Clear Line");
        QCOMPARE(window->redoAction->text(), "Redo Open");
    }

    void the_sheet_and_edit_menus_have_their_shortcuts() {
        QCOMPARE(window->undoAction->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(window->redoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(window->openAction->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(window->saveAction->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(window->saveAsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(window->printAction->shortcut(), QKeySequence(QKeySequence::Print));
        QCOMPARE(window->copySheetAction->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
