/*
 * Checks the help-page index. Five files are written into a temporary directory, then the test
 * compares the titles List returns and the file names Search returns for several queries, covering
 * title fallback, head content, entities, case, markup inside words and blank queries.
 */
#include "extras/HelpPages.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestHelpPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contentsAndSearch();
};

void TestHelpPages::contentsAndSearch()
{
    QTemporaryDir dir;
    // Writes one file as UTF-8. A failed QVERIFY here returns only from the lambda, so the failure
    // is recorded but the test goes on.
    const auto write = [&](const QString &name, const QString &html) {
        QFile f(QDir(dir.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
    };
    write(u"index.htm"_s, u"<html><head><title>目录</title></head><body>帮助目录</body></html>"_s);
    write(u"b.htm"_s, u"<html><head><title>Backup</title></head><body><p>备份 &amp; 恢复</p></body></html>"_s);
    // The style block puts 备份 inside the head, and 资产<b>列表</b> splits one phrase across a tag.
    write(u"a.html"_s, u"<html><head><title>Assets</title><style>p{备份}</style></head><body>资产<b>列表</b></body></html>"_s);
    write(u"notes.txt"_s, u"备份"_s);
    write(u"untitled.htm"_s, u"<p>恢复</p>"_s);

    QStringList titles;
    for (const HelpPages::RPage &p : HelpPages::List(dir.path()))
        titles << p.Title;
    // The index page comes first and the rest follow in file-name order. notes.txt is not listed,
    // and untitled.htm has no title element, so it is listed under its base name.
    QCOMPARE(titles, QStringList({u"目录"_s, u"Assets"_s, u"Backup"_s, u"untitled"_s}));

    const auto found = [&](const QString &query) {
        QStringList names;
        for (const HelpPages::RPage &p : HelpPages::Search(dir.path(), query))
            names << QFileInfo(p.Path).fileName();
        return names;
    };
    QCOMPARE(found(u"备份"_s), QStringList{u"b.htm"_s});   // not the page's head, not a text file
    QCOMPARE(found(u"备份 &"_s), QStringList{u"b.htm"_s}); // entities read as text
    QCOMPARE(found(u"恢复"_s), QStringList({u"b.htm"_s, u"untitled.htm"_s}));
    QCOMPARE(found(u"backup 恢复"_s), QStringList{u"b.htm"_s}); // every word, case ignored, titles count
    QCOMPARE(found(u"资产列表"_s), QStringList{u"a.html"_s});   // markup between words is no gap
    // A query of blanks alone yields no pages rather than every page.
    QVERIFY(found(u"  "_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
