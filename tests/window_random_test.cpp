// Drives the real window with thousands of random keystrokes, pastes and
// clicks, and after every one checks what a user relies on: each line agrees
// with its highlighted source, untouched lines stay as they were, and the
// fraction calculator shows the quotient of what it holds.
//
// The seed is printed with every failure; VELMORA_SEED=<n> replays one run.
#include "measure/measure.h"
#include "toolkit/LineBox.h"
#include "toolkit/controls.h"
#include "window/NumberFormat.h"
#include "window/frmMeasure.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr MeasureColumn kColumns[] = {MeasureColumn::Feet,    MeasureColumn::Inches,
                                      MeasureColumn::MM,      MeasureColumn::NScaleM,
                                      MeasureColumn::NScaleI, MeasureColumn::Label};
constexpr int kLineLimit = 24;

double readText(const QString& shown, const measure::NumberFormat& format) {
    const QByteArray text = shown.toUtf8();
    return measure::readMeasure(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), format);
}

// A result as the window writes it: three decimals after the decimal sign
// of the locale the test runs in.
QString written(const std::string& plain) {
    return QString::fromStdString(plain).replace(u'.', QLocale::system().decimalPoint());
}

QString written(double value) {
    return written(measure::Round3Dec(value));
}

// Everything a line shows: six texts and which numeric box is highlighted.
struct ShownLine {
    QStringList texts;
    QList<bool> highlighted;
    bool operator==(const ShownLine&) const = default;
};

}  // namespace

class WindowRandomTest : public QObject {
    Q_OBJECT

private:
    // The measure area alone, on a sheet of its own that outlives it.
    std::unique_ptr<Document> document;
    std::unique_ptr<frmMeasure> window;
    measure::NumberFormat format;
    QRandomGenerator random;
    quint32 seed = 0;
    int step = 0;
    QString lastEvent;
    bool decimalTypedInto = false;

    // What the line shows: its boxes while it is in view, and what they
    // would show when scrolled to otherwise.
    ShownLine stateOf(int line) const {
        if (window->box(MeasureColumn::Feet, line) != nullptr) return boxesOf(line);
        ShownLine state;
        const LineState shown = window->lineState(line);
        for (MeasureColumn column : kColumns) state.texts << shown.texts[indexOf(column)];
        for (MeasureColumn column : kNumericColumns) state.highlighted << (shown.source == column);
        return state;
    }

    ShownLine boxesOf(int line) const {
        ShownLine state;
        for (MeasureColumn column : kColumns) state.texts << window->box(column, line)->text();
        for (MeasureColumn column : kNumericColumns)
            state.highlighted << (toolkit::background(window->box(column, line)) ==
                                  frmMeasure::kHighlight);
        return state;
    }

    // Every line in view shows in its boxes just what the sheet holds.
    void checkBoxesShowTheSheet() {
        for (int line = 0; line < window->lineCount(); ++line) {
            if (window->box(MeasureColumn::Feet, line) == nullptr) continue;
            const LineState shown = window->lineState(line);
            ShownLine expected;
            for (MeasureColumn column : kColumns) expected.texts << shown.texts[indexOf(column)];
            for (MeasureColumn column : kNumericColumns)
                expected.highlighted << (shown.source == column);
            QVERIFY2(
                boxesOf(line) == expected,
                qPrintable(
                    QStringLiteral("line %1's boxes are not its line; %2").arg(line).arg(where())));
        }
    }

    std::vector<ShownLine> snapshot() const {
        std::vector<ShownLine> lines;
        for (int line = 0; line < window->lineCount(); ++line) lines.push_back(stateOf(line));
        return lines;
    }

    // The line of the focused box, if a line box has the focus.
    std::optional<int> focusedLine() const {
        auto* box = qobject_cast<toolkit::LineBox*>(QApplication::focusWidget());
        if (box == nullptr || box == window->txtNumerator || box == window->txtDenominator ||
            box == window->txtDecimal)
            return std::nullopt;
        return box->index();
    }

    QString where() const {
        return QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(step).arg(lastEvent);
    }

    // Every numeric box that a conversion writes holds Round3Dec of the line's
    // conversion from its highlighted source (feet and inches as a line shows
    // them, a remainder of a whole foot carried).
    void checkLine(int line) {
        const ShownLine shown = stateOf(line);
        const auto textIn = [&shown](MeasureColumn column) {
            return shown.texts.at(static_cast<qsizetype>(indexOf(column)));
        };
        std::optional<MeasureColumn> source;
        for (MeasureColumn column : kNumericColumns) {
            if (!shown.highlighted.at(static_cast<qsizetype>(indexOf(column)))) continue;
            QVERIFY2(
                !source,
                qPrintable(QStringLiteral("two highlights in line %1, %2").arg(line).arg(where())));
            source = column;
        }
        if (!source) return;
        const auto read = [&](MeasureColumn column) { return readText(textIn(column), format); };
        measure::LineValues values{};
        switch (*source) {
            case MeasureColumn::MM:
                values = measure::lineFromMM(read(MeasureColumn::MM));
                break;
            case MeasureColumn::NScaleM:
                values = measure::lineFromNScaleM(read(MeasureColumn::NScaleM));
                break;
            case MeasureColumn::NScaleI:
                values = measure::lineFromNScaleI(read(MeasureColumn::NScaleI));
                break;
            default:
                values = measure::lineFromFeetInches(read(MeasureColumn::Feet),
                                                     read(MeasureColumn::Inches));
                break;
        }
        const measure::FeetInchesText feetInches =
            measure::writeFeetInches(values.feet, values.inches);
        for (MeasureColumn column : kNumericColumns) {
            if (column == *source || (isFeetOrInches(*source) && isFeetOrInches(column))) continue;
            const QString expected = column == MeasureColumn::Feet ? written(feetInches.feet)
                                     : column == MeasureColumn::Inches
                                         ? written(feetInches.inches)
                                         : written(valueIn(values, column));
            QVERIFY2(textIn(column) == expected,
                     qPrintable(QStringLiteral("line %1 column %2 shows \"%3\", not \"%4\"; %5")
                                    .arg(line)
                                    .arg(static_cast<int>(column))
                                    .arg(textIn(column), expected, where())));
        }
    }

    void checkFraction() {
        if (decimalTypedInto) return;
        // The fraction boxes read their texts as the line boxes do, and mark
        // a text that is no number.
        QString expected;
        const double denominator = readText(window->txtDenominator->text(), format);
        if (const auto quotient = measure::fractionDecimal(
                readText(window->txtNumerator->text(), format), denominator))
            expected = written(*quotient);
        for (const toolkit::LineBox* box : {window->txtNumerator, window->txtDenominator}) {
            const QByteArray text = box->text().toUtf8();
            const std::string_view typed(text.constData(), static_cast<std::size_t>(text.size()));
            const bool unreadable = !measure::readNumber(typed, format) &&
                                    typed.find_first_not_of(" \t") != std::string_view::npos;
            QVERIFY2(box->hasWarning() == unreadable,
                     qPrintable(QStringLiteral("\"%1\" marked %2; %3")
                                    .arg(box->text())
                                    .arg(box->hasWarning())
                                    .arg(where())));
        }
        QVERIFY2(window->txtDecimal->text() == expected,
                 qPrintable(QStringLiteral("decimal \"%1\", not \"%2\"; %3")
                                .arg(window->txtDecimal->text(), expected, where())));
    }

    QLineEdit* randomBox() {
        const int pick = random.bounded(20);
        if (pick == 0) return window->txtNumerator;
        if (pick == 1) return window->txtDenominator;
        if (pick == 2) return window->txtDecimal;
        // A line out of view is scrolled to first, as a user scrolls to it.
        const MeasureColumn column = kColumns[random.bounded(6)];
        const int line = random.bounded(window->lineCount());
        window->showLine(line);
        return window->box(column, line);
    }

    QString randomText() {
        static const QString pieces[] = {"1",    "2",     "5",    "0",   "9",  ".",      "-",
                                         "+",    "e",     "E",    ",",   " ",  "a",      "/",
                                         "25.4", "1e400", "-0.5", "3/4", "\t", "1e-400", "16"};
        return pieces[random.bounded(static_cast<int>(std::size(pieces)))];
    }

    // One random thing a user might do; true when it may change every line.
    bool act() {
        QWidget* focused = QApplication::focusWidget();
        const int what = random.bounded(100);
        if (what < 45 && focused != nullptr) {
            const QString text = randomText();
            lastEvent = QStringLiteral("type \"%1\"").arg(text);
            QTest::keyClicks(focused, text);
            return false;
        }
        if (what < 55 && focused != nullptr) {
            const bool back = random.bounded(2) == 0;
            lastEvent = back ? "Backspace" : "Delete";
            QTest::keyClick(focused, back ? Qt::Key_Backspace : Qt::Key_Delete);
            return false;
        }
        if (what < 60 && focused != nullptr) {
            lastEvent = "select all";
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            return false;
        }
        if (what < 65 && focused != nullptr) {
            const QString text = randomText() + randomText();
            lastEvent = QStringLiteral("paste \"%1\"").arg(text);
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
            return false;
        }
        if (what < 70 && focused != nullptr) {
            lastEvent = "Escape";
            QTest::keyClick(focused, Qt::Key_Escape);
            return false;
        }
        if (what < 76 && focused != nullptr) {
            const bool back = random.bounded(3) == 0;
            lastEvent = back ? "Shift+Tab" : "Tab";
            QTest::keyClick(focused, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            return false;
        }
        if (what < 94) {
            QLineEdit* box = randomBox();
            lastEvent = QStringLiteral("click %1").arg(box->accessibleName());
            QTest::mouseClick(box, Qt::LeftButton, {},
                              QPoint(random.bounded(box->width()), random.bounded(box->height())));
            return false;
        }
        if (what < 97) {
            lastEvent = "Clear All";
            QTest::mouseClick(window->cmdClearAll, Qt::LeftButton);
            return true;
        }
        lastEvent = "Add Line";
        QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
        return false;
    }

    void run(quint32 runSeed, int events) {
        seed = runSeed;
        random.seed(seed);
        qInfo("seed %u", seed);
        window.reset();
        document = std::make_unique<Document>(numberFormatOf(QLocale::system()), kLineLimit);
        window = std::make_unique<frmMeasure>(*document, frmMeasure::UndoKeys::Own);
        const QLocale locale = QLocale::system();
        format = {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        decimalTypedInto = false;

        for (step = 0; step < events; ++step) {
            const std::vector<ShownLine> before = snapshot();
            const QString numerator = window->txtNumerator->text();
            const QString denominator = window->txtDenominator->text();
            const QString decimal = window->txtDecimal->text();
            // The event may change the line that had the focus and the one
            // that has it now (a typed tab moves it), and nothing else.
            const std::optional<int> focusBefore = focusedLine();
            // Space or Enter on a focused button presses it.
            const bool onButton =
                qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
            const bool everyLine = act() || onButton;
            const std::optional<int> focusAfter = focusedLine();

            // Nothing reads what the user types into the decimal box; the
            // next change of the fraction writes it again.
            const bool fractionChanged = numerator != window->txtNumerator->text() ||
                                         denominator != window->txtDenominator->text();
            if (fractionChanged)
                decimalTypedInto = false;
            else if (window->txtDecimal->text() != decimal)
                decimalTypedInto = true;

            for (int line = 0; line < window->lineCount(); ++line) {
                checkLine(line);
                if (QTest::currentTestFailed()) return;
                const bool mayChange = everyLine || focusBefore == line || focusAfter == line;
                if (line < static_cast<int>(before.size()) && !mayChange)
                    QVERIFY2(
                        stateOf(line) == before[static_cast<std::size_t>(line)],
                        qPrintable(QStringLiteral("line %1 changed; %2").arg(line).arg(where())));
                if (line >= static_cast<int>(before.size()))
                    QVERIFY2(
                        stateOf(line) ==
                            (ShownLine{QStringList(6, QString()), QList<bool>(5, false)}),
                        qPrintable(
                            QStringLiteral("new line %1 not blank; %2").arg(line).arg(where())));
            }
            checkBoxesShowTheSheet();
            checkFraction();
            if (QTest::currentTestFailed()) return;
        }
        window.reset();
    }

private slots:
    void fixed_seed() { run(20261213u, 10000); }

    void drawn_seed() {
        bool given = false;
        const quint32 chosen = qEnvironmentVariable("VELMORA_SEED").toUInt(&given);
        run(given ? chosen : QRandomGenerator::system()->generate(), 10000);
    }
};

QTEST_MAIN(WindowRandomTest)
#include "window_random_test.moc"
