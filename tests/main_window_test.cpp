// The main window as a user meets it: menus, scales, the status bar, and the
// measure area inside it, unchanged at N 1:160. Real keystrokes and clicks on
// the offscreen platform; settings go to a temporary file, never the user's.
#include "main_window_harness.h"
#include "measure/measure.h"
#include "toolkit/ApplicationStyle.h"
#include "toolkit/controls.h"
#include "window/CompareScales.h"
#include "window/MainWindow.h"
#include "window/UserScales.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <iterator>
#include <memory>
#include <optional>

using Column = MeasureColumn;

namespace {

// Expected texts go through the same rounding the sheet uses, measure::Round3Dec, so a check
// compares against what a box would show and not against a literal rounded by hand.
QString written(double value) {
    return QString::fromStdString(measure::Round3Dec(value));
}

// The menu action with this text, wherever it stands in the menu, or in a
// menu of the menu.
QAction* actionIn(const QMenu* menu, const QString& text) {
    // Searches depth first in menu order: each action's own text is checked before its submenu is
    // entered, so the first match wins, and items under More Scales are found from the Scale menu.
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
        if (action->menu() != nullptr)
            if (QAction* found = actionIn(action->menu(), text)) return found;
    }
    // Gives nullptr when no action anywhere below this menu has the text; the callers either check
    // for that or use the result at once.
    return nullptr;
}

// Searches the menu of each entry of the menu bar in turn, from left to right, and gives the first
// action whose text matches exactly.
QAction* actionNamed(QMainWindow& window, const QString& text) {
    for (QAction* menu : window.menuBar()->actions())
        if (QAction* found = actionIn(menu->menu(), text)) return found;
    return nullptr;
}

}  // namespace

// Each test gets a new temporary folder, settings file and window from the harness in init(), and
// cleanup() takes them down again, so no scale, kept scale or panel state carries over from one
// test to the next.
class MainWindowTest : public QObject, private MainWindowHarness {
    Q_OBJECT

private:
    // Triggers the action directly instead of opening menus, so nested items such as those under
    // More Scales work the same as top-level ones; a missing item fails with its text in the
    // message.
    void choose(const QString& menuText) {
        QAction* action = actionNamed(*window, menuText);
        QVERIFY2(action != nullptr, qPrintable(menuText));
        action->trigger();
    }

    // Picks "Custom…" and types the ratio into the dialog; true when the
    // dialog took it.
    bool chooseCustom(const QString& typed) {
        choose(QStringLiteral("Custom…"));
        // The dialog is looked up after trigger() returns, so Custom… must show it without
        // blocking the trigger; otherwise this line would only run after the dialog had closed.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        auto* input = dialog->findChild<QLineEdit*>();
        // Selecting all first makes the typed text replace the ratio the dialog offers, for
        // example "160" when the sheet is at N.
        input->selectAll();
        QTest::keyClicks(input, typed);
        // Return asks the dialog to accept; a refused ratio leaves it visible, which is how taken
        // and refused are told apart here.
        QTest::keyClick(input, Qt::Key_Return);
        if (dialog->isVisible()) {
            // Rejecting a refused dialog keeps a modal dialog from being left open for the
            // caller's next steps.
            dialog->reject();
            return false;
        }
        return true;
    }

    // Quits as the user does, putting aside unsaved changes to a file when
    // asked, and starts again on the same settings.
    void quitAndStartAgain() {
        // The zero-delay timer is queued before Quit. If Quit opens a message box in a nested
        // event loop, that loop runs this lambda, which presses Discard; when no box appears, the
        // lambda finds no modal box and does nothing.
        QTimer::singleShot(0, window.get(), [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Discard)->click();
        });
        window->quitAction->trigger();
        // Quitting is expected to hide the window before trigger() returns, so the check needs no
        // waiting.
        QVERIFY(!window->isVisible());
        // Writing the settings out first lets the new window read whatever the closed one stored
        // on quitting.
        settings->sync();
        // open() replaces the window with a new MainWindow on the same QSettings object, which is
        // how a restart is imitated.
        open();
    }

    // Reads the first QLabel found under the status bar, which the status-bar tests treat as the
    // one that holds the message.
    QString statusShown() { return window->statusBar()->findChild<QLabel*>()->text(); }

private slots:
    // The window is tested in the program's own style.
    void initTestCase() { toolkit::useApplicationStyle(); }
    void init() { start(); }
    void cleanup() { finish(); }

    // A kept scale's name is shown as typed over the model's columns, never
    // read as markup (an <img> there would load a file).
    void a_kept_scales_name_is_plain_text_in_the_caption() {
        const QString name = QStringLiteral("<img src=\"/etc/hostname\"><b>Loft</b>");
        // The kept scale is stored with ratio 26, and the preset and ratio settings make the new
        // window start at that same custom ratio, so the caption has to show the kept name.
        QVERIFY(saveUserScales(*settings, {{name, 26}}));
        settings->setValue(QStringLiteral("scale/preset"), QStringLiteral("Custom"));
        settings->setValue(QStringLiteral("scale/ratio"), 26);
        open();
        // lblNScaleT is the caption over the model columns; at N it reads "NScale", at other
        // scales the scale's name.
        QLabel* caption = measures()->lblNScaleT;
        QVERIFY2(caption->text().contains(name), qPrintable(caption->text()));
        // Plain text format is what keeps the markup in the name from being rendered, so the
        // caption shows the angle brackets as typed.
        QCOMPARE(caption->textFormat(), Qt::PlainText);
    }

    // ------------------------------------------------------------ the measure area

    void the_measure_area_is_unchanged_inside_the_main_window() {
        // The window's own title and the measure area's fixed 880 by 294 size are checked first,
        // before any layout through menus or status bar could change them.
        QCOMPARE(window->windowTitle(), "Velmora");
        QCOMPARE(measures()->accessibleName(), "Measures");
        QCOMPARE(measures()->size(), QSize(880, 294));
        QCOMPARE(window->width(), 880);
        QCOMPARE(QApplication::focusWidget(), box(Column::Feet, 0));
        QCOMPARE(measures()->lblNScaleT->text(), "NScale");
        // Positions stay measured from the measure area, not the window.
        QCOMPARE(toolkit::topTwips(box(Column::Feet, 0)), 1440.0);
        QCOMPARE(toolkit::leftTwips(box(Column::NScaleI, 3)), 7560.0);
        QCOMPARE(toolkit::topTwips(box(Column::NScaleI, 3)), 1440.0 + 3 * 480);
        QCOMPARE(toolkit::topTwips(measures()->cmdAdd), 120.0);
        QCOMPARE(toolkit::leftTwips(measures()->lblNScaleT), 5640.0);
        // Maps the measure area's origin into window coordinates, so its rectangle can be checked
        // against the menu bar above and the status bar below.
        const QRect inWindow(measures()->mapTo(window.get(), QPoint()), measures()->size());
        QVERIFY(inWindow.top() >= window->menuBar()->geometry().bottom());
        QVERIFY(window->statusBar()->y() >= inWindow.bottom());
        // The whole window opens in the top-left corner of the screen.
        QCOMPARE(window->frameGeometry().topLeft(),
                 window->screen()->availableGeometry().topLeft());
    }

    void tab_order_is_unchanged() {
        QStringList seen{QApplication::focusWidget()->accessibleName()};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->accessibleName();
        }
        // With six lines at the start (Add Line makes seven), the indices fit Feet and Inches
        // taking turns line by line at 0 to 11, millimetres at 12 to 17, model millimetres from
        // 18, model inches at 24 to 29, Information at 30 to 35, then the fraction controls and
        // buttons from 36.
        QCOMPARE(seen.at(1), "Inches, line 1");
        QCOMPARE(seen.at(18), "N scale millimetres, line 1");
        QCOMPARE(seen.at(30), "Information, line 1");
        QCOMPARE(seen.mid(36, 5),
                 (QStringList{"Numerator", "Denominator", "Decimal", "Clear All", "Add Line"}));
    }

    void add_line_grows_the_whole_window() {
        // Frame height is taken before any line is added; each new line must grow the whole
        // window, not scroll the sheet.
        const int height = window->frameGeometry().height();
        QTest::keyClick(box(Column::MM, 0), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(measures()->lineCount(), 7);
        // 32 pixels per line is the 480 twips of a line at 15 twips to the pixel.
        QCOMPARE(window->frameGeometry().height(), height + 32);
        QTest::mouseClick(measures()->cmdAdd, Qt::LeftButton);
        QCOMPARE(measures()->lineCount(), 8);
        QCOMPARE(window->frameGeometry().height(), height + 64);
        QCOMPARE(toolkit::topTwips(box(Column::Feet, 7)), 4800.0);
    }

    void menu_items_do_what_the_buttons_do() {
        typeInto(Column::MM, 0, QStringLiteral("25.4"));
        // Clear All empties the typed source and the converted boxes too: Inches held the 1 inch
        // from 25.4 mm.
        choose(QStringLiteral("Clear All"));
        QCOMPARE(box(Column::MM, 0)->text(), "");
        QCOMPARE(box(Column::Inches, 0)->text(), "");
        choose(QStringLiteral("Add Line"));
        QCOMPARE(measures()->lineCount(), 7);
        // Ctrl+Q on every platform, also where QKeySequence::Quit has no key.
        QCOMPARE(window->quitAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The Shortcuts item uses the platform's standard help key rather than a fixed
        // combination.
        QCOMPARE(window->shortcutsAction->shortcut(), QKeySequence(QKeySequence::HelpContents));
    }

    // Editing keys typed into a box stay with the box, but for Undo and Redo,
    // which go to the sheet's one undo stack.
    void no_menu_shortcut_takes_a_key_from_a_box() {
        // Collects the actions of every top-level menu, one level deep; Undo and Redo are taken
        // out because their keys are meant to reach them from a box.
        QList<QAction*> actions;
        for (QAction* menu : window->menuBar()->actions()) actions << menu->menu()->actions();
        actions.removeAll(window->undoAction);
        actions.removeAll(window->redoAction);
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QAction* action : actions) {
            // QSignalSpy is a QObject and cannot be copied, so each spy is held through a
            // shared_ptr that the list can copy.
            spies << std::make_shared<QSignalSpy>(action, &QAction::triggered);
            // No shortcut is a bare key that typing could mean.
            for (const QKeySequence& keys : action->shortcuts()) {
                // Only the first key combination of each sequence is checked: it must carry a
                // modifier, or else be a function key from F1 to F35, which typing never produces.
                const QKeyCombination first = keys[0];
                QVERIFY2(first.keyboardModifiers() != Qt::NoModifier ||
                             (first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35),
                         qPrintable(keys.toString()));
            }
        }
        QLineEdit* mm = box(Column::MM, 1);
        typeInto(Column::MM, 1, QStringLiteral("12.5"));
        // The bare S, C and H at the end are letters a user types; the modified keys are the usual
        // editing keys of a line edit plus the undo and redo keys.
        const QList<QKeyCombination> keys = {Qt::CTRL | Qt::Key_A,
                                             Qt::CTRL | Qt::Key_C,
                                             Qt::CTRL | Qt::Key_X,
                                             Qt::CTRL | Qt::Key_V,
                                             Qt::CTRL | Qt::Key_Z,
                                             Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
                                             Qt::CTRL | Qt::Key_Y,
                                             Qt::CTRL | Qt::Key_Left,
                                             Qt::SHIFT | Qt::Key_Home,
                                             Qt::Key_Home,
                                             Qt::CTRL | Qt::Key_Backspace,
                                             Qt::Key_End,
                                             Qt::Key_S,
                                             Qt::Key_C,
                                             Qt::Key_H};
        for (const QKeyCombination key : keys)
            QTest::keyClick(mm, key.key(), key.keyboardModifiers());
        // No menu action other than Undo and Redo may have fired from any of these keys.
        for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
        // No key in the list may have added or removed a line, so the sheet keeps the count it
        // starts with.
        QCOMPARE(measures()->lineCount(), sheet::kStartLines);
        // After the editing keys, the three bare letters go into the box as lower-case text at the
        // cursor, so the box ends in "sch".
        QVERIFY(mm->text().endsWith(QLatin1String("sch")));
    }

    // ------------------------------------------------------------ scales

    void the_scale_menu_offers_every_scale() {
        // All scale choices share one action group, reached here through Custom…; each one must be
        // checkable so the group can mark the scale in force.
        QStringList offered;
        for (QAction* action : window->customScaleAction->actionGroup()->actions()) {
            QVERIFY(action->isCheckable());
            offered << action->text();
        }
        const QStringList menu{
            "N 1:160", "British N 1:148", "Japanese N 1:150", "2 mm finescale 1:152",
            "Z 1:220", "TT 1:120",        "HO 1:87.1",        "OO 1:76.2",
            "S 1:64",  "O 1:48",          "British O 1:43.5", "Gauge 1 1:32",
            "G 1:22.5"};
        const QStringList more{"Continental O 1:45", "Japanese HO 1:80", "3 mm 1:101.6", "T 1:450",
                               "Fn3 1:20.3",         "G 1:24",           "G 1:29"};
        // 13 presets, then the 7 under More Scales, then Custom…, 21 actions in this order; Manage
        // Scales… is not one of them.
        QCOMPARE(offered, (menu + more + QStringList{"Custom…"}));
        QVERIFY(actionNamed(*window, QStringLiteral("N 1:160"))->isChecked());
        // The menu itself keeps the thirteen it had, then More Scales holds
        // the rest, then Custom…
        auto* scales = qobject_cast<QMenu*>(window->moreScalesMenu->parentWidget());
        QVERIFY(scales != nullptr);
        QStringList top;
        // Separators are skipped so only the named entries are compared.
        for (QAction* action : scales->actions())
            if (!action->isSeparator()) top << action->text();
        QCOMPARE(top, (menu + QStringList{"More Scales", "Custom…", "Manage Scales…"}));
        QStringList under;
        for (QAction* action : window->moreScalesMenu->actions()) under << action->text();
        QCOMPARE(under, more);
    }

    void every_preset_says_its_track_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("tip");
        // Each row pairs a menu text with the full tooltip that should stand on that action.
        QTest::newRow("HO") << "HO 1:87.1"
                            << "HO 1:87.1 — 16.5 mm track; 3.5 mm to the foot";
        QTest::newRow("OO") << "OO 1:76.2"
                            << "OO 1:76.2 — 16.5 mm track; 4 mm to the foot, Britain";
        QTest::newRow("T") << "T 1:450"
                           << "T 1:450 — 3 mm track";
        QTest::newRow("G 1:29") << "G 1:29"
                                << "G 1:29 — 45 mm track; standard-gauge prototypes, America";
    }

    void every_preset_says_its_track() {
        QFETCH(QString, item);
        QFETCH(QString, tip);
        QAction* action = actionNamed(*window, item);
        QVERIFY(action != nullptr);
        // The tooltip repeats the menu text, then a dash and the track gauge, with further notes
        // after a semicolon.
        QCOMPARE(action->toolTip(), tip);
        // Qt menus show no tooltips unless told to, so the submenu must have them switched on for
        // the tips to reach the user.
        QVERIFY(window->moreScalesMenu->toolTipsVisible());
    }

    void captions_and_names_follow_the_scale_data() {
        // A pick with a space is a menu text; one without is a ratio typed into the Custom…
        // dialog.
        QTest::addColumn<QString>("pick");  // a menu item, or a custom ratio typed
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("modelName");

        // Only N keeps its "NScale" caption; its accessible names still say "N scale".
        QTest::newRow("N") << "N 1:160"
                           << "NScale"
                           << "N scale";
        QTest::newRow("HO") << "HO 1:87.1"
                            << "HO 1:87.1"
                            << "HO scale";
        QTest::newRow("2 mm") << "2 mm finescale 1:152"
                              << "2 mm finescale 1:152"
                              << "2 mm finescale scale";
        QTest::newRow("more scales") << "Japanese HO 1:80"
                                     << "Japanese HO 1:80"
                                     << "Japanese HO scale";
        // A custom ratio with no preset and no kept name is captioned by the ratio alone,
        // "1:26.5".
        QTest::newRow("custom") << "26.5"
                                << "1:26.5"
                                << "1:26.5 scale";
    }

    void captions_and_names_follow_the_scale() {
        QFETCH(QString, pick);
        QFETCH(QString, caption);
        QFETCH(QString, modelName);
        // Chooses a menu item or types a custom ratio, depending on the space, as the data rows
        // say.
        if (pick.contains(QLatin1Char(' ')))
            choose(pick);
        else
            QVERIFY(chooseCustom(pick));
        QCOMPARE(measures()->lblNScaleT->text(), caption);
        QCOMPARE(box(Column::NScaleM, 0)->accessibleName(), modelName + " millimetres, line 1");
        QCOMPARE(box(Column::NScaleI, 5)->accessibleName(), modelName + " inches, line 6");
        QCOMPARE(box(Column::MM, 0)->accessibleName(), "Millimetres, line 1");
        // The unit captions stay as they are at every scale; only the model caption above them
        // changes.
        QCOMPARE(measures()->lblNScaleM->text(), "milimeters");
        QCOMPARE(measures()->lblNScaleI->text(), "inches");
        // The model caption keeps its place and size in twips, 3135 by 375 at 5640, 600, however
        // long the scale's name is.
        QCOMPARE(measures()->lblNScaleT->geometry(), toolkit::rectFromTwips(5640, 600, 3135, 375));
        QTest::mouseClick(measures()->cmdAdd, Qt::LeftButton);
        QCOMPARE(box(Column::NScaleI, 6)->accessibleName(), modelName + " inches, line 7");
    }

    void choosing_a_scale_converts_lines_with_a_source() {
        // Five lines with different sources: millimetres, feet, model inches, a label alone, and a
        // line whose typing is taken back with Escape.
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::Feet, 1, QStringLiteral("10"));
        typeInto(Column::NScaleI, 2, QStringLiteral("1"));
        typeInto(Column::Label, 3, QStringLiteral("just a note"));
        typeInto(Column::MM, 4, QStringLiteral("5"));
        QTest::keyClick(box(Column::MM, 4), Qt::Key_Escape);

        choose(QStringLiteral("HO 1:87.1"));
        // Expected values are computed with the same measure functions the sheet uses, at 1:87.1.
        const measure::LineValues metre = measure::lineFromMM(1000, 87.1);
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
        QCOMPARE(box(Column::NScaleM, 0)->text(), written(metre.nScaleM));
        QCOMPARE(box(Column::NScaleI, 0)->text(), written(metre.nScaleI));
        // 1000 mm is 3.281 ft; the Feet box holds only the whole 3 feet, the rest going to Inches.
        QCOMPARE(box(Column::Feet, 0)->text(), "3.000");
        QCOMPARE(measures()->sourceOf(0), Column::MM);

        const measure::LineValues tenFeet = measure::lineFromFeetInches(10, 0, 87.1);
        QCOMPARE(box(Column::Feet, 1)->text(), "10");
        // A Feet source typed alone leaves Inches empty after the change, as it was typed.
        QCOMPARE(box(Column::Inches, 1)->text(), "");
        QCOMPARE(box(Column::NScaleI, 1)->text(), written(tenFeet.nScaleI));

        // A model source keeps its text; the prototype follows the new ratio.
        const measure::LineValues inch = measure::lineFromNScaleI(1, 87.1);
        QCOMPARE(box(Column::NScaleI, 2)->text(), "1");
        QCOMPARE(box(Column::MM, 2)->text(), written(inch.mm));
        // 25.400 model millimetres is the 1 model inch typed, which does not depend on the scale.
        QCOMPARE(box(Column::NScaleM, 2)->text(), "25.400");

        QCOMPARE(box(Column::Label, 3)->text(), "just a note");
        QCOMPARE(box(Column::MM, 3)->text(), "");
        // The line with no source stays empty in every numeric column.
        for (Column column : kNumericColumns) QCOMPARE(box(column, 4)->text(), "");

        // Back at N everything reads as it did.
        choose(QStringLiteral("N 1:160"));
        // 1000 mm at 1:160 is 6.25 mm.
        QCOMPARE(box(Column::NScaleM, 0)->text(), "6.250");
        // 10 ft is 3048 mm; at 1:160 that is 19.05 mm, or 0.75 in.
        QCOMPARE(box(Column::NScaleI, 1)->text(), "0.750");
        // 1 model inch at 1:160 is 160 × 25.4 = 4064 mm.
        QCOMPARE(box(Column::MM, 2)->text(), "4064.000");
    }

    void typing_converts_at_the_scale_in_force() {
        // At 1:48, 0.25 model inch stands for 12 inches, so Feet shows 1, Inches 0, and
        // millimetres 304.8.
        choose(QStringLiteral("O 1:48"));
        typeInto(Column::NScaleI, 0, QStringLiteral("0.25"));
        QCOMPARE(box(Column::Feet, 0)->text(), "1.000");
        QCOMPARE(box(Column::Inches, 0)->text(), "0.000");
        QCOMPARE(box(Column::MM, 0)->text(), "304.800");
    }

    void custom_ratio_is_checked_in_the_dialog_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        // A taken value of 0 marks a refused row, as zero itself is never accepted as a ratio.
        QTest::addColumn<double>("taken");  // 0 when refused

        QTest::newRow("decimal point") << "C"
                                       << "20.4" << 20.4;
        QTest::newRow("decimal comma") << "de_DE"
                                       << "20,4" << 20.4;
        QTest::newRow("lowest") << "C"
                                << "1" << 1.0;
        // The accepted range runs from 1 to 100000 inclusive; the rows on both sides of each bound
        // are refused.
        QTest::newRow("highest") << "C"
                                 << "100000" << 100000.0;
        QTest::newRow("below one") << "C"
                                   << "0.5" << 0.0;
        QTest::newRow("above the range") << "C"
                                         << "100000.1" << 0.0;
        QTest::newRow("zero") << "C"
                              << "0" << 0.0;
        QTest::newRow("negative") << "C"
                                  << "-87" << 0.0;
        QTest::newRow("not a number") << "C"
                                      << "HO" << 0.0;
        // Under the C locale a comma is not a decimal sign, so "20,3" is refused while "20,4"
        // under de_DE is taken.
        QTest::newRow("the other separator") << "C"
                                             << "20,3" << 0.0;
        QTest::newRow("empty") << "C"
                               << "" << 0.0;
        // Scales as the program and modellers write them.
        QTest::newRow("1:87") << "C"
                              << "1:87" << 87.0;
        QTest::newRow("1/87") << "C"
                              << "1/87" << 87.0;
        QTest::newRow("spaced 1 : 87.2") << "C"
                                         << " 1 : 87.2 " << 87.2;
        QTest::newRow("1:87,2 under a comma") << "de_DE"
                                              << "1:87,2" << 87.2;
        // In the colon form only a leading 1 is taken; "2:87", "1:", "1:1:87" and "1:0" are
        // refused.
        QTest::newRow("2:87") << "C"
                              << "2:87" << 0.0;
        QTest::newRow("1: alone") << "C"
                                  << "1:" << 0.0;
        QTest::newRow("1:1:87") << "C"
                                << "1:1:87" << 0.0;
        QTest::newRow("1:0") << "C"
                             << "1:0" << 0.0;
    }

    void custom_ratio_is_checked_in_the_dialog() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, taken);
        // A new window built with the row's locale, which decides the decimal sign the dialog
        // reads.
        open(QLocale(locale));
        choose(QStringLiteral("Custom…"));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        auto* input = dialog->findChild<QLineEdit*>();
        // Ctrl+A and Delete clear the offered ratio, so the empty row really sends an empty field.
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Delete);
        QTest::keyClicks(input, typed);
        QTest::keyClick(input, Qt::Key_Return);
        if (taken == 0) {
            // Refused: the dialog stays and says what it accepts.
            QVERIFY(dialog->isVisible());
            bool explained = false;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                explained = explained || label->text().contains(QLatin1String("not a scale"));
            QVERIFY(explained);
            QTest::keyClick(input, Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            // Cancelling after a refusal leaves the sheet at N 1:160 with its preset still
            // checked.
            QCOMPARE(window->scale().ratio, 160.0);
            QVERIFY(actionNamed(*window, QStringLiteral("N 1:160"))->isChecked());
        } else {
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            // An accepted ratio closes the dialog and puts the sheet at exactly that ratio, marked
            // as Custom.
            QCOMPARE(window->scale().ratio, taken);
            QVERIFY(window->customScaleAction->isChecked());
        }
    }

    void custom_dialog_offers_the_ratio_as_it_is_written_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("offered");
        QTest::newRow("HO") << "C"
                            << "HO 1:87.1"
                            << "87.1";
        QTest::newRow("OO") << "C"
                            << "OO 1:76.2"
                            << "76.2";
        QTest::newRow("N") << "C"
                           << "N 1:160"
                           << "160";
        // Under de_DE the menu item itself is written with a comma, so the row names it that way.
        QTest::newRow("HO under a comma") << "de_DE"
                                          << "HO 1:87,1"
                                          << "87,1";
    }

    void custom_dialog_offers_the_ratio_as_it_is_written() {
        QFETCH(QString, locale);
        QFETCH(QString, menu);
        QFETCH(QString, offered);
        // The default locale and the window's locale are both set, so menu texts and the dialog
        // are written with the row's decimal sign.
        QLocale::setDefault(QLocale(locale));
        open(QLocale(locale));
        choose(menu);
        // Custom… is found by the action's own text, whatever the locale makes of it.
        choose(window->customScaleAction->text());
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        auto* input = dialog->findChild<QLineEdit*>();
        // The default goes back to C before any check, since a failing check leaves the test at
        // once and would otherwise leave de_DE for the tests after it.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(input->text(), offered);
        // The offered ratio is all selected, so typing at once replaces it.
        QCOMPARE(input->selectedText(), offered);
        dialog->reject();
    }

    void custom_dialog_shows_its_whole_refusal() {
        choose(QStringLiteral("Custom…"));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        // Waiting for the dialog to be exposed lets its layout give the label a real size.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* input = dialog->findChild<QLineEdit*>();
        input->selectAll();
        QTest::keyClicks(input, QStringLiteral("a rather long text that is not any scale at all"));
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QLabel* message = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("not a scale"))) message = label;
        QVERIFY(message != nullptr);
        // Every wrapped line of the message fits in the label, and the label
        // in the dialog.
        QVERIFY2(message->height() >= message->heightForWidth(message->width()),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(message->height())
                                .arg(message->heightForWidth(message->width()))));
        // The label's geometry is in the dialog's coordinates, so it must lie wholly inside the
        // dialog's rectangle.
        QVERIFY(dialog->rect().contains(message->geometry()));
        dialog->reject();
    }

    void a_custom_ratio_of_a_preset_is_that_preset() {
        // 87.1 typed into Custom… equals HO's ratio, so the preset is chosen and checked rather
        // than Custom.
        QVERIFY(chooseCustom(QStringLiteral("87.1")));
        QCOMPARE(measures()->lblNScaleT->text(), "HO 1:87.1");
        QVERIFY(actionNamed(*window, QStringLiteral("HO 1:87.1"))->isChecked());
    }

    void the_scale_is_remembered_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("caption");
        QTest::newRow("preset") << "British N 1:148"
                                << "British N 1:148";
        QTest::newRow("custom") << "26.5"
                                << "1:26.5";
        // Three G scales share the name: the ratio tells them apart.
        QTest::newRow("G 1:29") << "G 1:29"
                                << "G 1:29";
        QTest::newRow("G 1:24") << "G 1:24"
                                << "G 1:24";
        QTest::newRow("back to N") << "N 1:160"
                                   << "NScale";
    }

    void the_scale_is_remembered() {
        QFETCH(QString, pick);
        QFETCH(QString, caption);
        // Every row first moves to TT, so each pick, even "back to N", changes the scale before
        // the restart.
        choose(QStringLiteral("TT 1:120"));
        if (pick.contains(QLatin1Char(' ')))
            choose(pick);
        else
            QVERIFY(chooseCustom(pick));
        // sync() and open() imitate a restart on the same settings.
        settings->sync();
        open();
        QCOMPARE(measures()->lblNScaleT->text(), caption);
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        // At British N, 1000 mm / 148 is 6.757 mm; at 1:26.5 it is 37.736 mm.
        QCOMPARE(box(Column::NScaleM, 0)->text(), written(1000 / window->scale().ratio));
        // Exactly one scale is checked: the menu item with the pick's text, or Custom… when the
        // pick was a typed ratio.
        for (QAction* action : window->customScaleAction->actionGroup()->actions())
            QCOMPARE(action->isChecked(),
                     action->text() == pick ||
                         (action == window->customScaleAction && !pick.contains(QLatin1Char(' '))));
    }

    void a_damaged_setting_falls_back_to_N() {
        // A negative ratio under the Custom preset is not usable, so the window starts at N.
        settings->setValue(QStringLiteral("scale/preset"), QStringLiteral("Custom"));
        settings->setValue(QStringLiteral("scale/ratio"), QStringLiteral("-5"));
        open();
        QCOMPARE(measures()->lblNScaleT->text(), "NScale");
        QCOMPARE(window->scale().ratio, 160.0);
    }

    // ------------------------------------------------------------ status bar

    void the_status_bar_reads_the_focused_line_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<Column>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // 1000 mm is 39.37 in, shown as 3 ft 3 3/8 in; the model's 6.25 mm is 0.246 in, 15.75/64,
        // shown as 1/4.
        QTest::newRow("a metre") << "N 1:160" << Column::MM << "1000"
                                 << "Scale N 1:160. Line 1: 3 ft 3 3/8 in; model 1/4 in "
                                    "(nearest 1/64 in)";
        QTest::newRow("ten feet") << "N 1:160" << Column::Feet << "10"
                                  << "Scale N 1:160. Line 1: 10 ft 0 in; model 3/4 in "
                                     "(nearest 1/64 in)";
        QTest::newRow("whole feet from model inches")
            << "N 1:160" << Column::NScaleI << "0.75"
            << "Scale N 1:160. Line 1: 10 ft 0 in; model 3/4 in (nearest 1/64 in)";
        // A negative length keeps its sign in front of both readings.
        QTest::newRow("negative") << "N 1:160" << Column::MM << "-1000"
                                  << "Scale N 1:160. Line 1: -3 ft 3 3/8 in; model -1/4 in "
                                     "(nearest 1/64 in)";
        // A zero line is shown as 0 in, with no feet part.
        QTest::newRow("zero") << "HO 1:87.1" << Column::MM << "0"
                              << "Scale HO 1:87.1. Line 1: 0 in; model 0 in (nearest 1/64 in)";
        // 40 ft at 1:87.1 is 480 / 87.1 = 5.511 in; 0.511 × 64 = 32.7 rounds to 33, so 5 33/64 in.
        QTest::newRow("HO") << "HO 1:87.1" << Column::Feet << "40"
                            << "Scale HO 1:87.1. Line 1: 40 ft 0 in; model 5 33/64 in "
                               "(nearest 1/64 in)";
        // A value this large drives the readings past what a double holds, and both are then shown
        // as inf.
        QTest::newRow("too large") << "N 1:160" << Column::NScaleI << "1e306"
                                   << "Scale N 1:160. Line 1: inf; model inf (nearest 1/64 in)";
    }

    void the_status_bar_reads_the_focused_line() {
        QFETCH(QString, scale);
        QFETCH(Column, source);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        choose(scale);
        typeInto(source, 0, typed);
        QCOMPARE(statusShown(), shown);
        // Any box of the line reads it; a box of a line without a source, or
        // outside the lines, shows the scale alone.
        QTest::mouseClick(box(Column::Label, 0), Qt::LeftButton);
        QCOMPARE(statusShown(), shown);
        QTest::mouseClick(box(Column::MM, 1), Qt::LeftButton);
        QCOMPARE(statusShown(), "Scale " + scale);
        // The numerator box lies outside the lines and gives the scale alone too.
        QTest::mouseClick(measures()->txtNumerator, Qt::LeftButton);
        QCOMPARE(statusShown(), "Scale " + scale);
    }

    void the_status_bar_follows_typing_and_clearing() {
        typeInto(Column::MM, 2, QStringLiteral("25"));
        // 25 mm is 0.984 in, 62.99/64, shown as 63/64 in.
        QVERIFY(statusShown().contains(QLatin1String("Line 3: 63/64 in;")));
        QTest::keyClicks(box(Column::MM, 2), QStringLiteral(".4"));
        // 25.4 mm is exactly one inch.
        QVERIFY(statusShown().contains(QLatin1String("Line 3: 1 in;")));
        QTest::keyClick(box(Column::MM, 2), Qt::Key_Escape);
        // Escape takes back the line's typing, so the line has no source and the status bar shows
        // the scale alone.
        QCOMPARE(statusShown(), "Scale N 1:160");
    }

    void screen_readers_read_the_status_bar() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        auto* label = window->statusBar()->findChild<QLabel*>();
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(label);
        QVERIFY(readable != nullptr);
        // The label's accessible name follows its text, so a screen reader reads the same words as
        // the status bar.
        QCOMPARE(readable->text(QAccessible::Name), statusShown());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // ------------------------------------------------------------ the user's own scales

    // Custom… with a name typed into Keep as.
    void keepScale(const QString& ratio, const QString& name) {
        choose(QStringLiteral("Custom…"));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QLineEdit* input = dialog->findChild<QLineEdit*>();
        input->selectAll();
        QTest::keyClicks(input, ratio);
        QLineEdit* keepAs = nullptr;
        // The Keep as field is told from the ratio field by its accessible name.
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
            if (box->accessibleName() == QLatin1String("Keep as")) keepAs = box;
        QVERIFY(keepAs != nullptr);
        QTest::keyClicks(keepAs, name);
        // Return in Keep as accepts the whole dialog, keeping the ratio under the name and
        // choosing it.
        QTest::keyClick(keepAs, Qt::Key_Return);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }

    QStringList scaleMenu() {
        QStringList items;
        // Separators are written as "—" so their place among the entries can be compared.
        for (QAction* action :
             qobject_cast<QMenu*>(window->moreScalesMenu->parentWidget())->actions())
            items << (action->isSeparator() ? QStringLiteral("—") : action->text());
        // The first 13 entries are the presets, which other tests check; only the rest of the menu
        // is returned.
        return items.mid(13);
    }

    void copy_sheet_heads_its_columns_as_the_captions_do_data() {
        // The kept scale's name is always "My garden line".
        QTest::addColumn<QString>("keptRatio");  // kept under "My garden line" when set
        QTest::addColumn<QString>("menuItem");   // chosen from the Scale menu when set
        QTest::addColumn<QString>("header");
        QTest::newRow("N") << QString() << QString()
                           << "Feet\tInches\tmilimeters\tNScale milimeters\tNScale "
                              "inches\tInformation";
        QTest::newRow("HO") << QString() << "HO 1:87.1"
                            << "Feet\tInches\tmilimeters\tHO 1:87.1 milimeters\tHO 1:87.1 "
                               "inches\tInformation";
        QTest::newRow("kept") << "1:26" << QString()
                              << "Feet\tInches\tmilimeters\tMy garden line 1:26 "
                                 "milimeters\tMy garden line 1:26 inches\tInformation";
    }

    void copy_sheet_heads_its_columns_as_the_captions_do() {
        QFETCH(QString, keptRatio);
        QFETCH(QString, menuItem);
        QFETCH(QString, header);
        if (!keptRatio.isEmpty()) keepScale(keptRatio, QStringLiteral("My garden line"));
        if (!menuItem.isEmpty()) choose(menuItem);
        // The captions head the lines' six columns; Source and Scale follow,
        // as a file names them.
        const QString heading = window->sheetAsText().section(u'\n', 0, 0);
        // Fields 0 to 5 are the six column headings; the model columns carry the caption before
        // the unit.
        QCOMPARE(heading.section(u'\t', 0, 5), header);
        // section from field 6 onward gives the rest of the line, the two heading names that
        // follow.
        QCOMPARE(heading.section(u'\t', 6), "Source\tScale");
        // The captions over the sheet read the same words.
        const frmMeasure* shown = measures();
        // The model caption and a space go in front of each model unit caption, as in the copied
        // heading.
        const QString model = shown->lblNScaleT->text() + u' ';
        const QStringList captions{shown->lblFeet->text(),
                                   shown->lblInches->text(),
                                   shown->lblMM->text(),
                                   model + shown->lblNScaleM->text(),
                                   model + shown->lblNScaleI->text(),
                                   shown->lblLabel->text()};
        QCOMPARE(captions.join(u'\t'), header);
    }

    void a_kept_scale_is_named_in_the_menu_and_remembered() {
        // Before anything is kept, nothing stands between More Scales and the separator, and
        // Manage Scales… is disabled.
        QCOMPARE(scaleMenu(), (QStringList{"More Scales", "—", "Custom…", "Manage Scales…"}));
        QVERIFY(!window->manageScalesAction->isEnabled());
        keepScale(QStringLiteral("1:26"), QStringLiteral("My garden line"));
        // A kept scale is placed after More Scales and before the separator, named by its name and
        // ratio.
        QCOMPARE(scaleMenu(), (QStringList{"More Scales", "My garden line 1:26", "—", "Custom…",
                                           "Manage Scales…"}));
        QVERIFY(actionNamed(*window, QStringLiteral("My garden line 1:26"))->isChecked());
        QCOMPARE(measures()->lblNScaleT->text(), "My garden line 1:26");
        QVERIFY(statusShown().startsWith(QLatin1String("Scale My garden line 1:26")));
        // Another scale, then the kept one from the menu.
        choose(QStringLiteral("HO 1:87.1"));
        choose(QStringLiteral("My garden line 1:26"));
        QCOMPARE(window->scale().ratio, 26.0);
        // After a restart, at another scale, the kept one is still offered.
        choose(QStringLiteral("O 1:48"));
        settings->sync();
        open();
        QCOMPARE(scaleMenu(), (QStringList{"More Scales", "My garden line 1:26", "—", "Custom…",
                                           "Manage Scales…"}));
        // A sheet file at that ratio shows the name.
        const QString file = directory->filePath(QStringLiteral("garden.csv"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // One line of 10 feet with Source Feet at 1:26, the ratio of the kept scale.
            out.write(
                "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,"
                "Scale\n10,,,,,,Feet,1:26\n");
        }
        QVERIFY(finished(window->openFile(file)));
        // A file's ratio that matches a kept scale is shown with that scale's name.
        QCOMPARE(measures()->lblNScaleT->text(), "My garden line 1:26");
        QVERIFY(actionNamed(*window, QStringLiteral("My garden line 1:26"))->isChecked());
    }

    void kept_scales_are_renamed_and_removed() {
        // Two kept scales: Garden at 1:26, then Live steam at 1:13.7, which is in force when the
        // dialog opens.
        keepScale(QStringLiteral("26"), QStringLiteral("Garden"));
        keepScale(QStringLiteral("13.7"), QStringLiteral("Live steam"));
        QVERIFY(window->manageScalesAction->isEnabled());
        window->manageScalesAction->trigger();
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        auto* list = dialog->findChild<QListWidget*>();
        QCOMPARE(list->count(), 2);
        // Row 0 is Garden, the scale kept first.
        list->setCurrentRow(0);
        // Dialog buttons are found by accessible name and clicked; a name with no button clicks
        // nothing.
        const auto press = [dialog](const char* name) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->accessibleName() == QLatin1String(name))
                    QTest::mouseClick(button, Qt::LeftButton);
        };
        press("Rename");
        QLineEdit* editor = nullptr;
        // The inline editor appears only after the rename starts, so its search is retried until
        // it exists.
        QTRY_VERIFY((editor = list->findChild<QLineEdit*>()) != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Garden line"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The list shows the new name followed by the ratio.
        QTRY_COMPARE(list->item(0)->text(), "Garden line 1:26");
        list->setCurrentRow(1);
        // Row 1 is Live steam, the scale the sheet is at.
        press("Remove");
        QCOMPARE(list->count(), 1);
        // Accepting the dialog applies the rename and the removal to the menu.
        dialog->accept();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(scaleMenu(), (QStringList{"More Scales", "Garden line 1:26", "—", "Custom…",
                                           "Manage Scales…"}));
        // The sheet was at the removed scale: it stays there, as a custom ratio.
        QCOMPARE(window->scale().ratio, 13.7);
        QVERIFY(window->customScaleAction->isChecked());
        // The removed scale's name is gone from the caption, which falls back to the ratio alone.
        QCOMPARE(measures()->lblNScaleT->text(), "1:13.7");
        settings->sync();
        open();
        QCOMPARE(scaleMenu(), (QStringList{"More Scales", "Garden line 1:26", "—", "Custom…",
                                           "Manage Scales…"}));
    }

    void a_damaged_list_of_kept_scales_leaves_the_presets() {
        // The array claims a million entries while only three are written; only the first has a
        // name and a usable ratio.
        settings->setValue(QStringLiteral("scales/kept/size"), 1000000);
        settings->setValue(QStringLiteral("scales/kept/1/name"), QStringLiteral("Good"));
        settings->setValue(QStringLiteral("scales/kept/1/ratio"), 26);
        settings->setValue(QStringLiteral("scales/kept/2/name"), QString());
        // An empty name with a ratio that is not a number, and a list as name with a zero ratio,
        // are both dropped.
        settings->setValue(QStringLiteral("scales/kept/2/ratio"), QStringLiteral("nan"));
        settings->setValue(QStringLiteral("scales/kept/3/name"), QStringList{"a", "b"});
        settings->setValue(QStringLiteral("scales/kept/3/ratio"), 0);
        settings->sync();
        open();
        QCOMPARE(scaleMenu(),
                 (QStringList{"More Scales", "Good 1:26", "—", "Custom…", "Manage Scales…"}));
        // 22 choices: 13 presets, 7 under More Scales, the one good kept scale and Custom….
        QCOMPARE(window->customScaleAction->actionGroup()->actions().size(), 22);
        // None of the damaged entries takes over the scale; N stays checked.
        QVERIFY(actionNamed(*window, QStringLiteral("N 1:160"))->isChecked());
    }

    // ------------------------------------------------------------ compare scales

    // The HO row of the panel, and what its cells show.
    QString comparedCell(double ratio, int column) {
        // Rows are matched by exact equality of the ratio, so callers pass the values as the
        // presets write them; an empty string comes back when no row matches.
        auto* panel = window->findChild<CompareScalesPanel*>();
        CompareScalesModel* model = panel->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->ratioAt(row) == ratio) return model->index(row, column).data().toString();
        return {};
    }

    void compare_scales_opens_with_f4_and_follows_the_line() {
        auto* panel = window->findChild<CompareScalesPanel*>();
        QVERIFY(panel != nullptr);
        // The panel starts closed in a fresh settings folder.
        QVERIFY(!panel->isVisible());  // closed the first time
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::Feet, 1, QStringLiteral("40"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(window->compareScalesAction->isChecked());
        // Opened, it shows every column whole beside a sheet as wide as before.
        QTableView* table = panel->view();
        // The right edge of the last column must lie within the table's viewport, so nothing is
        // cut off.
        QTRY_VERIFY(table->columnViewportPosition(CompareScalesModel::Enlargement) +
                        table->columnWidth(CompareScalesModel::Enlargement) <=
                    table->viewport()->width());
        QCOMPARE(measures()->width(), 880);
        // Line 2 has the focus: 40 ft at HO is the HO row's model length.
        const measure::LineValues atHO = measure::lineFromFeetInches(40, 0, 87.1);
        QCOMPARE(comparedCell(87.1, CompareScalesModel::ModelMM),
                 QString::fromStdString(measure::Round3Dec(atHO.nScaleM)));
        // From N 1:160 to HO 1:87.1 the length grows 160 / 87.1 = 1.83697, shown as 183.70%.
        QCOMPARE(comparedCell(87.1, CompareScalesModel::Enlargement), "183.70%");
        // Typing follows: line 2 becomes 20 ft.
        QTest::keyClick(box(Column::Feet, 1), Qt::Key_Backspace);
        QTest::keyClick(box(Column::Feet, 1), Qt::Key_Backspace);
        QTest::keyClicks(box(Column::Feet, 1), QStringLiteral("20"));
        QCOMPARE(comparedCell(87.1, CompareScalesModel::ModelMM),
                 QString::fromStdString(
                     measure::Round3Dec(measure::lineFromFeetInches(20, 0, 87.1).nScaleM)));
        // And the focus: line 1 holds a metre.
        QTest::mouseClick(box(Column::Label, 0), Qt::LeftButton);
        QCOMPARE(comparedCell(160, CompareScalesModel::ModelMM), "6.250");
        // Closed again with F4, the window keeps its size and the sheet takes
        // the room back, filling it with lines.
        const QSize open = window->size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(window->size(), open);
        // The sheet grows into the room the panel left, beyond its 294 pixel height.
        QTRY_VERIFY(measures()->height() > 294);
    }

    // The panel says from which scale it enlarges, and tells the scales
    // that share a name apart by ratio and gauge.
    void compare_scales_says_from_where() {
        window->compareScalesAction->trigger();
        auto* panel = window->findChild<CompareScalesPanel*>();
        QTRY_VERIFY(panel->isVisible());
        CompareScalesModel* model = panel->model();
        const auto heading = [model] {
            return model->headerData(CompareScalesModel::Enlargement, Qt::Horizontal).toString();
        };
        QCOMPARE(heading(), QStringLiteral("Enlarged from N 1:160"));
        // The scale is set directly, without the menu, to show the heading follows any change.
        window->setScale(ScaleChoice::fromRatio(87.1));
        QCOMPARE(heading(), QStringLiteral("Enlarged from HO 1:87.1"));
        // The heading is also read through the view's model, which must give the same text.
        QCOMPARE(
            panel->view()->model()->headerData(CompareScalesModel::Enlargement, Qt::Horizontal),
            QVariant(QStringLiteral("Enlarged from HO 1:87.1")));
        // Scales that share a name show the gauge as well, so the G rows can be told apart; Fn3
        // and N show the name alone.
        QCOMPARE(comparedCell(22.5, CompareScalesModel::Name), QStringLiteral("G 1:22.5 · 45 mm"));
        QCOMPARE(comparedCell(24, CompareScalesModel::Name), QStringLiteral("G 1:24 · 45 mm"));
        QCOMPARE(comparedCell(29, CompareScalesModel::Name), QStringLiteral("G 1:29 · 45 mm"));
        QCOMPARE(comparedCell(20.3, CompareScalesModel::Name), QStringLiteral("Fn3"));
        QCOMPARE(comparedCell(160, CompareScalesModel::Name), QStringLiteral("N"));
    }

    void a_row_of_the_comparison_becomes_the_scale_and_undo_restores_it() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        window->compareScalesAction->trigger();
        auto* panel = window->findChild<CompareScalesPanel*>();
        QTRY_VERIFY(panel->isVisible());
        QTableView* view = panel->view();
        CompareScalesModel* model = panel->model();
        int ho = -1;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->ratioAt(row) == 87.1) ho = row;
        // Focus and current index are set on the HO row, so Return chooses that row.
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(model->index(ho, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window->scale().ratio, 87.1);
        QCOMPARE(measures()->lblNScaleT->text(), "HO 1:87.1");
        // 1000 mm at 1:87.1 is 11.481 mm.
        QCOMPARE(box(Column::NScaleM, 0)->text(), "11.481");
        // A row of the panel is recorded as Convert Scale, while the Scale menu records Change
        // Scale.
        QCOMPARE(window->undoAction->text(), "Undo Convert Scale");
        QVERIFY(window->isWindowModified() || window->document().isModified());
        window->undoAction->trigger();
        QCOMPARE(window->scale().ratio, 160.0);
        QCOMPARE(box(Column::NScaleM, 0)->text(), "6.250");
        QVERIFY(actionNamed(*window, QStringLiteral("N 1:160"))->isChecked());
        // The panel's mark follows: the N row is the sheet's again.
        QCOMPARE(model->sheetRatio(), 160.0);
    }

    // Opens the panel and gives its table the focus, on the row of 1:ratio.
    QTableView* focusComparisonAt(double ratio) {
        window->compareScalesAction->trigger();
        auto* panel = window->findChild<CompareScalesPanel*>();
        // qWaitFor gives up after its default time; the caller then gets nullptr.
        if (!QTest::qWaitFor([panel] { return panel->isVisible(); })) return nullptr;
        QTableView* view = panel->view();
        CompareScalesModel* model = panel->model();
        view->setFocus(Qt::OtherFocusReason);
        // Every row with the ratio is made current in turn, so the last one wins; with no match
        // the current row is left as it was.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->ratioAt(row) == ratio) view->setCurrentIndex(model->index(row, 0));
        return view;
    }

    // Choosing a row converts the sheet to that scale: the line keeps its
    // prototype and shows, to the last bit, what the row showed, whichever
    // box it was typed in.
    void a_row_chosen_gives_the_line_what_the_row_showed_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("modelMM");
        QTest::addColumn<QString>("mm");
        // 10 ft is 3048 mm; at 1:87.1 that is 34.994 mm.
        QTest::newRow("feet") << int(Column::Feet) << "10"
                              << "34.994"
                              << "3048.000";
        // 7.5 in is 190.5 mm; at 1:87.1 that is 2.187 mm.
        QTest::newRow("inches") << int(Column::Inches) << "7.5"
                                << "2.187"
                                << "190.500";
        QTest::newRow("millimetres") << int(Column::MM) << "1600"
                                     << "18.370"
                                     << "1600";
        // 10 mm at N stands for 1600 mm, which at HO is 18.370 mm, the same as 1600 mm typed
        // directly.
        QTest::newRow("model millimetres") << int(Column::NScaleM) << "10"
                                           << "18.370"
                                           << "1600";
        // 0.5 model inch at N is 80 in, or 2032 mm, which at HO is 23.330 mm.
        QTest::newRow("model inches") << int(Column::NScaleI) << "0.5"
                                      << "23.330"
                                      << "2032";
    }

    void a_row_chosen_gives_the_line_what_the_row_showed() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, modelMM);
        QFETCH(QString, mm);
        typeInto(static_cast<Column>(column), 0, typed);
        const sheet::SheetModel& sheet = window->document().model();
        // The line's prototype length in millimetres before the change; the conversion must leave
        // it unchanged.
        const double prototype = sheet.shown(0).values->mm;
        QTableView* view = focusComparisonAt(87.1);
        QVERIFY(view != nullptr);
        CompareScalesModel* table = window->findChild<CompareScalesPanel*>()->model();
        const QModelIndex row = view->currentIndex();
        const QString rowMM =
            table->index(row.row(), CompareScalesModel::ModelMM).data().toString();
        // NumberRole gives the row's model inches as a number rather than its rounded text.
        const QVariant rowInches = table->index(row.row(), CompareScalesModel::ModelInches)
                                       .data(CompareScalesModel::NumberRole);
        QCOMPARE(rowMM, modelMM);

        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window->scale().ratio, 87.1);
        QCOMPARE(window->undoAction->text(), "Undo Convert Scale");
        QCOMPARE(box(Column::NScaleM, 0)->text(), rowMM);
        QCOMPARE(sheet.shown(0).values->nScaleI, rowInches.toDouble());
        QCOMPARE(sheet.shown(0).values->mm, prototype);
        QCOMPARE(box(Column::MM, 0)->text(), mm);

        window->undoAction->trigger();
        QCOMPARE(window->scale().ratio, 160.0);
        // Undo gives back the typed text, and the box it was typed in is the line's source again.
        QCOMPARE(box(static_cast<Column>(column), 0)->text(), typed);
        QCOMPARE(measures()->sourceOf(0), static_cast<Column>(column));
    }

    void choosing_the_sheets_own_scale_in_the_panel_is_no_step() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        // The number of undo steps before the choice; choosing the scale already in force must not
        // add one.
        const int steps = window->history().count();
        QTableView* view = focusComparisonAt(160);
        QVERIFY(view != nullptr);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window->history().count(), steps);
        // The last step is still the typing from before.
        QCOMPARE(window->undoAction->text(), "Undo Typing");
    }

    // The panel follows the document whatever has the focus: a scale from
    // the menu, and its undo, reach it while it has the focus itself.
    void the_panel_follows_a_scale_chosen_with_the_focus_in_it() {
        typeInto(Column::NScaleM, 0, QStringLiteral("120"));
        QVERIFY(focusComparisonAt(160) != nullptr);
        choose(QStringLiteral("HO 1:87.1"));
        // The menu choice leaves the focus in the panel's table.
        QVERIFY(window->findChild<CompareScalesPanel*>()->view()->hasFocus());
        // 120 HO millimetres stand for 10452 mm, 65.325 mm at N.
        QCOMPARE(comparedCell(160, CompareScalesModel::ModelMM), "65.325");
        QCOMPARE(comparedCell(87.1, CompareScalesModel::ModelMM), "120.000");
        window->undoAction->trigger();
        // After undo the sheet is at N again, and the N row shows the 120 mm typed.
        QCOMPARE(comparedCell(160, CompareScalesModel::ModelMM), "120.000");
    }

    // The Scale menu's choice is a step of the one stack: Undo takes back
    // the scale, not the typing before it.
    void a_scale_from_the_menu_is_undone_by_ctrl_z() {
        typeInto(Column::MM, 0, QStringLiteral("1000"));
        typeInto(Column::MM, 1, QStringLiteral("7"));
        choose(QStringLiteral("HO 1:87.1"));
        // The choice from the menu is the last step on the stack, after both typings.
        QCOMPARE(window->undoAction->text(), "Undo Change Scale");
        QCOMPARE(box(Column::NScaleM, 0)->text(), "11.481");
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
        // Ctrl+Z in a box goes to the sheet's undo stack, taking back the scale first.
        QTest::keyClick(box(Column::MM, 1), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->scale().ratio, 160.0);
        QCOMPARE(measures()->lblNScaleT->text(), "NScale");
        QCOMPARE(box(Column::NScaleM, 0)->text(), "6.250");
        QCOMPARE(box(Column::MM, 1)->text(), "7");
        QVERIFY(actionNamed(*window, QStringLiteral("N 1:160"))->isChecked());
        QTest::keyClick(box(Column::MM, 1), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box(Column::MM, 1)->text(), "");
        QCOMPARE(box(Column::MM, 0)->text(), "1000");
    }

    // A file brings its own scale to its sheet, not to the next start.
    void opening_a_file_keeps_the_scale_the_program_starts_with() {
        choose(QStringLiteral("O 1:48"));
        QFile file(directory->filePath(QStringLiteral("ho.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file at 1:87.1 while the user's choice is O 1:48.
        file.write("Millimetres,Scale\n1000,1:87.1\n");
        file.close();
        QVERIFY(finished(window->openFile(file.fileName())));
        QCOMPARE(window->scale().ratio, 87.1);
        // The new window starts at the user's choice, not at the file's scale.
        open();
        QCOMPARE(window->scale().ratio, 48.0);
    }

    // The next start opens at the scale the user chose that is in force when
    // the window closes, through Undo and Redo: from the Scale menu, a
    // custom ratio or a row of the comparison. A file's scale never becomes
    // it, so undoing back to a file's scale leaves the choice made before.
    // Each step is a menu's text, "custom 26.5", "compare 87.1" (that row,
    // chosen with Return), "open 87.1" (a file at that scale), "undo" or
    // "redo"; the user chose `started` in an earlier run.
    void the_next_start_opens_at_the_choice_in_force_data() {
        QTest::addColumn<QString>("started");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("sheet");
        QTest::addColumn<double>("next");
        const QString ho = QStringLiteral("HO 1:87.1");
        const QString o = QStringLiteral("O 1:48");
        const QString undo = QStringLiteral("undo");
        const QString redo = QStringLiteral("redo");
        const QString file = QStringLiteral("open 87.1");
        const QString row = QStringLiteral("compare 87.1");
        // Each row gives the steps, the ratio the sheet must be at after them, and the ratio the
        // next start must open at.
        QTest::newRow("HO") << QString() << QStringList{ho} << 87.1 << 87.1;
        QTest::newRow("HO, undo") << QString() << QStringList{ho, undo} << 160.0 << 160.0;
        QTest::newRow("HO, undo, redo") << QString() << QStringList{ho, undo, redo} << 87.1 << 87.1;
        QTest::newRow("HO, O, undo") << QString() << QStringList{ho, o, undo} << 87.1 << 87.1;
        QTest::newRow("HO, O, undo twice")
            << QString() << QStringList{ho, o, undo, undo} << 160.0 << 160.0;
        QTest::newRow("HO, O, undo twice, redo")
            << QString() << QStringList{ho, o, undo, undo, redo} << 87.1 << 87.1;
        QTest::newRow("custom, O, undo")
            << QString() << QStringList{QStringLiteral("custom 26.5"), o, undo} << 26.5 << 26.5;
        QTest::newRow("comparison row") << QString() << QStringList{row} << 87.1 << 87.1;
        QTest::newRow("comparison row, undo")
            << QString() << QStringList{row, undo} << 160.0 << 160.0;
        QTest::newRow("file, undo") << QString() << QStringList{file, undo} << 160.0 << 160.0;
        QTest::newRow("O, file, undo") << QString() << QStringList{o, file, undo} << 48.0 << 48.0;
        QTest::newRow("O, file, undo twice")
            << QString() << QStringList{o, file, undo, undo} << 160.0 << 160.0;
        // Undo brings back the file's 87.1; a file's scale is never the choice, and nothing was
        // chosen before it, so the next start opens at 160.
        QTest::newRow("file, O, undo") << QString() << QStringList{file, o, undo} << 87.1 << 160.0;
        QTest::newRow("file, O, undo, redo")
            << QString() << QStringList{file, o, undo, redo} << 48.0 << 48.0;
        // The file's own scale chosen from the menu is the user's choice too.
        QTest::newRow("file, HO") << QString() << QStringList{file, ho} << 87.1 << 87.1;
        // Undone, the choices leave the scale the start had, not N.
        QTest::newRow("at TT: HO, undo")
            << QStringLiteral("TT 1:120") << QStringList{ho, undo} << 120.0 << 120.0;
        // As above, but the start's TT is the choice in force before the file, so the next start
        // opens at 120.
        QTest::newRow("at TT: file, O, undo")
            << QStringLiteral("TT 1:120") << QStringList{file, o, undo} << 87.1 << 120.0;
    }

    void the_next_start_opens_at_the_choice_in_force() {
        QFETCH(QString, started);
        QFETCH(QStringList, steps);
        QFETCH(double, sheet);
        QFETCH(double, next);
        // The started scale is chosen and the program restarted, so it is the scale this run
        // starts at.
        if (!started.isEmpty()) {
            choose(started);
            quitAndStartAgain();
        }
        QCOMPARE(window->scale().ratio, started.isEmpty() ? 160.0 : 120.0);
        for (const QString& step : steps) {
            // The text after the first space, the ratio for custom, compare and open steps; menu
            // steps never use it.
            const QString ratio = step.section(u' ', 1);
            if (step == QLatin1String("undo")) {
                QVERIFY(window->undoAction->isEnabled());
                window->undoAction->trigger();
            } else if (step == QLatin1String("redo")) {
                QVERIFY(window->redoAction->isEnabled());
                window->redoAction->trigger();
            } else if (step.startsWith(QLatin1String("custom "))) {
                QVERIFY(chooseCustom(ratio));
            } else if (step.startsWith(QLatin1String("compare "))) {
                QTableView* view = focusComparisonAt(ratio.toDouble());
                QVERIFY(view != nullptr);
                QTest::keyClick(view, Qt::Key_Return);
                QCOMPARE(window->undoAction->text(), "Undo Convert Scale");
            } else if (step.startsWith(QLatin1String("open "))) {
                // Each ratio has its own file, such as "at 87.1.csv", in the test's folder.
                const QString path = directory->filePath(QStringLiteral("at %1.csv").arg(ratio));
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly));
                // The file holds one line of 1000 mm with its scale in the Scale column.
                out.write("Millimetres,Scale\n1000,1:" + ratio.toLatin1() + "\n");
                out.close();
                QVERIFY(finished(window->openFile(path)));
            } else {
                // Any other step is a menu text chosen as it stands.
                choose(step);
            }
        }
        QCOMPARE(window->scale().ratio, sheet);
        // Quits, putting aside the unsaved sheet, and starts again to read what the next start
        // opens at.
        quitAndStartAgain();
        QCOMPARE(window->scale().ratio, next);
    }

    void the_comparison_is_remembered_open() {
        window->compareScalesAction->trigger();
        QTRY_VERIFY(window->findChild<CompareScalesPanel*>()->isVisible());
        settings->sync();
        open();
        // The panel is shown again after the restart, so its open state was stored.
        QTRY_VERIFY(window->findChild<CompareScalesPanel*>()->isVisible());
        QVERIFY(window->compareScalesAction->isChecked());
        // Triggering the checked action a second time closes the panel, and that is stored too.
        window->compareScalesAction->trigger();
        settings->sync();
        open();
        QVERIFY(!window->findChild<CompareScalesPanel*>()->isVisible());
    }

    // ------------------------------------------------------------ unreadable text

    void text_that_is_no_number_is_marked_and_explained_data() {
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("typed");
        // An empty message means the text reads as a number and gets no mark.
        QTest::addColumn<QString>("said");  // empty: a number, no mark

        QTest::newRow("feet and inches in feet")
            << Column::Feet << "3' 6 1/2\""
            << "Feet: '3' 6 1/2\"' is not a number and counts as 0. Type feet in Feet and "
               "inches in Inches; the fraction calculator turns 1/2 into 0.5";
        QTest::newRow("a range") << Column::Feet << "5-6"
                                 << "Feet: '5-6' is not a number and counts as 0. Type one "
                                    "number, such as 25.4";
        QTest::newRow("a unit") << Column::MM << "25.4 mm"
                                << "Millimetres: '25.4 mm' is not a number and counts as 0. "
                                   "Type the number alone, without a unit";
        QTest::newRow("a decimal comma") << Column::MM << "1,5"
                                         << "Millimetres: '1,5' is not a number and counts as "
                                            "0. The decimal sign here is ., as in 1.5";
        QTest::newRow("a fraction of an inch")
            << Column::Inches << "3/4"
            << "Inches: '3/4' is not a number and counts as 0. The fraction calculator turns "
               "1/2 into 0.5";
        QTest::newRow("inches marked") << Column::Inches << "6\""
                                       << "Inches: '6\"' is not a number and counts as 0. "
                                          "Type feet in Feet and inches in Inches";
        QTest::newRow("model millimetres")
            << Column::NScaleM << "abc"
            << "N scale millimetres: 'abc' is not a number and counts as 0. Type the number "
               "alone, without a unit";
        QTest::newRow("a number") << Column::Feet << "3.5"
                                  << "";
        // Blanks alone count as an empty box, not as unreadable text.
        QTest::newRow("blanks") << Column::MM << "   "
                                << "";
        // A number grouped with commas reads as a number, while "1,5" does not.
        QTest::newRow("a grouped number") << Column::MM << "1,000.5"
                                          << "";
    }

    void text_that_is_no_number_is_marked_and_explained() {
        QFETCH(Column, column);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        typeInto(column, 0, typed);
        toolkit::LineBox* typedBox = box(column, 0);
        // The mark, the accessible description and its reading through the accessibility interface
        // are all present exactly when a message is expected.
        QCOMPARE(typedBox->hasWarning(), !said.isEmpty());
        QCOMPARE(typedBox->accessibleDescription().isEmpty(), said.isEmpty());
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(typedBox);
        QCOMPARE(readable->text(QAccessible::Description).isEmpty(), said.isEmpty());
        if (said.isEmpty()) {
            // A readable box shows the line, or the scale alone when the text is only blanks.
            QVERIFY(statusShown().startsWith(QLatin1String("Scale N 1:160. Line 1:")) ||
                    statusShown() == QLatin1String("Scale N 1:160"));
        } else {
            QCOMPARE(statusShown(), said);
            // The description says what the text counts as, which includes the 0.
            QVERIFY(readable->text(QAccessible::Description).contains(QLatin1String("0")));
            // Nothing changes in what the text counts as: 0, as it always was.
            for (const Column other : kNumericColumns) {
                if (other == column) continue;
                QVERIFY2(!box(other, 0)->hasWarning(), qPrintable(box(other, 0)->text()));
                const QString shown = box(other, 0)->text();
                // The other boxes show the text's value of 0 in one of its forms, or nothing.
                QVERIFY2(shown == "0.000" || shown == "0" || shown.isEmpty(), qPrintable(shown));
            }
            // The mark leaves the text in full view, right of the sign.
            QVERIFY(typedBox->textMargins().left() > 0);
            // Made a number, the mark goes and the status bar reads the line.
            QTest::keyClick(typedBox, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(typedBox, QStringLiteral("2"));
            QVERIFY(!typedBox->hasWarning());
            QCOMPARE(typedBox->textMargins().left(), 0);
            QVERIFY(typedBox->accessibleDescription().isEmpty());
            QVERIFY(statusShown().startsWith(QLatin1String("Scale N 1:160. Line 1:")));
        }
    }

    // Feet and inches are read together: the partner's text is marked too,
    // and the status bar names it while the focused box reads.
    void an_unreadable_partner_is_marked() {
        // "6 1/2" in Inches reads as no number, while 3 in Feet reads; they are read together.
        typeInto(Column::Inches, 0, QStringLiteral("6 1/2"));
        typeInto(Column::Feet, 0, QStringLiteral("3"));
        QVERIFY(!box(Column::Feet, 0)->hasWarning());
        QVERIFY(box(Column::Inches, 0)->hasWarning());
        // 3 ft alone is 914.4 mm, as the inches count as 0.
        QCOMPARE(box(Column::MM, 0)->text(), "914.400");
        // The status bar names the Inches box while the focus is in Feet.
        QVERIFY(statusShown().startsWith(QLatin1String("Inches: '6 1/2' is not a number")));
        // Scrolled away and back, the box is marked again.
        for (int line = 1; line < 60; ++line)
            QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        measures()->showLine(59);
        QVERIFY(box(Column::Inches, 0)->hasWarning());
    }

    // ------------------------------------------------------------ typing stays in view

private:
    // The box that has the focus: its column, its line, and whether all of it
    // is in the sheet's view.
    struct Focused {
        // Empty when the focus is outside the sheet's columns.
        std::optional<Column> column;
        int line;
        bool inView;
    };
    Focused focused() {
        QWidget* viewport = measures()->sheetArea->viewport();
        QWidget* widget = QApplication::focusWidget();
        // In view only when the focused widget lies within the sheet's viewport and all of its
        // rectangle fits inside it.
        const bool inView =
            widget != nullptr && viewport->isAncestorOf(widget) &&
            viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint{}), widget->size()));
        return {measures()->focusedColumn(), measures()->focusedLine(), inView};
    }

private slots:
    // Ctrl+L, held down from line 2, keeps typing in the new last line: the
    // focus moves there, in the same column, in view.
    void add_line_from_the_keyboard_keeps_typing_in_the_new_line() {
        typeInto(Column::Feet, 1, QStringLiteral("7"));
        for (int press = 0; press < 30; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        const int last = measures()->lineCount() - 1;
        // Six lines at the start plus 30 new ones make 36, so the last index is 35.
        QCOMPARE(last, 35);
        const Focused now = focused();
        QCOMPARE(now.column, Column::Feet);
        QCOMPARE(now.line, last);
        QVERIFY(now.inView);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
        QCOMPARE(box(Column::Feet, last)->text(), "99");
        QCOMPARE(box(Column::Feet, 1)->text(), "7");
    }

    void ctrl_home_and_ctrl_end_go_to_the_first_and_last_filled_line_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("line");
        QTest::newRow("Ctrl+End: the last line that holds anything") << int(Qt::Key_End) << 12;
        QTest::newRow("Ctrl+Home: the first line") << int(Qt::Key_Home) << 0;
    }

    void ctrl_home_and_ctrl_end_go_to_the_first_and_last_filled_line() {
        QFETCH(int, key);
        QFETCH(int, line);
        while (measures()->lineCount() < 20) measures()->addLine();
        typeInto(Column::MM, 0, QStringLiteral("1"));
        typeInto(Column::Label, 12, QStringLiteral("last note"));
        typeInto(Column::MM, 5, QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                        Qt::ControlModifier);
        const Focused now = focused();
        QCOMPARE(now.column, Column::MM);
        QCOMPARE(now.line, line);
        QVERIFY(now.inView);
        // The box's whole text is selected after the jump, as typing would replace it.
        QCOMPARE(box(Column::MM, line)->selectedText(), box(Column::MM, line)->text());
    }

    // The last line that holds anything is line 1 when it alone does, and
    // on a blank sheet Ctrl+End goes to line 1 too.
    void ctrl_end_with_one_line_or_none_filled_goes_to_line_1_data() {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("from");
        QTest::newRow("only line 1 filled, from line 16") << true << 15;
        QTest::newRow("only line 1 filled, from line 1") << true << 0;
        QTest::newRow("blank sheet, from line 16") << false << 15;
        QTest::newRow("blank sheet, from line 1") << false << 0;
    }

    void ctrl_end_with_one_line_or_none_filled_goes_to_line_1() {
        QFETCH(bool, filled);
        QFETCH(int, from);
        while (measures()->lineCount() < 20) measures()->addLine();
        if (filled) typeInto(Column::Inches, 0, QStringLiteral("7"));
        QLineEdit* start = box(Column::Inches, from);
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClick(start, Qt::Key_End, Qt::ControlModifier);
        const Focused now = focused();
        QCOMPARE(now.column, Column::Inches);
        QCOMPARE(now.line, 0);
        QVERIFY(now.inView);
        QCOMPARE(box(Column::Inches, 0)->text(), filled ? "7" : "");
        // Ctrl+End neither adds nor removes lines.
        QCOMPARE(measures()->lineCount(), 20);
    }

    // A key typed into the focused box while the sheet shows other lines
    // brings the box back into view before the text changes.
    void typing_into_a_box_out_of_view_brings_it_into_view() {
        while (measures()->lineCount() < 60) measures()->addLine();
        typeInto(Column::MM, 2, QStringLiteral("1"));
        QScrollBar* bar = measures()->sheetArea->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(!focused().inView);
        QTest::keyClick(QApplication::focusWidget(), '0');
        QVERIFY(focused().inView);
        // The key goes after the "1" already there, giving "10".
        QCOMPARE(box(Column::MM, 2)->text(), "10");
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test; the moc include
// is needed because the test class is declared in this file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
