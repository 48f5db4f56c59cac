// The window on a slow or hung disk: Save, Open and Quit while a file job
// runs. The disk is slowed or hung through the jobs' hook, on the job's own
// thread, as a network folder or a USB stick would; real keystrokes and
// clicks on the offscreen platform.
#include "main_window_harness.h"
#include "window/DiskJobs.h"
#include "window/FileActions.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

using Column = MeasureColumn;

namespace {

constexpr auto kSlowSave = std::chrono::seconds(3);
// The longest the window may take to answer while a job runs.
constexpr qint64 kAnswerMs = 100;

// A disk whose writes take `delay` to reach it; reads and looks are quick.
DiskJobs::Hook slowWrites(std::chrono::milliseconds delay) {
    return [delay](DiskJobs::Kind kind) {
        if (kind == DiskJobs::Kind::Write) std::this_thread::sleep_for(delay);
    };
}

// Measures how late the event loop runs a timer due every few milliseconds:
// the longest wait between two of its ticks.
class Latency {
public:
    Latency() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { worst_ = std::max(worst_, clock_.restart()); });
        clock_.start();
        timer_.start(5);
    }
    qint64 worstMs() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

}  // namespace

class FileJobsTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    QString path(const QString& name) { return directory->filePath(name); }
    QByteArray read(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool fileActionsEnabled() {
        return window->openAction->isEnabled() && window->saveAction->isEnabled() &&
               window->saveAsAction->isEnabled();
    }
    // A sheet saved to sheet.csv with 1000 in its first line.
    QString savedSheet() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        const QString file = path(QStringLiteral("sheet.csv"));
        if (!finished(window->saveTo(file))) return {};
        return file;
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    // Ctrl+S on a disk that takes 3 s: the window answers all along, what is
    // typed meanwhile stays and leaves the sheet unsaved, and the file holds
    // the sheet as it was at Ctrl+S.
    void the_window_answers_while_a_slow_disk_saves() {
        const QString file = savedSheet();
        QVERIFY(!file.isEmpty());
        window->files().jobs().setHook(slowWrites(kSlowSave));
        typeInto(Column::MM, 1, QStringLiteral("2000"));
        QElapsedTimer saving;
        saving.start();
        QTest::keyClick(box(Column::MM, 1), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window->files().saving());
        QVERIFY(!fileActionsEnabled());
        typeInto(Column::MM, 2, QStringLiteral("3000"));
        QCOMPARE(box(Column::MM, 2)->text(), QStringLiteral("3000"));

        Latency latency;
        QTRY_VERIFY_WITH_TIMEOUT(!window->files().saving(), 30000);
        QVERIFY2(
            latency.worstMs() < kAnswerMs,
            qPrintable(QStringLiteral("the window took %1 ms to answer").arg(latency.worstMs())));
        QVERIFY(saving.elapsed() >= 2500);

        QVERIFY(read(file).contains("2000"));
        QVERIFY(!read(file).contains("3000"));
        QCOMPARE(box(Column::MM, 2)->text(), QStringLiteral("3000"));
        QVERIFY(window->isWindowModified());
        QVERIFY(fileActionsEnabled());
        // Undo takes back what was typed during the save, never the save.
        window->undoAction->trigger();
        QCOMPARE(box(Column::MM, 2)->text(), QString());
        QCOMPARE(box(Column::MM, 1)->text(), QStringLiteral("2000"));
    }

    // While one save runs, Save, Save As and Open are disabled, a second
    // save asked for is refused, and the first one ends as it began.
    void a_second_save_while_one_runs_is_refused() {
        const QString file = savedSheet();
        QVERIFY(!file.isEmpty());
        window->files().jobs().setHook(slowWrites(std::chrono::milliseconds(1500)));
        typeInto(Column::MM, 1, QStringLiteral("2000"));
        QTest::keyClick(box(Column::MM, 1), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window->files().saving());
        typeInto(Column::MM, 2, QStringLiteral("3000"));
        // The key does nothing while its action is disabled.
        QTest::keyClick(box(Column::MM, 2), Qt::Key_S, Qt::ControlModifier);
        const QString other = path(QStringLiteral("other.csv"));
        QVERIFY(!finished(window->saveTo(other)));
        QVERIFY(!QFile::exists(other));
        QVERIFY(!fileActionsEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(!window->files().saving(), 30000);
        QVERIFY(fileActionsEnabled());
        QVERIFY(read(file).contains("2000"));
        QVERIFY(!read(file).contains("3000"));
        QVERIFY(window->isWindowModified());
        // The next Save takes what was typed since.
        window->files().jobs().setHook({});
        QTest::keyClick(box(Column::MM, 2), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window->isWindowModified());
        QVERIFY(read(file).contains("3000"));
    }

    // Quit while a save runs: the window stays until the save is on the
    // disk, asks nothing, and then closes.
    void quit_during_a_save_waits_and_saves() {
        const QString file = savedSheet();
        QVERIFY(!file.isEmpty());
        window->files().jobs().setHook(slowWrites(std::chrono::milliseconds(1500)));
        typeInto(Column::MM, 1, QStringLiteral("2000"));
        QTest::keyClick(box(Column::MM, 1), Qt::Key_S, Qt::ControlModifier);
        window->quitAction->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr);
        QVERIFY(!read(file).contains("2000"));
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 30000);
        QVERIFY(read(file).contains("2000"));
        QVERIFY(!window->isWindowModified());
    }

    // Ctrl+O twice: the file asked for last is the one the sheet shows,
    // whichever read ends first.
    void a_newer_open_wins_over_an_older_one_data() {
        QTest::addColumn<bool>("olderEndsFirst");
        QTest::newRow("older ends last") << false;
        QTest::newRow("older ends first") << true;
    }

    void a_newer_open_wins_over_an_older_one() {
        QFETCH(bool, olderEndsFirst);
        const QString older = path(QStringLiteral("older.csv"));
        const QString newer = path(QStringLiteral("newer.csv"));
        for (const auto& [name, bytes] : {std::pair{older, QByteArray("Millimetres\n111\n")},
                                          std::pair{newer, QByteArray("Millimetres\n222\n")}}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Each read waits at its gate until the test opens it.
        struct Gates {
            std::atomic<int> reads{0};
            std::array<std::atomic<bool>, 2> open{};
        };
        auto gates = std::make_shared<Gates>();
        window->files().jobs().setHook([gates](DiskJobs::Kind kind) {
            if (kind != DiskJobs::Kind::Read) return;
            const int read = gates->reads.fetch_add(1);
            while (read < 2 && !gates->open.at(static_cast<std::size_t>(read)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        const QFuture<bool> first = window->openFile(older);
        QTRY_COMPARE(gates->reads.load(), 1);
        const QFuture<bool> second = window->openFile(newer);
        QTRY_COMPARE(gates->reads.load(), 2);
        gates->open.at(olderEndsFirst ? 0 : 1) = true;
        QTest::qWait(300);
        gates->open.at(olderEndsFirst ? 1 : 0) = true;
        QVERIFY(finished(second));
        QVERIFY(!finished(first));
        // The older read has ended too by now, and changes nothing.
        QTest::qWait(300);
        QCOMPARE(box(Column::MM, 0)->text(), QStringLiteral("222"));
        QCOMPARE(window->filePath(), newer);
        QCOMPARE(window->history().count(), 1);
    }

    // A read that never returns (a hung network file): Quit, after Cancel
    // or while it still reads, ends the program all the same.
    void quit_leaves_a_read_that_never_returns_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("after cancel") << QStringLiteral("cancel");
        QTest::newRow("while reading") << QStringLiteral("read");
    }

    void quit_leaves_a_read_that_never_returns() {
        QFETCH(QString, mode);
        const QString file = path(QStringLiteral("hung.csv"));
        {
            QFile hung(file);
            QVERIFY(hung.open(QIODevice::WriteOnly));
            hung.write("Millimetres\n1000\n");
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child-hung-read"), mode, file, directory->path()});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("reading")), qPrintable(said));
        if (mode == QStringLiteral("cancel"))
            QVERIFY2(said.contains(QStringLiteral("cancelled")), qPrintable(said));
    }
};

namespace {

// The window as a child whose disk never answers a read: opens a file, then
// (after Cancel in the progress dialog, when asked) quits, and should end.
int runHungRead(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool cancel = arguments.at(2) == QStringLiteral("cancel");
    const QString file = arguments.at(3);
    QSettings settings(arguments.at(4) + QStringLiteral("/child.conf"), QSettings::IniFormat);
    MainWindow window(settings, QLocale::c());
    window.files().jobs().setHook([](DiskJobs::Kind kind) {
        if (kind != DiskJobs::Kind::Read) return;
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    });
    window.show();
    window.openFile(file);
    std::puts("reading");
    std::fflush(stdout);
    // Once the progress dialog shows, a moment after the read began.
    QTimer::singleShot(1500, &window, [&window, cancel] {
        if (cancel) {
            auto* progress = window.findChild<QProgressDialog*>();
            if (progress == nullptr || !progress->isVisible()) {
                std::puts("no progress dialog");
                std::_Exit(3);
            }
            for (QPushButton* button : progress->findChildren<QPushButton*>()) button->click();
            std::puts("cancelled");
            std::fflush(stdout);
        }
        window.quitAction->trigger();
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 4 && std::string_view(argv[1]) == "--child-hung-read")
        return runHungRead(argc, argv);
    QApplication application(argc, argv);
    FileJobsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "file_jobs_test.moc"
