#pragma once
#include "data/Exceptions.h"
#include "data/Field.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

// Typed values read from what the user typed, with the messages every entry
// field shows (EConvertError): the typed editors and the batch update use
// these, one function per conversion.
namespace ValueText {
// Empty text reads as 0; otherwise "\"%s\" 不是有效的数字." for text that is no number.
double ToNumber(const QString &text);
// Empty text reads as 0; otherwise "\"%s\" 不是有效的整数." for text that is no integer.
qint64 ToInteger(const QString &text);
// "yyyy-m-d" (one or two digits for month and day), invalid otherwise.
QDate ParseDate(const QString &text);
// "yyyy-m-d h:m:s", "yyyy-m-d h:m" or a date at midnight, invalid otherwise.
QDateTime ParseDateTime(const QString &text);
// Empty text reads as Null (an invalid QVariant), otherwise a QDate, respectively
// a QDateTime; "\"%s\" 不是有效的日期." for text that is no such value.
QVariant ToDate(const QString &text);
// The date message for `text`.
EConvertError DateError(const QString &text);
QVariant ToDateTime(const QString &text);
// The text as a value for a field of `kind`: Null when it is blank, money
// kept as its exact decimal text, other texts as they are.
QVariant ToFieldValue(TFieldKind kind, const QString &text);
} // namespace ValueText
