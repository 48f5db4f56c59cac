#include "window/frmMeasure.h"

#include "toolkit/SheetArea.h"
#include "toolkit/controls.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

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

struct LabelSpec {
    QLabel* frmMeasure::*label;
    const char* caption;
    double left, top, width, height;
    Qt::Alignment alignment;
    Fill fill;
    Weight weight;
};

// Every label outside the lines, in twips.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const LabelSpec kLabels[] = {
    {&frmMeasure::lblFraction, "Fraction:", 2160, 120, 1335, 375, kRight, Fill::Light,
     Weight::BoldItalic},
    {&frmMeasure::lblDivide, "/", 4200, 120, 230, 375, kCentre, Fill::Window, Weight::Bold},
    {&frmMeasure::lblEqual, "=", 5280, 120, 225, 375, kCentre, Fill::Window, Weight::Bold},
    {&frmMeasure::lblDecimal, ":Decimal", 6360, 120, 1335, 375, kLeft, Fill::Light,
     Weight::BoldItalic},
    {&frmMeasure::lblValues, "Prototype Measures", 480, 600, 4455, 375, kCentre, Fill::Caption,
     Weight::Bold},
    {&frmMeasure::lblNScaleT, "NScale", 5640, 600, 3135, 375, kCentre, Fill::Caption, Weight::Bold},
    {&frmMeasure::lblLabel, "Information", 9120, 600, 3735, 375, kCentre, Fill::Caption,
     Weight::Bold},
    {&frmMeasure::lblFeet, "Feet", 480, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblInches, "Inches", 1920, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblMM, "milimeters", 3360, 1080, 1575, 375, kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblNScaleM, "milimeters", 5640, 1080, 1575, 375, kRight, Fill::Window,
     Weight::Bold},
    {&frmMeasure::lblNScaleI, "inches", 7560, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {&frmMeasure::lblInfo, "Label", 9120, 1080, 3735, 375, kCentre, Fill::Window, Weight::Bold},
};

struct ColumnSpec {
    MeasureColumn column;
    // The model columns' names follow the scale's: "N scale millimetres".
    bool model;
    const char* accessibleName;
    double left, width;
    Qt::Alignment alignment;
};

const ColumnSpec kColumns[] = {
    {MeasureColumn::Feet, false, "Feet", 480, 1215, kRight},
    {MeasureColumn::Inches, false, "Inches", 1920, 1215, kRight},
    {MeasureColumn::MM, false, "Millimetres", 3360, 1575, kRight},
    {MeasureColumn::NScaleM, true, "scale millimetres", 5640, 1575, kRight},
    {MeasureColumn::NScaleI, true, "scale inches", 7560, 1215, kRight},
    {MeasureColumn::Label, false, "Information", 9120, 3735, kLeft},
};

// The order in which a new line's boxes are created and placed.
constexpr MeasureColumn kCreationOrder[] = {MeasureColumn::Feet,    MeasureColumn::Inches,
                                            MeasureColumn::MM,      MeasureColumn::NScaleI,
                                            MeasureColumn::NScaleM, MeasureColumn::Label};

QString textOf(double value) {
    return QString::fromStdString(measure::Round3Dec(value));
}

measure::NumberFormat numberFormatOf(const QLocale& locale) {
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

toolkit::BgrColor bgrOf(const QColor& color) {
    return toolkit::bgr(color.red(), color.green(), color.blue());
}

}  // namespace

frmMeasure::frmMeasure(QWidget* parent) : frmMeasure(QLocale::system(), kMaxLines, parent) {}

frmMeasure::frmMeasure(const QLocale& locale, int maxLines, QWidget* parent)
    : toolkit::ClientArea(parent),
      sheetArea(new toolkit::SheetArea(this)),
      sheet(new QWidget),
      txtFeet([this](int line) { return blockFor(line); }),
      txtInches([this](int line) { return blockFor(line); }),
      txtMM([this](int line) { return blockFor(line); }),
      txtNScaleM([this](int line) { return blockFor(line); }),
      txtNScaleI([this](int line) { return blockFor(line); }),
      txtLabel([this](int line) { return blockFor(line); }),
      maxLines_(std::clamp(maxLines, kStartLines, kMaxLines)),
      numberFormat_(numberFormatOf(locale)),
      columns_{&txtFeet, &txtInches, &txtMM, &txtNScaleM, &txtNScaleI, &txtLabel} {
    setWindowTitle(QStringLiteral("Velmora"));
    toolkit::setBackground(this, kWindowColor);
    // The width is the layout's; the height may shrink down to one line, and
    // the sheet scrolls to show the rest.
    setFixedWidth(toolkit::pixelsFromTwips(kClientWidth));
    setMinimumHeight(toolkit::pixelsFromTwips(kFirstLineTop + kLineSpacing + kLineHeight));
    resize(width(), toolkit::pixelsFromTwips(kClientHeight));

    const ControlFonts controlFont;
    const QPalette system = palette();
    for (const LabelSpec& spec : kLabels) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), this);
        this->*spec.label = label;
        toolkit::setGeometryTwips(label, spec.left, spec.top, spec.width, spec.height);
        label->setAlignment(spec.alignment);
        label->setFont(controlFont(spec.weight));
        if (spec.fill == Fill::Light) {
            toolkit::setBackground(label, bgrOf(system.color(QPalette::Midlight)));
        } else if (spec.fill == Fill::Caption) {
            QPalette caption = label->palette();
            caption.setColor(QPalette::Window, system.color(QPalette::Highlight));
            caption.setColor(QPalette::WindowText, system.color(QPalette::HighlightedText));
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
        box->setAccessibleName(QString::fromUtf8(name));
        return box;
    };
    txtNumerator = fractionBox(0, 3480, "Numerator");
    txtDenominator = fractionBox(1, 4440, "Denominator");
    txtDecimal = fractionBox(2, 5640, "Decimal");
    toolkit::setBackground(txtDecimal, kDecimalColor);

    const auto button = [this, &controlFont](const char* caption, double left, double width) {
        auto* push = new QPushButton(QString::fromUtf8(caption), this);
        toolkit::setGeometryTwips(push, left, 120, width, 375);
        push->setFont(controlFont(Weight::Bold));
        push->setAutoDefault(false);
        push->setDefault(false);
        push->setAccessibleName(push->text());
        return push;
    };
    cmdClearAll = button("Clear All", 9960, 1215);
    cmdAdd = button("Add Line", 11400, 1455);
    connect(cmdClearAll, &QPushButton::clicked, this, &frmMeasure::clearAll);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMeasure::addLine);

    // The lines live in a sheet that scrolls once the window no longer grows
    // with it; while the window fits, the sheet never scrolls and every box
    // stands where its twips put it.
    sheetArea->setWidget(sheet);
    sheetArea->setGeometry(0, toolkit::pixelsFromTwips(kFirstLineTop), width(),
                           height() - toolkit::pixelsFromTwips(kFirstLineTop));
    sheetArea->lower();
    createLines(controlFont(Weight::Regular));

    txtFeet[0]->setFocus(Qt::OtherFocusReason);
}

toolkit::BoxArray& frmMeasure::column(MeasureColumn which) noexcept {
    return *columns_[static_cast<std::size_t>(which)];
}

void frmMeasure::createLines(const QFont& boxFont) {
    for (const ColumnSpec& spec : kColumns) {
        toolkit::BoxArray& boxes = column(spec.column);
        auto& handlers = boxes.handlers();
        if (spec.column != MeasureColumn::Label) {
            const MeasureColumn source = spec.column;
            handlers.change = [this, source](int line) { measureChanged(source, line); };
            handlers.focus = [this, &boxes](int line) { selectTextBox(boxes[line]); };
        } else {
            handlers.change = [this](int line) {
                if (changeEnabled && lineChanged) lineChanged(line);
            };
        }
        handlers.keyPress = [this](int line, int code) { lineKeyPress(line, code); };
        handlers.step = [this, &boxes](int line, toolkit::Step step) {
            stepToLine(boxes, line, step);
        };

        toolkit::LineBox* first = boxes.create();
        toolkit::setGeometryTwips(first, spec.left, kFirstLineTop, spec.width, kLineHeight);
        first->setAlignment(spec.alignment);
        first->setFont(boxFont);
        first->show();
    }
    toolkit::setBackground(txtNScaleM[0], kPlain);
    nameLine(0);

    // The Tab order of the fixed controls, with line 0 in place; every later
    // line joins it behind the line before.
    QWidget* order[] = {txtFeet[0],    txtInches[0], txtMM[0],     txtNScaleM[0],
                        txtNScaleI[0], txtLabel[0],  txtNumerator, txtDenominator,
                        txtDecimal,    cmdClearAll,  cmdAdd};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    for (int line = 1; line < kStartLines; ++line) appendLine(kLineSpacing);
    fitSheet();
}

void frmMeasure::nameLine(int line) {
    const QString suffix = QStringLiteral(", line %1").arg(line + 1);
    for (const ColumnSpec& spec : kColumns) {
        const QString name = QLatin1String(spec.accessibleName) + suffix;
        column(spec.column)[line]->setAccessibleName(spec.model ? scaleName_ + u' ' + name : name);
    }
}

void frmMeasure::joinTabOrder(int line) {
    setTabOrder(txtMM[line - 1], txtFeet[line]);
    setTabOrder(txtFeet[line], txtInches[line]);
    setTabOrder(txtInches[line], txtMM[line]);
    setTabOrder(txtNScaleI[line - 1], txtNScaleM[line]);
    setTabOrder(txtNScaleM[line], txtNScaleI[line]);
    setTabOrder(txtLabel[line - 1], txtLabel[line]);
}

void frmMeasure::fitSheet() {
    const toolkit::LineBox* last = txtLabel[lineCount() - 1];
    const int bottomMargin = toolkit::pixelsFromTwips(
        kClientHeight - kFirstLineTop - kLineSpacing * (kStartLines - 1) - kLineHeight);
    const int needed = last->mapTo(sheet, QPoint(0, last->height())).y() + bottomMargin;
    sheetArea->setGeometry(0, sheetArea->y(), width(), height() - sheetArea->y());
    sheet->resize(sheetArea->viewport()->width(), std::max(needed, sheetArea->height()));
}

QWidget* frmMeasure::blockFor(int line) {
    const auto index = static_cast<std::size_t>(line / kLinesPerBlock);
    if (index < blocks_.size()) return blocks_[index];
    // Block i holds lines 64 i to 64 i + 63 and starts where the first of
    // them does; the boxes keep their positions in the window's twips.
    const int spacing = toolkit::pixelsFromTwips(kLineSpacing);
    auto* block = new QWidget(sheet);
    block->setGeometry(0, line / kLinesPerBlock * kLinesPerBlock * spacing,
                       toolkit::pixelsFromTwips(kClientWidth), kLinesPerBlock * spacing);
    block->show();
    blocks_.push_back(block);
    return block;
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
    fitSheet();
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

void frmMeasure::measureChanged(MeasureColumn source, int line) {
    if (!changeEnabled) return;
    changeEnabled = false;
    toolkit::setBackground(box(source, line), kHighlight);
    writeConversion(source, line);
    changeEnabled = true;
    if (lineChanged) lineChanged(line);
}

measure::LineValues frmMeasure::convert(MeasureColumn source, int line) const {
    const auto read = [this, line](MeasureColumn which) {
        return measure::readMeasure(
            (*columns_[static_cast<std::size_t>(which)])[line]->text().toStdString(),
            numberFormat_);
    };
    switch (source) {
        case MeasureColumn::MM:
            return measure::lineFromMM(read(MeasureColumn::MM), ratio_);
        case MeasureColumn::NScaleI:
            return measure::lineFromNScaleI(read(MeasureColumn::NScaleI), ratio_);
        case MeasureColumn::NScaleM:
            return measure::lineFromNScaleM(read(MeasureColumn::NScaleM), ratio_);
        case MeasureColumn::Feet:
        case MeasureColumn::Inches:
        case MeasureColumn::Label:
            break;
    }
    const double inches = read(MeasureColumn::Inches);
    const double feet = read(MeasureColumn::Feet);
    return measure::lineFromFeetInches(feet, inches, ratio_);
}

void frmMeasure::writeConversion(MeasureColumn source, int line) {
    const measure::LineValues values = convert(source, line);
    lastConversion_ = {line, values};
    for (MeasureColumn other : kNumericColumns)
        if (other != source) toolkit::setBackground(box(other, line), kPlain);
    // Feet and inches are read together, so neither is rewritten when either
    // is the source; every other box of the line takes the converted length.
    if (!isFeetOrInches(source)) {
        const measure::FeetInchesText feetInches =
            measure::writeFeetInches(values.feet, values.inches);
        box(MeasureColumn::Feet, line)->setText(QString::fromStdString(feetInches.feet));
        box(MeasureColumn::Inches, line)->setText(QString::fromStdString(feetInches.inches));
    }
    for (MeasureColumn target : {MeasureColumn::MM, MeasureColumn::NScaleM, MeasureColumn::NScaleI})
        if (target != source) box(target, line)->setText(textOf(valueIn(values, target)));
}

std::optional<MeasureColumn> frmMeasure::sourceOf(int line) const {
    for (MeasureColumn which : kNumericColumns)
        if (toolkit::background((*columns_[static_cast<std::size_t>(which)])[line]) == kHighlight)
            return which;
    return std::nullopt;
}

std::optional<measure::LineValues> frmMeasure::lineValues(int line) const {
    // The line just converted, as its boxes were written, without reading
    // them again.
    if (lastConversion_ && lastConversion_->first == line) return lastConversion_->second;
    const std::optional<MeasureColumn> source = sourceOf(line);
    if (!source) return std::nullopt;
    return convert(*source, line);
}

bool frmMeasure::lineIsBlank(int line) const {
    // A line with a source always shows some text: the source's own, or the
    // other boxes' conversion of it.
    for (const toolkit::BoxArray* boxes : columns_)
        if (!(*boxes)[line]->text().isEmpty()) return false;
    return true;
}

LineState frmMeasure::lineState(int line) const {
    LineState state;
    for (MeasureColumn which : kCreationOrder) {
        const auto index = static_cast<std::size_t>(which);
        state.texts[index] = (*columns_[index])[line]->text();
    }
    state.source = sourceOf(line);
    return state;
}

void frmMeasure::setLine(int line, const LineState& state) {
    if (lastConversion_ && lastConversion_->first == line) lastConversion_.reset();
    const bool wasEnabled = changeEnabled;
    changeEnabled = false;
    for (MeasureColumn which : kCreationOrder) {
        toolkit::LineBox* target = box(which, line);
        const QString& text = state.texts[static_cast<std::size_t>(which)];
        if (target->text() != text) target->setText(text);
    }
    for (MeasureColumn which : kNumericColumns)
        toolkit::setBackground(box(which, line), which == state.source ? kHighlight : kPlain);
    changeEnabled = wasEnabled;
}

void frmMeasure::setScale(double ratio, const QString& name, const QString& caption) {
    ratio_ = ratio;
    scaleName_ = name;
    lblNScaleT->setText(caption);
    for (int line = 0; line < lineCount(); ++line) nameLine(line);
    changeEnabled = false;
    for (int line = 0; line < lineCount(); ++line)
        if (const std::optional<MeasureColumn> source = sourceOf(line))
            writeConversion(*source, line);
    changeEnabled = true;
    if (lineChanged) lineChanged(-1);
}

void frmMeasure::stepToLine(toolkit::BoxArray& boxes, int line, toolkit::Step step) {
    // A page is as many lines as the sheet shows whole: a line's box is one
    // spacing less the gap below it.
    const int spacing = toolkit::pixelsFromTwips(kLineSpacing);
    const int gap = spacing - toolkit::pixelsFromTwips(kLineHeight);
    const int page = std::max(1, (sheetArea->viewport()->height() + gap) / spacing);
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
    }
    if (target < 0 || target >= lineCount() || target == line) return;
    boxes[target]->setFocus(Qt::OtherFocusReason);
}

void frmMeasure::lineKeyPress(int line, int characterCode) {
    if (characterCode != toolkit::kEscapeCode) return;
    // A blank line stays as it is, and nothing is told of a change.
    if (lineIsBlank(line)) return;
    if (aboutToClear) aboutToClear(line);
    changeEnabled = false;
    clearLine(line);
    changeEnabled = true;
    if (lineChanged) lineChanged(line);
}

bool frmMeasure::clearLine(int line) {
    if (lastConversion_ && lastConversion_->first == line) lastConversion_.reset();
    // A line that is already blank is left as it is, which keeps clearing a
    // long sheet quick.
    bool changed = false;
    for (MeasureColumn which : kCreationOrder) {
        toolkit::LineBox* target = box(which, line);
        if (!target->text().isEmpty()) {
            target->setText(QString());
            changed = true;
        }
    }
    for (MeasureColumn which : kNumericColumns) {
        toolkit::LineBox* target = box(which, line);
        changed = changed || toolkit::background(target) == kHighlight;
        toolkit::setBackground(target, kPlain);
    }
    return changed;
}

void frmMeasure::clearAll() {
    if (aboutToClear) aboutToClear(-1);
    changeEnabled = false;
    bool changed = false;
    for (int line = 0; line < lineCount(); ++line) changed = clearLine(line) || changed;
    changeEnabled = true;
    if (changed && lineChanged) lineChanged(-1);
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
        txtDecimal->setText(textOf(*quotient));
}

void frmMeasure::appendLine(double spacing) {
    const int n = lineCount();
    for (MeasureColumn which : kCreationOrder) column(which).create();
    for (MeasureColumn which : kCreationOrder) {
        toolkit::BoxArray& boxes = column(which);
        toolkit::setTopTwips(boxes[n], toolkit::topTwips(boxes[n - 1]) + spacing);
    }
    for (MeasureColumn which : kCreationOrder) {
        toolkit::BoxArray& boxes = column(which);
        toolkit::setLeftTwips(boxes[n], toolkit::leftTwips(boxes[n - 1]));
    }
    nameLine(n);
    joinTabOrder(n);
    for (MeasureColumn which : kCreationOrder) column(which)[n]->show();
    for (MeasureColumn which : kCreationOrder) column(which)[n]->setText(QString());
}

void frmMeasure::addLine() {
    addLines(1);
}

void frmMeasure::addLines(int count) {
    const int n = lineCount();
    count = std::min(count, maxLines_ - n);
    if (count <= 0) return;
    const auto spacing =
        static_cast<float>(toolkit::topTwips(txtFeet[1]) - toolkit::topTwips(txtFeet[0]));

    // The window grows by one line while it fits on the screen; past that it
    // keeps its height and the sheet scrolls.
    QWidget* outer = window();
    const double current = toolkit::outerHeightTwips(outer);
    const double wanted = current + static_cast<double>(spacing) * count;
    double allowed = wanted;
    if (const QScreen* where = outer->screen()) {
        const QRect available = where->availableGeometry();
        const int top = std::max(outer->frameGeometry().top(), available.top());
        allowed = toolkit::twipsFromPixels(available.bottom() + 1 - top);
    }
    double height = std::max(current, std::min(wanted, allowed));
    // Whole lines only, as one click at a time would have grown it.
    if (height != current && height != wanted)
        height = current + spacing * std::floor((height - current) / spacing);
    if (height != current) toolkit::setOuterHeightTwips(outer, height);

    changeEnabled = false;
    for (int added = 0; added < count; ++added) appendLine(spacing);
    changeEnabled = true;

    fitSheet();
    toolkit::scrollIntoView(txtFeet[n + count - 1]);
    if (lineCount() >= maxLines_) cmdAdd->setEnabled(false);
}
