// A new sheet saved by the window, read by LibreOffice Calc as a German or
// French user's Calc reads a .csv: converted headless to a flat OpenDocument
// spreadsheet under the user's locale, every length must arrive as a number
// with its value, and the note as the text it was. Runs once per locale from
// CTest; soffice (libreoffice-calc-nogui, which tools/test installs) must be
// there: without it the test fails rather than pass unseen.
#include "app/application.h"
#include "document/Document.h"
#include "file_jobs.h"
#include "window/MainWindow.h"
#include "window/frmMeasure.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A cell as Calc holds it: its type ("float", "string"; empty for an empty
// cell), its value as OpenDocument writes a number, and its text.
struct Cell {
    QString type;
    QString value;
    QString text;
};
using Table = std::vector<std::vector<Cell>>;

// The first table of a flat OpenDocument spreadsheet, rows of cells, with
// repeated rows and cells spelled out (trailing empty ones too, which Calc
// repeats by the thousand, are left out).
Table firstTable(const QByteArray& fods) {
    constexpr auto kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    constexpr auto kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    Table table;
    QXmlStreamReader xml(fods);
    const auto repeated = [&xml, kTable](const char* attribute) {
        const int count =
            xml.attributes().value(QLatin1String(kTable), QLatin1String(attribute)).toInt();
        return count > 0 ? count : 1;
    };
    int rowRepeats = 1;
    std::vector<Cell> row;
    while (!xml.atEnd()) {
        xml.readNext();
        const bool inTable = xml.namespaceUri() == QLatin1String(kTable);
        if (xml.isStartElement() && inTable && xml.name() == u"table-row") {
            row.clear();
            rowRepeats = repeated("number-rows-repeated");
        } else if (xml.isStartElement() && inTable &&
                   (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")) {
            const int cellRepeats = repeated("number-columns-repeated");
            Cell cell{
                xml.attributes()
                    .value(QLatin1String(kOffice), QLatin1String("value-type"))
                    .toString(),
                xml.attributes().value(QLatin1String(kOffice), QLatin1String("value")).toString(),
                {}};
            cell.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // A run of empty cells longer than any row of a sheet is the
            // row's end.
            constexpr int kLongestRow = 64;
            const bool empty = cell.type.isEmpty() && cell.text.isEmpty();
            for (int i = 0; i < (empty ? std::min(cellRepeats, kLongestRow) : cellRepeats); ++i)
                row.push_back(cell);
        } else if (xml.isEndElement() && inTable && xml.name() == u"table-row") {
            while (!row.empty() && row.back().type.isEmpty() && row.back().text.isEmpty())
                row.pop_back();
            for (int i = 0; i < (row.empty() ? 1 : rowRepeats); ++i) table.push_back(row);
        } else if (xml.isEndElement() && inTable && xml.name() == u"table") {
            break;
        }
    }
    while (!table.empty() && table.back().empty()) table.pop_back();
    return table;
}

// Why `cell` is not the number `value` as Calc holds one; empty when it is.
QString notTheNumber(const Cell& cell, double value) {
    if (cell.type == u"float" && cell.value.toDouble() == value) return {};
    return QStringLiteral("expected the number %1, Calc has %2 '%3' shown as '%4'")
        .arg(value)
        .arg(cell.type, cell.value, cell.text);
}

}  // namespace

class SpreadsheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installTranslations(); }

    void calc_reads_a_new_sheet_as_numbers() {
        // Calc reads a decimal comma by the import's language, given as its
        // Windows language number (a language tag there is not read by every
        // Calc), and by the locale, which the process is started under.
        const QLocale locale = QLocale::system();
        const int language = locale.language() == QLocale::German   ? 1031
                             : locale.language() == QLocale::French ? 1036
                                                                    : 0;
        QVERIFY2(language != 0, "run under de_DE.UTF-8 or fr_FR.UTF-8");
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice.isEmpty(),
                 "soffice is missing: install libreoffice-calc-nogui (tools/test does)");

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QString point = locale.decimalPoint();
        // A note with the separator and quotes in it stays one cell.
        const QString note = QStringLiteral("Lokschuppen; \"Nord\"");
        const auto typeInto = [&main](MeasureColumn column, int line, const QString& text) {
            QLineEdit* box = main.measures()->box(column, line);
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QTest::keyClicks(box, text);
        };
        typeInto(MeasureColumn::MM, 0, "12500" + point + "5");
        typeInto(MeasureColumn::Label, 0, note);
        typeInto(MeasureColumn::Feet, 1, "3" + point + "5");
        const QString csv = folder.filePath(QStringLiteral("sheet.csv"));
        QVERIFY(finished(main.saveTo(csv)));
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(saved.readAll()).split(u'\n');

        QProcess calc;
        calc.setProcessChannelMode(QProcess::MergedChannels);
        calc.start(soffice,
                   {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                    QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                    // Semicolons, double quotes, UTF-8, from the first line.
                    QStringLiteral("--infilter=CSV:59,34,76,1,,%1").arg(language),
                    QStringLiteral("--convert-to"), QStringLiteral("fods"),
                    QStringLiteral("--outdir"), folder.path(), csv});
        constexpr int kCalcMs = 180000;
        QVERIFY2(calc.waitForFinished(kCalcMs), "soffice did not finish");
        const QByteArray said = calc.readAll();
        QVERIFY2(calc.exitStatus() == QProcess::NormalExit && calc.exitCode() == 0,
                 said.constData());
        QFile converted(folder.filePath(QStringLiteral("sheet.fods")));
        QVERIFY2(converted.open(QIODevice::ReadOnly), said.constData());
        const Table table = firstTable(converted.readAll());

        QCOMPARE(table.size(), std::size_t{3});
        const sheet::Headings headings = localHeadings();
        QCOMPARE(table[0].size(), headings.names.size());
        for (std::size_t column = 0; column < headings.names.size(); ++column)
            QCOMPARE(table[0][column].text, QString::fromStdString(headings.names[column]));
        // The lengths typed, as numbers.
        QVERIFY(table[1].size() == headings.names.size() && !table[2].empty());
        for (const auto& [cell, value] : {std::pair{table[1][2], 12500.5}, {table[2][0], 3.5}}) {
            const QString wrong = notTheNumber(cell, value);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        // And every other length the file holds, each the number the file
        // writes in the locale's decimal sign.
        int numbers = 0;
        for (std::size_t row = 1; row < table.size(); ++row) {
            const QStringList written = lines.at(static_cast<qsizetype>(row)).split(u';');
            QVERIFY2(written.size() >= 5, qPrintable(lines.at(static_cast<qsizetype>(row))));
            for (std::size_t column = 0; column < 5; ++column) {
                const QString text = written.at(static_cast<qsizetype>(column));
                const Cell& cell = column < table[row].size() ? table[row][column] : Cell{};
                if (text.isEmpty()) {
                    QVERIFY2(cell.type.isEmpty(), qPrintable(cell.type + u' ' + cell.text));
                    continue;
                }
                bool ok = false;
                const double value = locale.toDouble(text, &ok);
                QVERIFY2(ok, qPrintable(text));
                const QString wrong = notTheNumber(cell, value);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                ++numbers;
            }
        }
        QCOMPARE(numbers, 9);
        QCOMPARE(table[1][5].type, QStringLiteral("string"));
        QCOMPARE(table[1][5].text, note);
    }
};

QTEST_MAIN(SpreadsheetTest)
#include "spreadsheet_test.moc"
