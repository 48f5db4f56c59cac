// The printed sheet as paper shows it: printed to PDF through the window and
// read back with pdftotext, as text laid out in columns and as words with
// their places on the page in points. The lengths in 64ths, long notes
// wrapped in their column, the foot of every page, and the margins.
#include "main_window_harness.h"
#include "window/MainWindow.h"
#include "window/Printing.h"

#include <QDate>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using Column = MeasureColumn;

namespace {

// Millimetres as points, the unit pdftotext places words in.
constexpr double points(double mm) {
    // 25.4 mm make an inch and 72 points make an inch, so 25.4 mm gives 72 points and 10 mm gives
    // about 28.35.
    return mm / 25.4 * 72;
}

// One word as pdftotext -bbox reports it, with its markup entities already turned back into
// characters by pagesWords.
struct Word {
    QString text;
    QRectF box;  // in points from the page's top left corner
};

// One printed page: its size and its words in the order pdftotext lists them.
// a_long_note_wraps_within_its_column takes that order as reading order.
struct Page {
    QSizeF size;  // in points
    std::vector<Word> words;
};

// How a printer is set up before the sheet is printed on it.
using PrinterSetup = std::function<void(QPrinter&)>;

// The day every page is printed on, whatever day the test runs.
QDate printDate() {
    return {2024, 3, 9};
}

}  // namespace

// QFETCH needs both types known to the meta-type system, so that the data functions can put a
// MeasureColumn and a PrinterSetup into QTest columns.
Q_DECLARE_METATYPE(MeasureColumn)
Q_DECLARE_METATYPE(PrinterSetup)

class PrintTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    // The PDF the current test prints to. init sets it afresh in the harness's directory, so each
    // test reads back only its own printout.
    QString pdf;

    // Resolves a file name inside the harness's `directory`.
    QString path(const QString& name) const { return directory->filePath(name); }

    // Prints the sheet as it stands to `pdf`, dated printDate(); returns the
    // printer's margins after printing, in millimetres.
    QMarginsF print(const PrinterSetup& setup = {}) {
        // The printer is set to PDF output before the setup runs, so a setup's page size,
        // orientation or margins apply to the PDF device itself.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // An empty std::function means no setup. The default argument {} gives that.
        if (setup) setup(printer);
        window->printTo(printer, printDate());
        // The margins are read after printTo, so they are the ones the printing left on the
        // printer. nothing_is_printed_within_the_margin checks each side against its least margin.
        return printer.pageLayout().margins(QPageLayout::Millimeter);
    }

    // Runs pdftotext with the given arguments and returns its standard output as UTF-8. A run that
    // has not finished within 60 seconds gives an empty string, and callers then find no pages.
    // Standard error is not read.
    static QString pdftotext(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), arguments);
        if (!process.waitForFinished(60000)) return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The pages as text laid out as printed, one string a page.
    QStringList pagesText() {
        // With -layout and output to "-", pdftotext ends each page with a form feed. Splitting on
        // \f therefore gives one string a page, plus a last piece after the final feed.
        QStringList pages =
            pdftotext({QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
        // The piece after the last form feed holds only whitespace. Removing it makes pages.size()
        // the page count that the foot tests compare with "Page n of m".
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    }

    // The words of each page with their boxes.
    std::vector<Page> pagesWords() {
        // -bbox writes an XHTML document that lists each word with its box in points. The two
        // expressions below pick the page sizes and the words out of it without an XML parser.
        const QString html = pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        // Static, so the expressions are compiled once across all calls.
        static const QRegularExpression kPage(
            QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
        static const QRegularExpression kWord(QString::fromLatin1(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        std::vector<Page> pages;
        // Splitting at each closing page tag puts every page's opening tag and its words into one
        // part. The document header shares the first part, and the part after the last page has no
        // page tag, so the check below skips it.
        for (const QString& part : html.split(QStringLiteral("</page>"))) {
            const QRegularExpressionMatch page = kPage.match(part);
            if (!page.hasMatch()) continue;
            // The words found in this part are appended to the page just added. A word therefore
            // always belongs to the page whose tag precedes it in its part.
            pages.push_back({{page.captured(1).toDouble(), page.captured(2).toDouble()}, {}});
            for (const QRegularExpressionMatch& word : kWord.globalMatch(part)) {
                const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
                const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
                QString text = word.captured(5);
                // &amp; is replaced last. A literal "&lt;" in the note arrives as "&amp;lt;" and
                // so comes out as "&lt;", not "<".
                text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                    .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                    .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                pages.back().words.push_back({text, QRectF(topLeft, bottomRight)});
            }
        }
        return pages;
    }

    // The first word on any page whose text is `text`, or nullptr.
    static const Word* find(const std::vector<Page>& pages, const QString& text) {
        // Returns a pointer into `pages`, which is only valid while that vector lives. Pages are
        // searched in order, so a word printed on several pages resolves to its first page.
        for (const Page& page : pages)
            for (const Word& word : page.words)
                if (word.text == text) return &word;
        return nullptr;
    }

    // Adds lines with addLine until `line` exists, then sets the box's text directly. The tests
    // use this to fill up to 150 lines.
    void setLine(int line, Column column, const QString& text) {
        while (line >= measures()->lineCount()) measures()->addLine();
        box(column, line)->setText(text);
    }

private slots:
    // Skips the whole test case when pdftotext is not on the PATH, since every check reads the PDF
    // back through it.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }
    void init() {
        // Each test gets a fresh window from the harness and prints into sheet.pdf within the
        // harness's directory.
        start();
        pdf = path(QStringLiteral("sheet.pdf"));
    }
    // QTest calls cleanup after every test function, whether it passed or failed, so the harness's
    // finish always runs.
    void cleanup() { finish(); }

    // ------------------------------------------------------------ rulers

    void the_ruler_columns_read_as_the_status_bar_data() {
        // Each row types a length into one column. It expects the prototype length in feet and
        // inches and the model length at 1:160, both rounded to 1/64 inch, on the status bar and
        // in the printed ruler columns.
        QTest::addColumn<Column>("typedIn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prototype");
        QTest::addColumn<QString>("model");
        // 991 mm is 39.016 in, and 0.016 in is 1.008 64ths, so it prints as 3 ft 3 1/64 in. On the
        // model that is 39.016/160 = 0.244 in, or 15.6 64ths, which rounds to 16/64 = 1/4 in.
        QTest::newRow("991 mm") << Column::MM << "991"
                                << "3 ft 3 1/64 in"
                                << "1/4 in";
        QTest::newRow("ten feet") << Column::Feet << "10"
                                  << "10 ft 0 in"
                                  << "3/4 in";
        // 1.5 model inches times 160 gives 240 prototype inches: exactly 20 ft, printed with "0
        // in".
        QTest::newRow("model inches") << Column::NScaleI << "1.5"
                                      << "20 ft 0 in"
                                      << "1 1/2 in";
        // 3.375 in on the prototype is about 0.021 in on the model, or 1.35 64ths, so it rounds to
        // 1/64 rather than to nothing.
        QTest::newRow("below a foot") << Column::Inches << "3.375"
                                      << "3 3/8 in"
                                      << "1/64 in";
        // -1000 mm is -39.37 in: 3 ft and 3.37 in. 3.37 in is 23.7 64ths, which rounds to 24/64 =
        // 3/8. The minus sign stands once, before the whole length.
        QTest::newRow("negative") << Column::MM << "-1000"
                                  << "-3 ft 3 3/8 in"
                                  << "-1/4 in";
    }

    void the_ruler_columns_read_as_the_status_bar() {
        QFETCH(Column, typedIn);
        QFETCH(QString, typed);
        QFETCH(QString, prototype);
        QFETCH(QString, model);
        typeInto(typedIn, 1, typed);
        typeInto(Column::Label, 1, QStringLiteral("the wagon"));
        // The status bar reads the focused line, this one.
        const QString status = window->statusText();
        // The status bar shows the same prototype and model texts that the printed columns must
        // show, so the printout is checked against the conversion on screen.
        QVERIFY2(status.contains(QStringLiteral(": %1; model %2 ").arg(prototype, model)),
                 qPrintable(status));
        print();
        // The pages are joined with form feeds so that one search spans all of them.
        const QString text = pagesText().join(u'\f');
        // After the model's inches and before the note.
        const QRegularExpression row(
            QStringLiteral(" {2,}%1 {2,}%2 {2,}the wagon\n")
                .arg(QRegularExpression::escape(prototype), QRegularExpression::escape(model)));
        // pdftotext's layout output separates columns by at least two spaces. The pattern
        // therefore demands prototype, model and note in that order, with the note ending the text
        // line.
        QVERIFY2(row.match(text).hasMatch(), qPrintable(text));
        // Only spaces may stand between these headings, so all four must be on one text line in
        // this order.
        QVERIFY(QRegularExpression(QStringLiteral("inches +Prototype +Model +Label"))
                    .match(text)
                    .hasMatch());
        QVERIFY(text.contains(QLatin1String("Ruler, to 1/64 in")));
    }

    void a_line_without_a_length_has_no_ruler_text() {
        typeInto(Column::Label, 0, QStringLiteral("just a note"));
        print();
        const QString text = pagesText().join(u'\f');
        // Only spaces may precede the note on its text line, so no ruler text can be printed
        // beside it.
        QVERIFY2(QRegularExpression(QStringLiteral("\n *just a note\n")).match(text).hasMatch(),
                 qPrintable(text));
    }

    // ------------------------------------------------------------ long notes

    void a_long_note_wraps_within_its_column_data() {
        QTest::addColumn<QString>("note");
        // Words separated by spaces give the note places to wrap.
        QTest::newRow("words") << QStringLiteral(
            "Brücke über den Fluss am Bahnhof Oberwiesenfeld, Widerlager aus Bruchstein, "
            "Geländer nach Fotos von 1958, zwei Gleise mit Radlenkern, Oberleitung abgebaut");
        // One word of 5 + 120 + 4 = 129 characters has no space to break at. To stay within its
        // column it must be broken inside the word.
        QTest::newRow("one long word")
            << QStringLiteral("Gleis") + QString(120, u'x') + QStringLiteral("ende");
    }

    void a_long_note_wraps_within_its_column() {
        QFETCH(QString, note);
        setLine(0, Column::MM, QStringLiteral("991"));
        setLine(0, Column::Label, note);
        setLine(1, Column::MM, QStringLiteral("1234"));
        print();
        const std::vector<Page> pages = pagesWords();
        // The two lines fit on one page, so all the positions compared below share one page's
        // coordinates.
        QCOMPARE(pages.size(), std::size_t{1});
        const Page& page = pages.front();
        const Word* label = find(pages, QStringLiteral("Label"));  // over the notes
        const Word* typed = find(pages, QStringLiteral("991"));
        const Word* next = find(pages, QStringLiteral("1234"));
        QVERIFY(label != nullptr && typed != nullptr && next != nullptr);
        // The note's words in reading order: in the note's column, from the
        // line's numbers down to the next line's, and together all of the
        // note.
        std::vector<const Word*> noted;
        // A word counts as part of the note if it starts at or right of the Label heading's left
        // edge and lies between 991's top and 1234's top. The 0.5 pt allows for rounding in
        // pdftotext's coordinates.
        for (const Word& word : page.words)
            if (word.box.left() >= label->box.left() - 0.5 &&
                word.box.top() >= typed->box.top() - 0.5 && word.box.bottom() <= next->box.top())
                noted.push_back(&word);
        QString read;
        std::vector<double> lines;
        for (const Word* word : noted) {
            read += word->text;
            // A new text line starts when a word's top is more than 1 pt below the top of the last
            // line found.
            if (lines.empty() || word->box.top() > lines.back() + 1)
                lines.push_back(word->box.top());
            // No word may cross the right margin of kPrintMarginMM. A note that failed to wrap
            // would show up here.
            QVERIFY2(word->box.right() <= page.size.width() - points(kPrintMarginMM),
                     qPrintable(word->text));
        }
        // pdftotext splits words at spaces and the loop joins them without any. The note with its
        // spaces removed must therefore match exactly. For the long word, the broken pieces must
        // join back into all 129 characters.
        QCOMPARE(read, QString(note).remove(u' '));
        // At least two distinct tops show that the note took more than one text line.
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
        // The numbers of the line stay on its first text line, right-aligned
        // as in the window: 991 ends where the 1234 below it ends.
        QCOMPARE(typed->box.top(), lines.front());
        // Right edges equal within half a point show that the numbers column is right-aligned.
        QVERIFY(qAbs(typed->box.right() - next->box.right()) < 0.5);
    }

    void a_row_stays_on_one_page() {
        // Rows of one text line up to some thirty, in no order a page fits.
        const QString words = QStringLiteral(
            "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
            "pi rho sigma tau upsilon phi chi psi omega");
        for (int line = 0; line < 90; ++line) {
            setLine(line, Column::MM, QString::number(line + 1));
            setLine(line, Column::Label,
                    QStringLiteral("start%1 %2 end%1")
                        .arg(line)
                        .arg(QStringList(line % 5, words).join(u' ')));
        }
        print();
        const QStringList pages = pagesText();
        // Ninety rows need at least two pages, so at least one page break falls among them.
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        // Nothing runs on into the foot: every word but the foot's is above
        // the page number.
        for (const Page& page : pagesWords()) {
            // The foot's "Page n of m" supplies the word "Page". Its top is the limit for
            // everything above the foot.
            const auto number =
                std::find_if(page.words.begin(), page.words.end(),
                             [](const Word& word) { return word.text == QLatin1String("Page"); });
            QVERIFY(number != page.words.end());
            // A word passes if it ends above the page number's top, or if its top is within 1 pt
            // of that top, which means it stands on the foot's own line.
            for (const Word& word : page.words)
                QVERIFY2(word.box.bottom() <= number->box.top() ||
                             qAbs(word.box.top() - number->box.top()) < 1,
                         qPrintable(word.text));
        }
        for (int line = 0; line < 90; ++line) {
            // The space after start<n> and the newline after end<n> pin each marker exactly, so
            // "start1 " is not found inside "start12 ".
            const QString first = QStringLiteral("start%1 ").arg(line);
            const QString last = QStringLiteral("end%1\n").arg(line);
            qsizetype found = 0;
            for (const QString& page : pages)
                if (page.contains(first)) {
                    QVERIFY2(page.contains(last), qPrintable(last));
                    ++found;
                }
            // Exactly one page holds each row's start, and that page also holds its end, so no row
            // is split or printed twice.
            QCOMPARE(found, 1);
        }
    }

    void a_note_taller_than_a_page_goes_on_over_the_next() {
        QStringList words;
        // 3000 numbered words, w0 to w2999, far more than one page's column can hold.
        for (int word = 0; word < 3000; ++word) words << QStringLiteral("w%1").arg(word);
        setLine(0, Column::MM, QStringLiteral("991"));
        setLine(0, Column::Label, words.join(u' '));
        setLine(1, Column::Label, QStringLiteral("after"));
        print();
        const std::vector<Page> pages = pagesWords();
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QStringList read;
        for (const Page& page : pages)
            for (const Word& word : page.words)
                if (word.text.startsWith(u'w') && word.text.size() > 1 && word.text[1].isDigit())
                    read << word.text;
        // The words come back complete and in order across the pages, so the note goes on over the
        // next page with nothing lost or repeated.
        QCOMPARE(read, words);
        // The line after the long note prints once, on the last page.
        QCOMPARE(pagesText().last().count(QLatin1String("after")), 1);
    }

    // ------------------------------------------------------------ the page

    void every_page_has_its_foot_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");
        // A saved sheet is named in the foot by its file name; a sheet never saved is named by the
        // program's name.
        QTest::newRow("saved") << "yard.csv"
                               << "yard.csv";
        QTest::newRow("never saved") << ""
                                     << "Velmora";
    }

    void every_page_has_its_foot() {
        QFETCH(QString, file);
        QFETCH(QString, named);
        // 150 lengths of 1, 11, 21 and so on fill at least three pages, so the page count is
        // tested beyond "of 2".
        for (int line = 0; line < 150; ++line)
            setLine(line, Column::MM, QString::number(line * 10 + 1));
        if (!file.isEmpty()) QVERIFY(finished(window->saveTo(path(file))));
        print();
        const QStringList pages = pagesText();
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The test expects the date in the C locale's short format.
        const QString date = QLocale::c().toString(printDate(), QLocale::ShortFormat);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            const QString text = pages[page];
            // Last on the page: the file, the date and "Page n of m".
            const QString foot = text.trimmed().split(u'\n').last();
            const QRegularExpression expected(
                QStringLiteral("^%1 {2,}%2 {2,}Page %3 of %4$")
                    .arg(QRegularExpression::escape(named), QRegularExpression::escape(date))
                    .arg(page + 1)
                    .arg(pages.size()));
            QVERIFY2(expected.match(foot).hasMatch(), qPrintable(foot));
            // "Page " occurs once per page, only in the foot.
            QCOMPARE(text.count(QLatin1String("Page ")), 1);
            QVERIFY(text.contains(QLatin1String(
                "Shaded: the length as typed; the other lengths are converted from it.")));
            // The scale line must stand alone on its text line.
            QVERIFY(QRegularExpression(QStringLiteral("\nScale N 1:160\n")).match(text).hasMatch());
        }
    }

    void nothing_is_printed_within_the_margin_data() {
        QTest::addColumn<PrinterSetup>("setup");
        QTest::addColumn<double>("margin");  // mm
        // Each row sets up the printer and gives the least margin every side must keep. That is
        // kPrintMarginMM, except in the last row, where the printer asks for 25 mm and keeps it.
        QTest::newRow("as it comes") << PrinterSetup() << kPrintMarginMM;
        QTest::newRow("narrow margins") << PrinterSetup([](QPrinter& printer) {
            printer.setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
        }) << kPrintMarginMM;
        QTest::newRow("full page") << PrinterSetup([](QPrinter& printer) {
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            // setFullPage puts the painter's origin at the paper's corner, so any margin has to
            // come from the printing itself.
            printer.setFullPage(true);
        }) << kPrintMarginMM;
        QTest::newRow("letter across") << PrinterSetup([](QPrinter& printer) {
            // Letter in landscape and A5 change the page's size and shape, so the body must fit
            // pages of other proportions.
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setPageOrientation(QPageLayout::Landscape);
        }) << kPrintMarginMM;
        QTest::newRow("A5") << PrinterSetup([](QPrinter& printer) {
            printer.setPageSize(QPageSize(QPageSize::A5));
        }) << kPrintMarginMM;
        QTest::newRow("wider margins kept") << PrinterSetup([](QPrinter& printer) {
            // These margins are kept as they are, so the least margin expected becomes the 25 mm
            // asked for.
            printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
        }) << 25.0;
    }

    void nothing_is_printed_within_the_margin() {
        QFETCH(PrinterSetup, setup);
        QFETCH(double, margin);
        // Long numbers and notes reach for the right edge.
        QVERIFY(finished(window->saveTo(path(QStringLiteral("a file with a long name.csv")))));
        for (int line = 0; line < 60; ++line) {
            // Odd lines get a 20-digit length in mm and even lines one in model inches, so the
            // converted numbers are long in every column.
            setLine(line, line % 2 ? Column::MM : Column::NScaleI,
                    QStringLiteral("12345678901234567890.%1").arg(line));
            setLine(line, Column::Label,
                    QStringLiteral("Brücke über den Fluss am Bahnhof Oberwiesenfeld %1").arg(line));
        }
        // The printer keeps the margins, for whatever prints on it next.
        const QMarginsF kept = print(setup);
        // Every side of the layout left on the printer is at least the expected margin, within
        // 0.01 mm for rounding in unit conversion.
        for (const double side : {kept.left(), kept.top(), kept.right(), kept.bottom()})
            QVERIFY2(side >= margin - 0.01, qPrintable(QString::number(side)));
        const std::vector<Page> pages = pagesWords();
        QVERIFY(pages.size() >= 2);
        const double least = points(margin);
        for (const Page& page : pages) {
            QRectF inked;
            // inked grows into the union of all word boxes. Uniting the initially null rectangle
            // with the first box gives that box.
            for (const Word& word : page.words) inked |= word.box;
            // The body is the page less `least` points on every side, and every word must fall
            // inside it.
            const QRectF body(least, least, page.size.width() - 2 * least,
                              page.size.height() - 2 * least);
            QVERIFY2(body.contains(inked),
                     qPrintable(QStringLiteral("words in %1, %2 to %3, %4 on a page of %5 by %6")
                                    .arg(inked.left())
                                    .arg(inked.top())
                                    .arg(inked.right())
                                    .arg(inked.bottom())
                                    .arg(page.size.width())
                                    .arg(page.size.height())));
            // No more margin than asked for: the title and the foot start at
            // the left margin, the foot ends on the bottom one.
            QVERIFY2(inked.left() < least + 2, qPrintable(QString::number(inked.left())));
            // The foot must end within 4 pt of the bottom margin, and the text must start within 2
            // pt of the left one, so the printout adds no margin of its own to the printer's.
            QVERIFY2(inked.bottom() > page.size.height() - least - 4,
                     qPrintable(QString::number(inked.bottom())));
        }
    }
};

// QTEST_MAIN supplies main and the application object the window needs. The .moc include below
// builds the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
