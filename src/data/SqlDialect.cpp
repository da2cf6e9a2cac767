/*
 * Implements the SQL that differs between the SQLite and PostgreSQL back ends: date literals, the
 * server's current time, month differences, parameter conversion, error classification and a
 * per-table advisory lock. It also holds the ZoDate helpers that read stored date-times.
 * ForProvider picks the dialect by provider name. Stored date-times are read first by a
 * fixed-position parser, with Qt's general parsing used only for text in other forms.
 */
#include "data/SqlDialect.h"

// Puts a backslash before each backslash, % and _, so "50%_a" becomes "50\%\_a". The result
// matches literally only in a LIKE that uses backslash as its escape character.
QString TSqlDialect::EscapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

// Any name other than SQLite in any case, an empty one included, gives the PostgreSQL dialect.
std::unique_ptr<TSqlDialect> TSqlDialect::ForProvider(const QString &provider)
{
    if (provider.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        return std::make_unique<TSqliteDialect>();
    return std::make_unique<TPostgresDialect>();
}

// SQLite keeps date-times as "yyyy-mm-dd hh:nn:ss" text, so a date literal
// carries midnight to compare correctly with them.
QString TSqliteDialect::DateLiteral(const QDate &date) const
{
    return u'\'' + date.toString(ZoDate::DateFormat()) + QStringLiteral(" 00:00:00'");
}

QString TSqliteDialect::ServerNowSql() const { return QStringLiteral("select datetime('now','localtime')"); }

// %1 and %2 are SQL expressions inserted verbatim. The result counts calendar month boundaries,
// not elapsed time: from the last day of one month to the first day of the next gives (0)*12 + 1 =
// 1.
QString TSqliteDialect::MonthDiff(const QString &from, const QString &to) const
{
    return QStringLiteral("((cast(strftime('%Y',%2) as integer)-cast(strftime('%Y',%1) as integer))*12"
                          "+cast(strftime('%m',%2) as integer)-cast(strftime('%m',%1) as integer))")
        .arg(from, to);
}

// Dates and date-times are sent as text in the stored format; a bare date gets " 00:00:00" so that
// it compares equal to a stored midnight. A null date becomes a null string, and a bool becomes 1
// or 0.
QVariant TSqliteDialect::BindValue(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toDateTime().toString(ZoDate::DateTimeFormat()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(value.toDate().toString(ZoDate::DateFormat()) + QStringLiteral(" 00:00:00"));
    case QMetaType::Bool:
        return value.isNull() ? value : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

// Both the driver's native codes and the message text are checked, so either form of reporting is
// recognised.
bool TSqliteDialect::IsDuplicateKey(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    return code == QStringLiteral("1555") || code == QStringLiteral("2067") || code == QStringLiteral("19") ||
           error.databaseText().contains(QStringLiteral("UNIQUE constraint failed"));
}

bool TSqliteDialect::IsReadOnly(const QSqlError &error) const
{
    // SQLITE_READONLY and its extended codes.
    bool ok = false;
    // An extended SQLite code keeps its primary code in the low byte, so masking with 0xff also
    // accepts the extended read-only codes.
    const int code = error.nativeErrorCode().toInt(&ok);
    return (ok && (code & 0xff) == 8) || error.databaseText().contains(QStringLiteral("readonly database"));
}

// No time part is added, unlike SQLite's literal, because the text form of the stored time does
// not matter for this back end.
QString TPostgresDialect::DateLiteral(const QDate &date) const { return u'\'' + date.toString(ZoDate::DateFormat()) + u'\''; }

QString TPostgresDialect::ServerNowSql() const { return QStringLiteral("select localtimestamp(0)"); }

QString TPostgresDialect::MonthDiff(const QString &from, const QString &to) const
{
    // The casts let a bound parameter or a quoted literal stand for either date.
    return QStringLiteral("((extract(year from cast(%2 as timestamp))-extract(year from cast(%1 as timestamp)))*12"
                          "+extract(month from cast(%2 as timestamp))-extract(month from cast(%1 as timestamp)))")
        .arg(from, to);
}

// A date here is bound as the plain date text, with no midnight added.
QVariant TPostgresDialect::BindValue(const QVariant &value) const
{
    // Timestamps go as plain local text: the driver would otherwise attach a time zone.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toDateTime().toString(ZoDate::DateTimeFormat()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toDate().toString(ZoDate::DateFormat()));
    default:
        return value;
    }
}

bool TPostgresDialect::IsDuplicateKey(const QSqlError &error) const { return error.nativeErrorCode() == QStringLiteral("23505"); }

bool TPostgresDialect::IsReadOnly(const QSqlError &error) const
{
    return error.nativeErrorCode() == QStringLiteral("25006"); // read_only_sql_transaction
}

// Hashes the UTF-8 bytes of the prefixed, lowercased table name, so "Assets" and "assets" share
// one lock. The unsigned hash is cast to qint64 because the lock takes a signed 64-bit key, which
// may come out negative. pg_advisory_xact_lock holds the lock until the transaction ends.
QString TPostgresDialect::KeyLockSql(const QString &table) const
{
    // FNV-1a over a name of our own, so that the number is the same in every
    // program that shares the database and unlikely to meet another application's locks.
    quint64 hash = 14695981039346656037ULL;
    for (const char c : (QStringLiteral("zokamo.keys.") + table.toLower()).toUtf8()) {
        hash ^= quint8(c);
        hash *= 1099511628211ULL;
    }
    return QStringLiteral("select pg_advisory_xact_lock(%1)").arg(qint64(hash));
}

namespace ZoDate {

// Accepts only the exact shapes "yyyy-MM-dd" (10 characters) and "yyyy-MM-dd hh:mm:ss" (19).
// Separators sit at positions 4 and 7 ('-'), 10 (' '), and 13 and 16 (':'). The digits collect
// into digits[]: 0–3 are the year, 4–5 the month, 6–7 the day and 8–13 the time. A 10-character
// text gets midnight. An impossible value such as month 13 is still written to *date and *time,
// and false is returned.
bool ParseStored(QStringView text, QDate *date, QTime *time)
{
    const qsizetype n = text.size();
    if (n != 10 && n != 19)
        return false;
    int digits[14] = {};
    int k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (separator) {
            const char16_t want = i == 10 ? u' ' : (i < 10 ? u'-' : u':');
            if (c != want)
                return false;
        } else if (c >= u'0' && c <= u'9') {
            digits[k++] = c - u'0';
        } else {
            return false;
        }
    }
    auto number = [&](int from, int count) {
        int v = 0;
        for (int j = from; j < from + count; ++j)
            v = v * 10 + digits[j];
        return v;
    };
    *date = QDate(number(0, 4), number(4, 2), number(6, 2));
    *time = n == 19 ? QTime(number(8, 2), number(10, 2), number(12, 2)) : QTime(0, 0);
    return date->isValid() && time->isValid();
}

// The forms the back ends store, read without the general parser: it costs more than the rest of a row.
static QDateTime parseStored(const QString &text)
{
    QDate date;
    QTime time;
    return ParseStored(text, &date, &time) ? QDateTime(date, time) : QDateTime();
}

// Tries, in order: an invalid value gives an invalid result, a QDateTime is returned as is, a
// QDate gets midnight, and text goes to the fixed-position parser. After that, a 'T' becomes a
// space and everything from the first '.' on is cut, so "…T08:30:00.123" is read as "… 08:30:00".
// As a last resort, the first 10 characters are read as a date at midnight.
QDateTime Parse(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    if (const QDateTime quick = parseStored(text); quick.isValid())
        return quick;
    text.replace(u'T', u' ');
    const int dot = text.indexOf(u'.');
    if (dot > 0)
        text.truncate(dot);
    QDateTime dt = QDateTime::fromString(text, DateTimeFormat());
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), DateFormat());
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

void Split(const QVariant &value, QDate *date, QTime *time)
{
    // The fast path takes only a non-null string. Anything else, or a string it rejects, goes to
    // Parse, which overwrites whatever ParseStored may have written.
    if (value.typeId() == QMetaType::QString && !value.isNull() && ParseStored(value.toString(), date, time))
        return;
    const QDateTime dt = Parse(value);
    *date = dt.date();
    *time = dt.time();
}

QString Text(const QDateTime &value)
{
    // A time of exactly midnight is written as the date alone, so it reads back the same as a bare
    // date.
    return value.time() == QTime(0, 0) ? value.toString(DateFormat()) : value.toString(DateTimeFormat());
}

// For text, "true" in any case, a lowercase "t", or any text that converts to a non-zero integer
// counts as true; "yes" gives 0 and so false. Other types use QVariant::toBool.
bool ToBool(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("t") || s.toInt() != 0;
    }
    return value.toBool();
}
} // namespace ZoDate
