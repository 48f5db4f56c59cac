// The Compare Scales panel: the focused line's model length at every scale
// the user may pick, and the copier enlargement from the sheet's scale to
// each, so that a plan drawn for one scale can be built in another.
//
// The panel is a view of what the main window hands it: the scales, the
// sheet's ratio and the focused line as the sheet shows it. It keeps no fact
// of the sheet and changes none; choosing a row asks the main window to
// change the sheet's scale.
#pragma once

#include "measure/measure.h"
#include "sheet/line.h"
#include "sheet/model.h"
#include "sheet/rescale.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QString>

#include <optional>
#include <vector>

class QTableView;

// A scale to compare with: a preset or one of the user's own.
struct ComparedScale {
    QString name;  // "HO"
    double ratio;  // 87.1
    QString note;  // shown as the row's tool tip and accessible description
};

// A line of the sheet as the sheet shows it: what was typed (a line with a
// source), and its numbers converted at 1:ratio, the sheet's scale.
struct ComparedLine {
    sheet::Line line;
    measure::LineValues values;
    double ratio;
};

// The focused line of the sheet, as SheetModel::shown converts it; none for a
// line without a length.
std::optional<ComparedLine> comparedLine(const sheet::SheetModel& model, int line);

// The table: one row for each scale, in the order given.
//
// A row's model lengths are the line's lengths as the sheet converted to
// that row's scale would show them, to the last bit: showLine of
// sheet::lineAtScale with ScaleChange::Convert. The plan is drawn at the
// sheet's scale, and the question is how long the same prototype is at
// another, so every line keeps its prototype, a line typed in a model column
// too.
// The enlargement is measure::enlargement from the sheet's ratio to the
// row's, with the copier plan (measure::copierPlan) above 200%.
//
// Lengths and enlargements are worked out when a view asks for them, and kept
// until the line or the sheet's scale changes, so that a keystroke costs one
// dataChanged whatever the number of rows.
class CompareScalesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Ratio, ModelMM, ModelInches, Enlargement, ColumnCount };
    // The number behind a cell as a double: the ratio, the model millimetres
    // or inches (none without a line), or the enlargement in percent.
    static constexpr int NumberRole = Qt::UserRole;

    // Numbers are written with `local`'s decimal sign, as the sheet's boxes
    // write them, and a line's typed texts are read in it: it is the sheet's
    // notation (SheetModel::numberFormat()).
    explicit CompareScalesModel(measure::NumberFormat local, QObject* parent = nullptr);

    void setScales(std::vector<ComparedScale> scales);
    // The sheet's scale: the enlargements start from it, and its row is
    // marked (in bold, and in the row's accessible text).
    void setSheetRatio(double ratio);
    double sheetRatio() const noexcept { return sheetRatio_; }
    // The sheet's scale as the window names it ("N 1:160"): the enlargements'
    // heading says they start from it ("Enlarged from N 1:160"), and is
    // "Enlargement" while it is empty.
    void setSheetTitle(const QString& title);
    // The focused line, or none when no line has the focus or it has no
    // length: the rows then show their names, ratios and enlargements alone.
    void setLine(const std::optional<ComparedLine>& line);

    double ratioAt(int row) const { return scales_.at(static_cast<std::size_t>(row)).ratio; }
    const measure::NumberFormat& numberFormat() const noexcept { return local_; }
    // The table as tab-separated text, a header row first, each row ended by
    // a line feed.
    QString asText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The texts of a row that depend on the line or the sheet's scale.
    struct Worked {
        unsigned generation = 0;  // the generation_ they were worked out in
        std::optional<measure::LineValues> values;
        double percent = 0;
        QString modelMM, modelInches, enlargement;
    };

    void invalidate();
    const Worked& worked(int row) const;
    bool isSheetRow(int row) const;
    // The row's name, with the sheet's scale said in words.
    QString accessibleName(int row) const;

    measure::NumberFormat local_;
    std::vector<ComparedScale> scales_;
    std::vector<QString> ratioTexts_;
    double sheetRatio_ = 160;
    QString sheetTitle_;
    std::optional<ComparedLine> line_;
    // Bumped when the line or the sheet's scale changes, so that every row's
    // texts are out of date at once, without a walk over the rows.
    unsigned generation_ = 1;
    mutable std::vector<Worked> worked_;
};

// The dock that shows the table. Enter, Return or a double click on a row
// emits scaleChosen with its ratio; Copy puts the whole table on the
// clipboard.
//
// The table view is made when the panel is first shown or its view asked
// for: a panel that stays closed costs the main window's start-up no table,
// no header metrics and no header fonts.
class CompareScalesPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit CompareScalesPanel(measure::NumberFormat local, QWidget* parent = nullptr);

    void setScales(std::vector<ComparedScale> scales);
    void setSheetRatio(double ratio) { model_->setSheetRatio(ratio); }
    void setSheetTitle(const QString& title) { model_->setSheetTitle(title); }
    void setLine(const std::optional<ComparedLine>& line) { model_->setLine(line); }
    QString asText() const { return model_->asText(); }

    CompareScalesModel* model() const noexcept { return model_; }
    QTableView* view();
    // How wide the panel needs to be to show every column whole, with room
    // for a scroll bar.
    int tableWidth();
    // How tall it needs to be to show the column headings and eight rows.
    int tableHeight();

    void setVisible(bool visible) override;

signals:
    // The user picked the scale 1:ratio for the sheet.
    void scaleChosen(double ratio);

protected:
    // Copy, Enter and Return in the table are the panel's, not the main
    // window's shortcuts.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

    CompareScalesModel* model_;
    QTableView* view_ = nullptr;
};
