/*
 * Parses and writes strings of the form Key=Value;. The constructor walks the text once into an
 * ordered list of pairs. Value and Contains scan that list case-insensitively, and Set replaces
 * the first match in place or appends a new pair. ToString quotes a value whenever reading it back
 * would otherwise change it. LocalFile builds a string for an SQLite file through Set and
 * ToString.
 */
#include "data/ConnectionString.h"

TConnectionString::TConnectionString(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        // With no '=' left, the rest of the text is ignored; for example "a=1;junk" keeps only a.
        const int eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        // The key is trimmed on both sides, while only leading spaces are skipped before the
        // value.
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        // In a quoted value a doubled quote stands for one quote, and anything after the closing
        // quote up to the next ';' is dropped; for example x="a""b" c;y=1 gives x = a"b and y = 1.
        if (i < n && text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // An unterminated quote takes the rest of the text as the value.
                value += text[i++];
            }
            const int semi = text.indexOf(u';', i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = text.indexOf(u';', i);
            // An unquoted value runs to the next ';', or to the end when mid gets -1, and is
            // trimmed.
            value = text.mid(i, semi < 0 ? -1 : semi - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // A pair with an empty key such as "=v" is dropped; duplicate keys are all kept, and Value
        // and Set act on the first of them.
        if (!key.isEmpty())
            m_items.append({key, value});
    }
}

QString TConnectionString::Value(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    return {};
}

bool TConnectionString::Contains(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TConnectionString::Set(const QString &key, const QString &value)
{
    for (auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    m_items.append({key, value});
}

QString TConnectionString::ToString() const
{
    QString out;
    for (const auto &item : m_items) {
        QString v = item.second;
        // Leading or trailing spaces also force quotes, since unquoted values are trimmed on
        // reading; for example " a" is written as " a" inside double quotes.
        if (v.contains(u';') || v.contains(u'"') || v != v.trimmed())
            v = u'"' + QString(v).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        // Every pair ends with ';', the last one included.
        out += item.first + u'=' + v + u';';
    }
    return out;
}

QString TConnectionString::LocalFile(const QString &path)
{
    TConnectionString cs;
    cs.Set(QStringLiteral("Provider"), QStringLiteral("SQLite"));
    cs.Set(QStringLiteral("Data Source"), path);
    return cs.ToString();
}
