// What a sheet file's fault says, in the user's language: the words the
// sheet library leaves to the caller (sheet::Fault), made here where the
// language is known. Under no translation it is sheet::englishMessage's text,
// character for character.
#pragma once

#include "sheet/fault.h"

#include <QString>

QString faultText(const sheet::Fault& fault);
// What is wrong alone, without the file and line before it.
QString faultWhat(const sheet::Fault& fault);
// Why a save to the file named fileName failed: "layout.csv could not be
// saved: No space left on device." or, for a line no reader would take back,
// "layout.csv could not be saved: line 2: Feet is '3/4', not a number."
QString saveFaultText(const QString& fileName, const sheet::Fault& fault);
