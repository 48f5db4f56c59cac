// Templates at true size as paper shows them: printed to PDF through the
// window and through `velmora --templates`, drawn at 600 dpi with pdftoppm
// and measured in the picture. Each strip is as long as its model length,
// the pieces of a long one add up to it, the calibration bars are 100 mm and
// 4 inches, and the scale rule's marks stand where the scale puts them.
#include "main_window_harness.h"
#include "measure/measure.h"
#include "sheet/templates.h"
#include "window/MainWindow.h"
#include "window/Printing.h"
#include "window/TemplatePrinting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using Column = MeasureColumn;

namespace {

// Pages are drawn at this resolution, so one pixel is 25.4 / 600 ≈ 0.042 mm. Every
// pixel-to-millimetre conversion below uses it.
constexpr int kDpi = 600;

// Pixels over dots per inch give inches, times 25.4 gives millimetres: 600 px is 25.4 mm.
double millimetres(double pixels) {
    return pixels / kDpi * 25.4;
}

// A bar found in a page's picture: where it starts and how long it is, in
// millimetres.
struct Bar {
    // Both are in millimetres; `left` is measured from the picture's left edge.
    double left, length;
};

// A grey picture as pdftoppm writes it: "P5", its width and height, 255,
// then a byte a pixel. (Qt's own reader turns down a page this large.)
QImage readGrey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Header tokens are gathered line by line until there are four, so it does not matter how
    // pdftoppm splits them across lines. An empty line, or the end of the file, before then gives
    // a null image.
    QList<QByteArray> header;
    while (header.size() < 4) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) return {};
        header += line.split(' ');
    }
    // Only an 8-bit grey picture is read: a maximum other than 255 would need two bytes a pixel.
    if (header[0] != "P5" || header[3] != "255") return {};
    QImage image(header[1].toInt(), header[2].toInt(), QImage::Format_Grayscale8);
    // Each row's `width` bytes go straight into the scan line; a short read means a cut-off file
    // and gives a null image.
    for (int y = 0; y < image.height(); ++y)
        if (file.read(reinterpret_cast<char*>(image.scanLine(y)), image.width()) != image.width())
            return {};
    return image;
}

// The pages of a PDF file drawn at `dpi` as grey pictures; none when
// pdftoppm fails.
std::vector<QImage> drawn(const QString& pdf, int dpi) {
    // pdftoppm names each page after this stem with "-<number>.pgm", which the pattern below
    // finds.
    const QString stem = pdf + QStringLiteral("-page");
    QProcess process;
    process.start(QStringLiteral(VELMORA_PDFTOPPM),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf, stem});
    // A run past two minutes, or any nonzero exit, gives no pages, so callers see an empty list.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    std::vector<QImage> pages;
    const QFileInfo file(stem);
    QStringList names = file.dir().entryList({file.fileName() + QStringLiteral("-*.pgm")});
    // pdftoppm pads the page numbers to one width, so they sort as numbers.
    names.sort();
    // Each picture file is removed once read, so a later drawing of a PDF with the same name does
    // not pick up these pages too.
    for (const QString& name : names) {
        pages.push_back(readGrey(file.dir().filePath(name)));
        QFile::remove(file.dir().filePath(name));
    }
    return pages;
}

// How much of a pixel a tone covers, from its grey: white is none, the
// tone itself is all of it.
double coverage(int grey, int tone) {
    // Example with the strip tone 200: a grey of 227 covers (255 − 227) / 55 ≈ 0.51 of a pixel.
    // Anything darker than the tone counts as 1, and white as 0.
    return std::clamp((255.0 - grey) / (255.0 - tone), 0.0, 1.0);
}

// The bars of one tone on a page, at least minRows tall, top to bottom.
// A bar's length is read on its middle row, a pixel at either end counted
// by how much of it the bar covers. pdftoppm puts a rectangle's edges on
// whole pixels, so a length reads to within a pixel, 0.042 mm.
std::vector<Bar> barsOf(const QImage& page, int tone, int minRows) {
    // A pixel belongs to the bar when its grey is within 3 of the tone.
    const auto inTone = [tone](int grey) { return std::abs(grey - tone) <= 3; };
    struct Run {
        int start, end;  // the pixels wholly in the tone, end past the last
    };
    std::vector<Bar> bars;
    // `open` is the run on the row where the current bar began, and `openTop` is that row; both
    // are set only while a bar is being followed.
    std::optional<Run> open;
    int openTop = 0;
    // The leftmost run on row `y` of at least five pixels in the tone. Shorter runs are passed
    // over, and any run to the right of the first long one is not seen.
    const auto runAt = [&](int y) -> std::optional<Run> {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (!inTone(row[x])) continue;
            int end = x;
            while (end < page.width() && inTone(row[end])) ++end;
            if (end - x >= 5) return Run{x, end};
            x = end;
        }
        return std::nullopt;
    };
    // Ends the bar whose rows run from `openTop` up to, not including, `endRow`. A bar too short
    // is dropped. Otherwise its middle row is measured again, and the partly covered pixel just
    // outside each end is added. Example: a run from 100 to 1100 px with half-covered edges gives
    // 1001 px, about 42.38 mm, starting at 99.5 px.
    const auto close = [&](int endRow) {
        const int rows = endRow - openTop;
        if (rows >= minRows) {
            const int middle = openTop + rows / 2;
            const uchar* row = page.constScanLine(middle);
            const std::optional<Run> run = runAt(middle);
            double length = run->end - run->start;
            double left = run->start;
            if (run->start > 0) {
                const double edge = coverage(row[run->start - 1], tone);
                length += edge;
                left -= edge;
            }
            if (run->end < page.width()) length += coverage(row[run->end], tone);
            bars.push_back({millimetres(left), millimetres(length)});
        }
        // Cleared even when the bar was too short, so the next run on a later row opens a new bar.
        open.reset();
    };
    for (int y = 0; y < page.height(); ++y) {
        const std::optional<Run> run = runAt(y);
        // A bar ends on the first row without a run, or where the run's start moves by more than
        // one pixel. Closing before opening lets a shifted run start a new bar on that same row.
        // Bars with the same left edge and no blank row between them read as one.
        if (open && (!run || std::abs(run->start - open->start) > 1)) close(y);
        if (run && !open) {
            open = run;
            openTop = y;
        }
    }
    // A bar still open at the bottom edge ends there.
    if (open) close(page.height());
    return bars;
}

// The strips of a page: the tone of a strip, 6 mm tall.
std::vector<Bar> stripsOf(const QImage& page) {
    // At least 5.5 mm of rows (129 px at 600 dpi), so a 6 mm strip counts with a little room, and
    // shorter marks in the same grey are left out.
    return barsOf(page, 200, static_cast<int>(5.5 / 25.4 * kDpi));
}

// The calibration bars: a darker tone, 3 mm tall.
std::vector<Bar> calibrationBarsOf(const QImage& page) {
    // At least 2.5 mm of rows, 59 px, in the darker grey 96.
    return barsOf(page, 96, static_cast<int>(2.5 / 25.4 * kDpi));
}

// The centres of the dark marks crossing row y, in millimetres, left to
// right; each pixel of a mark weighed by how dark it is.
std::vector<double> markCentres(const QImage& page, int y) {
    // Any pixel below 250 is part of a mark, weighted by 255 minus its grey, and the centre is the
    // weighted mean of pixel centres (x + 0.5). Example: x = 10 at grey 55 and x = 11 at grey 155
    // weigh 200 and 100, giving a centre of 3250 / 300 ≈ 10.83 px. A run with no pixel below 128
    // is only a faint edge and is not counted.
    const uchar* row = page.constScanLine(y);
    std::vector<double> centres;
    int x = 0;
    while (x < page.width()) {
        if (row[x] >= 250) {
            ++x;
            continue;
        }
        double weight = 0, moment = 0;
        bool dark = false;
        for (; x < page.width() && row[x] < 250; ++x) {
            weight += 255.0 - row[x];
            moment += (255.0 - row[x]) * (x + 0.5);
            dark = dark || row[x] < 128;
        }
        if (dark) centres.push_back(millimetres(moment / weight));
    }
    return centres;
}

// The first row from the top where a black line runs at least `length`
// millimetres.
std::optional<int> firstLongLine(const QImage& page, double length) {
    // 170 mm is 4015 pixels. A pixel counts as black below 64, and any lighter pixel starts the
    // count again.
    const int needed = static_cast<int>(length / 25.4 * kDpi);
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = row[x] < 64 ? run + 1 : 0;
            if (run >= needed) return y;
        }
    }
    return std::nullopt;
}

// How a line is typed: into which box, what.
struct Typed {
    Column column;
    QString text;
};

}  // namespace

// Lets a QTest data column hold the lines of a case.
Q_DECLARE_METATYPE(std::vector<Typed>)

class TemplatePrintTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    // A file in the harness's `directory`.
    QString path(const QString& name) const { return directory->filePath(name); }

    // Adds lines until `line` exists, then sets the box's text directly, without typing it.
    void setLine(int line, Column column, const QString& text) {
        while (line >= measures()->lineCount()) measures()->addLine();
        box(column, line)->setText(text);
    }

    // Prints the window's templates to a PDF file on that paper, upright.
    QString printWindow(const QString& name, const QPageSize& paper = QPageSize(QPageSize::A4)) {
        const QString pdf = path(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(paper);
        printer.setPageOrientation(QPageLayout::Portrait);
        // Everything the window prints goes into this one PDF file; the path is returned for
        // drawing or reading it.
        window->printTemplatesTo(printer);
        return pdf;
    }

    // Runs velmora with the arguments, as a user would, without a display.
    static int runProgram(const QStringList& arguments) {
        // With the display variables removed, the program has no screen to open. A run past two
        // minutes, or one that crashes, gives -1, so a comparison with 0 fails either way.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_PROGRAM), arguments);
        if (!process.waitForFinished(120000)) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    // Each test gets the harness's window from `start()`, and `finish()` follows it, so lines and
    // scale set in one test do not reach the next.
    void init() { start(); }
    void cleanup() { finish(); }

    // ------------------------------------------------------------ strips

    void every_strip_is_its_model_length_data() {
        // `ratio` is the scale, `letter` picks Letter paper over A4, and `pieces` is how many
        // strips each typed line must be cut into.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("letter");
        QTest::addColumn<std::vector<Typed>>("lines");
        QTest::addColumn<std::vector<int>>("pieces");  // for each line
        QTest::newRow("HO: a tiny one, ten feet, a wagon")
            << 87.1 << false
            << std::vector<Typed>{{Column::NScaleM, "0.5"},
                                  {Column::Feet, "10"},
                                  {Column::MM, "12040"}}
            << std::vector<int>{1, 1, 1};
        // The expected counts say 180 mm fits one strip and 180.2 mm needs two.
        QTest::newRow("N: exactly the printable width, and a hair more")
            << 160.0 << false
            << std::vector<Typed>{{Column::NScaleM, "180"}, {Column::NScaleM, "180.2"}}
            << std::vector<int>{1, 2};
        QTest::newRow("O: two and a half widths")
            << 48.0 << false << std::vector<Typed>{{Column::MM, "21600"}, {Column::Inches, "30"}}
            << std::vector<int>{3, 1};
        // 12.75 model inches is 323.85 mm, expected as two strips.
        QTest::newRow("Z: a train, in model inches")
            << 220.0 << false << std::vector<Typed>{{Column::NScaleI, "12.75"}}
            << std::vector<int>{2};
        // 464.75 is 2.5 × 185.9, hence three strips.
        QTest::newRow("G on letter: the printable width and two and a half")
            << 22.5 << true
            << std::vector<Typed>{{Column::NScaleM, "185.9"}, {Column::NScaleM, "464.75"}}
            << std::vector<int>{1, 3};
    }

    void every_strip_is_its_model_length() {
        QFETCH(double, ratio);
        QFETCH(bool, letter);
        const QPageSize paper(letter ? QPageSize::Letter : QPageSize::A4);
        QFETCH(std::vector<Typed>, lines);
        QFETCH(std::vector<int>, pieces);
        window->document().setScale(ratio);
        for (std::size_t line = 0; line < lines.size(); ++line)
            setLine(static_cast<int>(line), lines[line].column, lines[line].text);
        const QString pdf = printWindow(QStringLiteral("strips.pdf"), paper);
        std::vector<Bar> found;
        // Strips are collected page by page and top to bottom on each page, the order the loop
        // below expects the pieces in.
        for (const QImage& page : drawn(pdf, kDpi)) {
            for (const Bar& strip : stripsOf(page)) found.push_back(strip);
        }

        // The width given to stripPieces here comes from the paper alone, upright and with empty
        // margins.
        const QPageLayout layout(paper, QPageLayout::Portrait, {});
        const double width = templateWidth(layout);
        std::size_t next = 0;
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const sheet::ShownLine& shown =
                window->document().model().shown(static_cast<int>(line));
            // The model length in millimetres of the line as the sheet shows it, whichever column
            // it was typed in.
            const double model = std::fabs(shown.values->nScaleM);
            const std::vector<double> planned = sheet::stripPieces(model, width);
            QCOMPARE(static_cast<int>(planned.size()), pieces[line]);
            double measured = 0;
            for (const double piece : planned) {
                // Strips are taken in order, one for each planned piece across all lines. Running
                // out fails and reports how many strips were found.
                QVERIFY2(next < found.size(), qPrintable(QString::number(found.size())));
                const Bar& strip = found[next++];
                // 0.1 mm is a little over two pixels at 600 dpi.
                QVERIFY2(std::fabs(strip.length - piece) <= 0.1,
                         qPrintable(QStringLiteral("line %1: a piece of %2 mm measures %3 mm")
                                        .arg(line + 1)
                                        .arg(piece)
                                        .arg(strip.length)));
                // Every piece starts at the left margin.
                QVERIFY2(std::fabs(strip.left - kPrintMarginMM) <= 0.1,
                         qPrintable(QString::number(strip.left)));
                measured += strip.length;
            }
            QVERIFY2(std::fabs(measured - model) <= 0.1,
                     qPrintable(QStringLiteral("line %1: %2 mm measures %3 mm")
                                    .arg(line + 1)
                                    .arg(model)
                                    .arg(measured)));
        }
        // Every strip found must belong to a planned piece; a stray one fails here.
        QCOMPARE(next, found.size());
    }

    // ------------------------------------------------------------ calibration

    void every_page_has_a_calibration_bar_of_100_mm() {
        // Thirty lines of 10 to 213 mm run over at least two pages, so the check below covers more
        // than one page.
        for (int line = 0; line < 30; ++line)
            setLine(line, Column::NScaleM, QString::number(10 + line * 7));
        const std::vector<QImage> pages = drawn(printWindow(QStringLiteral("bars.pdf")), kDpi);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        for (const QImage& page : pages) {
            const std::vector<Bar> bars = calibrationBarsOf(page);
            QCOMPARE(bars.size(), std::size_t{2});
            // The second bar, 101.6 mm, is 4 × 25.4 mm. The 0.05 mm allowed is about 1.2 pixels.
            QVERIFY2(std::fabs(bars[0].length - 100) <= 0.05,
                     qPrintable(QString::number(bars[0].length)));
            QVERIFY2(std::fabs(bars[1].length - 101.6) <= 0.05,
                     qPrintable(QString::number(bars[1].length)));
            QVERIFY(std::fabs(bars[0].left - kPrintMarginMM) <= 0.1);
        }
    }

    // ------------------------------------------------------------ the scale rule

    void the_scale_rule_marks_feet_and_metres_at_HO() {
        window->document().setScale(87.1);
        setLine(0, Column::Feet, QStringLiteral("10"));
        const std::vector<QImage> pages = drawn(printWindow(QStringLiteral("rule.pdf")), kDpi);
        QVERIFY(!pages.empty());
        const QImage& page = pages.front();
        // The rule's top edge is the first line across the page; its foot
        // marks hang from it, its metre marks stand on the bottom edge.
        const std::optional<int> top = firstLongLine(page, 170);
        QVERIFY(top.has_value());
        // 1.2 mm (28 px) below the top edge crosses the foot marks hanging from it.
        const int feetRow = *top + static_cast<int>(1.2 / 25.4 * kDpi);
        const std::vector<double> feet = markCentres(page, feetRow);
        QVERIFY2(feet.size() > 50, qPrintable(QString::number(feet.size())));
        // The first foot mark is the rule's zero, which must sit on the left margin.
        const double zero = feet[0];
        QVERIFY2(std::fabs(zero - kPrintMarginMM) <= 0.1, qPrintable(QString::number(zero)));
        // One foot at HO is 304.8 / 87.1 ≈ 3.499 mm, and 10 and 50 feet are ten and fifty times
        // that: 34.99 and 174.97 mm. The earlier size check makes sure feet[50] exists.
        QVERIFY2(std::fabs(feet[1] - zero - 3.499) <= 0.05,
                 qPrintable(QString::number(feet[1] - zero)));
        QVERIFY2(std::fabs(feet[10] - zero - 34.99) <= 0.05,
                 qPrintable(QString::number(feet[10] - zero)));
        QVERIFY2(std::fabs(feet[50] - zero - 174.97) <= 0.05,
                 qPrintable(QString::number(feet[50] - zero)));
        const int bottomRow = *top + static_cast<int>((18 - 1.2) / 25.4 * kDpi);
        const std::vector<double> metres = markCentres(page, bottomRow);
        QVERIFY2(metres.size() > 100, qPrintable(QString::number(metres.size())));
        // Ten spacings cover 1000 / 87.1 ≈ 11.481 mm, a prototype metre, so the marks stand a
        // tenth of a metre apart.
        QVERIFY2(std::fabs(metres[10] - metres[0] - 11.481) <= 0.05,
                 qPrintable(QString::number(metres[10] - metres[0])));
    }

    // ------------------------------------------------------------ the same pages

    void the_window_and_the_command_line_print_the_same_pages() {
        // A sheet with a note-only line, a feet-and-inches line and enough lines for two pages is
        // saved as CSV. The window and the `--templates` run then both print it on A4.
        window->document().setScale(87.1);
        setLine(0, Column::MM, QStringLiteral("12040"));
        setLine(0, Column::Label, QStringLiteral("Wagon body"));
        setLine(1, Column::NScaleM, QStringLiteral("450"));
        setLine(2, Column::Label, QStringLiteral("a note without a length"));
        setLine(3, Column::Feet, QStringLiteral("10"));
        setLine(3, Column::Inches, QStringLiteral("6"));
        for (int line = 4; line < 16; ++line)
            setLine(line, Column::NScaleI, QString::number(line * 0.75));
        QVERIFY(finished(window->saveTo(path(QStringLiteral("yard.csv")))));
        const QString fromWindow = printWindow(QStringLiteral("window.pdf"));
        const QString fromCommand = path(QStringLiteral("command.pdf"));
        QCOMPARE(runProgram({QStringLiteral("--templates"), path(QStringLiteral("yard.csv")),
                             QStringLiteral("--output"), fromCommand, QStringLiteral("--paper"),
                             QStringLiteral("a4")}),
                 0);
        // 100 dpi is enough to compare the pages pixel for pixel.
        const std::vector<QImage> windowPages = drawn(fromWindow, 100);
        const std::vector<QImage> commandPages = drawn(fromCommand, 100);
        QVERIFY2(windowPages.size() >= 2, qPrintable(QString::number(windowPages.size())));
        QCOMPARE(commandPages.size(), windowPages.size());
        for (std::size_t page = 0; page < windowPages.size(); ++page)
            QVERIFY2(windowPages[page] == commandPages[page],
                     qPrintable(QStringLiteral("page %1 differs").arg(page + 1)));
    }

    void print_templates_shows_them_in_a_preview() {
        QAction* action = window->printTemplatesAction;
        QCOMPARE(action->text(), QStringLiteral("Print Templates…"));
        const QList<QAction*> sheetMenu = window->menuBar()->actions().first()->menu()->actions();
        // The action must come right after the print action in the menu bar's first menu.
        QCOMPARE(sheetMenu.indexOf(action), sheetMenu.indexOf(window->printAction) + 1);
        for (int line = 0; line < 14; ++line)
            setLine(line, Column::NScaleM, QString::number(line * 20 + 5));
        // Drawn at 20 dpi only to count the pages printed.
        const std::size_t printed = drawn(printWindow(QStringLiteral("all.pdf")), 20).size();
        QVERIFY(printed >= 2);
        int shown = -1;
        bool upright = false, trueSize = false;
        // Runs once the event loop is running again, which is inside the preview when the action
        // shows it modally; trigger() then returns only after the close below. It reads the page
        // count, orientation and scaling first. If no modal preview is active, `shown` stays -1
        // and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (preview == nullptr) return;
            shown = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            upright = preview->printer()->pageLayout().orientation() == QPageLayout::Portrait;
            trueSize = !scalesPages(*preview->printer());
            preview->close();
        });
        action->trigger();
        QCOMPARE(shown, static_cast<int>(printed));
        QVERIFY(upright);
        QVERIFY(trueSize);
    }

    // ------------------------------------------------------------ the words

    static QString pdftotext(const QString& pdf) {
        QProcess process;
        process.start(QStringLiteral(VELMORA_PDFTOTEXT), {pdf, QStringLiteral("-")});
        // The "-" sends the text to standard output. Running past a minute gives empty text, so
        // every `contains` check fails.
        if (!process.waitForFinished(60000)) return {};
        // The font joins "fi" and "fl" into one glyph, which pdftotext
        // writes as a ligature.
        return QString::fromUtf8(process.readAllStandardOutput())
            .replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"));
    }

    void each_strip_says_what_it_is() {
        window->document().setScale(87.1);
        setLine(0, Column::Feet, QStringLiteral("10"));
        setLine(0, Column::Label, QStringLiteral("Platform edge"));
        setLine(2, Column::NScaleM, QStringLiteral("450"));
        const QString text = pdftotext(printWindow(QStringLiteral("words.pdf")));
        const QStringList expected = {
            QStringLiteral("Templates at true size, scale HO 1:87.1"),
            QStringLiteral("Line 1: Platform edge"),
            QStringLiteral("model 34.994 mm, 1 3/8 in; prototype 10 ft 0 in, 3048.000 mm"),
            QStringLiteral("Line 3"),
            QStringLiteral("1 of 3: 150.000 mm"),
            QStringLiteral("2 of 3: 150.000 mm"),
            QStringLiteral("3 of 3: 150.000 mm"),
            QStringLiteral("Measure this bar: it must be 100 mm. If not, print at 100 % (no fit to "
                           "page)."),
            QStringLiteral("Page 1 of 1")};
        for (const QString& words : expected) QVERIFY2(text.contains(words), qPrintable(words));
        QVERIFY(!text.contains(QLatin1String("Line 2")));
        QVERIFY(!text.contains(QLatin1String("print settings scale")));
    }

    void lengths_take_the_locales_decimal_sign() {
        // The harness's `open` with a German locale; "12,5" is typed with its decimal comma.
        open(QLocale(QLocale::German, QLocale::Germany));
        setLine(0, Column::NScaleM, QStringLiteral("12,5"));
        const QString text = pdftotext(printWindow(QStringLiteral("german.pdf")));
        QVERIFY2(text.contains(QLatin1String("model 12,500 mm")), qPrintable(text));
        // 2000,000 mm is 160 times the 12,5 mm model length.
        QVERIFY2(text.contains(QLatin1String("2000,000 mm")), qPrintable(text));
    }

    void a_scaled_printout_says_so_on_every_page() {
        // A sheet of twenty lines of 100 to 119 mm built without the window, printed straight to
        // PDF.
        sheet::Sheet sheet;
        for (int line = 0; line < 20; ++line) {
            sheet::Line typed;
            typed.source = Column::NScaleM;
            typed.typed = std::to_string(100 + line);
            sheet.lines.push_back(typed);
        }
        const QString pdf = path(QStringLiteral("scaled.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The return value is the page count, which the split below must match.
        const int pages = printTemplates(printer, sheet, {}, {QStringLiteral("N 1:160"), {}}, true);
        QVERIFY(pages >= 2);
        // pdftotext puts a form feed between pages, so each piece is one page. simplified() joins
        // the warning where it wraps across lines.
        const QStringList texts = pdftotext(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(texts.size(), pages);
        for (const QString& page : texts)
            QVERIFY2(page.simplified().contains(QLatin1String(
                         "Your print settings scale this printout (fit to page, or more than one "
                         "page per sheet): its lengths are not true.")),
                     qPrintable(page));
    }

    void print_settings_that_scale_the_pages_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("scales");
        // Builds the name/value list of printer options from plain strings.
        const auto options = [](std::initializer_list<const char*> texts) {
            QStringList list;
            for (const char* text : texts) list << QString::fromLatin1(text);
            return list;
        };
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("as asked") << options({"fit-to-page", "false", "print-scaling", "none"})
                                  << false;
        QTest::newRow("one page per sheet") << options({"number-up", "1"}) << false;
        QTest::newRow("fit to page") << options({"fit-to-page", "true"}) << true;
        // Names and values are matched regardless of case: "Fit-To-Page" with "Yes" scales.
        QTest::newRow("fit to page, in capitals") << options({"Fit-To-Page", "Yes"}) << true;
        QTest::newRow("scaled to fit") << options({"print-scaling", "fit"}) << true;
        QTest::newRow("filled") << options({"print-scaling", "fill"}) << true;
        QTest::newRow("two pages per sheet")
            << options({"job-priority", "50", "number-up", "2"}) << true;
        QTest::newRow("scaled to 95 %") << options({"scaling", "95"}) << true;
        // A name with no value after it does not count as scaling.
        QTest::newRow("a name without its value") << options({"number-up"}) << false;
    }

    void print_settings_that_scale_the_pages() {
        QFETCH(QStringList, options);
        QFETCH(bool, scales);
        QCOMPARE(scalesPages(options), scales);
    }

    // The print dialog starts with the pages as they are, whatever the
    // printer's own options said, and keeps the rest of them.
    void the_printer_is_asked_for_true_size() {
        // An existing fit-to-page option keeps its spelling but turns "false". print-scaling
        // "none" is added at the end, and other options stay where they were.
        const QStringList asked = trueSizeOptions(
            {QStringLiteral("job-priority"), QStringLiteral("50"), QStringLiteral("Fit-To-Page"),
             QStringLiteral("true"), QStringLiteral("number-up"), QStringLiteral("1")});
        QCOMPARE(asked, QStringList({QStringLiteral("job-priority"), QStringLiteral("50"),
                                     QStringLiteral("Fit-To-Page"), QStringLiteral("false"),
                                     QStringLiteral("number-up"), QStringLiteral("1"),
                                     QStringLiteral("print-scaling"), QStringLiteral("none")}));
        QVERIFY(!scalesPages(asked));
        // With no options, both are added.
        QCOMPARE(trueSizeOptions({}),
                 QStringList({QStringLiteral("fit-to-page"), QStringLiteral("false"),
                              QStringLiteral("print-scaling"), QStringLiteral("none")}));
    }

    void the_paper_is_the_locales_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("letter");
        QTest::newRow("C") << QByteArray("C.UTF-8") << false;
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << true;
        QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << false;
        QTest::newRow("fr_FR") << QByteArray("fr_FR.UTF-8") << false;
    }

    void the_paper_is_the_locales() {
        QFETCH(QByteArray, locale);
        QFETCH(bool, letter);
        // Copied before the change because the string setlocale returns may be overwritten by its
        // next call. Without the copy, the locale could not be restored.
        const QByteArray before = std::setlocale(LC_PAPER, nullptr);
        // Fails, naming the locale, when that locale is not installed.
        QVERIFY2(std::setlocale(LC_PAPER, locale.constData()) != nullptr, locale.constData());
        const QPageSize paper = localPaper();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the paper locale changed for later tests.
        std::setlocale(LC_PAPER, before.constData());
        QCOMPARE(paper.id(), letter ? QPageSize::Letter : QPageSize::A4);
    }
};

QTEST_MAIN(TemplatePrintTest)
#include "template_print_test.moc"
