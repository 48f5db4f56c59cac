// How the user's locale writes numbers, as the measure arithmetic reads them.
#pragma once

#include "measure/measure.h"

#include <QLocale>

// The locale's decimal and group separators.
inline measure::NumberFormat numberFormatOf(const QLocale& locale) {
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}
