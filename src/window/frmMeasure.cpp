#include "window/frmMeasure.h"

#include "toolkit/SheetArea.h"
#include "toolkit/controls.h"
#include "window/NumberFormat.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

using toolkit::BgrColor;

constexpr BgrColor kWindowColor = 0x00E0E0E0;
constexpr BgrColor kDecimalColor = 0x00C0FFC0;

// The window's client area and the first line, in twips.
constexpr double kClientWidth = 13200;
constexpr double kClientHeight = 4410;
constexpr double kFirstLineTop = 1440;
constexpr double kLineSpacing = 480;
constexpr double kLineHeight = 420;

enum class Weight { Regular, Bold, BoldItalic };

// The fonts of every control: "MS Sans Serif" where it is installed, the
// platform's general font at the same size and weights where it is not. The
// controls name the family the general font stands for, not its name: that
// can be an alias ("Sans Serif"), and a family the font database does not
// hold makes it ask the system for stand-ins once per style, a slow search
// through every installed font at start-up.
class ControlFonts {
public:
    ControlFonts() {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QString preferred = QStringLiteral("MS Sans Serif");
        if (QFontDatabase::hasFamily(preferred)) {
            font.setFamilies({preferred, font.family()});
            font.setStyleHint(QFont::SansSerif);
        } else {
            font.setFamily(QFontInfo(font).family());
        }
        font.setPointSize(12);
        // Numbers and captions need no text shaping: without it the first
        // paint sets up no shaper for the three control faces, while scripts
        // that need shaping still get it and the font's kerning still applies.
        font.setStyleStrategy(QFont::PreferNoShaping);
        for (const Weight weight : {Weight::Regular, Weight::Bold, Weight::BoldItalic}) {
            QFont& styled = fonts_[static_cast<std::size_t>(weight)];
            styled = font;
            styled.setBold(weight != Weight::Regular);
            styled.setItalic(weight == Weight::BoldItalic);
        }
    }

    const QFont& operator()(Weight weight) const {
        return fonts_[static_cast<std::size_t>(weight)];
    }

private:
    std::array<QFont, 3> fonts_;
};

// Where a label's background comes from.
enum class Fill { Window, Light, Caption };

struct LabelPlace {
    QLabel* frmMeasure::*label;
    const char* caption;
    double left, top, width, height;
    Qt::Alignment alignment;
    Fill fill;
    Weight weight;
};

// Where every label outside the lines stands, in twips, and how it looks.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const LabelPlace kLabels[] = {
    {&frmMeasure::lblFraction, QT_TRANSLATE_NOOP("frmMeasure", "Fraction:"), 2160, 120, 1335, 375,
     kRight, Fill::Light, Weight::BoldItalic},
    {&frmMeasure::lblDivide, QT_TRANSLATE_NOOP("frmMeasure", "/"), 4200, 120, 230, 375, kCentre,
     Fill::Window, Weight::Bold},
    {&frmMeasure::lblEqual, QT_TRANSLATE_NOOP("frmMeasure", "="), 5280, 120, 225, 375, kCentre,
     Fill::Window, Weight::Bold},
    {&frmMeasure::lblDecimal, QT_TRANSLATE_NOOP("frmMeasure", ":Decimal"), 6360, 120, 1335, 375,
     kLeft, Fill::Light, Weight::BoldItalic},
    {&frmMeasure::lblValues, QT_TRANSLATE_NOOP("frmMeasure", "Prototype Measures"), 480, 600, 4455,
     375, kCentre, Fill::Caption, Weight::Bold},
    {&frmMeasure::lblNScaleT, QT_TRANSLATE_NOOP("frmMeasure", "NScale"), 5640, 600, 3135, 375,
     kCentre, Fill::Caption, Weight::Bold},
    {&frmMeasure::lblLabel, QT_TRANSLATE_NOOP("frmMeasure", "Information"), 9120, 600, 3735, 375,
     kCentre, Fill::Caption, Weight::Bold},
    {&frmMeasure::lblFeet, QT_TRANSLATE_NOOP("frmMeasure", "Feet"), 480, 1080, 1215, 375, kRight,
     Fill::Window, Weight::Bold},
    {&frmMeasure::lblInches, QT_TRANSLATE_NOOP("frmMeasure", "Inches"), 1920, 1080, 1215, 375,
     kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblMM, QT_TRANSLATE_NOOP("frmMeasure", "milimeters"), 3360, 1080, 1575, 375,
     kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblNScaleM, QT_TRANSLATE_NOOP("frmMeasure", "milimeters"), 5640, 1080, 1575, 375,
     kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblNScaleI, QT_TRANSLATE_NOOP("frmMeasure", "inches"), 7560, 1080, 1215, 375,
     kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblInfo, QT_TRANSLATE_NOOP("frmMeasure", "Label"), 9120, 1080, 3735, 375, kCentre,
     Fill::Window, Weight::Bold},
};

struct ColumnPlace {
    MeasureColumn column;
    // The model columns' names follow the scale's: "N scale millimetres".
    bool model;
    const char* accessibleName;
    double left, width;
    Qt::Alignment alignment;
};

const ColumnPlace kColumns[] = {
    {MeasureColumn::Feet, false, QT_TRANSLATE_NOOP("frmMeasure", "Feet"), 480, 1215, kRight},
    {MeasureColumn::Inches, false, QT_TRANSLATE_NOOP("frmMeasure", "Inches"), 1920, 1215, kRight},
    {MeasureColumn::MM, false, QT_TRANSLATE_NOOP("frmMeasure", "Millimetres"), 3360, 1575, kRight},
    {MeasureColumn::NScaleM, true, QT_TRANSLATE_NOOP("frmMeasure", "scale millimetres"), 5640, 1575,
     kRight},
    {MeasureColumn::NScaleI, true, QT_TRANSLATE_NOOP("frmMeasure", "scale inches"), 7560, 1215,
     kRight},
    {MeasureColumn::Label, false, QT_TRANSLATE_NOOP("frmMeasure", "Information"), 9120, 3735,
     kLeft},
};

// A column's name as a screen reader says it; the model columns' follow the
// scale's ("N scale millimetres").
QString nameOf(const ColumnPlace& place, const QString& scaleName) {
    const QString name = QCoreApplication::translate("frmMeasure", place.accessibleName);
    return place.model ? scaleName + u' ' + name : name;
}

// The order of Tab through the lines: the prototype boxes line by line, then
// the model boxes line by line, then the notes.
constexpr std::array<std::initializer_list<MeasureColumn>, 3> kTabGroups = {{
    {MeasureColumn::Feet, MeasureColumn::Inches, MeasureColumn::MM},
    {MeasureColumn::NScaleM, MeasureColumn::NScaleI},
    {MeasureColumn::Label},
}};

std::size_t tabGroupOf(MeasureColumn column) {
    for (std::size_t group = 0; group < kTabGroups.size(); ++group)
        for (const MeasureColumn member : kTabGroups[group])
            if (member == column) return group;
    return 0;
}

// One line in pixels: the distance from one line's top to the next, and a
// line box's height.
const int kSpacingPixels = toolkit::pixelsFromTwips(kLineSpacing);
const int kLinePixels = toolkit::pixelsFromTwips(kLineHeight);

// A result with three decimals, written with the user's decimal sign.
QString textOf(double value, const measure::NumberFormat& local) {
    return QString::fromStdString(sheet::localDecimal(measure::Round3Dec(value), local));
}

toolkit::BgrColor bgrOf(const QColor& color) {
    return toolkit::bgr(color.red(), color.green(), color.blue());
}

// The notes' column: where it starts, and the margin right of it, which a
// scroll bar fits into.
constexpr double kNoteLeft = 9120;
constexpr double kNoteMargin = kClientWidth - kNoteLeft - 3735;

}  // namespace

SheetColours SheetColours::forPalette(const QPalette& system) {
    const bool dark =
        system.color(QPalette::Window).lightness() < system.color(QPalette::WindowText).lightness();
    if (!dark)
        return {kWindowColor,
                bgrOf(system.color(QPalette::Midlight)),
                system.color(QPalette::Highlight),
                system.color(QPalette::HighlightedText),
                bgrOf(system.color(QPalette::Base)),
                frmMeasure::kPlain,
                frmMeasure::kHighlight,
                kDecimalColor,
                false};
    // The light colours' roles in the dark: a grey window, boxes darker than
    // it, the typed length amber and the fraction's result green, each dark
    // enough for white text at well over 4.5:1.
    using toolkit::bgr;
    return {bgr(0x2B, 0x2B, 0x2B), bgr(0x40, 0x40, 0x40), QColor(0x1C, 0x4F, 0x8A),
            QColor(Qt::white),     bgr(0x1E, 0x1E, 0x1E), bgr(0x1E, 0x1E, 0x1E),
            bgr(0x5C, 0x4A, 0x00), bgr(0x1E, 0x4D, 0x24), true};
}

frmMeasure::frmMeasure(QWidget* parent) : frmMeasure(QLocale::system(), sheet::kMaxLines, parent) {}

frmMeasure::frmMeasure(const QLocale& locale, int maxLines, QWidget* parent)
    : frmMeasure(std::make_unique<Document>(numberFormatOf(locale), maxLines), nullptr, parent) {}

frmMeasure::frmMeasure(Document& document, QWidget* parent)
    : frmMeasure(nullptr, &document, parent) {}

frmMeasure::frmMeasure(std::unique_ptr<Document> own, Document* shown, QWidget* parent)
    : toolkit::ClientArea(parent),
      sheetArea(new toolkit::SheetArea(this)),
      sheet(new QWidget),
      ownDocument_(std::move(own)),
      document_(shown != nullptr ? *shown : *ownDocument_),
      undoAction_(document_.undoStack().createUndoAction(this)),
      redoAction_(document_.undoStack().createRedoAction(this)),
      columns_{&txtFeet, &txtInches, &txtMM, &txtNScaleM, &txtNScaleI, &txtLabel} {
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
    for (const LabelPlace& place : kLabels) {
        auto* label = new QLabel(tr(place.caption), this);
        this->*place.label = label;
        toolkit::setGeometryTwips(label, place.left, place.top, place.width, place.height);
        label->setAlignment(place.alignment);
        label->setFont(controlFont(place.weight));
        if (place.fill == Fill::Light) {
            toolkit::setBackground(label, colours_.light);
        } else if (place.fill == Fill::Caption) {
            QPalette caption = label->palette();
            caption.setColor(QPalette::Window, colours_.caption);
            caption.setColor(QPalette::WindowText, colours_.captionText);
            label->setPalette(caption);
            label->setAutoFillBackground(true);
        }
    }

    // The three fraction boxes share handlers and are told apart by index.
    fractionHandlers_.change = [this](int index) {
        if (index != 2) updateFraction();
    };
    fractionHandlers_.focus = [this](int index) {
        selectTextBox(index == 0 ? txtNumerator : index == 1 ? txtDenominator : txtDecimal);
    };
    const auto fractionBox = [this, &controlFont](int index, double left, const char* name) {
        auto* box = new toolkit::LineBox(&fractionHandlers_, index, this);
        toolkit::setGeometryTwips(box, left, 120, 735, 375);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(controlFont(Weight::Regular));
        box->setAccessibleName(tr(name));
        return box;
    };
    txtNumerator = fractionBox(0, 3480, QT_TR_NOOP("Numerator"));
    txtDenominator = fractionBox(1, 4440, QT_TR_NOOP("Denominator"));
    txtDecimal = fractionBox(2, 5640, QT_TR_NOOP("Decimal"));
    toolkit::setBackground(txtDecimal, colours_.decimal);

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
    connect(cmdClearAll, &QPushButton::clicked, this, &frmMeasure::clearAll);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMeasure::addLine);
    cmdAdd->setEnabled(lineCount() < maxLines());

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
    if (ownDocument_) {
        // Alone, the measure area takes the Undo and Redo keys itself; in
        // the main window its Edit menu does.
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
        handlers.keyPress = [this](int line, int code) { lineKeyPress(line, code); };
        handlers.paste = [this, which](int line, const QString& text) {
            return pasteInto(which, line, text);
        };
        handlers.step = [this, which](int line, toolkit::Step step) {
            stepToLine(which, line, step);
        };
    }
}

frmMeasure::Row& frmMeasure::createRow() {
    Row row{new QWidget(sheet), static_cast<int>(rows_.size())};
    row.widget->setGeometry(0, 0, width(), kLinePixels);
    for (const ColumnPlace& place : kColumns) {
        toolkit::LineBox* made = column(place.column).create(row.widget);
        made->setGeometry(toolkit::rectFromTwips(place.left, 0, place.width, kLineHeight));
        if (place.column == MeasureColumn::Label) made->resize(noteWidth(), made->height());
        made->setAlignment(place.alignment);
        made->setFont(boxFont_);
        // A note of any length stays whole: the model holds what the box shows.
        made->setMaxLength(std::numeric_limits<int>::max());
        made->setUndoActions(undoAction_, redoAction_);
        made->show();
    }
    rows_.push_back(row);
    return rows_.back();
}

void frmMeasure::layoutRows() {
    const int count = lineCount();
    const int top = sheetArea->verticalScrollBar()->value();
    const int first = std::clamp(top / kSpacingPixels, 0, count - 1);
    const int last =
        std::clamp((top + std::max(1, sheetArea->viewport()->height()) - 1) / kSpacingPixels, first,
                   count - 1);
    const QWidget* focused = window()->focusWidget();
    std::vector<bool> shown(static_cast<std::size_t>(last - first + 1), false);
    std::vector<std::size_t> idle;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.line >= first && row.line <= last)
            shown[static_cast<std::size_t>(row.line - first)] = true;
        else if (row.line < 0 || focused == nullptr || !row.widget->isAncestorOf(focused))
            idle.push_back(i);
    }
    for (int line = first; line <= last; ++line) {
        if (shown[static_cast<std::size_t>(line - first)]) continue;
        if (idle.empty()) {
            bind(createRow(), line);
        } else {
            bind(rows_[idle.back()], line);
            idle.pop_back();
        }
    }
    for (const std::size_t i : idle) {
        Row& row = rows_[i];
        if (row.line < 0) continue;
        row.line = -1;
        row.widget->hide();
        // A screen reader that walks hidden boxes finds no line in them.
        for (const toolkit::BoxArray* boxes : columns_) {
            boxes->at(row.made)->setIndex(-1);
            boxes->at(row.made)->setAccessibleName(QString());
        }
    }
}

void frmMeasure::bind(Row& row, int line) {
    row.line = line;
    row.widget->move(0, line * kSpacingPixels);
    for (const toolkit::BoxArray* boxes : columns_) boxes->at(row.made)->setIndex(line);
    nameRow(row);
    showIn(row);
    row.widget->show();
}

void frmMeasure::showIn(const Row& row) {
    const sheet::ShownLine& shown = model().shown(row.line);
    const std::optional<MeasureColumn> source = model().line(row.line).source;
    const bool wasEnabled = changeEnabled;
    changeEnabled = false;
    for (const ColumnPlace& place : kColumns) {
        toolkit::LineBox* target = column(place.column).at(row.made);
        const QString text = QString::fromStdString(shown[place.column]);
        if (target->text() != text) target->setText(text);
    }
    // A typed text that is no number counts as 0; the box says so, and the
    // status bar says what to type instead.
    for (const MeasureColumn which : kNumericColumns)
        column(which).at(row.made)->setWarning(
            shown.unreadable[indexOf(which)] ? tr("Not a number; counts as 0") : QString());
    // The source is highlighted and the rest of a converted line plain; a
    // line without a length keeps the boxes' own background (the first
    // line's model millimetres are plain from the start).
    for (const MeasureColumn which : kNumericColumns) {
        toolkit::LineBox* target = column(which).at(row.made);
        if (source)
            toolkit::setBackground(target, which == *source ? colours_.highlight : colours_.plain);
        else if (which == MeasureColumn::NScaleM && row.line == 0)
            toolkit::setBackground(target, colours_.plain);
        else
            toolkit::resetBackground(target);
    }
    changeEnabled = wasEnabled;
}

void frmMeasure::nameRow(const Row& row) {
    for (const ColumnPlace& place : kColumns) {
        //: A box's name for a screen reader: "Millimetres, line 5000".
        const QString name = tr("%1, line %2").arg(nameOf(place, scaleName_)).arg(row.line + 1);
        toolkit::LineBox* named = column(place.column).at(row.made);
        if (named->accessibleName() != name) named->setAccessibleName(name);
    }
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
    for (const Row& row : rows_) {
        row.widget->resize(width(), row.widget->height());
        QWidget* box = txtLabel.at(row.made);
        if (box->width() != note) box->resize(note, box->height());
    }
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
    if (auto* focused = dynamic_cast<toolkit::LineBox*>(focusWidget());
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
    for (const Row& row : rows_)
        if (row.line >= first && row.line < end) showIn(row);
}

void frmMeasure::linesAdded(int previousCount) {
    if (!filling_) growWindow(lineCount() - previousCount);
    fitSheet();
    layoutRows();
    if (lineCount() >= maxLines()) cmdAdd->setEnabled(false);
}

void frmMeasure::showLine(int line) {
    const int centre = line * kSpacingPixels + kLinePixels / 2;
    sheetArea->ensureVisible(0, centre, 0, kLinePixels / 2 + 1);
}

int frmMeasure::focusedLine() const {
    const auto* focused = dynamic_cast<const toolkit::LineBox*>(window()->focusWidget());
    if (focused == nullptr || !sheet->isAncestorOf(focused)) return -1;
    return focused->index();
}

void frmMeasure::setScaleNames(const QString& name, const QString& caption) {
    scaleName_ = name;
    lblNScaleT->setText(caption);
    for (const Row& row : rows_)
        if (row.line >= 0) nameRow(row);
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
    // A page is as many lines as the sheet shows whole: a line's box is one
    // spacing less the gap below it.
    const int gap = kSpacingPixels - kLinePixels;
    const int page = std::max(1, (sheetArea->viewport()->height() + gap) / kSpacingPixels);
    int target = line;
    switch (step) {
        case toolkit::Step::LineUp:
            target = line - 1;
            break;
        case toolkit::Step::LineDown:
            target = line + 1;
            break;
        case toolkit::Step::PageUp:
            target = std::max(0, line - page);
            break;
        case toolkit::Step::PageDown:
            target = std::min(lineCount() - 1, line + page);
            break;
        case toolkit::Step::First:
            target = 0;
            break;
        case toolkit::Step::Last:
            // The last line that holds anything, or the first of a blank sheet.
            target = lineCount() - 1;
            while (target > 0 && model().line(target).isBlank()) --target;
            break;
    }
    if (target < 0 || target >= lineCount() || target == line) return;
    showLine(target);
    box(which, target)->setFocus(Qt::OtherFocusReason);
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

bool frmMeasure::pasteInto(MeasureColumn which, int line, const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\t')) {
        // The box pastes it as typing of a step of its own.
        document_.endTyping();
        return false;
    }
    sheet::SheetModel::Pasted pasted = model().pasted(line, which, text.toStdString());
    document_.paste(line, std::move(pasted.lines));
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

void frmMeasure::updateFraction() {
    txtDecimal->setText(QString());
    const auto read = [](const QLineEdit* box) {
        return measure::readLeadingNumber(box->text().toStdString());
    };
    const double denominator = read(txtDenominator);
    if (const auto quotient = measure::fractionDecimal(read(txtNumerator), denominator))
        txtDecimal->setText(textOf(*quotient, model().numberFormat()));
}

// ------------------------------------------------------------------ Tab

std::optional<frmMeasure::Stop> frmMeasure::stopOf(const QWidget* widget) const {
    if (widget == nullptr) return std::nullopt;
    const QWidget* const above[] = {txtNumerator, txtDenominator, txtDecimal, cmdClearAll, cmdAdd};
    for (std::size_t i = 0; i < std::size(above); ++i)
        if (above[i] == widget) return Stop{std::nullopt, static_cast<int>(i)};
    for (const ColumnPlace& place : kColumns) {
        const auto* box = dynamic_cast<const toolkit::LineBox*>(widget);
        if (box != nullptr && box->index() >= 0 &&
            (*columns_[indexOf(place.column)])[box->index()] == box)
            return Stop{place.column, box->index()};
    }
    return std::nullopt;
}

frmMeasure::Stop frmMeasure::nextStop(const Stop& stop, bool forward) const {
    constexpr int kAbove = 5;  // the controls above the sheet in the Tab order
    const int last = lineCount() - 1;
    if (!stop.column) {
        const int next = stop.index + (forward ? 1 : -1);
        if (next >= 0 && next < kAbove) return {std::nullopt, next};
        return forward ? Stop{MeasureColumn::Feet, 0} : Stop{MeasureColumn::Label, last};
    }
    const std::size_t group = tabGroupOf(*stop.column);
    const auto& members = kTabGroups[group];
    const MeasureColumn* at = std::find(members.begin(), members.end(), *stop.column);
    if (forward) {
        if (at + 1 != members.end()) return {*(at + 1), stop.index};
        if (stop.index < last) return {*members.begin(), stop.index + 1};
        if (group + 1 < kTabGroups.size()) return {*kTabGroups[group + 1].begin(), 0};
        return {std::nullopt, 0};
    }
    if (at != members.begin()) return {*(at - 1), stop.index};
    if (stop.index > 0) return {*(members.end() - 1), stop.index - 1};
    if (group > 0) return {*(kTabGroups[group - 1].end() - 1), last};
    return {std::nullopt, kAbove - 1};
}

bool frmMeasure::focusStop(const Stop& stop, Qt::FocusReason reason) {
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
    std::optional<Stop> stop = stopOf(window()->focusWidget());
    if (!stop) return toolkit::ClientArea::focusNextPrevChild(next);
    // Past any control that takes no focus now, such as a disabled "Add Line".
    for (int tries = 0; tries < 8; ++tries) {
        stop = nextStop(*stop, next);
        if (focusStop(*stop, next ? Qt::TabFocusReason : Qt::BacktabFocusReason)) return true;
    }
    return false;
}
