// Every door a sheet leaves by gives it back by every door it comes in by:
// random sheets (lines typed in every box, in the user's notation, grouped
// as the locale groups; notes with separators, quotes, accents and tabs; a
// scale) go out by Save, Copy Sheet or --convert and come back by Open, a
// paste or --convert, and every line's typed box, typed texts and note and
// the sheet's scale come back identical. Runs under each of the test
// locales (C, en_US, de_DE, fr_FR), with the program's translations.
#include "app/application.h"
#include "main_window_harness.h"
#include "window/NumberFormat.h"

#include <QClipboard>
#include <QFile>
#include <QProcess>

#include <random>

using Column = MeasureColumn;

namespace {

struct TypedLine {
    std::optional<Column> source;
    QString typed, partner, note;
};

struct RandomSheet {
    std::vector<TypedLine> lines;
    double ratio = 160;
};

class Generator {
public:
    Generator(unsigned seed, const QLocale& locale) : random_(seed), locale_(locale) {}

    RandomSheet sheet() {
        static constexpr double kRatios[] = {160, 87.1, 120, 48, 22.5, 76.2};
        RandomSheet made;
        made.ratio = kRatios[pick(std::size(kRatios))];
        const std::size_t count = 1 + pick(10);
        for (std::size_t i = 0; i < count; ++i) made.lines.push_back(line());
        // A sheet's last line holds something: lines after it are never
        // written, by any door.
        if (!made.lines.back().source && made.lines.back().note.isEmpty())
            made.lines.back().note = QStringLiteral("end");
        return made;
    }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    TypedLine line() {
        TypedLine made;
        const std::size_t kind = pick(8);
        if (kind < 5) {
            made.source = static_cast<Column>(kind);
            made.typed = number();
            if (isFeetOrInches(*made.source) && pick(2) == 0) made.partner = number();
        } else if (kind == 5) {
            return made;  // a blank line between
        }
        if (pick(3) > 0 || !made.source) made.note = note();
        return made;
    }

    // A number as the user types it: the locale's decimal sign, and where the
    // locale groups with a point or a space, sometimes its groups.
    QString number() {
        const std::uint64_t whole = pick(4) == 0 ? pick(100) : pick(1000000);
        QString digits = QString::number(whole);
        const QString group = locale_.groupSeparator();
        const bool groups = locale_.decimalPoint() == u',' && whole >= 1000 && pick(2) == 0;
        if (groups) {
            static const QString kSpaces[] = {QStringLiteral(" "), QStringLiteral("\u00A0"),
                                              QStringLiteral("\u202F")};
            for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
                digits.insert(at, group == u'.' ? group : kSpaces[pick(3)]);
        }
        QString text = digits;
        if (const std::size_t decimals = pick(5); decimals > 0) {
            text += locale_.decimalPoint();
            for (std::size_t i = 0; i < decimals; ++i)
                text += QChar(static_cast<char16_t>(u'0' + pick(10)));
        }
        if (pick(8) == 0) text.prepend(u'-');
        return text;
    }

    QString note() {
        static const QString kPieces[] = {
            QStringLiteral("shed"),       QStringLiteral("Brücke"), QStringLiteral("façade"),
            QStringLiteral("a, b"),       QStringLiteral("x; y"),   QStringLiteral("tab\there"),
            QStringLiteral("\"quoted\""), QStringLiteral("it's"),   QStringLiteral("Maßstab"),
            QStringLiteral("12,5"),       QStringLiteral("3.000"),  QStringLiteral("Œuvre"),
            QStringLiteral("north end"),  QStringLiteral("\"x"),    QStringLiteral("1:87")};
        QStringList words;
        for (std::size_t i = 0, count = 1 + pick(3); i < count; ++i)
            words << kPieces[pick(std::size(kPieces))];
        return words.join(u' ');
    }

    std::mt19937 random_;
    QLocale locale_;
};

// What a sheet holds, line by line up to its last line that holds anything:
// the box each was typed in, its typed texts and its note.
QStringList linesOf(const sheet::SheetModel& model) {
    QStringList lines;
    int last = model.lineCount() - 1;
    while (last >= 0 && model.line(last).isBlank()) --last;
    for (int i = 0; i <= last; ++i) {
        const sheet::Line& line = model.line(i);
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(line.source ? int(indexOf(*line.source)) : -1)
                     .arg(QString::fromStdString(line.typed), QString::fromStdString(line.partner),
                          QString::fromStdString(line.note));
    }
    return lines;
}

}  // namespace

class RoundTripTest : public QObject, private MainWindowHarness {
    Q_OBJECT

    const QLocale locale_ = QLocale::system();

    // Puts the sheet into the window as the user would have typed it.
    void enter(const RandomSheet& made) {
        window->setScale(ScaleChoice::fromRatio(made.ratio));
        Document& document = window->document();
        const int needed = static_cast<int>(made.lines.size());
        while (window->document().model().lineCount() < needed) measures()->addLine();
        for (int i = 0; i < needed; ++i) {
            const TypedLine& line = made.lines[static_cast<std::size_t>(i)];
            if (line.source) {
                if (!line.partner.isEmpty())
                    document.type(i, partnerOf(*line.source), line.partner.toStdString());
                document.type(i, *line.source, line.typed.toStdString());
                document.endTyping();
            }
            if (!line.note.isEmpty()) document.type(i, Column::Label, line.note.toStdString());
            document.endTyping();
        }
    }

    QString path(const QString& name) const { return directory->filePath(name); }

    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    // --convert as a script runs it, in this locale.
    static QByteArray convert(const QString& input, const QString& output) {
        QProcess program;
        program.start(QStringLiteral(VELMORA_PROGRAM),
                      {QStringLiteral("--convert"), input, QStringLiteral("--output"), output});
        if (!program.waitForFinished(30000) || program.exitCode() != 0)
            return QByteArrayLiteral("failed: ") + program.readAllStandardError();
        return {};
    }

    // Opens the file in a new window, as the program started with it would.
    QStringList opened(const QString& file, double* ratio = nullptr) {
        open(locale_);
        const std::optional<sheet::Fault> fault = window->document().open(file);
        if (fault)
            return {QStringLiteral("error: ") +
                    QString::fromStdString(sheet::englishMessage(*fault))};
        if (ratio != nullptr) *ratio = window->document().model().ratio();
        return linesOf(window->document().model());
    }

private slots:
    void initTestCase() { app::installTranslations(); }
    void init() { start(); }
    void cleanup() { finish(); }

    void every_door_gives_back_what_went_out_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 24; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("sheet %1").arg(seed))) << seed;
    }

    void every_door_gives_back_what_went_out() {
        QFETCH(unsigned, seed);
        Generator generator(seed, locale_);
        const RandomSheet made = generator.sheet();
        open(locale_);
        enter(made);
        const QStringList expected = linesOf(window->document().model());
        QCOMPARE(expected.size(), static_cast<qsizetype>(made.lines.size()));
        double ratio = 0;

        // Save, then Open.
        const QString saved = path(QStringLiteral("saved.csv"));
        QVERIFY(finished(window->saveTo(saved)));
        QCOMPARE(opened(saved, &ratio), expected);
        QCOMPARE(ratio, made.ratio);

        // Save, then --convert; its output opens as the same sheet, and is
        // the saved file itself.
        const QString converted = path(QStringLiteral("converted.csv"));
        QCOMPARE(convert(saved, converted), QByteArray());
        QCOMPARE(opened(converted, &ratio), expected);
        QCOMPARE(ratio, made.ratio);
        QFile savedFile(saved), convertedFile(converted);
        QVERIFY(savedFile.open(QIODevice::ReadOnly) && convertedFile.open(QIODevice::ReadOnly));
        QCOMPARE(convertedFile.readAll(), savedFile.readAll());

        // Copy Sheet, then a paste into a new sheet and below its own lines.
        open(locale_);
        enter(made);
        window->copySheetAction->trigger();
        const QString copied = QApplication::clipboard()->text();
        open(locale_);
        QApplication::clipboard()->setText(copied);
        QLineEdit* first = box(Column::Feet, 0);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(linesOf(window->document().model()), expected);
        const int below = static_cast<int>(expected.size());
        measures()->addLine();
        QLineEdit* next = box(Column::MM, below);
        next->setFocus();
        QTest::keyClick(next, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(linesOf(window->document().model()), expected + expected);

        // Copy Sheet, then Open of its text as a file.
        const QString text = path(QStringLiteral("copied.tsv"));
        write(text, copied.toUtf8());
        QCOMPARE(opened(text, &ratio), expected);
        QCOMPARE(ratio, made.ratio);
    }
};

QTEST_MAIN(RoundTripTest)
#include "round_trip_test.moc"
