/*
 * Builds the Compare Scales table and the dock that shows it. comparedLine takes the focused line
 * from the sheet model; setLine and setSheetRatio store it and the sheet's ratio and bump a
 * generation count. data() then works out a row's lengths and enlargement through worked() only
 * when a view asks, and keeps them until the next bump. setScales resets the model and writes each
 * ratio's text once. The panel makes its table view on first need, widens the length columns to
 * fixed samples, and filters the view's keys so that Copy puts asText on the clipboard and Enter
 * or Return emits scaleChosen for the current row.
 */
#include "window/CompareScales.h"

#include "document/SheetWords.h"

#include "sheet/line.h"
#include "window/Scale.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

bool sameBits(double a, double b) noexcept {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Bit for bit, so that a keystroke that leaves the numbers as they were
// repaints nothing, and a NaN equals itself. The typed texts need no
// comparing: lines of one source whose numbers agree to the bit agree at
// every scale.
bool sameLine(const std::optional<ComparedLine>& a, const std::optional<ComparedLine>& b) {
    // Two empty lines are the same; an empty one and a filled one never are.
    if (!a || !b) return !a && !b;
    const measure::LineValues& x = a->values;
    const measure::LineValues& y = b->values;
    return a->line.source == b->line.source && sameBits(a->ratio, b->ratio) &&
           sameBits(x.feet, y.feet) && sameBits(x.inches, y.inches) && sameBits(x.mm, y.mm) &&
           sameBits(x.nScaleM, y.nScaleM) && sameBits(x.nScaleI, y.nScaleI);
}

// The line's lengths as the sheet converted to 1:ratio would show them (see
// the class comment of CompareScalesModel).
measure::LineValues lengthsAt(const ComparedLine& line, double ratio,
                              const measure::NumberFormat& notation) {
    // Exact equality with the line's own ratio: the sheet's own row takes the numbers as the sheet
    // shows them, without a round trip through conversion.
    if (ratio == line.ratio) return line.values;
    // Converts the typed line from its own ratio to the row's, then shows the result at the row's
    // ratio, as the sheet set to that scale would.
    const sheet::Line converted =
        sheet::lineAtScale(line.line, line.ratio, ratio, sheet::ScaleChange::Convert, notation);
    return *sheet::showLine(converted, ratio, notation).values;
}

bool isKey(const QKeyEvent& key, Qt::Key a, Qt::Key b) {
    // The keypad flag is dropped so that Enter on the number pad counts as plain; any other
    // modifier, such as Shift or Ctrl, stops the match.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == a || key.key() == b) && modifiers == Qt::NoModifier;
}

}  // namespace

std::optional<ComparedLine> comparedLine(const sheet::SheetModel& model, int line) {
    // An index out of range, a line without a source, or a line the sheet shows no numbers for all
    // give nothing.
    if (line < 0 || line >= model.lineCount()) return std::nullopt;
    const sheet::Line& typed = model.line(line);
    if (!typed.source) return std::nullopt;
    const std::optional<measure::LineValues>& values = model.shown(line).values;
    if (!values) return std::nullopt;
    return ComparedLine{typed, *values, model.ratio()};
}

// ------------------------------------------------------------------ model

CompareScalesModel::CompareScalesModel(measure::NumberFormat local, QObject* parent)
    : QAbstractTableModel(parent), local_(std::move(local)) {}

// A reset rather than dataChanged, since the row count may change. worked_ is refilled with
// generation 0, which generation_ never holds after invalidate, so every row is worked out afresh.
void CompareScalesModel::setScales(std::vector<ComparedScale> scales) {
    beginResetModel();
    scales_ = std::move(scales);
    ratioTexts_.clear();
    ratioTexts_.reserve(scales_.size());
    for (const ComparedScale& scale : scales_) ratioTexts_.push_back(ratioText(scale.ratio));
    worked_.assign(scales_.size(), Worked{});
    endResetModel();
}

void CompareScalesModel::invalidate() {
    // Example: a generation_ of 4294967295 wraps to 0, every row drops to 0, and the count
    // restarts at 1, which no row then matches.
    if (++generation_ != 0) return;
    // After four billion changes the count starts again, and no row may
    // keep texts from the generation of that number long ago.
    for (Worked& row : worked_) row.generation = 0;
    generation_ = 1;
}

void CompareScalesModel::setSheetRatio(double ratio) {
    // Compared bit for bit, so setting the same ratio again repaints nothing.
    if (sameBits(ratio, sheetRatio_)) return;
    sheetRatio_ = ratio;
    invalidate();
    if (scales_.empty()) return;
    const int last = rowCount() - 1;
    // Every column, because the enlargements start from the sheet's ratio and the bold font marks
    // its row in the name and ratio cells too.
    emit dataChanged(index(0, 0), index(last, ColumnCount - 1));
    // The hidden row header carries the bold font and the accessible names, which also follow the
    // sheet's row.
    emit headerDataChanged(Qt::Vertical, 0, last);
}

void CompareScalesModel::setSheetTitle(const QString& title) {
    if (title == sheetTitle_) return;
    sheetTitle_ = title;
    // Only the Enlargement heading shows the title.
    emit headerDataChanged(Qt::Horizontal, Enlargement, Enlargement);
}

void CompareScalesModel::setLine(const std::optional<ComparedLine>& line) {
    if (sameLine(line, line_)) return;
    line_ = line;
    invalidate();
    if (scales_.empty()) return;
    // Only the two length columns: the enlargement depends on the sheet's ratio alone, not on the
    // line.
    emit dataChanged(index(0, ModelMM), index(rowCount() - 1, ModelInches));
}

// Const for Qt's data(), yet it fills the mutable worked_ cache; row must be a valid index into
// scales_.
const CompareScalesModel::Worked& CompareScalesModel::worked(int row) const {
    Worked& worked = worked_[static_cast<std::size_t>(row)];
    // Already worked out since the last invalidate: no conversion, no formatting.
    if (worked.generation == generation_) return worked;
    // Stamped first, so that every path below leaves the row up to date.
    worked.generation = generation_;
    const double ratio = ratioAt(row);

    // Cleared first, so that a row without a line shows empty length cells rather than the last
    // line's.
    worked.values.reset();
    worked.modelMM.clear();
    worked.modelInches.clear();
    if (line_) {
        worked.values = lengthsAt(*line_, ratio, local_);
        worked.modelMM = QString::fromStdString(
            sheet::localDecimal(measure::Round3Dec(worked.values->nScaleM), local_));
        worked.modelInches =
            QString::fromStdString(measure::writeInches64(worked.values->nScaleI, false));
    }

    // Worked out for every row, with or without a line, since it depends only on the two ratios.
    worked.percent = measure::enlargement(sheetRatio_, ratio);
    worked.enlargement.clear();
    // No plan leaves the enlargement cell empty.
    if (const std::optional<measure::CopierPlan> plan = measure::copierPlan(worked.percent)) {
        // The plan's amounts are in hundredths of a percent, written with the sheet's decimal
        // sign.
        const auto percentText = [this](long long hundredths) {
            return tr("%1%", "a percentage: 183.70%")
                .arg(QString::fromStdString(
                    sheet::localDecimal(measure::writeHundredths(hundredths), local_)));
        };
        // No full steps means one copy gives the whole enlargement, so the cell shows the total
        // alone.
        if (plan->fullSteps == 0) {
            worked.enlargement = percentText(plan->total);
        } else {
            // Each "then" is one more copy.
            const QString full = tr("200%", "a copy enlarged by 200%");
            QString copies = full;
            // Trace for one full step and a last copy of 166.67%: the loop does not run, copies
            // stays "200%", then becomes "200% then 166.67%", and the cell reads "333.33%: 200%
            // then 166.67%".
            for (int step = 1; step < plan->fullSteps; ++step)
                copies = tr("%1 then %2", "copies made one after the other").arg(copies, full);
            copies = tr("%1 then %2", "copies made one after the other")
                         .arg(copies, percentText(plan->last));
            worked.enlargement =
                tr("%1: %2",
                   "an enlargement and the copies that make it: 333.33%: 200% then "
                   "166.67%")
                    .arg(percentText(plan->total), copies);
        }
    }
    return worked;
}

bool CompareScalesModel::isSheetRow(int row) const {
    // Exact equality: a scale whose ratio differs from the sheet's in the last bit is not marked.
    return ratioAt(row) == sheetRatio_;
}

QString CompareScalesModel::accessibleName(int row) const {
    const QString& name = scales_[static_cast<std::size_t>(row)].name;
    return isSheetRow(row) ? tr("%1 (the sheet's scale)").arg(name) : name;
}

int CompareScalesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(scales_.size());
}

int CompareScalesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CompareScalesModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indices and those out of range or from another model.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const auto& scale = scales_[static_cast<std::size_t>(row)];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Name:
                    return scale.name;
                case Ratio:
                    // Written once in setScales; the ratio does not change with the line or the
                    // sheet.
                    return ratioTexts_[static_cast<std::size_t>(row)];
                case ModelMM:
                    return worked(row).modelMM;
                case ModelInches:
                    return worked(row).modelInches;
                default:
                    // The only column left is Enlargement.
                    return worked(row).enlargement;
            }
        case Qt::AccessibleTextRole:
            if (index.column() == Name) return accessibleName(row);
            return {};
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            // An empty note gives no tool tip at all rather than an empty one.
            if (scale.note.isEmpty()) return {};
            return scale.note;
        case Qt::FontRole:
            if (isSheetRow(row)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == Name || index.column() == Enlargement)
                return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        // The raw numbers behind the cells; the length columns have none without a line, and the
        // Name column never does.
        case NumberRole:
            switch (index.column()) {
                case Ratio:
                    return scale.ratio;
                case ModelMM:
                    if (const auto& values = worked(row).values) return values->nScaleM;
                    return {};
                case ModelInches:
                    if (const auto& values = worked(row).values) return values->nScaleI;
                    return {};
                case Enlargement:
                    return worked(row).percent;
                default:
                    return {};
            }
        default:
            return {};
    }
}

QVariant CompareScalesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        // Horizontal headings have display text only.
        if (role != Qt::DisplayRole) return {};
        switch (section) {
            case Name:
                return tr("Scale");
            case Ratio:
                return tr("Ratio");
            case ModelMM:
                return sheetWord(MeasureColumn::NScaleM, sheet::WordUse::Compared);
            case ModelInches:
                return sheetWord(MeasureColumn::NScaleI, sheet::WordUse::Compared);
            case Enlargement:
                if (!sheetTitle_.isEmpty())
                    return tr("Enlarged from %1", "from the sheet's scale: Enlarged from N 1:160")
                        .arg(sheetTitle_);
                return tr("Enlargement");
            default:
                return {};
        }
    }
    // Vertical sections outside the rows have no data.
    if (section < 0 || section >= rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return scales_[static_cast<std::size_t>(section)].name;
        case Qt::AccessibleTextRole:
            return accessibleName(section);
        case Qt::FontRole:
            if (isSheetRow(section)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

// Built from headerData and data with the display role, so the text holds exactly what the table
// shows, including empty length cells when there is no line.
QString CompareScalesModel::asText() const {
    QString text;
    const auto cell = [](const QString& value) {
        // A tab or a line break in a name would split the row.
        return QString::fromStdString(sheet::flatNote(value.toStdString()));
    };
    for (int column = 0; column < ColumnCount; ++column) {
        if (column > 0) text += u'\t';
        text += cell(headerData(column, Qt::Horizontal).toString());
    }
    text += u'\n';
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (column > 0) text += u'\t';
            // Asking for every cell works out every row's cached texts.
            text += cell(data(index(row, column)).toString());
        }
        text += u'\n';
    }
    return text;
}

// ------------------------------------------------------------------ panel

CompareScalesPanel::CompareScalesPanel(measure::NumberFormat local, QWidget* parent)
    : QDockWidget(parent), model_(new CompareScalesModel(std::move(local), this)) {
    setObjectName(QStringLiteral("compareScales"));
    setWindowTitle(tr("Compare Scales"));
}

// Made once; later calls return the same view.
QTableView* CompareScalesPanel::view() {
    if (view_ != nullptr) return view_;
    view_ = new QTableView(this);
    view_->setModel(model_);
    view_->setAccessibleName(tr("Scales compared with the sheet's"));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table, as it leaves any other control.
    view_->setTabKeyNavigation(false);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    // The Name column shows the names; the rows' header is there for screen
    // readers, which name a cell's row by it, hidden or not.
    view_->verticalHeader()->hide();
    // The filter takes Copy, Enter and Return from the table before the main window's shortcuts.
    view_->installEventFilter(this);
    setWidget(view_);

    // A double click on any cell chooses its row's scale.
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit scaleChosen(model_->ratioAt(index.row()));
    });
    // With no rows yet there is nothing to fit; setScales fits the columns later.
    if (model_->rowCount() > 0) fitColumns();
    return view_;
}

void CompareScalesPanel::setVisible(bool visible) {
    // The table is in place before the dock takes its size and shows.
    if (visible) view();
    QDockWidget::setVisible(visible);
}

void CompareScalesPanel::setScales(std::vector<ComparedScale> scales) {
    model_->setScales(std::move(scales));
    // Before the view exists there are no columns to fit; view() fits them when it makes the
    // table.
    if (view_ != nullptr) fitColumns();
}

void CompareScalesPanel::fitColumns() {
    view_->resizeColumnsToContents();
    // The lengths come and go with the focused line; their columns keep room
    // for long ones, so that the table does not jump while the user types.
    const QFontMetrics metrics(view_->font());
    // The header margin on both sides of the text.
    const int margin = 2 * view_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view_);
    // Wide sample texts for the two length columns: millimetres with the sheet's decimal sign, and
    // inches with a sixty-fourths fraction.
    const QString samples[] = {
        QString::fromStdString(sheet::localDecimal("88888.888", model_->numberFormat())),
        QStringLiteral("8888 63/64 in")};
    const int columns[] = {CompareScalesModel::ModelMM, CompareScalesModel::ModelInches};
    // Columns only grow here: a content width wider than its sample is kept.
    for (std::size_t i = 0; i < std::size(columns); ++i)
        view_->setColumnWidth(columns[i], std::max(view_->columnWidth(columns[i]),
                                                   metrics.horizontalAdvance(samples[i]) + margin));
}

// Calls view(), so asking for the width makes the table if it was not made yet.
int CompareScalesPanel::tableWidth() {
    QTableView* const table = view();
    const int frame = 2 * table->frameWidth();
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    // The dock's own frame and title, floored at zero for the case where the table is still wider
    // than the dock before layout.
    const int dock = width() - table->width();
    return table->horizontalHeader()->length() + frame + bar + std::max(0, dock);
}

int CompareScalesPanel::tableHeight() {
    QTableView* const table = view();
    constexpr int kRows = 8;
    // Fewer than eight rows make the panel shorter.
    const int rows = std::min(kRows, model_->rowCount());
    const int frame = 2 * table->frameWidth();
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const int dock = height() - table->height();
    return table->horizontalHeader()->height() +
           rows * table->verticalHeader()->defaultSectionSize() + frame + bar + std::max(0, dock);
}

bool CompareScalesPanel::eventFilter(QObject* watched, QEvent* event) {
    // Events for anything but the table go to the dock's own filter.
    if (watched != view_) return QDockWidget::eventFilter(watched, event);
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool choose = isKey(*key, Qt::Key_Return, Qt::Key_Enter);
    if (!copy && !choose) return false;
    // Accepting the override keeps the window's shortcuts from taking the key; the key press that
    // follows is then handled below.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (copy) {
        QApplication::clipboard()->setText(model_->asText());
    } else if (const QModelIndex current = view_->currentIndex(); current.isValid()) {
        emit scaleChosen(model_->ratioAt(current.row()));
    }
    return true;
}
