// The Compare Scales panel: the focused line's model lengths at every scale,
// exactly as the sheet would show them there; the enlargements and copier
// plans; following the line as it is typed; choosing a scale with Enter,
// Return or a double click; Copy; and the table as a screen reader finds it.
#include "measure/measure.h"
#include "sheet/line.h"
#include "sheet/model.h"
#include "window/CompareScales.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Column = MeasureColumn;
using Model = CompareScalesModel;

Q_DECLARE_METATYPE(MeasureColumn)

namespace {

// The presets, and two ratios of the user's own.
std::vector<ComparedScale> everyScale() {
    std::vector<ComparedScale> scales;
    for (const measure::Scale& preset : measure::kScales)
        scales.push_back({QString::fromUtf8(preset.name.data(), qsizetype(preset.name.size())),
                          preset.ratio, QString()});
    scales.push_back({QStringLiteral("Garden"), 20.3, QStringLiteral("My garden railway")});
    scales.push_back({QStringLiteral("Tiny"), 450, QString()});
    return scales;
}

std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

}  // namespace

class CompareTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CompareScalesPanel> panel_;

    Model& model() { return *panel_->model(); }
    QString text(int row, int column) {
        return model().data(model().index(row, column)).toString();
    }
    // The last row of that ratio: a user's scale comes after a preset of the
    // same ratio.
    int rowOf(double ratio) {
        for (int row = model().rowCount() - 1; row >= 0; --row)
            if (model().ratioAt(row) == ratio) return row;
        return -1;
    }

    // The panel shown on screen with the scales, at the sheet's ratio.
    void showPanel(std::vector<ComparedScale> scales, double sheetRatio,
                   measure::NumberFormat local = {}) {
        panel_ = std::make_unique<CompareScalesPanel>(std::move(local));
        panel_->setScales(std::move(scales));
        panel_->setSheetRatio(sheetRatio);
        panel_->resize(700, 500);
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    }

    // Clicks into the row, as a user picks it before pressing a key.
    void clickRow(int row, CompareScalesPanel* panel = nullptr) {
        if (panel == nullptr) panel = panel_.get();
        QTableView* view = panel->view();
        const QModelIndex index = panel->model()->index(row, Model::Ratio);
        view->scrollTo(index);
        const QRect cell = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(view->currentIndex().row(), row);
    }

private slots:
    void cleanup() {
        panel_.reset();
        QApplication::clipboard()->clear();
    }

    void lengths_are_the_sheets_at_every_scale_data() {
        QTest::addColumn<double>("sheetRatio");
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("decimal");
        // Feet and inches whose millimetres do not divide back into the same
        // inches: converting them from millimetres would be a bit off.
        QTest::newRow("feet at N") << 160.0 << Column::Feet << "3.5"
                                   << ".";
        QTest::newRow("inches at HO") << 87.1 << Column::Inches << "2.3"
                                      << ".";
        QTest::newRow("many inches at N") << 160.0 << Column::Inches << "1234.567"
                                          << ".";
        QTest::newRow("millimetres at N") << 160.0 << Column::MM << "1000"
                                          << ".";
        QTest::newRow("millimetres at TT, decimal comma") << 120.0 << Column::MM << "2540,3"
                                                          << ",";
        QTest::newRow("model mm at HO") << 87.1 << Column::NScaleM << "12.5"
                                        << ".";
        QTest::newRow("model mm at a ratio of the user's") << 20.3 << Column::NScaleM << "0.1"
                                                           << ".";
        QTest::newRow("model inches at N") << 160.0 << Column::NScaleI << "3.3"
                                           << ".";
        QTest::newRow("negative model mm at O") << 48.0 << Column::NScaleM << "-7.77"
                                                << ".";
    }

    // Prototype lengths convert again from what was typed; model lengths keep
    // the prototype that the sheet's scale gives them.
    void lengths_are_the_sheets_at_every_scale() {
        QFETCH(double, sheetRatio);
        QFETCH(Column, column);
        QFETCH(QString, typed);
        QFETCH(QString, decimal);
        const measure::NumberFormat local{decimal.toStdString(), ""};

        sheet::SheetModel sheet(local);
        sheet.setRatio(sheetRatio);
        // The partner first: the box typed last is the source.
        if (isFeetOrInches(column)) sheet.type(0, partnerOf(column), "1");
        sheet.type(0, column, typed.toStdString());
        QCOMPARE(sheet.line(0).source, std::optional<Column>(column));
        const sheet::Line line = sheet.line(0);
        const measure::LineValues atSheet = *sheet.shown(0).values;

        showPanel(everyScale(), sheetRatio, local);
        panel_->setLine(comparedLine(sheet, 0));

        const bool prototype =
            column == Column::Feet || column == Column::Inches || column == Column::MM;
        for (int row = 0; row < model().rowCount(); ++row) {
            const double ratio = model().ratioAt(row);
            const measure::LineValues expected = prototype || ratio == sheetRatio
                                                     ? *sheet::showLine(line, ratio, local).values
                                                     : measure::lineFromMM(atSheet.mm, ratio);
            const QString at = QStringLiteral("row 1:%1").arg(ratio);
            const QVariant mm = model().data(model().index(row, Model::ModelMM), Model::NumberRole);
            const QVariant inches =
                model().data(model().index(row, Model::ModelInches), Model::NumberRole);
            QVERIFY2(bits(mm.toDouble()) == bits(expected.nScaleM), qPrintable(at));
            QVERIFY2(bits(inches.toDouble()) == bits(expected.nScaleI), qPrintable(at));
            QCOMPARE(text(row, Model::ModelMM), QString::fromStdString(sheet::localDecimal(
                                                    measure::Round3Dec(expected.nScaleM), local)));
            QCOMPARE(text(row, Model::ModelInches),
                     QString::fromStdString(measure::writeInches64(expected.nScaleI, false)));
        }
        // A model length typed at the sheet's scale is the same there.
        if (!prototype)
            QCOMPARE(
                model().data(model().index(rowOf(sheetRatio), Model::ModelMM), Model::NumberRole),
                QVariant(atSheet.nScaleM));
    }

    void enlargement_and_copier_plan_data() {
        QTest::addColumn<double>("sheetRatio");
        QTest::addColumn<double>("rowRatio");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("N to HO") << 160.0 << 87.1 << "."
                                 << "183.70%";
        QTest::newRow("HO to N") << 87.1 << 160.0 << "."
                                 << "54.44%";
        QTest::newRow("same scale") << 87.1 << 87.1 << "."
                                    << "100.00%";
        QTest::newRow("N to O, one copy at 200%") << 160.0 << 48.0 << "."
                                                  << "333.33%: 200% then 166.67%";
        QTest::newRow("N to a ratio of the user's, two copies at 200%")
            << 160.0 << 20.3 << "."
            << "788.18%: 200% then 200% then 197.05%";
        QTest::newRow("G to Z, a reduction in one copy") << 22.5 << 220.0 << "."
                                                         << "10.23%";
        QTest::newRow("decimal comma") << 160.0 << 48.0 << ","
                                       << "333,33%: 200% then 166,67%";
    }

    void enlargement_and_copier_plan() {
        QFETCH(double, sheetRatio);
        QFETCH(double, rowRatio);
        QFETCH(QString, decimal);
        QFETCH(QString, shown);
        showPanel(everyScale(), sheetRatio, {decimal.toStdString(), ""});
        QCOMPARE(text(rowOf(rowRatio), Model::Enlargement), shown);
    }

    // Each keystroke hands the panel the line again: one change over the
    // lengths, no reset, and the rows show the new lengths.
    void follows_the_line_as_it_is_typed() {
        showPanel(everyScale(), 160);
        sheet::SheetModel sheet;
        const int ho = rowOf(87.1);
        QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);

        sheet.type(0, Column::MM, "1000");
        panel_->setLine(comparedLine(sheet, 0));
        QCOMPARE(text(ho, Model::ModelMM), QStringLiteral("11.481"));
        QCOMPARE(text(ho, Model::ModelInches), QStringLiteral("29/64 in"));

        sheet.type(0, Column::MM, "10000");
        panel_->setLine(comparedLine(sheet, 0));
        QCOMPARE(text(ho, Model::ModelMM), QStringLiteral("114.811"));
        QCOMPARE(text(ho, Model::ModelInches), QStringLiteral("4 33/64 in"));

        QCOMPARE(changed.count(), 2);
        const auto topLeft = changed.at(1).at(0).value<QModelIndex>();
        const auto bottomRight = changed.at(1).at(1).value<QModelIndex>();
        QCOMPARE(topLeft, model().index(0, Model::ModelMM));
        QCOMPARE(bottomRight, model().index(model().rowCount() - 1, Model::ModelInches));
        QCOMPARE(reset.count(), 0);

        // The same numbers again change nothing.
        panel_->setLine(comparedLine(sheet, 0));
        QCOMPARE(changed.count(), 2);

        // A blank line leaves the names, ratios and enlargements.
        QVERIFY(sheet.clearLine(0));
        QVERIFY(!comparedLine(sheet, 0));
        panel_->setLine(comparedLine(sheet, 0));
        QCOMPARE(text(ho, Model::ModelMM), QString());
        QCOMPARE(text(ho, Model::ModelInches), QString());
        QCOMPARE(text(ho, Model::Name), QStringLiteral("HO"));
        QCOMPARE(text(ho, Model::Ratio), QStringLiteral("1:87.1"));
        QCOMPARE(text(ho, Model::Enlargement), QStringLiteral("183.70%"));
        QVERIFY(!model().data(model().index(ho, Model::ModelMM), Model::NumberRole).isValid());

        // A line with only a note has no length either.
        sheet.type(1, Column::Label, "platform");
        QVERIFY(!comparedLine(sheet, 1));
    }

    // A new scale for the sheet moves the enlargements and the mark, and a
    // line typed in model mm keeps its prototype from the scale it was
    // converted at.
    void follows_the_sheets_scale() {
        showPanel(everyScale(), 160);
        sheet::SheetModel sheet;
        sheet.type(0, Column::NScaleM, "10");
        panel_->setLine(comparedLine(sheet, 0));
        const int n = rowOf(160), ho = rowOf(87.1);
        QCOMPARE(text(ho, Model::ModelMM), QStringLiteral("18.370"));

        sheet.setRatio(87.1);
        panel_->setSheetRatio(87.1);
        panel_->setLine(comparedLine(sheet, 0));
        QCOMPARE(text(ho, Model::ModelMM), QStringLiteral("10.000"));
        QCOMPARE(text(n, Model::ModelMM), QStringLiteral("5.444"));
        QCOMPARE(text(n, Model::Enlargement), QStringLiteral("54.44%"));
        QCOMPARE(model().data(model().index(ho, Model::Name), Qt::FontRole).value<QFont>().bold(),
                 true);
        QVERIFY(!model().data(model().index(n, Model::Name), Qt::FontRole).isValid());
    }

    void enter_return_and_double_click_choose_the_scale_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("double click") << "double click";
    }

    void enter_return_and_double_click_choose_the_scale() {
        QFETCH(QString, how);
        showPanel(everyScale(), 160);
        QSignalSpy chosen(panel_.get(), &CompareScalesPanel::scaleChosen);
        const int garden = rowOf(20.3);
        clickRow(garden);
        QCOMPARE(chosen.count(), 0);
        QTableView* view = panel_->view();
        if (how == QLatin1String("double click")) {
            const QPoint at = view->visualRect(model().index(garden, Model::Name)).center();
            // The press and release before a double click, as a mouse makes them.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(view, how == QLatin1String("Enter") ? Qt::Key_Enter : Qt::Key_Return);
        }
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toDouble(), 20.3);

        // The keys move the row, and the next choice is the row moved to.
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(1).at(0).toDouble(), model().ratioAt(garden - 1));
    }

    void copy_puts_the_table_on_the_clipboard() {
        showPanel({{QStringLiteral("N"), 160, QString()},
                   {QStringLiteral("HO"), 87.1, QStringLiteral("Half O")},
                   {QStringLiteral("Garden"), 20.3, QString()}},
                  160);
        sheet::SheetModel sheet;
        sheet.type(0, Column::MM, "1000");
        panel_->setLine(comparedLine(sheet, 0));
        const QString expected = QStringLiteral(
            "Scale\tRatio\tModel mm\tModel inches\tEnlargement\n"
            "N\t1:160\t6.250\t1/4 in\t100.00%\n"
            "HO\t1:87.1\t11.481\t29/64 in\t183.70%\n"
            "Garden\t1:20.3\t49.261\t1 15/16 in\t788.18%: 200% then 200% then 197.05%\n");
        QCOMPARE(panel_->asText(), expected);

        // Docked in a window whose own Copy would take the keys otherwise.
        QMainWindow window;
        auto* windowCopy = new QAction(QStringLiteral("Copy Sheet"), &window);
        windowCopy->setShortcut(QKeySequence::Copy);
        window.addAction(windowCopy);
        QSignalSpy windowCopied(windowCopy, &QAction::triggered);
        CompareScalesPanel* const panel = panel_.get();
        window.addDockWidget(Qt::RightDockWidgetArea, panel_.release());
        window.setCentralWidget(new QWidget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clickRow(1, panel);
        QTest::keySequence(panel->view(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QCOMPARE(windowCopied.count(), 0);
    }

    // The scale names head the rows, the titles the columns; the sheet's row
    // says so in words, and no cell brings a colour of its own.
    void screen_reader_reads_a_table() {
        showPanel(everyScale(), 87.1);
        sheet::SheetModel sheet;
        sheet.type(0, Column::MM, "1000");
        panel_->setLine(comparedLine(sheet, 0));

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(panel_->view());
        QVERIFY(table != nullptr);
        QCOMPARE(table->role(), QAccessible::Table);
        QVERIFY(!table->text(QAccessible::Name).isEmpty());
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells != nullptr);
        QCOMPARE(cells->rowCount(), int(std::size(measure::kScales)) + 2);
        QCOMPARE(cells->columnCount(), int(Model::ColumnCount));

        const auto headers = [](QAccessibleInterface* cell, bool rows) {
            QStringList texts;
            QAccessibleTableCellInterface* inCell = cell->tableCellInterface();
            for (QAccessibleInterface* header :
                 rows ? inCell->rowHeaderCells() : inCell->columnHeaderCells()) {
                // Qt hands header cells out unregistered; a screen reader's
                // bridge gives each an id, which puts it in Qt's cache and
                // its care, and so does this.
                QAccessible::uniqueId(header);
                texts << header->text(QAccessible::Name);
            }
            return texts;
        };
        const int ho = rowOf(87.1), garden = rowOf(20.3);
        QCOMPARE(cells->cellAt(ho, Model::Name)->text(QAccessible::Name),
                 QStringLiteral("HO (the sheet's scale)"));
        QCOMPARE(cells->cellAt(garden, Model::Name)->text(QAccessible::Name),
                 QStringLiteral("Garden"));
        QAccessibleInterface* hoLength = cells->cellAt(ho, Model::ModelMM);
        QVERIFY(hoLength != nullptr);
        QCOMPARE(hoLength->text(QAccessible::Name), QStringLiteral("11.481"));
        QCOMPARE(headers(hoLength, true), QStringList{QStringLiteral("HO (the sheet's scale)")});
        QCOMPARE(headers(hoLength, false), QStringList{QStringLiteral("Model mm")});

        QAccessibleInterface* gardenPlan = cells->cellAt(garden, Model::Enlargement);
        QCOMPARE(headers(gardenPlan, true), QStringList{QStringLiteral("Garden")});
        QCOMPARE(headers(gardenPlan, false), QStringList{QStringLiteral("Enlargement")});
        QCOMPARE(gardenPlan->text(QAccessible::Description), QStringLiteral("My garden railway"));
        QCOMPARE(model().data(model().index(garden, Model::Ratio), Qt::ToolTipRole).toString(),
                 QStringLiteral("My garden railway"));
        QCOMPARE(model().headerData(garden, Qt::Vertical).toString(), QStringLiteral("Garden"));

        for (int row = 0; row < model().rowCount(); ++row) {
            for (int column = 0; column < Model::ColumnCount; ++column) {
                const QModelIndex index = model().index(row, column);
                QVERIFY(!model().data(index, Qt::ForegroundRole).isValid());
                QVERIFY(!model().data(index, Qt::BackgroundRole).isValid());
                QCOMPARE(model().data(index, Qt::FontRole).value<QFont>().bold(), row == ho);
            }
        }
    }
};

QTEST_MAIN(CompareTest)
#include "compare_test.moc"
