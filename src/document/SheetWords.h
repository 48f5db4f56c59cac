// The sheet's words (sheet/words.h) in the user's language, as the installed
// translations give them: the one way the window and the document name a
// field of the sheet.
#pragma once

#include "sheet/words.h"

#include <QCoreApplication>
#include <QString>

inline QString sheetWord(sheet::Field field, sheet::WordUse use) {
    const sheet::Word word = sheet::wordOf(field, use);
    if (word.context == nullptr) return {};
    return QCoreApplication::translate(word.context, word.english, word.disambiguation);
}

inline QString sheetWord(MeasureColumn column, sheet::WordUse use) {
    return sheetWord(sheet::fieldOf(column), use);
}
