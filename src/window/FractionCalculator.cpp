#include "window/FractionCalculator.h"

#include "sheet/line.h"
#include "toolkit/controls.h"
#include "window/MeasureLayout.h"
#include "window/SheetColours.h"

#include <QCoreApplication>
#include <QLabel>

using namespace layout;

namespace {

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
    toolkit::setGeometryTwips(made, left, 120, 735, 375);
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
      decimal(box(&handlers_, 2, 5640, QT_TRANSLATE_NOOP("frmMeasure", "Decimal"), fonts, parent)) {
    toolkit::setBackground(decimal, colours.decimal);
    handlers_.change = [this](int index) {
        if (index != 2) update();
    };
    handlers_.focus = [this](int index) {
        selectAll(index == 0 ? numerator : index == 1 ? denominator : decimal);
    };
}

void FractionCalculator::update() {
    decimal->setText(QString());
    const auto read = [](const QLineEdit* box) {
        return measure::readLeadingNumber(box->text().toStdString());
    };
    const double denominatorValue = read(denominator);
    if (const auto quotient = measure::fractionDecimal(read(numerator), denominatorValue))
        decimal->setText(textOf(*quotient, notation_));
}
