#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// A small INI file. Values come back byte for byte: a value is written plain
// ("key=value", backslashes and all) unless it has surrounding blanks, starts
// with a double quote or holds control bytes; then it is written in double
// quotes where \\, \", \n, \r, \t and \xHH are escapes. A plain value read
// from a file written by hand loses the blanks around it, as in every INI
// reader. Comments, blank lines, lines outside a section and keys the
// program does not know are kept as they are when the file is saved. Text is
// UTF-8; a value that is no valid UTF-8 (an older GBK file) is read as GBK.
// The file is written with permissions 0600 because it holds passwords.
class TIniFile {
public:
    explicit TIniFile(const QString &path);

    QString ReadString(const QString &section, const QString &key, const QString &def = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    QByteArray ReadBytes(const QString &section, const QString &key) const;
    bool Contains(const QString &section, const QString &key) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteBytes(const QString &section, const QString &key, const QByteArray &value);

    // Writes the file; false when it could not be written.
    bool Save() const;
    QString Path() const { return m_path; }

    // The stored form of a value and back; exposed for the tests of the format.
    static QByteArray EncodeValue(const QByteArray &value);
    static QByteArray DecodeValue(const QByteArray &stored);

private:
    // The line of `key` in `section`, or -1.
    int findLine(const QString &section, const QString &key) const;
    void set(const QString &section, const QString &key, const QByteArray &value);

    QString m_path;
    QList<QByteArray> m_lines; // without their line ends
    QByteArray m_lineEnd = "\n";
};
