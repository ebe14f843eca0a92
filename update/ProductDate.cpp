/*
 * Turns date text into a day count with a fractional-day type. The month comes from the first
 * three letters, the day from the characters before the first comma, and the year from the last
 * four characters. ReadWholeNumber reads the day and the year strictly and throws EConvertError on
 * anything else.
 */
#include "update/ProductDate.h"

#include <QDate>

#include "calc/Exceptions.h"

namespace tenvara {

namespace {

// A whole number as a user would type it: leading blanks, an optional sign, then digits only.
int ReadWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') ++i;
    bool ok = false;
    const QString digits = text.mid(i);
    const int value = digits.toInt(&ok, 10);
    const bool signOrDigitFirst =
        !digits.isEmpty() &&
        (digits.at(0).isDigit() || digits.at(0) == u'+' || digits.at(0) == u'-');
    // The extra checks refuse text like "1 " or "x1": the first character after the leading blanks
    // must be a sign or a digit, and no blank may follow.
    if (!ok || !signOrDigitFirst || digits.contains(u' '))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid whole number").arg(text).toStdString());
    return value;
}

int MonthOf(const QString& text) {
    static const QString months = QStringLiteral("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
    QString key = text.left(3);
    for (QChar& c : key)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    if (key.isEmpty()) return 0;
    // "APR" is found at index 9, so position is 10 and (10 + 2) / 3 gives 4. An unknown name gives
    // position 0 and month 0, which QDate then rejects.
    const qsizetype position = months.indexOf(key) + 1;  // 0 when absent
    return static_cast<int>((position + 2) / 3);
}

}  // namespace

double ReadDfsDate(const QString& text) {
    const int month = MonthOf(text);
    const qsizetype comma = text.indexOf(u',');
    // "April 9, 2004": the comma is at 7, so mid(5, 2) gives " 9", and the leading blank is
    // skipped. With the comma at 0 the text is empty and reading it throws.
    const QString dayText =
        comma < 0 ? QString() : text.mid(qMax<qsizetype>(0, comma - 2), comma < 2 ? comma : 2);
    const int day = ReadWholeNumber(dayText);
    const int year = ReadWholeNumber(text.right(4));

    const QDate date(year, month, day);
    // QDate accepts years outside 1 to 9999, so the range is checked here.
    if (year < 1 || year > 9999 || !date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
    // 30 December 1899 is day 0, so 1 January 1900 gives 2.0.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

}  // namespace tenvara
