/*
 * Stores the column layout of a grid as text in the syscols table, keyed by F02 with the text in
 * F06. Text writes one "Name=TrueWidth" line per column, Apply reads such text back into
 * visibility, widths and column order, and Load and Save move the text to and from the database.
 */
#include "app/GridLayout.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include <QRegularExpression>
#include <QSqlQuery>

namespace GridLayout {

// Visibility and width run together with no separator; a visible column of width 120 named Code
// gives "Code=True120".
QString Text(const RLayoutColumns &columns)
{
    QString text;
    for (const RLayoutColumn &c : columns)
        text += c.FieldName + u'=' + (c.Visible ? QStringLiteral("True") : QStringLiteral("False")) + QString::number(c.Width) +
                QStringLiteral("\r\n");
    return text;
}

namespace {

struct Line {
    QString name;
    QString value;
};

// Accepts CRLF, LF or CR line ends and drops empty lines; a line without '=' becomes a name with
// an empty value.
QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
        const int eq = int(raw.indexOf(u'='));
        lines.append(eq < 0 ? Line{raw, QString()} : Line{raw.left(eq), raw.mid(eq + 1)});
    }
    return lines;
}

// Field names match case-insensitively, as in Apply.
int indexOfColumn(const RLayoutColumns &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void Apply(RLayoutColumns &columns, const QString &text, bool hideMissing)
{
    const QList<Line> lines = splitLines(text);
    // A column absent from the text keeps its visibility and width, unless hideMissing is set and
    // the text is not empty; an empty text never hides anything.
    for (RLayoutColumn &c : columns) {
        auto line =
            std::find_if(lines.begin(), lines.end(), [&](const Line &l) { return l.name.compare(c.FieldName, Qt::CaseInsensitive) == 0; });
        if (line == lines.end()) {
            if (hideMissing && !text.isEmpty())
                c.Visible = false;
            continue;
        }
        c.Visible = line->value.contains(QStringLiteral("True"));
        QString width = line->value;
        // "True120" loses "True" and leaves "120", which parses to width 120.
        width.remove(QStringLiteral("True"), Qt::CaseInsensitive).remove(QStringLiteral("False"), Qt::CaseInsensitive);
        bool ok = false;
        const int w = width.trimmed().toInt(&ok);
        // A width that does not parse, or is negative, ends Apply at once, leaving the later
        // columns and the order untouched.
        if (!ok || w < 0)
            return;
        c.Width = w;
    }
    // Move the named columns to their stored places, from the last line to the first.
    for (int pos = int(lines.size()) - 1; pos >= 0; --pos) {
        const int from = indexOfColumn(columns, lines[pos].name);
        if (from < 0)
            continue;
        // Each found column moves to the index of its line, so a line index past the last column
        // ends the reordering.
        if (pos >= columns.size())
            return;
        columns.move(from, pos);
    }
}

QString Load(int key)
{
    const QVariant v = QueryValue(QStringLiteral("select F06 from syscols where F02=:KeyId"), {DBParam(QStringLiteral("KeyId"), key)});
    // A missing row or a NULL F06 both give an empty string.
    return v.isNull() ? QString() : v.toString();
}

bool Save(int key, const QString &text)
{
    TDatabase &db = AppDatabase();
    QSqlQuery q = db.Select(QStringLiteral("select 1 from syscols where F02=:Id"), {DBParam(QStringLiteral("Id"), key)});
    // Counting the rows decides between update and insert: exactly one row is updated, and zero or
    // several rows lead to an insert.
    int rows = 0;
    while (q.next())
        ++rows;
    if (rows == 1)
        return db.ExecSQL(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                          {DBParam(QStringLiteral("Value"), text), DBParam(QStringLiteral("KeyId"), key)}) == 1;
    return db.ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                      {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("S"), text)}) == 1;
}

} // namespace GridLayout
