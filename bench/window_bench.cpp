// Benchmarks of the measure window on the offscreen platform. Each stands
// beside a baseline doing the same kind of work on plain QLineEdits in a
// window of the same shape (bench/plain_sheet.h), or beside itself on a
// shorter sheet, measured in the same run, so that tools/bench can report
// their ratio.
//
// Windows are built outside the timing and kept for the whole run. Between
// batches of timed steps the posted events, the repaint among them, are
// handled outside the timing, as the event loop would between a user's clicks
// or keystrokes; the benchmarks named "...WithRepaint" time the repaint too.
//
// The window is a view of its sheet: only the lines in view have boxes, a row
// of six that moves to other lines as the sheet scrolls. So a line far down a
// long sheet is first scrolled into view (showLine) before its boxes are
// used, and a box typed into has the focus, which keeps its row on its line.

#include "measure/measure.h"
#include "plain_sheet.h"
#include "toolkit/units.h"
#include "window/CompareScales.h"
#include "window/MainWindow.h"
#include "window/frmMeasure.h"

#include <QApplication>
#include <QFile>
#include <QFuture>
#include <QLocale>
#include <QPalette>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

// Every window of the run, by what it is for; emptied before the
// application goes.
std::map<std::string, std::unique_ptr<QWidget>>& windows() {
    static std::map<std::string, std::unique_ptr<QWidget>> all;
    return all;
}

// Runs the event loop until the window's file job has its result (an open
// reads off the GUI thread, then fills the sheet), and gives it.
bool finishedJob(const QFuture<bool>& future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000)) return false;
    return future.result();
}

void handleEvents() {
    QCoreApplication::processEvents();
}

// Repaints the whole window in one pass, as a resize does, instead of box by
// box: after thousands of boxes changed on a long sheet, a repaint box by box
// takes seconds. Brings such a window back to a painted state outside the
// timing.
void repaintWhole(QWidget& window) {
    window.resize(window.width(), window.height() - 1);
    handleEvents();
    window.resize(window.width(), window.height() + 1);
    handleEvents();
}

// Timed steps come in batches, and the posted events are handled between
// two batches, outside the timing. A repaint on a sheet of 10,000 lines walks
// all its boxes and leaves the caches cold for the step after it; the batches
// keep that out of the handlers' timings.
constexpr std::int64_t kKeystrokeBatch = 128;
constexpr std::int64_t kClickBatch = 16;

bool batchEnds(std::int64_t& step, std::int64_t batch) {
    return ++step % batch == 0;
}

// Rows added between two rounds of event handling while a plain sheet is
// built.
constexpr int kBuildBatch = 512;

void showAndSettle(QWidget& window) {
    window.show();
    handleEvents();
    handleEvents();
}

// Settings of the run's own, never the user's.
QSettings& benchSettings() {
    static QTemporaryDir directory;
    static QSettings settings(directory.filePath(QStringLiteral("velmora.conf")),
                              QSettings::IniFormat);
    return settings;
}

// Settings of the windows with the Compare Scales panel open. The window
// remembers the panel open, and the run's other windows must start with it
// closed, so these windows keep apart.
QSettings& comparingSettings() {
    static QTemporaryDir directory;
    static QSettings settings(directory.filePath(QStringLiteral("velmora.conf")),
                              QSettings::IniFormat);
    return settings;
}

// A shown main window whose measure area has `lines` blank lines, the last
// one in view, as clicks on "Add Line" leave it. The lines are added to the
// model in one go, which grows the window by whole lines as the clicks would
// have and leaves the same window in a fraction of their time. With
// `comparing`, the Compare Scales panel is open, as F4 leaves it.
std::unique_ptr<MainWindow> measureWindow(int lines, bool comparing = false,
                                          bool journaling = false) {
    auto window = std::make_unique<MainWindow>(comparing ? comparingSettings() : benchSettings(),
                                               QLocale::c());
    showAndSettle(*window);
    if (journaling) {
        // A folder of the run's own, never the user's.
        static QTemporaryDir journals;
        window->start({}, journals.path());
    }
    // A window made after the first one in these settings opens with the
    // panel already open, and F4 would close it.
    if (comparing && !window->compareScalesAction->isChecked()) {
        window->compareScalesAction->trigger();
        handleEvents();
    }
    frmMeasure& measures = *window->measures();
    measures.document().addLines(lines - measures.lineCount());
    measures.showLine(measures.lineCount() - 1);
    handleEvents();
    return window;
}

// The height that the measure window grows to on the offscreen platform's
// screen, 800 pixels high.
constexpr int kPlainSheetHeight = 796;

std::unique_ptr<bench::PlainSheet> plainSheet(int rows, int capacity) {
    auto sheet = std::make_unique<bench::PlainSheet>(capacity, kPlainSheetHeight);
    showAndSettle(*sheet);
    while (sheet->rowCount() < rows) {
        sheet->addRow();
        if (sheet->rowCount() % kBuildBatch == 0) handleEvents();
    }
    sheet->showLastRow();
    handleEvents();
    return sheet;
}

template <typename Window>
Window& kept(const std::string& key) {
    return static_cast<Window&>(*windows().at(key));
}

// The window kept under `key`, built first if there is none; either way with
// every posted event handled, so that none is left to a timed step.
frmMeasure& keptMeasureWindow(const std::string& key, int lines, bool comparing = false,
                              bool journaling = false) {
    auto& slot = windows()[key];
    if (!slot) slot = measureWindow(lines, comparing, journaling);
    handleEvents();
    return *kept<MainWindow>(key).measures();
}

bench::PlainSheet& keptPlainSheet(const std::string& key, int rows, int capacity) {
    auto& slot = windows()[key];
    if (!slot) slot = plainSheet(rows, capacity);
    handleEvents();
    return kept<bench::PlainSheet>(key);
}

QString written(double value) {
    return QString::fromStdString(measure::Round3Dec(value));
}

// ------------------------------------------------------------------ keystroke

// Two lengths typed in turn into a millimetres box, so that every keystroke
// really converts, and what the other four numeric boxes then show (feet,
// inches, N scale millimetres, N scale inches).
const std::array<QString, 2> kTyped = {QStringLiteral("25.4"), QStringLiteral("304.8")};

std::array<QString, 4> shownFor(const QString& typed) {
    const measure::LineValues values =
        measure::lineFromMM(measure::readMeasure(typed.toStdString(), measure::NumberFormat{}));
    return {written(values.feet), written(values.inches), written(values.nScaleM),
            written(values.nScaleI)};
}

// The box of `line` in `column`, scrolled into view and given the focus in an
// active window, as a click leaves it; nullptr when the line has no box even
// then, or the window did not become active.
toolkit::LineBox* focusBox(frmMeasure& window, MeasureColumn column, int line) {
    window.window()->activateWindow();
    window.showLine(line);
    toolkit::LineBox* box = window.box(column, line);
    if (box == nullptr) return nullptr;
    box->setFocus(Qt::OtherFocusReason);
    handleEvents();
    if (QApplication::activeWindow() != window.window() || QApplication::focusWidget() != box)
        return nullptr;
    return window.box(column, line) == box ? box : nullptr;
}

// Whether `typedInto` still shows the millimetres of `line`, and the line,
// in the model and in its boxes, shows what that text converts to, the
// millimetres as its source.
bool converted(frmMeasure& window, const toolkit::LineBox* typedInto, int line) {
    const LineState shown = window.lineState(line);
    const QString& typed = shown.texts[indexOf(MeasureColumn::MM)];
    const toolkit::LineBox* inches = window.box(MeasureColumn::NScaleI, line);
    return window.box(MeasureColumn::MM, line) == typedInto && typedInto->text() == typed &&
           shown.source == MeasureColumn::MM &&
           shown.texts[indexOf(MeasureColumn::NScaleI)] == shownFor(typed)[3] &&
           inches != nullptr && inches->text() == shownFor(typed)[3];
}

// Whether the Compare Scales panel of the window is open and shows `line`:
// the row of the sheet's scale holds the line's N scale millimetres, and its
// lengths are in sight (the sheet's scale is near the top of the table).
bool compared(frmMeasure& window, int line) {
    auto* panel = window.window()->findChild<CompareScalesPanel*>();
    if (panel == nullptr || panel->isHidden()) return false;
    const CompareScalesModel& table = *panel->model();
    const QString& typed = window.lineState(line).texts[indexOf(MeasureColumn::MM)];
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.ratioAt(row) != table.sheetRatio()) continue;
        const QModelIndex cell = table.index(row, CompareScalesModel::ModelInches);
        return table.data(cell.siblingAtColumn(CompareScalesModel::ModelMM)).toString() ==
                   shownFor(typed)[2] &&
               panel->view()->viewport()->rect().contains(panel->view()->visualRect(cell));
    }
    return false;
}

// Keystrokes in the millimetres box of line `state.range(1)` of a sheet of
// `state.range(0)` lines, which has the focus; with `comparing`, in a window
// with the Compare Scales panel open. Without `timeRepaint` the posted
// events are handled between batches, outside the timing; with it, after
// each keystroke and in the timing.
void keystrokes(benchmark::State& state, bool comparing, bool timeRepaint,
                bool journaling = false) {
    const auto lines = static_cast<int>(state.range(0));
    const auto line = static_cast<int>(state.range(1));
    const std::string key = (comparing    ? "comparing:"
                             : journaling ? "journaling:"
                                          : "lines:") +
                            std::to_string(lines);
    frmMeasure& window = keptMeasureWindow(key, lines, comparing, journaling);
    toolkit::LineBox* box = focusBox(window, MeasureColumn::MM, line);
    if (box == nullptr) {
        state.SkipWithError("the line has no box in view");
        return;
    }
    std::int64_t step = 0;
    for (auto _ : state) {
        box->setText(kTyped[static_cast<std::size_t>(step % 2)]);
        if (timeRepaint) {
            ++step;
            handleEvents();
        } else if (batchEnds(step, kKeystrokeBatch)) {
            state.PauseTiming();
            handleEvents();
            state.ResumeTiming();
        }
    }
    handleEvents();
    if (!converted(window, box, line)) state.SkipWithError("the keystroke did not convert");
    if (comparing && !compared(window, line))
        state.SkipWithError("the Compare Scales panel does not show the line");
}

// One keystroke in the millimetres box of `line`, which has the focus: its
// change event converts, writes the four other numeric boxes of the line and
// the line in 64ths into the status bar.
void BM_Keystroke(benchmark::State& state) {
    keystrokes(state, false, false);
}
BENCHMARK(BM_Keystroke)->ArgNames({"lines", "line"})->Args({6, 0})->Args({10000, 9999});

// A keystroke and the repaint that follows it, as the user waits for both.
void BM_KeystrokeWithRepaint(benchmark::State& state) {
    keystrokes(state, false, true);
}
BENCHMARK(BM_KeystrokeWithRepaint)->ArgNames({"lines", "line"})->Args({6, 0})->Args({10000, 9999});

// The same keystroke with the sheet's journal on: the keystroke only wakes
// its timer, whose copy of the sheet for the journal's thread comes between
// two batches, as it comes between two keystrokes.
void BM_KeystrokeJournal(benchmark::State& state) {
    keystrokes(state, false, false, true);
}
BENCHMARK(BM_KeystrokeJournal)->ArgNames({"lines", "line"})->Args({6, 0})->Args({10000, 9999});

// The same keystroke with the Compare Scales panel open: the panel is told
// of the line's new lengths too, and works its table out when it repaints.
void BM_KeystrokeCompareScales(benchmark::State& state) {
    keystrokes(state, true, false);
}
BENCHMARK(BM_KeystrokeCompareScales)
    ->ArgNames({"lines", "line"})
    ->Args({6, 0})
    ->Args({10000, 9999});

// That keystroke and the repaint that follows it, the panel's among it.
void BM_KeystrokeCompareScalesWithRepaint(benchmark::State& state) {
    keystrokes(state, true, true);
}
BENCHMARK(BM_KeystrokeCompareScalesWithRepaint)
    ->ArgNames({"lines", "line"})
    ->Args({6, 0})
    ->Args({10000, 9999});

// The floor of a keystroke: the five texts set directly on plain boxes, the
// typed one and the four that show it converted. (Once the source is
// highlighted a keystroke changes no background.)
void BM_KeystrokeBaseline(benchmark::State& state) {
    bench::PlainSheet& sheet = keptPlainSheet("keystroke", 1, 1);
    const std::array<std::array<QString, 4>, 2> shown = {shownFor(kTyped[0]), shownFor(kTyped[1])};
    // Feet, inches, N scale millimetres and N scale inches; the millimetres
    // box, column 2, is the one typed into.
    constexpr std::array<int, 4> kWritten = {0, 1, 3, 4};
    constexpr int kTypedColumn = 2;
    std::int64_t step = 0;
    for (auto _ : state) {
        const auto which = static_cast<std::size_t>(step % 2);
        sheet.box(0, kTypedColumn)->setText(kTyped[which]);
        for (std::size_t i = 0; i < kWritten.size(); ++i)
            sheet.box(0, kWritten[i])->setText(shown[which][i]);
        if (batchEnds(step, kKeystrokeBatch)) {
            state.PauseTiming();
            handleEvents();
            state.ResumeTiming();
        }
    }
    handleEvents();
}
BENCHMARK(BM_KeystrokeBaseline);

// ------------------------------------------------------------------- Add Line

// A sheet that grows by one line per timed step is kept at about `lines`
// lines: once it has grown by a tenth (at least one batch) it is built again,
// outside the timing.
int growthAllowed(int lines) {
    return std::max(static_cast<int>(kClickBatch), lines / 10);
}

// Clicks on "Add Line" in batches of `batch`, with the events handled after
// each batch; with `timeRepaint`, after each click and in the timing.
void addLines(benchmark::State& state, std::int64_t batch, bool timeRepaint) {
    const auto lines = static_cast<int>(state.range(0));
    const std::string key = "add:" + std::to_string(lines);
    const auto fresh = [&] {
        windows().erase(key);
        return &keptMeasureWindow(key, lines);
    };
    frmMeasure* window = &keptMeasureWindow(key, lines);
    if (window->lineCount() >= lines + growthAllowed(lines)) window = fresh();
    std::int64_t step = 0;
    for (auto _ : state) {
        window->addLine();
        if (timeRepaint) handleEvents();
        if (batchEnds(step, batch)) {
            state.PauseTiming();
            if (window->lineCount() >= lines + growthAllowed(lines)) window = fresh();
            handleEvents();
            state.ResumeTiming();
        }
    }
    handleEvents();
}

void BM_AddLine(benchmark::State& state) {
    addLines(state, kClickBatch, false);
}
BENCHMARK(BM_AddLine)->ArgName("lines")->Arg(10)->Arg(1000)->Arg(10000);

// A click and the repaint that follows it.
void BM_AddLineWithRepaint(benchmark::State& state) {
    addLines(state, 1, true);
}
BENCHMARK(BM_AddLineWithRepaint)->ArgName("lines")->Arg(10)->Arg(10000);

// Six plain boxes created and placed (move, resize, show) in a sheet of the
// same kind holding as many rows. Between batches the sheet shows its last
// row, as the window does, so that both repaint alike.
void BM_AddLineBaseline(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const int limit = rows + growthAllowed(rows);
    const int capacity = limit + static_cast<int>(kClickBatch);
    const std::string key = "add-plain:" + std::to_string(rows);
    const auto fresh = [&] {
        windows().erase(key);
        return &keptPlainSheet(key, rows, capacity);
    };
    bench::PlainSheet* sheet = &keptPlainSheet(key, rows, capacity);
    if (sheet->rowCount() >= limit) sheet = fresh();
    std::int64_t step = 0;
    for (auto _ : state) {
        sheet->addRow();
        if (batchEnds(step, kClickBatch)) {
            state.PauseTiming();
            if (sheet->rowCount() >= limit) sheet = fresh();
            sheet->showLastRow();
            handleEvents();
            state.ResumeTiming();
        }
    }
    handleEvents();
}
BENCHMARK(BM_AddLineBaseline)->ArgName("lines")->Arg(10)->Arg(1000)->Arg(10000);

// ------------------------------------------------------------------ Clear All

constexpr int kClearLines = 10000;

// Every `every`-th line filled as a user fills it: a length typed into its
// millimetres box, which converts, and a note; 0 fills none. The texts go to
// the model as the boxes' typing sends them, since a line out of view has no
// boxes. The window is then repainted, so that Clear All starts from a
// painted sheet.
void fill(frmMeasure& window, int every) {
    // Each round's steps go, so that the rounds do not pile up a history of
    // sheets; the measure is of Clear All, not of the memory behind it.
    window.document().restore(window.document().kept());
    if (every != 0) {
        const std::string typed = kTyped[0].toStdString();
        for (int line = 0; line < window.lineCount(); line += every) {
            window.document().type(line, MeasureColumn::MM, typed);
            window.document().type(line, MeasureColumn::Label, "note");
        }
    }
    repaintWhole(window);
}

// Whether no line shows anything, and no box that shows a line holds a text
// (a row out of use is hidden and keeps what it last showed).
bool allEmpty(frmMeasure& window) {
    for (int line = 0; line < window.lineCount(); ++line)
        if (!window.lineIsBlank(line)) return false;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        const toolkit::BoxArray& boxes = window.column(static_cast<MeasureColumn>(column));
        for (int made = 0; made < boxes.count(); ++made)
            if (boxes.at(made)->index() >= 0 && !boxes.at(made)->text().isEmpty()) return false;
    }
    return true;
}

// "Clear All" on 10,000 lines, without the repaint that follows it.
void BM_ClearAll(benchmark::State& state) {
    const auto every = static_cast<int>(state.range(0));
    frmMeasure& window = keptMeasureWindow("lines:" + std::to_string(kClearLines), kClearLines);
    for (auto _ : state) {
        state.PauseTiming();
        fill(window, every);
        state.ResumeTiming();
        window.clearAll();
    }
    repaintWhole(window);
    if (!allEmpty(window)) state.SkipWithError("Clear All left a text");
}
BENCHMARK(BM_ClearAll)->ArgName("filled_every")->Arg(20)->Arg(0)->Unit(benchmark::kMillisecond);

// "Clear All" and the repaint that follows it, every 20th line filled.
void BM_ClearAllWithRepaint(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    frmMeasure& window = keptMeasureWindow("lines:" + std::to_string(lines), lines);
    for (auto _ : state) {
        state.PauseTiming();
        fill(window, 20);
        state.ResumeTiming();
        window.clearAll();
        handleEvents();
    }
    if (!allEmpty(window)) state.SkipWithError("Clear All left a text");
}
BENCHMARK(BM_ClearAllWithRepaint)
    ->ArgName("lines")
    ->Arg(1000)
    ->Arg(kClearLines)
    ->Unit(benchmark::kMillisecond);

// The same boxes filled with the same texts, then every one of the 60,000
// boxes given an empty text directly.
void BM_ClearAllBaseline(benchmark::State& state) {
    const auto every = static_cast<int>(state.range(0));
    bench::PlainSheet& sheet = keptPlainSheet("clear-plain", kClearLines, kClearLines);
    const std::array<QString, 4> shown = shownFor(kTyped[0]);
    const std::array<QString, 6> texts = {shown[0], shown[1], kTyped[0],
                                          shown[2], shown[3], QStringLiteral("note")};
    for (auto _ : state) {
        state.PauseTiming();
        if (every != 0) {
            for (int row = 0; row < sheet.rowCount(); row += every)
                for (int column = 0; column < 6; ++column)
                    sheet.box(row, column)->setText(texts[static_cast<std::size_t>(column)]);
        }
        repaintWhole(sheet);
        state.ResumeTiming();
        for (QLineEdit* box : sheet.boxes()) box->setText(QString());
    }
    repaintWhole(sheet);
}
BENCHMARK(BM_ClearAllBaseline)
    ->ArgName("filled_every")
    ->Arg(20)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ Open

// Sheet files of a given number of lines, each typed in one of the five
// numeric boxes in turn, and the same lines as the texts a user would type.
constexpr int kOpenLines = 10000;
constexpr std::array<MeasureColumn, 5> kSourceColumns = {MeasureColumn::Feet, MeasureColumn::Inches,
                                                         MeasureColumn::MM, MeasureColumn::NScaleM,
                                                         MeasureColumn::NScaleI};
constexpr std::array<const char*, 5> kSourceNames = {"Feet", "Inches", "Millimetres",
                                                     "Model millimetres", "Model inches"};

QString typedAt(int line) {
    return QString::number(line % 997) + QStringLiteral(".") + QString::number(line % 10);
}

MeasureColumn sourceAt(int line) {
    return kSourceColumns[static_cast<std::size_t>(line % 5)];
}

// The file of `lines` lines, written once per run; empty when it cannot be.
QString sheetFile(int lines) {
    static QTemporaryDir directory;
    static std::map<int, QString> written;
    auto& path = written[lines];
    if (!path.isEmpty()) return path;
    const QString file = directory.filePath(QStringLiteral("lines-%1.csv").arg(lines));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return QString();
    QByteArray bytes = "Feet,Inches,Millimetres,Model millimetres,Model inches,Source\n";
    for (int line = 0; line < lines; ++line) {
        const auto column = static_cast<std::size_t>(line % 5);
        QByteArray row(",,,,,");
        row.insert(static_cast<qsizetype>(column), typedAt(line).toUtf8());
        bytes += row + kSourceNames[column] + '\n';
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) return QString();
    path = file;
    return path;
}

// Whether some box shows a line, and every box that does shows the text the
// model gives it.
bool viewAgrees(frmMeasure& window) {
    int shown = 0;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        const toolkit::BoxArray& boxes = window.column(static_cast<MeasureColumn>(column));
        for (int made = 0; made < boxes.count(); ++made) {
            const toolkit::LineBox* box = boxes.at(made);
            if (box->index() < 0) continue;
            ++shown;
            if (box->text() != window.lineState(box->index()).texts[column]) return false;
        }
    }
    return shown > 0;
}

// Whether the window holds `lines` lines, its last one typed in its source and
// converted, and its boxes show what the model holds.
bool opened(frmMeasure& window, int lines) {
    if (window.lineCount() != lines) return false;
    const LineState last = window.lineState(lines - 1);
    return last.source == sourceAt(lines - 1) &&
           last.texts[indexOf(sourceAt(lines - 1))] == typedAt(lines - 1) &&
           !last.texts[indexOf(MeasureColumn::MM)].isEmpty() && viewAgrees(window);
}

// A fresh main window, shown, for each timed step; the old one goes outside
// the timing.
MainWindow& freshWindow(benchmark::State& state) {
    state.PauseTiming();
    auto& slot = windows()["open"];
    slot.reset();
    handleEvents();
    slot = std::make_unique<MainWindow>(benchSettings(), QLocale::c());
    showAndSettle(*slot);
    state.ResumeTiming();
    return kept<MainWindow>("open");
}

// Sheet > Open of the 10,000-line file into a new window: reading it, adding
// the lines and showing those in view converted.
void BM_OpenSheet(benchmark::State& state) {
    const QString file = sheetFile(kOpenLines);
    for (auto _ : state) {
        MainWindow& window = freshWindow(state);
        if (!finishedJob(window.openFile(file))) state.SkipWithError("the sheet did not open");
        handleEvents();
    }
    if (!opened(*kept<MainWindow>("open").measures(), kOpenLines))
        state.SkipWithError("the sheet was not filled");
}
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The same lines made by hand, one after the other: below the six lines a new
// window has, "Add Line" (which scrolls the new line into view), then the
// line's source typed into its box with setText, which converts it as a
// keystroke does. The window draws once, at the end, as Open's does.
void BM_OpenSheetBaseline(benchmark::State& state) {
    for (auto _ : state) {
        MainWindow& window = freshWindow(state);
        frmMeasure& measures = *window.measures();
        for (int line = 0; line < kOpenLines; ++line) {
            if (line == measures.lineCount()) measures.addLine();
            measures.showLine(line);
            toolkit::LineBox* box = measures.box(sourceAt(line), line);
            if (box == nullptr) break;
            box->setText(typedAt(line));
        }
        handleEvents();
    }
    if (!opened(*kept<MainWindow>("open").measures(), kOpenLines))
        state.SkipWithError("the lines were not made");
}
BENCHMARK(BM_OpenSheetBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ------------------------------------------------------------------ Page Down

// A shown main window with the file of `lines` lines opened, once per run.
MainWindow& keptOpenedWindow(int lines) {
    const std::string key = "opened:" + std::to_string(lines);
    auto& slot = windows()[key];
    if (!slot) {
        auto window = std::make_unique<MainWindow>(benchSettings(), QLocale::c());
        showAndSettle(*window);
        finishedJob(window->openFile(sheetFile(lines)));
        handleEvents();
        slot = std::move(window);
    }
    handleEvents();
    return kept<MainWindow>(key);
}

// A key pressed and released in the box that has the focus, as the keyboard
// sends it: the shortcut check first, then the press and the release.
void pressKey(MainWindow& window, Qt::Key key) {
    QTest::keyClick(window.focusWidget(), key);
}

// Page Down in the millimetres box of `line` and the repaint that follows
// it, then Page Up and its repaint, in turn: the focus moves a page down,
// the sheet scrolls to show it and its rows move to the lines now in view,
// the status bar reads the new line; then all of it back. One step and its
// way back run before the timing, so that every timed step scrolls as far as
// the next one.
void BM_PageDownWithRepaint(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const auto line = static_cast<int>(state.range(1));
    MainWindow& main = keptOpenedWindow(lines);
    frmMeasure& window = *main.measures();
    if (window.lineCount() != lines) {
        state.SkipWithError("the sheet did not open");
        return;
    }
    if (focusBox(window, MeasureColumn::MM, line) == nullptr) {
        state.SkipWithError("the line has no box in view");
        return;
    }
    pressKey(main, Qt::Key_PageDown);
    handleEvents();
    const int pageDown = window.focusedLine();
    pressKey(main, Qt::Key_PageUp);
    handleEvents();
    if (pageDown <= line || window.focusedLine() != line) {
        state.SkipWithError("Page Down and Page Up did not move the focus");
        return;
    }
    std::int64_t step = 0;
    for (auto _ : state) {
        pressKey(main, step++ % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        handleEvents();
    }
    // Each step moved the focus to the other line, and scrolled its box into
    // view.
    const int expected = step % 2 == 0 ? line : pageDown;
    const toolkit::LineBox* focused = window.box(MeasureColumn::MM, expected);
    if (window.focusedLine() != expected || focused == nullptr || main.focusWidget() != focused ||
        focused->visibleRegion().isEmpty())
        state.SkipWithError("Page Down and Page Up did not move the focus");
}
BENCHMARK(BM_PageDownWithRepaint)
    ->ArgNames({"lines", "line"})
    ->Args({sheet::kMaxLines, 29999})
    ->Args({sheet::kMaxLines, 0});

// The offscreen platform warns on every resize of a window with a minimum or
// fixed size that it cannot pass size hints on, which a desktop never does;
// writing that out would be timed with each step that grows the window.
QtMessageHandler qtMessages = nullptr;

void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    qtMessages(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // The widgets draw off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qtMessages = qInstallMessageHandler(dropSizeHintWarnings);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows().clear();
    return 0;
}
