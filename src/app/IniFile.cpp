/*
 * Reads a whole INI file into a list of raw lines and answers lookups by scanning that list for a
 * section header and then a key, both matched case-insensitively. Writes replace the line of an
 * existing key or insert a new one, so every other line stays untouched. Values are stored with
 * EncodeValue and read with DecodeValue, and Save joins the lines with the file's own line end and
 * replaces the file as a whole.
 */
#include "app/IniFile.h"
#include "app/Gbk.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Bytes of 0x80 and above are not control bytes, so UTF-8 or GBK text stays plain.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Strips only spaces and tabs, unlike QByteArray::trimmed, so other control bytes at the ends
// survive.
QByteArray withoutBlanks(const QByteArray &text)
{
    int from = 0, to = int(text.size());
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// A line as the parser sees it: a byte-order mark at the start of the file is no part of it.
QByteArray content(const QByteArray &line, bool first) { return first && line.startsWith("\xEF\xBB\xBF") ? line.mid(3) : line; }

// "[db]" and " [ db ] " both give "db"; "[]" gives an empty name.
bool sectionName(const QByteArray &line, QString *name)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    *name = QString::fromUtf8(t.mid(1, t.size() - 2).trimmed());
    return true;
}

// The value is every byte after the first '=', blanks included; DecodeValue decides what to strip.
// "Port = 5432 " gives key "Port" and stored " 5432 ".
bool keyAndValue(const QByteArray &line, QString *key, QByteArray *stored)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#') || t.startsWith('['))
        return false;
    const int eq = int(line.indexOf('='));
    if (eq < 0)
        return false;
    *key = QString::fromUtf8(line.left(eq).trimmed());
    *stored = line.mid(eq + 1);
    return true;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The inside of a quoted value; false when `text` is not one quoted value from end to end.
bool unquoted(const QByteArray &text, QByteArray *out)
{
    // The loop stops at the first unescaped quote and succeeds only when that quote is the final
    // byte.
    if (text.size() < 2 || !text.startsWith('"'))
        return false;
    out->clear();
    for (int i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            return i == text.size() - 1;
        // A backslash whose next byte is the final quote is kept literally: "a\" (four bytes)
        // decodes to a followed by a backslash.
        if (c != '\\' || i + 1 >= text.size() - 1) {
            out->append(c);
            continue;
        }
        const char n = text[i + 1];
        // The two hex digits are looked up ahead of time but used only for \x.
        const int hi = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        const int lo = i + 3 < text.size() ? hexDigit(text[i + 3]) : -1;
        if (n == '\\' || n == '"')
            out->append(n);
        else if (n == 'n')
            out->append('\n');
        else if (n == 'r')
            out->append('\r');
        else if (n == 't')
            out->append('\t');
        else if (n == 'x' && hi >= 0 && lo >= 0) {
            // \x41 yields byte 0x41; the extra 2 skips both digits and the ++i below skips the
            // 'x'.
            out->append(char(hi * 16 + lo));
            i += 2;
        } else {
            out->append(c); // not an escape: the backslash stands for itself
            continue;
        }
        // Skips the escape letter that has just been consumed.
        ++i;
    }
    // No closing quote: DecodeValue falls back to the text as stored.
    return false;
}

} // namespace

QByteArray TIniFile::EncodeValue(const QByteArray &value)
{
    // "a b" stays plain; " a" becomes "\" a\"" because a plain value would lose its leading blank
    // on reading.
    const bool plain = value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back()) && value.front() != '"' &&
                                           std::none_of(value.begin(), value.end(), isControl));
    if (plain)
        return value;
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"')
            out += '\\' + QByteArray(1, c);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (isControl(c))
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out + '"';
}

QByteArray TIniFile::DecodeValue(const QByteArray &stored)
{
    // Surrounding blanks are removed before the quote check, so a quoted value may be indented.
    const QByteArray text = withoutBlanks(stored);
    QByteArray inner;
    return unquoted(text, &inner) ? inner : text;
}

// A file that cannot be opened leaves no lines, so reads return their defaults and Save creates
// the file.
TIniFile::TIniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = f.readAll();
    // Only the first line end is examined; a first line that is empty (break at index 0) keeps
    // "\n".
    const int firstBreak = int(text.indexOf('\n'));
    if (firstBreak > 0 && text[firstBreak - 1] == '\r')
        m_lineEnd = "\r\n";
    // Splitting "a\nb\n" gives "a", "b" and an empty item, which the removal below drops.
    m_lines = text.split('\n');
    if (text.endsWith('\n'))
        m_lines.removeLast(); // the final line end starts no line
    // Each line loses its own CR, so files with mixed line ends still parse.
    for (QByteArray &line : m_lines)
        if (line.endsWith('\r'))
            line.chop(1);
}

int TIniFile::findLine(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray line = content(m_lines[i], i == 0);
        QString name;
        QByteArray stored;
        // Every header resets inSection, so a section that appears twice is searched in both
        // places; the first matching key wins.
        if (sectionName(line, &name))
            inSection = sameName(name, section);
        else if (inSection && keyAndValue(line, &name, &stored) && sameName(name, key))
            return i;
    }
    return -1;
}

void TIniFile::set(const QString &section, const QString &key, const QByteArray &value)
{
    // The key is written as given, and only the value is encoded.
    const QByteArray line = key.toUtf8() + '=' + EncodeValue(value);
    const int existing = findLine(section, key);
    if (existing >= 0) {
        m_lines[existing] = line;
        return;
    }
    // A new key goes after the last key of its section, so that the comments
    // heading the next section stay with it.
    int insertAt = -1;
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray text = content(m_lines[i], i == 0);
        QString name;
        QByteArray stored;
        if (sectionName(text, &name)) {
            inSection = sameName(name, section);
            // The first matching header is a fallback, used when the section has no keys yet.
            if (inSection && insertAt < 0)
                insertAt = i + 1;
        } else if (inSection && keyAndValue(text, &name, &stored)) {
            insertAt = i + 1;
        }
    }
    if (insertAt >= 0) {
        m_lines.insert(insertAt, line);
        return;
    }
    // A new section is set off by a blank line unless the file is empty or already ends with a
    // blank line.
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QByteArray());
    m_lines.append('[' + section.toUtf8() + ']');
    m_lines.append(line);
}

bool TIniFile::Contains(const QString &section, const QString &key) const { return findLine(section, key) >= 0; }

QByteArray TIniFile::ReadBytes(const QString &section, const QString &key) const
{
    const int i = findLine(section, key);
    QString name;
    QByteArray stored;
    if (i < 0 || !keyAndValue(content(m_lines[i], i == 0), &name, &stored))
        return QByteArray();
    return DecodeValue(stored);
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // The Contains check lets a key that is present but empty give "" instead of def.
    if (!Contains(section, key))
        return def;
    const QByteArray bytes = ReadBytes(section, key);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The fallback works per value, so a file mixing UTF-8 and GBK values reads correctly.
    return utf8.hasError() ? Gbk::Decode(bytes) : text;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    if (!Contains(section, key))
        return def;
    bool ok = false;
    // Text that does not parse as an integer, such as "yes", gives def.
    const int n = ReadBytes(section, key).trimmed().toInt(&ok);
    return ok ? n : def;
}

// Any nonzero integer reads as true.
bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const { return ReadInteger(section, key, def ? 1 : 0) != 0; }

// Values are always written as UTF-8, even into an older GBK file.
void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) { set(section, key, value.toUtf8()); }
void TIniFile::WriteInteger(const QString &section, const QString &key, int value) { set(section, key, QByteArray::number(value)); }
void TIniFile::WriteBool(const QString &section, const QString &key, bool value) { set(section, key, value ? "1" : "0"); }
void TIniFile::WriteBytes(const QString &section, const QString &key, const QByteArray &value) { set(section, key, value); }

bool TIniFile::Save() const
{
    QByteArray out;
    for (const QByteArray &line : m_lines)
        out += line + m_lineEnd;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Permissions are set on the temporary file before the secrets are written, and on the final
    // path after the rename.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(out);
    return f.commit() && QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}
