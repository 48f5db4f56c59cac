// The sheet's journal: what was typed comes back after Quit, a kill or a
// damaged file, written where typing never waits on it. The kill cases run
// the program in a child process (this test, started again as the program)
// against a private state folder.
#include "app/application.h"
#include "document/Journal.h"
#include "full_disk.h"
#include "main_window_harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

// Lines the tests type: a length in each kind of box, and notes.
const std::vector<std::pair<MeasureColumn, QString>> kTyped{
    {MeasureColumn::Feet, QStringLiteral("40")},
    {MeasureColumn::MM, QStringLiteral("2500")},
    {MeasureColumn::Label, QStringLiteral("Wasserturm, \"alt\"")},
    {MeasureColumn::NScaleM, QStringLiteral("12.5")},
};

// Builds a state that sets every field the journal carries: a ratio, a notation with a comma
// decimal mark, a path with a semicolon and a space, a semicolon dialect, a full file stamp,
// non-ASCII headings, and lines with quotes, a newline and text that is no number.
recovery::State sampleState() {
    recovery::State state;
    Document::Kept& kept = state.document;
    kept.ratio = 87.1;
    kept.notation = {",", "."};
    kept.filePath = QStringLiteral("/home/modeller/Bahnhof; Liste.csv");
    kept.dialect = {';', true};
    // Every stamp field has a distinct nonzero value, so a field lost or swapped in decoding makes
    // the comparison fail.
    kept.stamp = sheet::FileStamp{1234, 1700000000123456789, 2049, 77, 0xfeedfacecafebeef};
    kept.headings.names = {"Fuß",         "Zoll",        "Millimeter", "Modell mm",
                           "Modell Zoll", "Bezeichnung", "Quelle",     "Maßstab"};
    // A single source is set, so the headings compare unequal if the sources are dropped.
    kept.headings.sources[2] = "mm";
    kept.modified = true;
    kept.lines.resize(6);
    kept.lines[0] = {MeasureColumn::Feet, "40", "6", "Lokschuppen"};
    kept.lines[1] = {MeasureColumn::MM, "2500,5", "", ""};
    // No typed column: a line that is only a note, holding quotes and a newline.
    kept.lines[2] = {std::nullopt, "", "", "nur eine Notiz, \"zitiert\"\n2. Zeile"};
    // Text that is no number, kept as typed.
    kept.lines[3] = {MeasureColumn::NScaleI, "abc", "", ""};
    state.closed = true;
    return state;
}

// Returns the folder's one journal file, or an empty string when there is none or more than one.
// Tests read empty as "no journal" and a path as "exactly one".
QString journalIn(const QString& folder) {
    const QStringList journals = QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files);
    return journals.size() == 1 ? folder + u'/' + journals.first() : QString();
}

}  // namespace

class RecoveryTest : public QObject, private MainWindowHarness {
    Q_OBJECT

    QString folder() const { return directory->filePath(QStringLiteral("state/velmora")); }

    // A window as the program starts one: its journal in the test's folder.
    void restart(const QString& file = {}, const QLocale& locale = QLocale::c()) {
        // The harness opens a new window under the given locale. start is given the file and this
        // test's own state folder.
        open(locale);
        finished(window->start(file, folder()));
    }

    // Types over what the box holds.
    void typeOver(MeasureColumn column, int line, const QString& text) {
        // Selecting everything first makes the keystrokes replace the box's text, so "10" becomes
        // "12" rather than "1012".
        QLineEdit* target = box(column, line);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, text);
    }

    void typeLines() {
        // Line n gets the n-th entry of kTyped, so the first four lines each hold one kind of box.
        for (int line = 0; line < static_cast<int>(kTyped.size()); ++line)
            typeInto(kTyped[static_cast<std::size_t>(line)].first, line,
                     kTyped[static_cast<std::size_t>(line)].second);
    }

    void verifyTypedLines() {
        for (int line = 0; line < static_cast<int>(kTyped.size()); ++line) {
            const auto& [column, text] = kTyped[static_cast<std::size_t>(line)];
            // Reads back through the boxes, as the user sees them, not through the document model.
            QCOMPARE(measures()->box(column, line)->text(), text);
        }
    }

    // Returns the path written, or an empty string if the file could not be opened or written
    // whole. Callers check this with isEmpty.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = directory->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

    // Returns the first visible message box among the window's children, or nullptr. Hidden boxes
    // are skipped.
    QMessageBox* openMessageBox() {
        const QList<QMessageBox*> boxes = window->findChildren<QMessageBox*>();
        for (QMessageBox* box : boxes)
            if (box->isVisible()) return box;
        return nullptr;
    }

    // Finds a button by its visible text, the way a user would pick it.
    QAbstractButton* buttonOf(QMessageBox* box, const QString& text) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text) return button;
        return nullptr;
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void a_journal_reads_back_as_written() {
        const recovery::State state = sampleState();
        // Encodes and decodes in memory, with no file involved. decode gives either a State or an
        // Unreadable reason.
        const auto read = recovery::decode(recovery::encode(state));
        QVERIFY(std::holds_alternative<recovery::State>(read));
        const recovery::State& back = std::get<recovery::State>(read);
        QCOMPARE(back.closed, state.closed);
        QCOMPARE(back.document.ratio, state.document.ratio);
        QVERIFY(back.document.notation == state.document.notation);
        QCOMPARE(back.document.filePath, state.document.filePath);
        QVERIFY(back.document.dialect == state.document.dialect);
        QVERIFY(back.document.stamp == state.document.stamp);
        QVERIFY(back.document.headings == state.document.headings);
        QCOMPARE(back.document.modified, state.document.modified);
        // The blank line at the end comes back as the sheet's own.
        QCOMPARE(back.document.lines.size(), std::size_t{4});
        for (std::size_t line = 0; line < 4; ++line)
            QVERIFY(back.document.lines[line] == state.document.lines[line]);
    }

    // A write cut off at any byte, or any byte changed, is never read as a
    // sheet.
    void a_torn_or_damaged_journal_is_refused() {
        const QByteArray whole = recovery::encode(sampleState());
        // Every prefix of the encoding, from empty to one byte short, must be reported as Damaged:
        // never as a shorter sheet, and never for any other reason.
        for (qsizetype size = 0; size < whole.size(); ++size) {
            const auto read = recovery::decode(QByteArrayView(whole).first(size));
            QVERIFY2(std::holds_alternative<recovery::Unreadable>(read),
                     qPrintable(QStringLiteral("cut at %1").arg(size)));
            QCOMPARE(std::get<recovery::Unreadable>(read), recovery::Unreadable::Damaged);
        }
        // Bit 0x20 is flipped in every seventh byte, one byte at a time, and each change must be
        // refused.
        for (qsizetype at = 0; at < whole.size(); at += 7) {
            QByteArray damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
            QVERIFY2(std::holds_alternative<recovery::Unreadable>(recovery::decode(damaged)),
                     qPrintable(QStringLiteral("byte %1").arg(at)));
        }
        // A single byte appended is refused too, so the end of the encoding is checked as well.
        QVERIFY(std::holds_alternative<recovery::Unreadable>(recovery::decode(whole + 'x')));
    }

    void a_journal_of_a_later_version_is_not_damaged() {
        QByteArray later = recovery::encode(sampleState());
        // The version follows the 16 bytes of the program's mark.
        later[19] = 2;
        // A later version is reported apart from damage. an_unreadable_journal_is_set_aside shows
        // that its message then speaks of a newer version.
        QCOMPARE(std::get<recovery::Unreadable>(recovery::decode(later)),
                 recovery::Unreadable::NewerVersion);
    }

    // The default first start: nothing is written, no folder made.
    void a_blank_sheet_writes_nothing() {
        restart();
        // Waits twice the journal's delay, long enough for any delayed write to have happened.
        QTest::qWait(recovery::Journal::kDelayMs * 2);
        QVERIFY(window->close());
        // Not even the state folder exists, so a blank start leaves nothing on disk.
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(window->statusBar()->currentMessage().isEmpty());
    }

    void quit_keeps_a_sheet_that_never_had_a_file() {
        restart();
        typeLines();
        // Quit hides the window. Its journal may be written only after a delay, hence the QTRY
        // below.
        window->quitAction->trigger();
        QVERIFY(window->isHidden());
        QTRY_VERIFY(!journalIn(folder()).isEmpty());

        restart();
        verifyTypedLines();
        // For a sheet without a file, the title is the program's name alone.
        QCOMPARE(window->windowTitle(), QStringLiteral("Velmora"));
        // The status bar names Clear All as the way to drop the sheet that came back.
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("Clear All")));
        // Nothing before the sheet that came back can be undone.
        QVERIFY(!window->history().canUndo());

        // Emptied, it is not kept.
        window->clearAllAction->trigger();
        // Closing an emptied sheet removes its journal.
        QVERIFY(window->close());
        QTRY_VERIFY(journalIn(folder()).isEmpty());
        restart();
        QVERIFY(window->document().model().isBlank());
    }

    void a_new_sheet_comes_back_to_be_saved_as_it_was_data() {
        QTest::addColumn<QLocale>("typedUnder");
        QTest::addColumn<QLocale>("backUnder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("German sheet back under C")
            << german << QLocale::c() << QStringLiteral("25,4")
            << QByteArray("0,000;1,000;25,4;0,159;0,006;;Millimetres;1:160\n");
        QTest::newRow("C sheet back under German")
            << QLocale::c() << german << QStringLiteral("25.4")
            << QByteArray("0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160\n");
    }

    // A new sheet is saved as the spreadsheet of the locale it was typed
    // under reads it, and comes back after Quit to be saved so still,
    // whatever the locale now.
    void a_new_sheet_comes_back_to_be_saved_as_it_was() {
        QFETCH(QLocale, typedUnder);
        QFETCH(QLocale, backUnder);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        // The sheet is typed under one locale and restarted under the other, so only what the
        // journal kept can decide how it is saved.
        restart({}, typedUnder);
        typeInto(MeasureColumn::MM, 0, typed);
        window->quitAction->trigger();
        QTRY_VERIFY(!journalIn(folder()).isEmpty());
        restart({}, backUnder);
        const QString path = directory->filePath(QStringLiteral("back.csv"));
        QVERIFY(finished(window->saveTo(path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // endsWith compares only the data row, so the header line is left out of the check.
        QVERIFY2(bytes.endsWith(saved), bytes.constData());
    }

    // A window that never closed (killed): the next start shows its sheet,
    // its file named and unsaved.
    void a_stopped_window_comes_back_with_its_file_unsaved() {
        const QString path = writeFile(QStringLiteral("yard.csv"),
                                       "Feet,Inches,Millimetres,Information\n10,,,shed\n");
        restart(path);
        QCOMPARE(measures()->box(MeasureColumn::Feet, 0)->text(), QStringLiteral("10"));
        typeOver(MeasureColumn::Feet, 0, QStringLiteral("12"));
        typeInto(MeasureColumn::Label, 1, QStringLiteral("turntable"));
        QTRY_VERIFY(!journalIn(folder()).isEmpty());
        // flush makes the journal write whatever is pending now, so both changes are on disk
        // before the window is dropped without a close.
        window->journal()->flush();
        // As after a kill: the journal as it was last written, no close.
        open();
        // Started with no file, the journal alone supplies the file's path and its unsaved
        // changes.
        window->start({}, folder());
        QCOMPARE(measures()->box(MeasureColumn::Feet, 0)->text(), QStringLiteral("12"));
        QCOMPARE(measures()->box(MeasureColumn::Label, 1)->text(), QStringLiteral("turntable"));
        QCOMPARE(window->filePath(), path);
        QVERIFY(window->document().isModified());
        // windowTitle returns Qt's "[*]" placeholder as it was set; it is shown as the modified
        // mark because isWindowModified is true.
        QCOMPARE(window->windowTitle(), QStringLiteral("yard.csv[*] — Velmora"));
        QVERIFY(window->isWindowModified());
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("stopped")));
        // Saved, nothing is left to recover.
        QVERIFY(finished(window->save()));
        // After the save the journal goes away, so a later start finds nothing to recover.
        QTRY_VERIFY(journalIn(folder()).isEmpty());
    }

    void started_with_its_file_it_asks_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("feet");
        QTest::addColumn<bool>("kept");
        // Recover keeps the typed 12 and the journal. Opening the saved file shows its 10 and
        // removes the journal.
        QTest::newRow("recover") << QStringLiteral("Recover Changes") << QStringLiteral("12")
                                 << true;
        QTest::newRow("open saved")
            << QStringLiteral("Open Saved File") << QStringLiteral("10") << false;
    }

    void started_with_its_file_it_asks() {
        QFETCH(QString, answer);
        QFETCH(QString, feet);
        QFETCH(bool, kept);
        const QString path = writeFile(QStringLiteral("yard.csv"),
                                       "Feet,Inches,Millimetres,Information\n10,,,shed\n");
        restart(path);
        typeOver(MeasureColumn::Feet, 0, QStringLiteral("12"));
        window->journal()->flush();
        QTRY_VERIFY(!journalIn(folder()).isEmpty());
        const QString journal = journalIn(folder());

        open();
        // Started with the same file the journal names, the window asks which to use instead of
        // choosing itself.
        window->start(path, folder());
        QMessageBox* question = openMessageBox();
        QVERIFY(question != nullptr);
        QVERIFY(question->text().contains(QStringLiteral("yard.csv")));
        // Until the user decides, the recovery stays; Escape decides nothing.
        QVERIFY(QFileInfo::exists(journal));
        // Escape is ignored: the question stays visible and the journal stays on disk.
        QTest::keyClick(question, Qt::Key_Escape);
        QVERIFY(question->isVisible());
        QVERIFY(QFileInfo::exists(journal));
        QAbstractButton* button = buttonOf(question, answer);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(openMessageBox() == nullptr);
        // The saved file opens once it is read.
        QTRY_COMPARE(measures()->box(MeasureColumn::Feet, 0)->text(), feet);
        QCOMPARE(window->filePath(), path);
        QCOMPARE(window->document().isModified(), answer == QStringLiteral("Recover Changes"));
        // Flushed so that the journal, if the answer removes it, is gone before the check.
        window->journal()->flush();
        QCOMPARE(QFileInfo::exists(journal), kept);
    }

    // Changes to a file that another program changed since come back apart
    // from it.
    void a_file_changed_since_is_never_merged() {
        const QString path = writeFile(QStringLiteral("yard.csv"),
                                       "Feet,Inches,Millimetres,Information\n10,,,shed\n");
        restart(path);
        typeOver(MeasureColumn::Feet, 0, QStringLiteral("12"));
        window->journal()->flush();
        QTRY_VERIFY(!journalIn(folder()).isEmpty());
        // reset destroys the window without closing it, so the journal stays behind.
        window.reset();
        const QByteArray other = "Feet,Inches,Millimetres,Information\n10,,,shed\n99,,,water\n";
        // yard.csv is rewritten with a third line, so it no longer matches the file as it was when
        // the journal was written.
        QVERIFY(!writeFile(QStringLiteral("yard.csv"), other).isEmpty());

        // Started without a file, the changes come back as a sheet with no file, and the status
        // bar names yard.csv.
        restart();
        QCOMPARE(measures()->box(MeasureColumn::Feet, 0)->text(), QStringLiteral("12"));
        QVERIFY(window->filePath().isEmpty());
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("yard.csv")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The changed file is left exactly as the other program wrote it.
        QCOMPARE(file.readAll(), other);
    }

    void an_unreadable_journal_is_set_aside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        const QByteArray whole = recovery::encode(sampleState());
        // Half an encoding, no bytes at all, and foreign bytes are all reported as damage. The
        // version byte raised higher is reported as newer.
        QTest::newRow("torn") << whole.first(whole.size() / 2) << QStringLiteral("could not");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("could not");
        QTest::newRow("foreign") << QByteArray("<html>") << QStringLiteral("could not");
        QByteArray later = whole;
        // The same byte as in a_journal_of_a_later_version_is_not_damaged, set to a higher value.
        later[19] = 9;
        QTest::newRow("newer") << later << QStringLiteral("newer version");
    }

    void an_unreadable_journal_is_set_aside() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        // The journal is planted before the window starts, as if an earlier run had left it.
        QVERIFY(QDir().mkpath(folder()));
        const QString path = folder() + QStringLiteral("/left.journal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        restart();
        QMessageBox* message = openMessageBox();
        QVERIFY(message != nullptr);
        QVERIFY2(message->text().contains(says), qPrintable(message->text()));
        // The unreadable journal is renamed with ".unreadable" appended rather than deleted, so it
        // is not read again at the next start, yet its bytes remain.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".unreadable")));
        message->close();
        // A usable window: typing converts.
        typeInto(MeasureColumn::Feet, 0, QStringLiteral("1"));
        // 1 ft is 304.8 mm, shown with three decimals.
        QCOMPARE(measures()->box(MeasureColumn::MM, 0)->text(), QStringLiteral("304.800"));
    }

    void two_windows_keep_two_journals() {
        restart();
        // A second window on the same settings and the same state folder.
        MainWindow second(*settings, QLocale::c());
        second.show();
        second.start({}, folder());
        typeInto(MeasureColumn::Feet, 0, QStringLiteral("1"));
        // document().type changes the second window's model directly, without keystrokes.
        second.document().type(0, MeasureColumn::Feet, "2");
        window->journal()->flush();
        second.journal()->flush();
        // Two journal files once both have flushed: one for each window.
        QTRY_COMPARE(QDir(folder()).entryList({QStringLiteral("*.journal")}).size(), 2);
        QVERIFY(window->journal()->path() != second.journal()->path());
        // Each window's journal is its own: neither takes the other's.
        MainWindow third(*settings, QLocale::c());
        // A third window started while both others live takes neither journal, so its sheet starts
        // blank.
        third.start({}, folder());
        QVERIFY(third.document().model().isBlank());
    }

    // A disk that stops answering holds up the journal alone.
    void typing_never_waits_on_the_disk() {
        std::mutex mutex;
        std::condition_variable released;
        bool go = false;
        int writes = 0;
        Document document(measure::NumberFormat{}, sheet::kMaxLines);
        // The journal writes through the test's function, which counts each call and blocks until
        // `go` is set. Only after that does it hand over to writeWhole, as the journal would
        // write.
        recovery::Journal journal(document, folder(),
                                  [&](const QString& path, const QByteArray& bytes) {
                                      std::unique_lock guard(mutex);
                                      ++writes;
                                      released.wait(guard, [&] { return go; });
                                      return recovery::writeWhole(path, bytes);
                                  });
        // The first change leads, after the journal's delay, to the first write, which then
        // blocks.
        document.type(0, MeasureColumn::Feet, "1");
        // `writes` is changed by the blocked writer, so it is read here under the same mutex.
        QTRY_COMPARE(([&] {
                         const std::lock_guard guard(mutex);
                         return writes;
                     }()),
                     1);
        // The first write hangs; typing goes on, and each pause posts anew.
        for (int line = 1; line < 5; ++line) {
            document.type(line, MeasureColumn::Feet, std::to_string(line + 1));
            QTest::qWait(recovery::Journal::kDelayMs + 100);
        }
        // The model already holds the last change while the first write is still stuck.
        QCOMPARE(document.model().line(4).typed, std::string("5"));
        {
            const std::lock_guard guard(mutex);
            // `go` is set under the lock, then every waiter is woken, so the blocked write goes
            // ahead.
            go = true;
        }
        released.notify_all();
        journal.flush();
        // The newest sheet reached the disk; the ones between were skipped.
        QFile file(journal.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto read = recovery::decode(file.readAll());
        QVERIFY(std::holds_alternative<recovery::State>(read));
        QCOMPARE(std::get<recovery::State>(read).document.lines.at(4).typed, std::string("5"));
        // Exactly two calls: the write that hung, then one with the newest sheet.
        QCOMPARE(writes, 2);
    }

    void a_full_disk_is_reported_once() {
        std::string whyNot;
        std::optional<test_support::SmallDisk> disk =
            test_support::SmallDisk::make(64 * 1024, whyNot);
        QVERIFY2(disk.has_value(), whyNot.c_str());
        const QString diskFolder = QString::fromStdString(disk->folder().string());
        QVERIFY(QDir().mkpath(diskFolder + QStringLiteral("/state")));
        disk->fill();
        open();
        window->start({}, diskFolder + QStringLiteral("/state"));
        QSignalSpy failures(window->journal(), &recovery::Journal::failed);
        for (int line = 0; line < 3; ++line) {
            // A 2000-character note on each of three lines, each flushed and given the delay,
            // makes several writes that fail.
            typeInto(MeasureColumn::Label, line, QString(2000, u'n'));
            window->journal()->flush();
            QTest::qWait(recovery::Journal::kDelayMs + 100);
            window->journal()->flush();
        }
        // failed is emitted once for the whole run of failures, not once per write.
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("recovery")));
        // The typing stays in the window even though the journal could not be written.
        QCOMPARE(measures()->box(MeasureColumn::Label, 2)->text(), QString(2000, u'n'));
        // Destroyed here, before `disk` goes out of scope at the end of the test.
        window.reset();
    }

    // A write that fails on a full disk leaves the journal before it whole.
    void a_failed_write_keeps_the_journal_before_it() {
        std::string whyNot;
        std::optional<test_support::SmallDisk> disk =
            test_support::SmallDisk::make(256 * 1024, whyNot);
        QVERIFY2(disk.has_value(), whyNot.c_str());
        const QString path = QString::fromStdString((disk->folder() / "kept.journal").string());
        recovery::State before = sampleState();
        // An empty optional means the write succeeded; otherwise it holds an error number.
        QCOMPARE(recovery::writeWhole(path, recovery::encode(before)), std::optional<int>());
        disk->fill();
        recovery::State after = sampleState();
        after.document.lines.assign(2000,
                                    sheet::Line{MeasureColumn::MM, "1", "", std::string(200, 'n')});
        // The failed write reports ENOSPC.
        QCOMPARE(recovery::writeWhole(path, recovery::encode(after)), std::optional<int>(ENOSPC));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto read = recovery::decode(file.readAll());
        QVERIFY(std::holds_alternative<recovery::State>(read));
        // The file still decodes to the four lines of `before`.
        QCOMPARE(std::get<recovery::State>(read).document.lines.size(), std::size_t{4});
        // No ".new" file is left beside the journal after the failure.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".new")));
    }

    // A journal holds whatever was typed: only its user may read it,
    // whatever the umask and whatever the journal it replaces allowed, and a
    // link planted beside it is never written through.
    void a_journal_is_private_and_follows_no_planted_link_data() {
        QTest::addColumn<int>("oldMode");  // -1: no journal before
        QTest::addColumn<QString>("planted");
        QTest::newRow("new journal") << -1 << QString();
        // 0666 lets others read the old journal; the new one must not take that over.
        QTest::newRow("over a journal others could read") << 0666 << QString();
        // A symbolic link at the journal's path plus ".new", pointing at victim. Writing through
        // it would overwrite victim's "untouched".
        QTest::newRow("link at the old temporary's name") << -1 << QStringLiteral(".new");
        QTest::newRow("link at the old temporary's name, over a journal")
            << 0644 << QStringLiteral(".new");
    }

    void a_journal_is_private_and_follows_no_planted_link() {
        QFETCH(int, oldMode);
        QFETCH(QString, planted);
        QVERIFY(QDir().mkpath(folder()));
        const QString path = folder() + QStringLiteral("/private.journal");
        const QString victim = folder() + QStringLiteral("/victim");
        if (oldMode >= 0) {
            QVERIFY(recovery::writeWhole(path, recovery::encode(sampleState())) == std::nullopt);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(oldMode)) ==
                    0);
        }
        if (!planted.isEmpty()) {
            QFile bait(victim);
            QVERIFY(bait.open(QIODevice::WriteOnly));
            bait.write("untouched");
            bait.close();
            QVERIFY(QFile::link(victim, path + planted));
        }
        // umask 0 means a file created with open permissions would stay readable by others. The
        // old mask is restored right after the write.
        const mode_t umask = ::umask(0);
        const std::optional<int> failed =
            recovery::writeWhole(path, recovery::encode(sampleState()));
        ::umask(umask);
        QVERIFY2(!failed.has_value(), qPrintable(QString::number(failed.value_or(0))));
        // Others may not read the journal.
        QCOMPARE(QFileInfo(path).permissions() & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
        // No permission bit other than the owner's read and write may be set.
        QCOMPARE(
            QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner),
            QFileDevice::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(std::holds_alternative<recovery::State>(recovery::decode(file.readAll())));
        if (!planted.isEmpty()) {
            QFile bait(victim);
            QVERIFY(bait.open(QIODevice::ReadOnly));
            // victim still holds "untouched", so the link was not written through.
            QCOMPARE(bait.readAll(), QByteArray("untouched"));
        }
    }

    void the_window_keeps_its_size() {
        restart();
        const QSize first = window->size();
        // 60 pixels shorter. QTRY waits because the platform may apply the resize later.
        window->resize(first - QSize(0, 60));
        QTRY_COMPARE(window->size(), first - QSize(0, 60));
        QVERIFY(window->close());
        restart();
        QCOMPARE(window->size(), first - QSize(0, 60));
        QVERIFY(window->close());
        // A new account starts at the window's own size.
        settings->clear();
        restart();
        QCOMPARE(window->size(), first);
    }

    // ---------------------------------------------------- the program, killed

    void a_kill_loses_nothing_typed_a_second_before_data() {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("a sheet without a file") << false;
        QTest::newRow("changes to a file") << true;
    }

    void a_kill_loses_nothing_typed_a_second_before() {
        QFETCH(bool, withFile);
        const QString path = withFile
                                 ? writeFile(QStringLiteral("yard.csv"),
                                             "Feet,Inches,Millimetres,Information\n10,,,shed\n")
                                 : QString();
        // The child gets its own XDG_STATE_HOME, under which folder() finds its journal, and its
        // own XDG_CONFIG_HOME. The offscreen platform lets it run without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           directory->filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           directory->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess typing;
        typing.setProcessEnvironment(environment);
        // "--child-types" makes the same executable run as the program through runChild, which
        // types kTyped and then waits.
        QStringList arguments{QStringLiteral("--child-types")};
        if (withFile) arguments << path;
        typing.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(typing.waitForStarted());
        QByteArray said;
        // Collects the child's output until it says "typed" or ends. If it ended first, the check
        // after this fails.
        QTRY_VERIFY_WITH_TIMEOUT((said += typing.readAllStandardOutput()).contains("typed") ||
                                     typing.state() != QProcess::Running,
                                 20000);
        QCOMPARE(typing.state(), QProcess::Running);
        // A second after the last keystroke, the journal holds it.
        QTRY_VERIFY_WITH_TIMEOUT(!journalIn(folder()).isEmpty(), 10000);
        QTest::qWait(1000);
        // QProcess::kill sends SIGKILL on Unix, so the child can write nothing at exit. Whatever
        // the journal holds was written while typing.
        typing.kill();
        QVERIFY(typing.waitForFinished());
        // CrashExit confirms that the child was killed and did not end on its own.
        QCOMPARE(typing.exitStatus(), QProcess::CrashExit);

        // Started again, without the file and, for a file, with it.
        for (const QString& file :
             withFile ? QStringList{path, QString()} : QStringList{QString()}) {
            QProcess showing;
            showing.setProcessEnvironment(environment);
            QStringList showArguments{QStringLiteral("--child-shows")};
            if (!file.isEmpty()) showArguments << file;
            // "--child-shows" starts the program, answers Recover Changes if asked, prints what it
            // shows and exits.
            showing.start(QCoreApplication::applicationFilePath(), showArguments);
            QVERIFY(showing.waitForFinished(30000));
            const QString shown = QString::fromUtf8(showing.readAllStandardOutput());
            QCOMPARE(showing.exitCode(), 0);
            // Started with the file, the program must have asked which sheet to use.
            if (!file.isEmpty())
                QVERIFY2(shown.contains(QStringLiteral("asked: yes")), qPrintable(shown));
            // Each typed text appears in the child's output, in either the typed or the note
            // column.
            for (const auto& [column, text] : kTyped)
                QVERIFY2(shown.contains(text), qPrintable(shown));
            // With a file, the title names it and carries the unsaved mark.
            if (withFile)
                QVERIFY2(shown.contains(QStringLiteral("yard.csv[*]")), qPrintable(shown));
        }
    }
};

namespace {

// The program as a child: types the lines and waits to be killed, or shows
// what it started with (recovering when asked) and ends.
int runChild(int argc, char* argv[]) {
    // argv[1] is the mode. It is left out of the arguments passed to app::run, so the program sees
    // only the optional file.
    const std::string mode = argv[1];
    std::vector<char*> arguments{argv[0]};
    for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
    // An argv-style list ends with a null pointer, which count leaves out.
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    // app::run calls back with the window it showed. The bool is not used here.
    return app::run(count, arguments.data(), [mode](QWidget& shown, bool) {
        auto& window = static_cast<MainWindow&>(shown);
        // Types each kTyped entry, announces "typed" and returns, leaving the program running
        // until it is killed.
        if (mode == "--child-types") {
            for (int line = 0; line < static_cast<int>(kTyped.size()); ++line) {
                const auto& [column, text] = kTyped[static_cast<std::size_t>(line)];
                QLineEdit* box = window.measures()->box(column, line);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, text);
            }
            std::puts("typed");
            // Flushed at once: stdout into a pipe is fully buffered, and the parent waits for this
            // word.
            std::fflush(stdout);
            return;
        }
        // Runs once control is back in the event loop, after the callback has returned.
        QTimer::singleShot(0, &window, [&window] {
            bool asked = false;
            for (QMessageBox* question : window.findChildren<QMessageBox*>()) {
                for (QAbstractButton* button : question->buttons())
                    if (button->text() == QStringLiteral("Recover Changes")) {
                        asked = true;
                        // Clicking the button answers the recovery question as a user would.
                        button->click();
                    }
            }
            // What each line holds as typed, and its note.
            QString lines;
            const sheet::SheetModel& model = window.document().model();
            for (int line = 0; line < model.lineCount(); ++line)
                lines += QString::fromStdString(model.line(line).typed + '\t' +
                                                model.line(line).note + '\n');
            // The parent looks in this output for "asked: yes", for the title with "yard.csv[*]"
            // and for the typed texts.
            std::printf("asked: %s\ntitle: %s\n%s\n", asked ? "yes" : "no",
                        qPrintable(window.windowTitle()), qPrintable(lines));
            std::fflush(stdout);
            // Gone without a word, as after a kill: the journal stays.
            std::_Exit(0);
        });
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    // A first argument starting with "--child-" makes this executable act as the program rather
    // than as the test runner. This is how the kill tests start the program.
    if (argc > 1 && std::string_view(argv[1]).starts_with("--child-")) return runChild(argc, argv);
    // QApplication, because the tests create widgets. qExec then runs each private slot as a test.
    QApplication application(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
