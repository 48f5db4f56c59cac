#include "window/FractionCalculator.h"

#include "sheet/line.h"
#include "toolkit/controls.h"
#include "window/MeasureLayout.h"
#include "window/SheetColours.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

using namespace layout;

namespace {

// The fraction boxes' width, and where the result's box starts.
constexpr double kFractionBoxWidth = 735;
constexpr double kDecimalLeft = 5640;
// The result's box at its widest: ":Decimal" then ends a gap before "Clear
// All", which starts at 9960.
constexpr double kDecimalWidest = 9960 - 120 - kDecimalLabel.width - kDecimalLeft;

// A caption of the calculator; its words are translated as the measure
// area's, where the calculator stands.
QLabel* label(const char* caption, const LabelPlace& place, const ControlFonts& fonts,
              const SheetColours& colours, QWidget* parent) {
    return makeLabel(QCoreApplication::translate("frmMeasure", caption), place, fonts, colours,
                     parent);
}

toolkit::LineBox* box(const toolkit::BoxHandlers* handlers, int index, double left,
                      const char* name, const ControlFonts& fonts, QWidget* parent) {
    auto* made = new toolkit::LineBox(handlers, index, parent);
    toolkit::setGeometryTwips(made, left, 120, kFractionBoxWidth, 375);
    made->setAlignment(Qt::AlignCenter);
    made->setFont(fonts(Weight::Regular));
    made->setAccessibleName(QCoreApplication::translate("frmMeasure", name));
    return made;
}

// A result with three decimals, written with the user's decimal sign.
QString textOf(double value, const measure::NumberFormat& local) {
    return QString::fromStdString(sheet::localDecimal(measure::Round3Dec(value), local));
}

// Selects the whole text, so that the next keystroke replaces it.
void selectAll(QLineEdit* target) {
    toolkit::setSelection(target, 0, static_cast<int>(target->text().size()));
}

}  // namespace

FractionCalculator::FractionCalculator(QWidget* parent, const ControlFonts& fonts,
                                       const SheetColours& colours,
                                       const measure::NumberFormat& notation)
    : notation_(notation),
      fractionLabel(label(QT_TRANSLATE_NOOP("frmMeasure", "Fraction:"), kFractionLabel, fonts,
                          colours, parent)),
      divideLabel(
          label(QT_TRANSLATE_NOOP("frmMeasure", "/"), kDivideLabel, fonts, colours, parent)),
      equalLabel(label(QT_TRANSLATE_NOOP("frmMeasure", "="), kEqualLabel, fonts, colours, parent)),
      decimalLabel(label(QT_TRANSLATE_NOOP("frmMeasure", ":Decimal"), kDecimalLabel, fonts, colours,
                         parent)),
      numerator(
          box(&handlers_, 0, 3480, QT_TRANSLATE_NOOP("frmMeasure", "Numerator"), fonts, parent)),
      denominator(
          box(&handlers_, 1, 4440, QT_TRANSLATE_NOOP("frmMeasure", "Denominator"), fonts, parent)),
      decimal(box(&handlers_, 2, kDecimalLeft, QT_TRANSLATE_NOOP("frmMeasure", "Decimal"), fonts,
                  parent)) {
    toolkit::setBackground(decimal, colours.decimal);
    handlers_.change = [this](int index) {
        if (index != 2)
            update();
        else
            fitDecimal();
    };
    handlers_.focus = [this](int index) {
        selectAll(index == 0 ? numerator : index == 1 ? denominator : decimal);
    };
}

void FractionCalculator::update() {
    // Read as a line box reads its text: a text that is no number counts as
    // 0, and its box says so.
    const auto read = [this](toolkit::LineBox* box) {
        const std::string text = box->text().toStdString();
        const std::optional<double> number = measure::readNumber(text, notation_);
        const bool unreadable = !number && !measure::isBlankText(text);
        box->setWarning(unreadable
                            ? QCoreApplication::translate("frmMeasure", "Not a number; counts as 0")
                            : QString());
        return number.value_or(0);
    };
    const double denominatorValue = read(denominator);
    const std::optional<double> quotient =
        measure::fractionDecimal(read(numerator), denominatorValue);
    decimal->setText(quotient ? textOf(*quotient, notation_) : QString());
}

void FractionCalculator::fitDecimal() {
    // The box keeps its place and size while its text fits, and otherwise
    // grows to the right, as far as the buttons leave room; ":Decimal" moves
    // along beside it.
    QStyleOptionFrame frame;
    frame.initFrom(decimal);
    frame.lineWidth = decimal->hasFrame() ? decimal->style()->pixelMetric(
                                                QStyle::PM_DefaultFrameWidth, &frame, decimal)
                                          : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents =
        decimal->style()->subElementRect(QStyle::SE_LineEditContents, &frame, decimal);
    const QMargins margins = decimal->textMargins();
    const QFontMetrics metrics = decimal->fontMetrics();
    // QLineEdit draws its text 2 pixels in from each side of its contents
    // and scrolls it unless the text, a pixel for the cursor and the
    // bearings fit between them.
    constexpr int kTextMargin = 2;
    const int text = metrics.horizontalAdvance(decimal->text()) + 1 +
                     std::max(0, -metrics.minLeftBearing()) +
                     std::max(0, -metrics.minRightBearing());
    const int chrome =
        decimal->width() - contents.width() + margins.left() + margins.right() + 2 * kTextMargin;
    const QRect design = toolkit::rectFromTwips(kDecimalLeft, 120, kFractionBoxWidth, 375);
    const int widest = toolkit::pixelsFromTwips(kDecimalWidest);
    const int width = std::clamp(text + chrome, design.width(), std::max(design.width(), widest));
    if (width != decimal->width()) decimal->resize(width, decimal->height());
    const int labelLeft = toolkit::pixelsFromTwips(kDecimalLabel.left) + width - design.width();
    if (decimalLabel->x() != labelLeft) decimalLabel->move(labelLeft, decimalLabel->y());
}
