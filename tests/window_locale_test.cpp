// The window under the user's own locale: numbers are typed with the
// locale's separators and results written with its decimal sign, and the
// words are the locale's language (German and French; English otherwise).
#include "app/application.h"
#include "toolkit/LineBox.h"
#include "window/ColumnHeadings.h"
#include "window/FaultText.h"
#include "window/FileActions.h"
#include "window/MainWindow.h"
#include "window/NumberFormat.h"
#include "window/TypingHint.h"
#include "window/frmMeasure.h"

#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Tests of the measure window and the main window under whatever locale the system reports. Each
// test function gets a fresh standalone frmMeasure from init; tests that need menus, settings or
// files build their own MainWindow on a settings file inside a temporary folder. Expected numbers
// are written with a period and passed through local() to get the locale's decimal sign.
class WindowLocaleTest : public QObject {
    Q_OBJECT

private:
    // The measure area alone, on a sheet of its own that outlives it.
    std::unique_ptr<Document> standalone;
    // Declared after standalone, so it is destroyed first when the test object goes, and the
    // window never outlives the document it is built on.
    std::unique_ptr<frmMeasure> window;

    // The click gives the box the focus before the keys arrive; with an empty text this only
    // focuses the box, which the paste checks rely on.
    void typeInto(QLineEdit* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        keyIn(box, text);
    }

    // Types into the box at its cursor, without a click first.
    static void keyIn(QLineEdit* box, const QString& text) {
        // Separators such as a no-break space have no key of their own here;
        // they arrive as key events that carry the character.
        for (const QChar character : text) {
            // ASCII characters go through keyClick, which turns each character into its key; every
            // other character takes the branch below.
            if (character.unicode() < 128) {
                QTest::keyClick(box, character.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(character), {});
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(character), {});
            }
        }
    }

private slots:
    // initTestCase runs once, before all test functions, so the translations are installed before
    // init or any test builds a widget.
    void initTestCase() { app::installTranslations(); }

    void init() {
        standalone =
            std::make_unique<Document>(numberFormatOf(QLocale::system()), sheet::kMaxLines);
        window = std::make_unique<frmMeasure>(*standalone, frmMeasure::UndoKeys::Own);
        window->show();
        // Clicks and key events need the window active to reach its boxes, so the test stops here
        // if it never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Only the window is reset here; standalone is replaced by the next init, after the window
    // built on it is already gone.
    void cleanup() { window.reset(); }

    // Logs the locale's signs so a failing run shows which separators it was checked with. For
    // 25.4 mm, 25.4 / 25.4 = 1 inch, and 25.4 / 160 = 0.15875, written "0.159" in the N scale
    // model column.
    void reads_the_locales_separators_data() {
        const QLocale locale = QLocale::system();
        qInfo() << "locale" << locale.name() << "decimal" << locale.decimalPoint() << "group"
                << locale.groupSeparator();
        const QString point = locale.decimalPoint();
        const QString group = locale.groupSeparator();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("nScaleM");
        QTest::newRow("decimal separator") << "25" + point + "4"
                                           << "1.000"
                                           << "0.159";
        // 254 mm is 10 inches, under a foot, so the Inches box shows all of it as 10.000; 254 /
        // 160 = 1.5875 gives 1.588.
        QTest::newRow("trailing separator") << "254" + point << "10.000"
                                            << "1.588";
        // 1016 mm is 40 inches, that is 3 feet and 4 inches, so the Inches box shows only the
        // remainder 4.000; 1016 / 160 = 6.35.
        QTest::newRow("group separator") << "1" + group + "016"
                                         << "4.000"
                                         << "6.350";
        // 2540 mm is 100 inches, 8 feet and 4 inches, again 4.000 in the Inches box; 2540 / 160 =
        // 15.875.
        QTest::newRow("group and decimal separators") << "2" + group + "540" + point + "0"
                                                      << "4.000"
                                                      << "15.875";
        // The expected texts for negatives have no 0 before the decimal sign: "-.159" rather than
        // "-0.159".
        QTest::newRow("negative") << "-25" + point + "4"
                                  << "-1.000"
                                  << "-.159";
        // Only where the format groups with a space is a typed plain space expected to read as a
        // group sign; elsewhere this row is not added.
        if (measure::groupsWithSpace(numberFormatOf(locale)))
            QTest::newRow("typed space for a space group") << "1 016"
                                                           << "4.000"
                                                           << "6.350";
        // Under a locale whose decimal sign is not a period, "25.4" is no number and both results
        // read as 0; where the period is the decimal sign the row is skipped, since there it reads
        // as 25.4.
        if (point != QStringLiteral("."))
            QTest::newRow("period is not this locale's separator") << "25.4"
                                                                   << "0.000"
                                                                   << "0.000";
    }

    void reads_the_locales_separators() {
        QFETCH(QString, typed);
        QFETCH(QString, inches);
        QFETCH(QString, nScaleM);
        typeInto(window->txtMM[0], typed);
        // The typed box keeps the text exactly as typed; only the line's other boxes are written
        // in the locale's format.
        QCOMPARE(window->txtMM[0]->text(), typed);
        // Results are written with this locale's decimal sign.
        QCOMPARE(window->txtInches[0]->text(), local(inches));
        QCOMPARE(window->txtNScaleM[0]->text(), local(nScaleM));
    }

    // The fraction boxes read a number as the line boxes do, with the
    // locale's separators, and mark a text that is none; it counts as 0.
    void fraction_reads_as_the_line_boxes_data() {
        // other is whichever of comma and period is not this locale's decimal sign, so the third
        // row always tries the wrong one.
        const QString point = QLocale::system().decimalPoint();
        const QString other =
            point == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("numeratorMarked");
        QTest::addColumn<bool>("denominatorMarked");
        // 1.5 / 2 = 0.75, shown with three decimals as 0.750.
        QTest::newRow("decimal sign") << "1" + point + "5"
                                      << "2"
                                      << "0.750" << false << false;
        // 3 / 0.5 = 6, so a decimal sign is read in the denominator too.
        QTest::newRow("decimal sign in the denominator") << "3"
                                                         << "0" + point + "5"
                                                         << "6.000" << false << false;
        // The marked numerator counts as 0, and 0 / 2 gives 0.000 rather than no result.
        QTest::newRow("the other sign is no number") << "1" + other + "5"
                                                     << "2"
                                                     << "0.000" << true << false;
        // A slash inside the numerator makes it no number; again it counts as 0 and only the
        // numerator is marked.
        QTest::newRow("a fraction is no number") << "3/4"
                                                 << "2"
                                                 << "0.000" << true << false;
        // An unreadable denominator leaves the result empty rather than 0.000, the same as a
        // denominator of 0 does in fraction_result_shows_whole.
        QTest::newRow("a unit is no number") << "1"
                                             << "2mm"
                                             << "" << false << true;
        // A blank numerator is not marked at all: 0 / 4 = 0.000.
        QTest::newRow("blank counts as 0 unmarked") << ""
                                                    << "4"
                                                    << "0.000" << false << false;
    }

    void fraction_reads_as_the_line_boxes() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, decimal);
        QFETCH(bool, numeratorMarked);
        QFETCH(bool, denominatorMarked);
        typeInto(window->txtNumerator, numerator);
        // With nothing to type, the blank row still gives the numerator a keystroke after its
        // click; Delete in an empty box leaves it empty.
        if (numerator.isEmpty()) QTest::keyClick(window->txtNumerator, Qt::Key_Delete);
        typeInto(window->txtDenominator, denominator);
        QCOMPARE(window->txtDecimal->text(), local(decimal));
        QCOMPARE(window->txtNumerator->hasWarning(), numeratorMarked);
        QCOMPARE(window->txtDenominator->hasWarning(), denominatorMarked);
        // A marked box also carries an accessible description, and an unmarked one none, so a
        // screen reader gets the same warning the mark shows.
        QCOMPARE(!window->txtNumerator->accessibleDescription().isEmpty(), numeratorMarked);
        // Mended, the mark goes.
        typeInto(window->txtNumerator, QStringLiteral("1"));
        typeInto(window->txtDenominator, QStringLiteral("8"));
        QCOMPARE(window->txtDecimal->text(), local("0.125"));
        QVERIFY(!window->txtNumerator->hasWarning());
        QVERIFY(!window->txtDenominator->hasWarning());
    }

    // The result shows its whole text, in every language and at every
    // scale; a result that fits keeps the box's place and size.
    void fraction_result_shows_whole_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("decimal");
        // 355 / 16 = 22.1875, which rounds to three decimals as 22.188.
        QTest::newRow("355/16") << "355"
                                << "16"
                                << "22.188";
        QTest::newRow("half") << "1"
                              << "2"
                              << "0.500";
        // Again no 0 before the decimal sign for a negative: -0.25 is expected as "-.250".
        QTest::newRow("negative quarter") << "-1"
                                          << "4"
                                          << "-.250";
        // These rows give the longest result texts: five integer digits and three decimals, or a
        // sign with four integer digits.
        QTest::newRow("largest with three decimals") << "99999.999"
                                                     << "1"
                                                     << "99999.999";
        QTest::newRow("negative") << "-9999.999"
                                  << "1"
                                  << "-9999.999";
        // Eights, which the row names wide digits, at the same length as the largest row.
        QTest::newRow("wide digits") << "88888.888"
                                     << "1"
                                     << "88888.888";
        QTest::newRow("one") << "1"
                             << "1"
                             << "1.000";
    }

    void fraction_result_shows_whole() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, decimal);
        // The design geometry is read before anything is typed, while the box shows no result.
        const QRect designBox = window->txtDecimal->geometry();
        const QRect designLabel = window->lblDecimal->geometry();
        // Inputs go through local() so "99999.999" is typed with this locale's decimal sign.
        typeInto(window->txtNumerator, local(numerator));
        typeInto(window->txtDenominator, local(denominator));
        toolkit::LineBox* const result = window->txtDecimal;
        QCOMPARE(result->text(), local(decimal));
        // The frame option is filled as the box's own style would paint it, so subElementRect
        // gives the contents rect the line edit draws its text in.
        QStyleOptionFrame frame;
        frame.initFrom(result);
        frame.lineWidth =
            result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, result);
        const QRect contents =
            result->style()->subElementRect(QStyle::SE_LineEditContents, &frame, result);
        // QLineEdit keeps 2 pixels clear on each side of its text.
        const int room =
            contents.width() - result->textMargins().left() - result->textMargins().right() - 4;
        const int advance = result->fontMetrics().horizontalAdvance(result->text());
        // Strictly less than the room, so no pixel of the text is clipped or scrolled out of view.
        QVERIFY2(
            advance < room,
            qPrintable(QStringLiteral("%1 px of text in %2 px of box").arg(advance).arg(room)));
        // Placed where it stood, ":Decimal" beside it and clear of "Clear
        // All".
        QCOMPARE(result->x(), designBox.x());
        QCOMPARE(result->y(), designBox.y());
        // The box may grow for a long result but never shrinks below its design width.
        QVERIFY(result->width() >= designBox.width());
        // The gap between the box's right edge and the label stays the design gap, so the label
        // moves right as the box widens.
        QCOMPARE(window->lblDecimal->x() - result->geometry().right(),
                 designLabel.x() - designBox.right());
        // Even with the box at its widest, the label must end before Clear All begins.
        QVERIFY(window->lblDecimal->geometry().right() < window->cmdClearAll->x());
        // No result gives the box back its design size.
        QTest::keyClick(window->txtDenominator, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->txtDenominator, Qt::Key_0);
        QVERIFY(result->text().isEmpty());
        QCOMPARE(result->geometry(), designBox);
        QCOMPARE(window->lblDecimal->geometry(), designLabel);
    }

    // Where the locale groups digits with a space, a number grouped with
    // any of the spaces that spreadsheets write or the keyboard types reads
    // wherever the user gives it: typed, pasted into one box or as a column,
    // in the status line and in the fraction boxes. Under the other locales
    // none of them groups digits, and the text is no number.
    void space_groups_read_everywhere_data() {
        // groups decides for every row whether the grouped text must read as a number or must be
        // refused as none.
        const QLocale locale = QLocale::system();
        // French is known to group with a space: should Qt ever say otherwise,
        // the rows fail under it rather than pass as not applying.
        const bool groups = locale.name() == QLatin1String("fr_FR") ||
                            measure::groupsWithSpace(numberFormatOf(locale));
        QTest::addColumn<QString>("space");
        QTest::addColumn<bool>("groups");
        // Each row tries one kind of space with the same numbers, 12500.5 in the line and 1024 in
        // the denominator.
        QTest::newRow("no-break space") << QStringLiteral("\u00A0") << groups;
        QTest::newRow("narrow no-break space") << QStringLiteral("\u202F") << groups;
        QTest::newRow("plain space") << QStringLiteral(" ") << groups;
    }

    void space_groups_read_everywhere() {
        QFETCH(QString, space);
        QFETCH(bool, groups);
        const QString point = QLocale::system().decimalPoint();
        // "12", a space, "500", the decimal sign and "5": 12500.5 when the space groups digits.
        const QString grouped = "12" + space + "500" + point + "5";
        QTemporaryDir folder;
        // The settings file lives in the temporary folder, so the window reads none of the user's
        // settings and writes none; QTemporaryDir deletes the folder when the test returns.
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frmMeasure* measures = main.measures();
        // showLine is called for the line each time its box is fetched, ahead of the click or keys
        // that follow.
        const auto mm = [measures](int line) {
            measures->showLine(line);
            return measures->box(MeasureColumn::MM, line);
        };

        // What the line shows for the number without its groups, or for 0
        // where the grouped text is none.
        typeInto(mm(0), groups ? "12500" + point + "5" : QStringLiteral("0"));
        // The whole line after typing the plain number is what the grouped text must later give;
        // only its MM text is swapped below, since that box keeps the text as typed.
        LineState expected = measures->lineState(0);
        // With grouping, 12500.5 / 160 = 78.128125, written 78.128; without, the typed 0 gives
        // 0.000.
        QCOMPARE(expected.texts[indexOf(MeasureColumn::NScaleM)],
                 local(groups ? "78.128" : "0.000"));
        // When grouping, the status now shown for the plain number is the one expected later;
        // otherwise the expected status is the unreadable-number text that names the MM column and
        // quotes the grouped text.
        const QString status =
            groups ? main.statusText()
                   : unreadableText(measures->columnName(MeasureColumn::MM), false, grouped,
                                    main.document().model().numberFormat());
        expected.texts[indexOf(MeasureColumn::MM)] = grouped;

        // Typed.
        QTest::keyClick(mm(0), Qt::Key_Escape);
        QVERIFY(measures->lineIsBlank(0));
        keyIn(mm(0), grouped);
        QCOMPARE(measures->lineState(0), expected);
        QCOMPARE(main.statusText(), status);

        // Pasted into one box.
        QApplication::clipboard()->setText(grouped);
        typeInto(mm(1), QString());
        QTest::keyClick(mm(1), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(measures->lineState(1), expected);

        // Pasted as a spreadsheet's column: a text that is no number is left
        // out, and the window says so.
        QSignalSpy leftOut(measures, &frmMeasure::pasteLeftOut);
        QApplication::clipboard()->setText(grouped + u'\n' + grouped + u'\n');
        typeInto(mm(2), QString());
        QTest::keyClick(mm(2), Qt::Key_V, Qt::ControlModifier);
        for (const int line : {2, 3}) {
            if (groups)
                QCOMPARE(measures->lineState(line), expected);
            else
                QVERIFY(measures->lineIsBlank(line));
        }
        QCOMPARE(leftOut.count(), groups ? 0 : 1);

        // The fraction boxes: 12500.5 / 1024 is 12.2075...
        typeInto(measures->txtNumerator, grouped);
        typeInto(measures->txtDenominator, "1" + space + "024");
        // Three decimals round the quotient up to 12.208; when the spaces do not group, both boxes
        // are marked and no result is written.
        QCOMPARE(measures->txtDecimal->text(), groups ? local("12.208") : QString());
        QCOMPARE(measures->txtNumerator->hasWarning(), !groups);
        QCOMPARE(measures->txtDenominator->hasWarning(), !groups);
    }

    // The captions, menus, accessible names and status bar in the locale's
    // language; under C and English exactly as they always stand.
    void speaks_the_locales_language() {
        struct Words {
            const char *feet, *millimetres, *sheetMenu, *accessible, *ho, *status, *fault, *saved;
        };
        const QLocale::Language language = QLocale::system().language();
        // Any language other than German and French, the C locale included, expects the English
        // words, spelled exactly as given here.
        const Words words =
            language == QLocale::German
                ? Words{"Fuß",
                        "Millimeter",
                        "&Tabelle",
                        "Millimeter, Zeile 1",
                        "H0 1:87,1",
                        "Maßstab N 1:160. Zeile 1: 3 ft 3 3/8 in; Modell 1/4 in (auf 1/64 in "
                        "genau)",
                        "Zoll ist „3/4“, keine Zahl",
                        "fifo.csv konnte nicht gespeichert werden: keine reguläre Datei (ein "
                        "FIFO)."}
            : language == QLocale::French
                ? Words{"Pieds",
                        "millimètres",
                        "&Feuille",
                        "Millimètres, ligne 1",
                        "HO 1:87,1",
                        "Échelle N 1:160. Ligne 1 : 3 ft 3 3/8 in ; modèle 1/4 in (au 1/64 in "
                        "près)",
                        "Pouces vaut « 3/4 », ce n'est pas un nombre",
                        "fifo.csv n'a pas pu être enregistré : pas un fichier ordinaire (un FIFO)."}
                : Words{"Feet",
                        "milimeters",
                        "&Sheet",
                        "Millimetres, line 1",
                        "HO 1:87.1",
                        "Scale N 1:160. Line 1: 3 ft 3 3/8 in; model 1/4 in (nearest 1/64 in)",
                        "Inches is '3/4', not a number",
                        "fifo.csv could not be saved: not a regular file (a FIFO)."};
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frmMeasure* measures = main.measures();
        QCOMPARE(measures->lblFeet->text(), QString::fromUtf8(words.feet));
        QCOMPARE(measures->lblMM->text(), QString::fromUtf8(words.millimetres));
        QCOMPARE(main.menuBar()->actions().at(0)->text(), QString::fromUtf8(words.sheetMenu));
        QCOMPARE(measures->box(MeasureColumn::MM, 0)->accessibleName(),
                 QString::fromUtf8(words.accessible));
        bool named = false;
        // The HO entry is looked for anywhere among the third menu's actions rather than at a
        // fixed place.
        for (QAction* action : main.menuBar()->actions().at(2)->menu()->actions())
            named = named || action->text() == QString::fromUtf8(words.ho);
        QVERIFY2(named, words.ho);
        QLineEdit* mm = measures->box(MeasureColumn::MM, 0);
        // 1000 mm is 39.37 in, that is 3 ft 3.37 in, and the nearest 1/64 is 216/64, or 3 3/8; the
        // model at 1:160 is 6.25 mm, 0.246 in, nearest 16/64, or 1/4 in.
        typeInto(mm, QStringLiteral("1000"));
        QCOMPARE(main.statusText(), QString::fromUtf8(words.status));
        // A file's fault in the same words.
        QFile bad(folder.filePath(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Row 2 gives 3/4 for Inches, which is no number, so opening must fail, and the fault text
        // names the file and row 2.
        bad.write("Feet,Inches\n3,3/4\n");
        bad.close();
        const std::optional<sheet::Fault> fault = main.document().open(bad.fileName());
        QVERIFY(fault);
        QCOMPARE(faultText(*fault), bad.fileName() + ":2: " + QString::fromUtf8(words.fault));
        // A failed save, its reason too.
        const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
        // mkfifo makes a named pipe where the save should go; the save must refuse it as not a
        // regular file.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        const std::optional<sheet::Fault> refused = main.document().saveTo(fifo);
        QVERIFY(refused);
        // saveFaultText is given the bare file name, matching the expected text, which begins with
        // fifo.csv.
        QCOMPARE(saveFaultText(QStringLiteral("fifo.csv"), *refused),
                 QString::fromUtf8(words.saved));
    }

    // Every heading the window shows in this language names its column in
    // a file: the captions, Copy Sheet's header row at N and at HO, and the
    // names a screen reader gives the boxes.
    void opens_every_heading_the_window_shows() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        // The window is never shown; the headings come from its labels and its column names.
        frmMeasure* measures = main.measures();
        // Each pair holds a heading text and the column a file headed with it must fill.
        std::vector<std::pair<QString, MeasureColumn>> headings{
            {measures->lblFeet->text(), MeasureColumn::Feet},
            {measures->lblInches->text(), MeasureColumn::Inches},
            {measures->lblMM->text(), MeasureColumn::MM},
            {measures->lblInfo->text(), MeasureColumn::Label},
        };
        // An index into measure::kScales; with 0 it makes Copy Sheet's header row be read at two
        // presets.
        constexpr int kHO = 6;
        for (const int preset : {0, kHO}) {
            // The ScaleChoice takes the preset index and that preset's ratio from kScales, with
            // its last member left empty.
            main.setScale(ScaleChoice{preset, measure::kScales[preset].ratio, {}});
            const QStringList row = columnHeadings(main.scale()).row();
            // For every column both the header-row heading and the screen-reader column name are
            // added, so each column is covered at each preset.
            for (std::size_t column = 0; column < kColumnCount; ++column) {
                const auto which = static_cast<MeasureColumn>(column);
                headings.emplace_back(row.at(static_cast<qsizetype>(column)), which);
                headings.emplace_back(measures->columnName(which), which);
            }
        }
        const QString path = folder.filePath(QStringLiteral("headed.csv"));
        // Each heading gets a file of its own, overwritten at the same path: a one-column header
        // and one row.
        for (const auto& [heading, column] : headings) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The heading is put in double quotes and any quote inside it doubled, so a heading
            // holding a comma, semicolon or quote stays one field.
            const QString quoted =
                u'"' + QString(heading).replace(u'"', QStringLiteral("\"\"")) + u'"';
            // The Label column takes a note text; every other column the number 5.
            file.write((quoted + u'\n' + (column == MeasureColumn::Label ? "note" : "5") + u'\n')
                           .toUtf8());
            file.close();
            const std::optional<sheet::Fault> fault = main.document().open(path);
            QVERIFY2(!fault, qPrintable(heading + QStringLiteral(": ") +
                                        (fault ? faultText(*fault) : QString())));
            const sheet::Line& line = main.document().model().line(0);
            if (column == MeasureColumn::Label) {
                QVERIFY2(line.note == "note" && !line.source, qPrintable(heading));
            } else {
                QVERIFY2(line.source == column, qPrintable(heading));
                QCOMPARE(line.typed, std::string("5"));
            }
        }
    }

    // A new sheet's file is headed in the user's language, and opens again
    // as it was saved.
    void a_new_sheet_is_saved_in_the_users_words() {
        const QLocale::Language language = QLocale::system().language();
        // 100 mm is 3.937 in, under a foot, so feet are 0.000; 100 / 160 = 0.625 model mm, and
        // 0.625 / 25.4 = 0.0246, written 0.025 model in. MM keeps 100 as typed, and Source names
        // the MM column.
        const char* const expected =
            language == QLocale::German
                ? "Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;Bezeichnung;Quelle;Maßstab\n"
                  "0,000;3,937;100;0,625;0,025;Brücke;Millimeter;1:160\n"
            : language == QLocale::French
                ? "Pieds;Pouces;Millimètres;Millimètres à l'échelle;Pouces à l'échelle;Libellé;"
                  "Source;Échelle\n0,000;3,937;100;0,625;0,025;Brücke;Millimètres;1:160\n"
                : "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,"
                  "Scale\n0.000,3.937,100,0.625,0.025,Brücke,Millimetres,1:160\n";
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        // The document is typed into directly, with no window shown; Brücke checks that non-ASCII
        // text is written as UTF-8.
        main.document().type(0, MeasureColumn::MM, "100");
        main.document().type(0, MeasureColumn::Label, "Brücke");
        const QString path = folder.filePath(QStringLiteral("new.csv"));
        // saveTo returns a fault only on failure, so an empty optional means the file was written.
        QVERIFY(!main.document().saveTo(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), QString::fromUtf8(expected));
        Document reopened(numberFormatOf(QLocale::system()), sheet::kMaxLines);
        QVERIFY(!reopened.open(path));
        QCOMPARE(reopened.model().line(0), main.document().model().line(0));
    }

    // Save of a new sheet, typed as the user types, writes what the user's
    // spreadsheet reads as numbers: semicolons and decimal commas where the
    // decimal sign is a comma (German, French), commas and points elsewhere.
    // The dialog comes up with that kind selected.
    void save_of_a_new_sheet_writes_what_the_users_spreadsheet_reads() {
        const QLocale::Language language = QLocale::system().language();
        // Only German and French are taken to use a decimal comma, the two languages the other
        // tests check.
        const bool decimalComma = language == QLocale::German || language == QLocale::French;
        const QChar separator = decimalComma ? u';' : u',';
        const QString point = decimalComma ? QStringLiteral(",") : QStringLiteral(".");
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        typeInto(main.measures()->box(MeasureColumn::MM, 0), "12500" + point + "5");
        typeInto(main.measures()->box(MeasureColumn::Label, 0), QStringLiteral("Brücke"));

        // Stays -1 if the dialog never appears, and the comparison below then fails.
        int selected = -1;
        // The zero-delay timer fires on an event loop pass after trigger puts up the dialog, which
        // is then expected as the active modal widget.
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // The index of the preselected filter among the dialog's filters: 0 for semicolons and
            // decimal commas, 1 for commas and points.
            selected =
                static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter()));
            dialog->setDirectory(folder.path());
            // fileNameEdit is the object name of the name box in Qt's own file dialog; without it
            // the dialog is rejected so the save ends, and QFAIL here only leaves the lambda.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                dialog->reject();
                QFAIL("no file name to type");
            }
            // "new" has no extension; the saved path is still expected to end in new.csv.
            name->setText(QStringLiteral("new"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        main.saveAction->trigger();
        // The save may still be under way after trigger returns, so the check waits until files()
        // no longer reports saving.
        QTRY_VERIFY(!main.files().saving());
        // Semicolons and decimal commas first, then commas and points.
        QCOMPARE(selected, decimalComma ? 0 : 1);
        const QString path = folder.filePath(QStringLiteral("new.csv"));
        QCOMPARE(main.filePath(), path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(saved.readAll()).split(u'\n');
        // localHeadings gives the header names in the user's language; the header row must be them
        // joined by the separator.
        const sheet::Headings local = localHeadings();
        QStringList header;
        for (const std::string& name : local.names) header << QString::fromStdString(name);
        QCOMPARE(rows.at(0), header.join(separator));
        // 12500.5 mm is 492.146 in, that is 41 feet and 0.146 inches; 12500.5 / 160 = 78.128 model
        // mm, and 78.128 / 25.4 = 3.076 model in. Source is header.at(2), the MM heading.
        QCOMPARE(rows.at(1), (QStringList{"41" + point + "000", "0" + point + "146",
                                          "12500" + point + "5", "78" + point + "128",
                                          "3" + point + "076", "Brücke", header.at(2), "1:160"})
                                 .join(separator));
    }

    // A spreadsheet's German list opens, and is saved back with its own
    // words; the columns it lacks take its language's, whatever the user's.
    void a_german_list_keeps_its_words() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Calc.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A German header with semicolons and only four columns; the row leaves Feet and Inches
        // blank and gives 5000 mm.
        file.write("Fuß;Zoll;Millimeter;Bezeichnung\n;;5000;Wasserturm\n");
        file.close();
        // The document is built with the user's number format, yet the file's own words and signs
        // decide what it saves.
        Document document(numberFormatOf(QLocale::system()), sheet::kMaxLines);
        const std::optional<sheet::Fault> fault = document.open(path);
        QVERIFY2(!fault, fault ? qPrintable(faultText(*fault)) : "");
        QCOMPARE(document.model().line(0).note, std::string("Wasserturm"));
        // Saved over the same path; the read below reopens the same QFile object after its earlier
        // close.
        QVERIFY(!document.saveTo(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(rows.at(0), QStringLiteral("Fuß;Zoll;Millimeter;Modellmillimeter;Modellzoll;"
                                            "Bezeichnung;Quelle;Maßstab"));
        // 5000 mm is 196.85 in, that is 16 feet and 4.850 inches; 5000 / 160 = 31.25 model mm, and
        // 31.25 / 25.4 = 1.230 model in. Feet and Inches, blank in the file, come back filled from
        // the millimetres.
        QCOMPARE(rows.at(1),
                 QStringLiteral("16,000;4,850;5000;31,250;1,230;Wasserturm;Millimeter;1:160"));
    }

    // The buttons' captions fit them in every language ("Neue Zeile"), and
    // the English ones stand where they always stood.
    void buttons_show_their_whole_captions() {
        // Uses the standalone window from init.
        for (QPushButton* button : {window->cmdClearAll, window->cmdAdd}) {
            // Clear of the frame by at least 2 pixels on each side.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 4 <= button->width(),
                     qPrintable(button->text()));
            // Both buttons stand right of the Decimal label, with Clear All ending before Add
            // begins.
            QVERIFY(button->geometry().left() > window->lblDecimal->geometry().right());
        }
        QVERIFY(window->cmdClearAll->geometry().right() < window->cmdAdd->geometry().left());
        if (QLocale::system().language() != QLocale::German &&
            QLocale::system().language() != QLocale::French) {
            // Outside German and French the two buttons keep their design rectangles, given in
            // twips and converted by rectFromTwips.
            QCOMPARE(window->cmdClearAll->geometry(), toolkit::rectFromTwips(9960, 120, 1215, 375));
            QCOMPARE(window->cmdAdd->geometry(), toolkit::rectFromTwips(11400, 120, 1455, 375));
        }
    }

    // The save question's Discard button on the GNOME desktop, in the
    // program's words where Qt's own capitalise the verb.
    void discard_on_gnome_is_written_as_german_writes_it() {
        // Looked up under the QGnomeTheme context, the one Qt's GNOME theme uses for this button;
        // French is left unchecked, and any other language must leave the English text as it is.
        const QString discard = QCoreApplication::translate("QGnomeTheme", "Close without Saving");
        if (QLocale::system().language() == QLocale::German)
            QCOMPARE(discard, QStringLiteral("Schließen ohne zu speichern"));
        else if (QLocale::system().language() != QLocale::French)
            QCOMPARE(discard, QStringLiteral("Close without Saving"));
    }

    // No two menus of the menu bar open by the same key, in any language.
    void menus_have_their_own_mnemonics() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        QList<QKeySequence> keys;
        for (QAction* menu : main.menuBar()->actions()) {
            // mnemonic reads the ampersand marker of each menu's text and gives its Alt key; an
            // empty key means the menu has none, which fails.
            const QKeySequence key = QKeySequence::mnemonic(menu->text());
            QVERIFY2(!key.isEmpty(), qPrintable(menu->text()));
            QVERIFY2(!keys.contains(key), qPrintable(menu->text()));
            keys.append(key);
        }
    }

    // Every key the shortcut list names is written as the menus write it,
    // reads back as that key, and does what the list says when pressed.
    void shortcut_list_keys_do_what_it_says() {
        // Keys that close dialogs or hide the window must not end the application, so quitting
        // when the last window closes is turned off.
        qApp->setQuitOnLastWindowClosed(false);
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("velmora.conf")), QSettings::IniFormat);
        MainWindow main(settings);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frmMeasure* measures = main.measures();
        const auto box = [measures](MeasureColumn column, int line) {
            return measures->box(column, line);
        };
        // A dialog closed leaves the window to take the focus back.
        const auto focus = [&main](QLineEdit* target) {
            // The window is activated again every time, since a dialog the timer just closed may
            // have left the window inactive.
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            target->setFocus(Qt::OtherFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        };
        // The dialogs that keys open (Open, Save As, Print, this list, the
        // question before changes are set aside) are closed as they come.
        QTimer closer;
        // Any modal widget is closed within about 50 ms, so keys that open dialogs never block the
        // test.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(50);
        typeInto(box(MeasureColumn::MM, 0), QStringLiteral("1000"));

        using Check = std::function<void(const QKeySequence&)>;
        const auto press = [&main](const QKeySequence& key) {
            QWidget* focused = QApplication::focusWidget();
            // Keys go to whatever has the focus, or to the main window when nothing has.
            QTest::keySequence(focused != nullptr ? focused : &main, key);
        };
        // Checks for the keys the list names without an action: each puts the focus where the key
        // acts and checks its effect.
        const std::vector<std::pair<QKeySequence, Check>> boxKeys{
            {QKeySequence(Qt::Key_Tab),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::Feet, 0));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::Inches, 0));
             }},
            {QKeySequence(Qt::SHIFT | Qt::Key_Tab),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::Inches, 0));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::Feet, 0));
             }},
            {QKeySequence(Qt::Key_Up),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::MM, 1));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::MM, 0));
             }},
            {QKeySequence(Qt::Key_Down),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::MM, 0));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::MM, 1));
             }},
            {QKeySequence(Qt::Key_PageDown),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::MM, 0));
                 press(key);
                 QVERIFY(measures->focusedLine() > 1);
                 QCOMPARE(measures->focusedColumn(), MeasureColumn::MM);
             }},
            {QKeySequence(Qt::Key_PageUp),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::MM, 3));
                 press(key);
                 QCOMPARE(measures->focusedLine(), 0);
                 QCOMPARE(measures->focusedColumn(), MeasureColumn::MM);
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_Home),
             [&](const QKeySequence& key) {
                 focus(box(MeasureColumn::Inches, 3));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::Inches, 0));
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_End),
             [&](const QKeySequence& key) {
                 typeInto(box(MeasureColumn::MM, 2), QStringLiteral("5"));
                 focus(box(MeasureColumn::Inches, 0));
                 press(key);
                 QCOMPARE(QApplication::focusWidget(), box(MeasureColumn::Inches, 2));
             }},
            {QKeySequence(Qt::Key_Escape),
             [&](const QKeySequence& key) {
                 typeInto(box(MeasureColumn::MM, 4), QStringLiteral("7"));
                 press(key);
                 QVERIFY(box(MeasureColumn::MM, 4)->text().isEmpty());
                 QVERIFY(box(MeasureColumn::Feet, 4)->text().isEmpty());
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_A),
             [&](const QKeySequence& key) {
                 QLineEdit* target = box(MeasureColumn::MM, 0);
                 focus(target);
                 // Deselected first, so any selection afterwards can only come from the key.
                 target->deselect();
                 press(key);
                 QCOMPARE(target->selectedText(), QStringLiteral("1000"));
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_C),
             [&](const QKeySequence& key) {
                 QLineEdit* target = box(MeasureColumn::MM, 0);
                 focus(target);
                 target->selectAll();
                 press(key);
                 QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1000"));
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_X),
             [&](const QKeySequence& key) {
                 // The clipboard is cleared first, so the text found afterwards must come from the
                 // cut.
                 QApplication::clipboard()->clear();
                 QLineEdit* target = box(MeasureColumn::MM, 0);
                 focus(target);
                 target->selectAll();
                 press(key);
                 QVERIFY(target->text().isEmpty());
                 QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1000"));
             }},
            {QKeySequence(Qt::CTRL | Qt::Key_V),
             [&](const QKeySequence& key) {
                 QApplication::clipboard()->setText(QStringLiteral("254"));
                 QLineEdit* target = box(MeasureColumn::MM, 0);
                 focus(target);
                 // The selected text is replaced by the pasted 254.
                 target->selectAll();
                 press(key);
                 QCOMPARE(target->text(), QStringLiteral("254"));
             }},
        };

        const std::vector<ShortcutRow> rows = main.shortcutRows();
        // More than ten rows are expected; a shorter list fails.
        QVERIFY(rows.size() > 10);
        int menus = 0;
        for (const ShortcutRow& row : rows) {
            QVERIFY2(!row.keys.isEmpty(), qPrintable(row.what));
            QVERIFY(!row.what.isEmpty());
            QVERIFY(!row.what.contains(u'&'));
            // keyText writes all of a row's keys joined by ", "; splitting gives one text per key,
            // and the row's actions run parallel to its keys.
            const QStringList written = row.keyText().split(QStringLiteral(", "));
            QCOMPARE(written.size(), row.keys.size());
            QCOMPARE(row.actions.size(), row.keys.size());
            for (qsizetype i = 0; i < row.keys.size(); ++i) {
                const QKeySequence key = row.keys.at(i);
                const QString context = row.what + QStringLiteral(": ") + written.at(i);
                // The key reads back from the words the list writes.
                QCOMPARE(QKeySequence::fromString(written.at(i), QKeySequence::NativeText), key);
                QAction* action = row.actions.at(i);
                // A null action marks a key the boxes handle themselves; it must appear in
                // boxKeys, whose check is then run.
                if (action == nullptr) {
                    const auto known =
                        std::find_if(boxKeys.begin(), boxKeys.end(),
                                     [&](const auto& pair) { return pair.first == key; });
                    QVERIFY2(known != boxKeys.end(), qPrintable(context));
                    known->second(key);
                    // A failing QCOMPARE or QVERIFY inside the check or focus lambdas returns only
                    // from the lambda, so the failure is picked up here and reported with the row
                    // and key.
                    if (QTest::currentTestFailed()) QFAIL(qPrintable(context));
                    continue;
                }
                // A menu's key must open that menu's own popup within two seconds; the menu is
                // closed again before the next key.
                if (QMenu* menu = action->menu()) {
                    ++menus;
                    focus(box(MeasureColumn::Feet, 0));
                    if (QTest::currentTestFailed()) QFAIL(qPrintable(context));
                    press(key);
                    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(),
                                              static_cast<QWidget*>(menu), 2000);
                    menu->close();
                    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
                    continue;
                }
                focus(box(MeasureColumn::Feet, 1));
                if (QTest::currentTestFailed()) QFAIL(qPrintable(context));
                // Undo needs a typed step to take; Redo also needs that step undone first.
                if (!action->isEnabled()) {
                    // Undo and Redo need a step to take.
                    typeInto(box(MeasureColumn::Feet, 1), QStringLiteral("2"));
                    if (action == main.redoAction) main.undoAction->trigger();
                }
                QVERIFY2(action->isEnabled(), qPrintable(context));
                QSignalSpy triggered(action, &QAction::triggered);
                press(key);
                QVERIFY2(triggered.count() == 1, qPrintable(context));
                // A key may hide the main window; it is shown again before the next key.
                if (!main.isVisible()) main.show();
                QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            }
        }
        // Each menu of the menu bar must have been opened by some listed key.
        QCOMPARE(menus, main.menuBar()->actions().size());
        // The menus' words for the keys: "Strg" in German.
        const auto addLine = std::find_if(rows.begin(), rows.end(), [&](const ShortcutRow& row) {
            return row.actions.contains(main.addLineAction);
        });
        QVERIFY(addLine != rows.end());
        // The same key as the menus write it: Strg+L under German, Ctrl+L otherwise.
        QCOMPARE(addLine->keyText(), QLocale::system().language() == QLocale::German
                                         ? QStringLiteral("Strg+L")
                                         : QStringLiteral("Ctrl+L"));
    }

private:
    // plain is taken by value, so the caller's text is left as it is; every period is replaced,
    // and the expected texts hold at most one.
    static QString local(QString plain) {
        return plain.replace(u'.', QLocale::system().decimalPoint());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test function, with init and
// cleanup around each.
QTEST_MAIN(WindowLocaleTest)
#include "window_locale_test.moc"
