/*
 * Lists the help pages of a folder with their titles and searches their text. List reads each .htm
 * and .html file to take its title, then orders the pages. Search walks List's result, strips each
 * page's markup with plainText and keeps the pages that contain every query word. Pages are read
 * from disk again on each call.
 */
#include "extras/HelpPages.h"
#include "app/Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace HelpPages {

namespace {
QString readPage(const QString &path)
{
    QFile f(path);
    // A page that cannot be opened reads as empty text, so its title falls back to the file name
    // and Search can match it only through that name.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString titleOf(const QString &html, const QString &path)
{
    // The lazy match takes the first title, even when it spans line breaks.
    static const QRegularExpression title(u"<title>(.*?)</title>"_s,
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString t = title.match(html).captured(1).trimmed();
    return t.isEmpty() ? QFileInfo(path).completeBaseName() : t;
}

QString plainText(const QString &html)
{
    static const QRegularExpression head(u"<head.*?</head>"_s,
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Block elements separate words; inline ones (<b>, <a>, ...) sit inside them.
    static const QRegularExpression block(u"</?(p|br|li|ul|ol|h[1-6]|div|tr|td|th|table|dt|dd|pre)\\b[^>]*>"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    QString text = html;
    // The head goes first, so its title and scripts leave no text behind; Search appends the title
    // itself. Block tags become spaces so "a</p><p>b" does not join into "ab", and then every
    // remaining tag is removed.
    text.remove(head).replace(block, u" "_s).remove(tag);
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    return text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&amp;"_s, u"&"_s);
}
} // namespace

QString Folder() { return ZoPaths::Resource(u"help"_s); }

QList<RPage> List(const QString &folder)
{
    QList<RPage> pages;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({u"*.htm"_s, u"*.html"_s}, QDir::Files)) {
        const QString path = dir.filePath(name);
        pages.append({path, titleOf(readPage(path), path)});
    }
    std::stable_sort(pages.begin(), pages.end(), [](const RPage &a, const RPage &b) {
        const bool aIndex = QFileInfo(a.Path).completeBaseName() == u"index"_s;
        const bool bIndex = QFileInfo(b.Path).completeBaseName() == u"index"_s;
        // Index pages sort before all others. Among the rest, and among several index pages,
        // titles compare in locale order, and stable_sort keeps the directory order for equal
        // titles.
        if (aIndex != bIndex)
            return aIndex;
        return a.Title.localeAwareCompare(b.Title) < 0;
    });
    return pages;
}

QList<RPage> Search(const QString &folder, const QString &query)
{
    const QStringList words = query.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    QList<RPage> found;
    // A query of only blanks finds nothing rather than every page.
    if (words.isEmpty())
        return found;
    for (const RPage &page : List(folder)) {
        const QString text = plainText(readPage(page.Path)) + u' ' + page.Title;
        if (std::all_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); }))
            found.append(page);
    }
    return found;
}

} // namespace HelpPages
