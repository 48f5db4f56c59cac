#include "window/TypingHint.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The text as a message quotes it: on one line, and short.
QString quoted(const QString& text) {
    constexpr qsizetype kLongest = 40;
    QString shown;
    for (const QChar c : text) shown += c.isPrint() ? c : QChar(u' ');
    if (shown.size() > kLongest) shown = shown.left(kLongest - 1) + u'…';
    return shown;
}

}  // namespace

QString unreadableText(const QString& column, bool feetOrInches, const QString& text,
                       const measure::NumberFormat& typedIn) {
    const QString decimal = QString::fromStdString(typedIn.decimal);
    const QString other = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    QStringList advice;
    static const QRegularExpression feetAndInchesMarks(
        QStringLiteral("['\"′″]|\\b(ft|feet|foot|in|inch|inches)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (feetOrInches && text.contains(feetAndInchesMarks))
        advice << QCoreApplication::translate("TypingHint",
                                              "type feet in Feet and inches in Inches");
    if (text.contains(u'/'))
        advice << QCoreApplication::translate("TypingHint",
                                              "the fraction calculator turns 1/2 into %1")
                      .arg(u'0' + decimal + u'5');
    if (advice.isEmpty()) {
        QString swapped = text;
        swapped.replace(other, decimal);
        if (text.contains(other) && measure::readNumber(swapped.toStdString(), typedIn))
            advice << QCoreApplication::translate("TypingHint",
                                                  "the decimal sign here is %1, as in %2")
                          .arg(decimal, QStringLiteral("1") + decimal + u'5');
        else if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            advice << QCoreApplication::translate("TypingHint",
                                                  "type the number alone, without a unit");
        else
            advice << QCoreApplication::translate("TypingHint", "type one number, such as %1")
                          .arg(QStringLiteral("25") + decimal + u'4');
    }
    QString said = advice.join(QStringLiteral("; "));
    if (!said.isEmpty()) said[0] = said[0].toUpper();
    //: The box's name, its text, and what to type instead.
    return QCoreApplication::translate("TypingHint", "%1: '%2' is not a number and counts as 0. %3")
        .arg(column, quoted(text), said);
}
