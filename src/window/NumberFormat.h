// How the user's locale writes numbers, as the measure arithmetic reads them,
// and how its spreadsheets write a .csv.
#pragma once

#include "measure/measure.h"
#include "sheet/dialect.h"

#include <QLocale>

// The locale's decimal and group separators.
inline measure::NumberFormat numberFormatOf(const QLocale& locale) {
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

// The dialect a spreadsheet under this locale opens a .csv in, and so the one
// a new sheet is saved in: where the decimal sign is a comma (German, French)
// the spreadsheet reads numbers only with a decimal comma and cells split at
// semicolons; elsewhere commas and points.
inline sheet::Dialect dialectOf(const QLocale& locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? sheet::kSemicolonDialect
                                                        : sheet::kCommaDialect;
}
