/*
 * Reads the non-blank, trimmed lines of the tips resource file and picks one at random, prefixed
 * by two CRLF line breaks.
 */
#include "extras/Tips.h"
#include "app/Paths.h"
#include <QFile>
#include <QRandomGenerator>

namespace Tips {

QStringList Load()
{
    QFile file(ZoPaths::Resource(QStringLiteral("tips.txt")));
    QStringList tips;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tips;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            tips << line.trimmed();
    return tips;
}

QString Pick(const QStringList &tips)
{
    if (tips.isEmpty())
        return {};
    // QRandomGenerator::bounded(n) yields 0 to n-1, so with three tips the index is 0, 1 or 2.
    return QStringLiteral("\r\n\r\n") + tips.at(QRandomGenerator::global()->bounded(int(tips.size())));
}

} // namespace Tips
