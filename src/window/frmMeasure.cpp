#include "window/frmMeasure.h"

#include "toolkit/SheetArea.h"
#include "toolkit/controls.h"
#include "window/ColumnHeadings.h"
#include "window/FractionCalculator.h"
#include "window/MeasureLayout.h"
#include "window/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

using namespace layout;

namespace {

// The captions over the lines, in the order of ColumnHeadings' groups and
// columns.
constexpr QLabel* frmMeasure::*kGroupLabels[] = {&frmMeasure::lblValues, &frmMeasure::lblNScaleT,
                                                 &frmMeasure::lblLabel};
constexpr QLabel* frmMeasure::*kColumnLabels[] = {&frmMeasure::lblFeet,    &frmMeasure::lblInches,
                                                  &frmMeasure::lblMM,      &frmMeasure::lblNScaleM,
                                                  &frmMeasure::lblNScaleI, &frmMeasure::lblInfo};

}  // namespace

frmMeasure::frmMeasure(Document& document, UndoKeys undoKeys, QWidget* parent)
    : toolkit::ClientArea(parent),
      sheetArea(new toolkit::SheetArea(this)),
      sheet(new QWidget),
      document_(document),
      undoAction_(document_.createUndoAction(this)),
      redoAction_(document_.createRedoAction(this)),
      columns_{&txtFeet, &txtInches, &txtMM, &txtNScaleM, &txtNScaleI, &txtLabel},
      rows_({sheet, columns_, &document_.model(), &colours_, &boxFont_, undoAction_, redoAction_,
             &scaleName_, &changeEnabled}) {
    setWindowTitle(QStringLiteral("Velmora"));
    const QPalette system = palette();
    colours_ = SheetColours::forPalette(system);
    toolkit::setBackground(this, colours_.window);
    if (colours_.dark) {
        // Boxes without a colour of their own take the window's dark one.
        QPalette boxes = palette();
        boxes.setColor(QPalette::Base, toolkit::toQColor(colours_.empty));
        boxes.setColor(QPalette::Text, Qt::white);
        boxes.setColor(QPalette::Button, toolkit::toQColor(colours_.light));
        boxes.setColor(QPalette::ButtonText, Qt::white);
        setPalette(boxes);
    }
    // The layout's width is the least; wider, the notes take the room. The
    // height may shrink down to one line, and the sheet scrolls to show the
    // rest.
    setMinimumWidth(toolkit::pixelsFromTwips(kClientWidth));
    setMinimumHeight(toolkit::pixelsFromTwips(kFirstLineTop + kLineSpacing + kLineHeight));
    resize(toolkit::pixelsFromTwips(kClientWidth), toolkit::pixelsFromTwips(kClientHeight));

    const ControlFonts controlFont;
    fraction_ =
        std::make_unique<FractionCalculator>(this, controlFont, colours_, model().numberFormat());
    lblFraction = fraction_->fractionLabel;
    lblDivide = fraction_->divideLabel;
    lblEqual = fraction_->equalLabel;
    lblDecimal = fraction_->decimalLabel;
    txtNumerator = fraction_->numerator;
    txtDenominator = fraction_->denominator;
    txtDecimal = fraction_->decimal;

    const ScaleChoice scale = ScaleChoice::fromRatio(model().ratio());
    scaleName_ = scale.name();
    const ColumnHeadings headings = columnHeadings(scale);
    for (std::size_t i = 0; i < kGroupCaptions.size(); ++i)
        this->*kGroupLabels[i] =
            makeLabel(headings.groups[i], kGroupCaptions[i], controlFont, colours_, this);
    for (std::size_t i = 0; i < kColumnCaptions.size(); ++i)
        this->*kColumnLabels[i] =
            makeLabel(headings.columns[i], kColumnCaptions[i], controlFont, colours_, this);

    const auto button = [this, &controlFont](const char* caption, double left, double width) {
        auto* push = new QPushButton(tr(caption), this);
        toolkit::setGeometryTwips(push, left, 120, width, 375);
        push->setFont(controlFont(Weight::Bold));
        push->setAutoDefault(false);
        push->setDefault(false);
        push->setAccessibleName(push->text());
        return push;
    };
    cmdClearAll = button(QT_TR_NOOP("Clear All"), 9960, 1215);
    cmdAdd = button(QT_TR_NOOP("Add Line"), 11400, 1455);
    // A caption longer than its button ("Neue Zeile") widens it to the left,
    // into the gap before it (for Clear All, the gap after ":Decimal" at its
    // widest); the right edges stay where they stand.
    for (const auto& [push, gapLeft] :
         {std::pair{cmdClearAll, 9840.0}, std::pair{cmdAdd, 11175.0}}) {
        // A caption touching the frame gets the style's own margins.
        const int text = push->fontMetrics().horizontalAdvance(push->text());
        if (text + 4 <= push->width()) continue;
        const int wanted = text + 2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin);
        const int room = push->geometry().right() + 1 - toolkit::pixelsFromTwips(gapLeft) -
                         toolkit::pixelsFromTwips(60);
        push->setGeometry(
            push->geometry().adjusted(-(std::min(wanted, room) - push->width()), 0, 0, 0));
    }
    connect(cmdClearAll, &QPushButton::clicked, this, &frmMeasure::clearAll);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMeasure::addLine);
    cmdAdd->setEnabled(document_.canAddLines());

    // The lines live in a sheet that scrolls once the window no longer grows
    // with it; while the window fits, the sheet never scrolls and every box
    // stands where its twips put it.
    sheetArea->setWidget(sheet);
    sheetArea->setGeometry(0, toolkit::pixelsFromTwips(kFirstLineTop), width(),
                           height() - toolkit::pixelsFromTwips(kFirstLineTop));
    sheetArea->lower();
    boxFont_ = controlFont(Weight::Regular);
    createColumns();
    connect(sheetArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmMeasure::layoutRows);
    sheetArea->viewportResized = [this] { layoutRows(); };
    connect(&document_, &Document::linesChanged, this, &frmMeasure::linesChanged);
    connect(&document_, &Document::linesAdded, this, &frmMeasure::linesAdded);
    if (undoKeys == UndoKeys::Own) {
        undoAction_->setShortcut(QKeySequence::Undo);
        redoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        for (QAction* action : {undoAction_, redoAction_}) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
    }
    fitSheet();
    layoutRows();

    box(MeasureColumn::Feet, 0)->setFocus(Qt::OtherFocusReason);
}

frmMeasure::~frmMeasure() {
    // Taking down the boxes moves the focus and may end a typing step, which
    // nothing here is to show any more.
    disconnect(&document_, nullptr, this, nullptr);
    // The focus leaves now, while the handlers a box tells of it are here;
    // the boxes go later, with the widget, and none of them holds it then.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused))
        focused->clearFocus();
}

toolkit::BoxArray& frmMeasure::column(MeasureColumn which) noexcept {
    return *columns_[indexOf(which)];
}

void frmMeasure::createColumns() {
    for (const ColumnPlace& place : kColumns) {
        auto& handlers = column(place.column).handlers();
        const MeasureColumn which = place.column;
        handlers.change = [this, which](int line) { boxChanged(which, line); };
        // Typing in another box, or in this one again, is another step.
        if (which != MeasureColumn::Label) {
            handlers.focus = [this, which](int line) {
                document_.endTyping();
                if (toolkit::LineBox* focused = box(which, line)) selectTextBox(focused);
            };
        } else {
            handlers.focus = [this](int) { document_.endTyping(); };
        }
        handlers.leave = [this](int) { document_.endTyping(); };
        handlers.keyPress = [this](int line, int code) { lineKeyPress(line, code); };
        handlers.paste = [this, which](int line, const QString& text) {
            return pasteInto(which, line, text);
        };
        handlers.step = [this, which](int line, toolkit::Step step) {
            stepToLine(which, line, step);
        };
    }
}

void frmMeasure::layoutRows() {
    const int count = lineCount();
    const int top = sheetArea->verticalScrollBar()->value();
    const int first = std::clamp(top / kSpacingPixels, 0, count - 1);
    const int last =
        std::clamp((top + std::max(1, sheetArea->viewport()->height()) - 1) / kSpacingPixels, first,
                   count - 1);
    rows_.layout(first, last, window()->focusWidget(), width(), noteWidth());
}

void frmMeasure::fitSheet() {
    const int bottomMargin = toolkit::pixelsFromTwips(
        kClientHeight - kFirstLineTop - kLineSpacing * (sheet::kStartLines - 1) - kLineHeight);
    const int lines = (lineCount() - 1) * kSpacingPixels + kLinePixels;
    sheetArea->setGeometry(0, sheetArea->y(), width(), height() - sheetArea->y());
    // Lines that fit need no scroll bar, however little room is left under
    // the last; lines that do not scroll down to that margin under it.
    const int room = sheetArea->height();
    sheet->resize(sheetArea->viewport()->width(), lines <= room ? room : lines + bottomMargin);
}

int frmMeasure::noteWidth() const {
    return width() - toolkit::pixelsFromTwips(kNoteLeft) - toolkit::pixelsFromTwips(kNoteMargin);
}

void frmMeasure::fitWidth() {
    const int note = noteWidth();
    for (QLabel* caption : {lblLabel, lblInfo})
        if (caption->width() != note) caption->resize(note, caption->height());
    rows_.fitWidth(width(), note);
}

void frmMeasure::fillView() {
    // The lines wholly in view; a view taller than the sheet gets more.
    const int room = sheetArea->viewport()->height();
    if (room < kLinePixels) return;
    const int fit = (room - kLinePixels) / kSpacingPixels + 1;
    if (fit <= lineCount()) return;
    filling_ = true;
    document_.addLines(fit - lineCount());
    filling_ = false;
}

void frmMeasure::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

void frmMeasure::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitWidth();
    fitSheet();
    fillView();
    layoutRows();
    // A window made shorter keeps the box being typed in on screen.
    if (auto* focused = qobject_cast<toolkit::LineBox*>(focusWidget());
        focused != nullptr && sheet->isAncestorOf(focused))
        toolkit::scrollIntoView(focused);
}

void frmMeasure::load() {
    changeEnabled = true;
    const QScreen* where = window()->screen();
    const QPoint corner = where != nullptr ? where->availableGeometry().topLeft() : QPoint{};
    toolkit::moveWindowTwips(window(), toolkit::twipsFromPixels(corner.x()),
                             toolkit::twipsFromPixels(corner.y()));
}

void frmMeasure::boxChanged(MeasureColumn column, int line) {
    if (!changeEnabled) return;
    document_.type(line, column, box(column, line)->text().toStdString());
}

void frmMeasure::linesChanged(int first, int end) {
    rows_.showLines(first, end);
}

void frmMeasure::linesAdded(int previousCount) {
    if (!filling_) growWindow(lineCount() - previousCount);
    fitSheet();
    layoutRows();
    if (!document_.canAddLines()) cmdAdd->setEnabled(false);
}

void frmMeasure::showLine(int line) {
    const int centre = line * kSpacingPixels + kLinePixels / 2;
    sheetArea->ensureVisible(0, centre, 0, kLinePixels / 2 + 1);
}

int frmMeasure::focusedLine() const {
    const auto* focused = qobject_cast<const toolkit::LineBox*>(window()->focusWidget());
    if (focused == nullptr || !sheet->isAncestorOf(focused)) return -1;
    return focused->index();
}

void frmMeasure::setScaleNames(const ScaleChoice& scale) {
    scaleName_ = scale.name();
    const ColumnHeadings headings = columnHeadings(scale);
    for (std::size_t i = 0; i < std::size(kGroupLabels); ++i)
        if (QLabel* caption = this->*kGroupLabels[i]; caption->text() != headings.groups[i])
            caption->setText(headings.groups[i]);
    for (std::size_t i = 0; i < std::size(kColumnLabels); ++i)
        if (QLabel* caption = this->*kColumnLabels[i]; caption->text() != headings.columns[i])
            caption->setText(headings.columns[i]);
    rows_.renameRows();
}

LineState frmMeasure::lineState(int line) const {
    LineState state;
    const sheet::ShownLine& shown = model().shown(line);
    for (std::size_t column = 0; column < kColumnCount; ++column)
        state.texts[column] = QString::fromStdString(shown.text[column]);
    state.source = sourceOf(line);
    return state;
}

void frmMeasure::stepToLine(MeasureColumn which, int line, toolkit::Step step) {
    // The last line that holds anything, or the first of a blank sheet.
    int lastFilled = 0;
    if (step == toolkit::Step::Last) {
        lastFilled = lineCount() - 1;
        while (lastFilled > 0 && model().line(lastFilled).isBlank()) --lastFilled;
    }
    const std::optional<int> target = lineAfterStep(
        line, step, lineCount(), pageLines(sheetArea->viewport()->height()), lastFilled);
    if (!target) return;
    showLine(*target);
    box(which, *target)->setFocus(Qt::OtherFocusReason);
}

void frmMeasure::lineKeyPress(int line, int characterCode) {
    if (characterCode == toolkit::kEscapeCode) {
        clearLine(line);
        return;
    }
    // What is typed is seen: a box scrolled partly or wholly out of view
    // comes back into it first.
    if (characterCode != 0) showLine(line);
}

QString frmMeasure::columnName(MeasureColumn which) const {
    for (const ColumnPlace& place : kColumns)
        if (place.column == which) return nameOf(place, scaleName_);
    return {};
}

std::optional<MeasureColumn> frmMeasure::focusedColumn() const {
    const int line = focusedLine();
    if (line < 0) return std::nullopt;
    const QWidget* focused = window()->focusWidget();
    for (const ColumnPlace& place : kColumns)
        if ((*columns_[indexOf(place.column)])[line] == focused) return place.column;
    return std::nullopt;
}

QString frmMeasure::leftOutText(const std::vector<sheet::SheetModel::LeftOutCell>& cells) const {
    // The first few cells by name; a long paste's others are counted.
    constexpr std::size_t kNamed = 3;
    QStringList named;
    for (std::size_t i = 0; i < std::min(cells.size(), kNamed); ++i) {
        const sheet::SheetModel::LeftOutCell& cell = cells[i];
        QString text = QString::fromStdString(cell.text).simplified();
        if (text.size() > 40) text = text.left(39) + u'…';
        named << (cell.column ? QCoreApplication::translate(
                                    "frmMeasure", "'%1' is not a number for %2 in line %3")
                                    .arg(text, columnName(*cell.column))
                                    .arg(cell.line + 1)
                              : QCoreApplication::translate("frmMeasure",
                                                            "'%1' in line %2 lies past the notes")
                                    .arg(text)
                                    .arg(cell.line + 1));
    }
    if (cells.size() > kNamed) named << QStringLiteral("…");
    const QString list = named.join(QStringLiteral("; "));
    if (cells.size() == 1)
        return QCoreApplication::translate("frmMeasure", "One cell was not pasted: %1").arg(list);
    const int count = static_cast<int>(cells.size());
    return QCoreApplication::translate("frmMeasure", "%n cells were not pasted: %1", nullptr, count)
        .arg(list);
}

bool frmMeasure::pasteInto(MeasureColumn which, int line, const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\t')) {
        // The box pastes it as typing of a step of its own.
        document_.endTyping();
        return false;
    }
    sheet::SheetModel::Pasted pasted = model().pasted(line, which, text.toStdString());
    document_.paste(line, std::move(pasted.lines));
    if (!pasted.leftOutCells.empty()) emit pasteLeftOut(leftOutText(pasted.leftOutCells));
    if (pasted.leftOut > 0) {
        const QString bound = QString::number(maxLines());
        const QString said =
            pasted.leftOut == 1
                ? QCoreApplication::translate(
                      "frmMeasure", "One line was not pasted: a sheet holds at most %1 lines.")
                      .arg(bound)
                : QCoreApplication::translate(
                      "frmMeasure", "%n lines were not pasted: a sheet holds at most %1 lines.",
                      nullptr, pasted.leftOut)
                      .arg(bound);
        auto* message = new QMessageBox(QMessageBox::Information,
                                        QCoreApplication::translate("frmMeasure", "Velmora"), said,
                                        QMessageBox::Ok, this);
        message->setTextFormat(Qt::PlainText);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->open();
    }
    return true;
}

void frmMeasure::clearLine(int line) {
    document_.clearLine(line);
}

void frmMeasure::clearAll() {
    document_.clearAll();
}

void frmMeasure::addLine() {
    if (document_.addLines(1) > 0) showLine(lineCount() - 1);
}

void frmMeasure::growWindow(int lines) {
    // The window grows by one line while it fits on the screen; past that it
    // keeps its height and the sheet scrolls.
    QWidget* outer = window();
    // A maximised window is as tall as it may be; its sheet scrolls.
    if (outer->isMaximized() || outer->isFullScreen()) return;
    const double current = toolkit::outerHeightTwips(outer);
    const double wanted = current + kLineSpacing * lines;
    double allowed = wanted;
    if (const QScreen* where = outer->screen()) {
        const QRect available = where->availableGeometry();
        const int top = std::max(outer->frameGeometry().top(), available.top());
        allowed = toolkit::twipsFromPixels(available.bottom() + 1 - top);
    }
    double height = std::max(current, std::min(wanted, allowed));
    // Whole lines only, as one click at a time would have grown it.
    if (height != current && height != wanted)
        height = current + kLineSpacing * std::floor((height - current) / kLineSpacing);
    if (height != current) toolkit::setOuterHeightTwips(outer, height);
}

void frmMeasure::selectTextBox(QLineEdit* target) {
    toolkit::setSelection(target, 0, static_cast<int>(target->text().size()));
}

// ------------------------------------------------------------------ Tab

std::optional<TabStop> frmMeasure::stopOf(const QWidget* widget) const {
    if (widget == nullptr) return std::nullopt;
    const QWidget* const above[] = {txtNumerator, txtDenominator, txtDecimal, cmdClearAll, cmdAdd};
    for (std::size_t i = 0; i < std::size(above); ++i)
        if (above[i] == widget) return TabStop{std::nullopt, static_cast<int>(i)};
    for (const ColumnPlace& place : kColumns) {
        const auto* box = qobject_cast<const toolkit::LineBox*>(widget);
        if (box != nullptr && box->index() >= 0 &&
            (*columns_[indexOf(place.column)])[box->index()] == box)
            return TabStop{place.column, box->index()};
    }
    return std::nullopt;
}

bool frmMeasure::focusStop(const TabStop& stop, Qt::FocusReason reason) {
    if (!stop.column) {
        QWidget* const above[] = {txtNumerator, txtDenominator, txtDecimal, cmdClearAll, cmdAdd};
        QWidget* target = above[stop.index];
        if (!target->isEnabled() || !target->isVisible() ||
            (target->focusPolicy() & Qt::TabFocus) == 0)
            return false;
        target->setFocus(reason);
        return true;
    }
    showLine(stop.index);
    box(*stop.column, stop.index)->setFocus(reason);
    return true;
}

bool frmMeasure::focusNextPrevChild(bool next) {
    std::optional<TabStop> stop = stopOf(window()->focusWidget());
    if (!stop) return toolkit::ClientArea::focusNextPrevChild(next);
    // Past any control that takes no focus now, such as a disabled "Add Line".
    for (int tries = 0; tries < 8; ++tries) {
        stop = nextTabStop(*stop, next, lineCount());
        if (focusStop(*stop, next ? Qt::TabFocusReason : Qt::BacktabFocusReason)) return true;
    }
    return false;
}
