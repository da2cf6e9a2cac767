#include "ledger/StandardClasses.h"
#include "app/Paths.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/Tree.h"
#include <QFile>

using namespace Qt::StringLiterals;

namespace StandardClasses {

QString FilePath() { return ZoPaths::Resource(u"classes/fixed-asset-classes-gbt14885-2010.tsv"_s); }

namespace {

struct RStandardClass {
    QString Code;
    int Level;
    QString Name;
};

QList<RStandardClass> readFile()
{
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly))
        throw EZoError(u"无法读取国家标准分类文件 %1."_s.arg(FilePath()));
    QList<RStandardClass> classes;
    int lineNo = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        bool ok = false;
        const int level = cells.value(1).toInt(&ok);
        // A class two levels below the last one has no parent to go under.
        const int deepest = classes.isEmpty() ? 1 : classes.last().Level + 1;
        if (cells.size() != 3 || !ok || level < 1 || level > deepest || cells[0].isEmpty() || cells[2].isEmpty())
            throw EZoError(u"国家标准分类文件第 %1 行格式不正确."_s.arg(lineNo));
        classes.append({cells[0], level, cells[2]});
    }
    return classes;
}

} // namespace

int Load()
{
    const QList<RStandardClass> classes = readFile();
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    if (QueryValue(u"select count(*) from catalog"_s).toInt() > 0)
        throw EZoError(u"账套中已有资产分类, 不能再装入国家标准分类.\r\n国家标准分类只能装入还没有任何分类的账套."_s);
    QStringList parentCodes; // the code of the last class of each level
    for (const RStandardClass &c : classes) {
        RCatalog node;
        node.ParentCode = c.Level > 1 ? parentCodes[c.Level - 2] : QString();
        node.Name = c.Name;
        node.Description = u"GB/T 14885-2010 代码 %1"_s.arg(c.Code);
        if (!TCatalogSet::NewChild(node))
            throw EZoError(u"无法添加分类“%1”."_s.arg(c.Name));
        parentCodes.resize(c.Level - 1);
        parentCodes.append(node.Code);
    }
    work.Commit();
    return int(classes.size());
}

} // namespace StandardClasses
