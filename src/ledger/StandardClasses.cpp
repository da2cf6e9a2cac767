/*
 * Loads a shipped, tab-separated class list into the class tree of a ledger that has no classes
 * yet. `readFile` parses and checks every line before the database is touched, so a malformed file
 * raises with nothing written. `Load` then, in one transaction, refuses a ledger that already has
 * classes. It adds each class under the last class read one level up, starting from a copy of that
 * parent so that empty cells inherit its values.
 */
#include "ledger/StandardClasses.h"
#include "app/Paths.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/ClassDefaults.h"
#include "ledger/Tree.h"
#include <QFile>

using namespace Qt::StringLiterals;

namespace StandardClasses {

QString FilePath(TList list)
{
    return ZoPaths::Resource(list == TList::National ? u"classes/fixed-asset-classes-gbt14885-2010.tsv"_s
                                                     : u"classes/fixed-asset-classes-enterprise.tsv"_s);
}

namespace {

struct RStandardClass {
    QString Code;
    int Level;
    QString Name;
    QStringList Defaults; // the enterprise list's: years, rate, method, unit, tax category; the national list's: tax category
};

QString listName(TList list) { return list == TList::National ? u"国家标准分类"_s : u"企业常用分类"_s; }

QList<RStandardClass> readFile(TList list)
{
    QFile file(FilePath(list));
    if (!file.open(QIODevice::ReadOnly))
        throw EZoError(u"无法读取%1文件 %2."_s.arg(listName(list), FilePath(list)));
    // National lines have at most code, level, name and tax category. Enterprise lines add five
    // default cells to the first three.
    const int columns = list == TList::National ? 4 : 8;
    QList<RStandardClass> classes;
    int lineNo = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cells = line.split(u'\t');
        bool ok = false;
        // A line with a single cell gives an empty second value, so toInt fails and the line is
        // rejected.
        const int level = cells.value(1).toInt(&ok);
        // A class two levels below the last one has no parent to go under.
        const int deepest = classes.isEmpty() ? 1 : classes.last().Level + 1;
        if (cells.size() > columns || cells.size() < 3 || !ok || level < 1 || level > deepest || cells[0].isEmpty() || cells[2].isEmpty())
            throw EZoError(u"%1文件第 %2 行格式不正确."_s.arg(listName(list)).arg(lineNo));
        // Short lines are padded with empty cells, so Defaults always has columns − 3 entries, an
        // empty one meaning "the parent's".
        cells.resize(columns);
        classes.append({cells[0], level, cells[2], cells.mid(3)});
    }
    return classes;
}

} // namespace

int Load(TList list)
{
    const QList<RStandardClass> classes = readFile(list);
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    if (QueryValue(u"select count(*) from catalog"_s).toInt() > 0)
        throw EZoError(u"账套中已有资产分类, 不能再装入%1.\r\n%1只能装入还没有任何分类的账套."_s.arg(listName(list)));
    QList<RCatalog> parents; // the last class of each level
    for (const RStandardClass &c : classes) {
        RCatalog node;
        // Keeps only the levels above this class, so `parents.last()` is its parent. After classes
        // at levels 1, 2 and 3, a level-2 line keeps only the level-1 class.
        parents.resize(c.Level - 1);
        if (c.Level > 1)
            node = parents.last(); // a sub-class starts with its parent's defaults
        node.ParentCode = c.Level > 1 ? parents.last().Code : QString();
        node.Name = c.Name;
        node.Description = list == TList::National ? u"GB/T 14885-2010 代码 %1"_s.arg(c.Code) : QString();
        if (list == TList::National && !c.Defaults.value(0).isEmpty())
            node.TaxCategory = c.Defaults[0];
        if (list == TList::Enterprise) {
            QStringList texts = ClassDefaults::Texts(node);
            // Only non-empty cells replace the texts of the defaults inherited from the parent,
            // before they are read back into the node.
            for (int i = 0; i < c.Defaults.size(); ++i)
                if (!c.Defaults[i].isEmpty())
                    texts[i] = c.Defaults[i];
            ClassDefaults::Read(texts, node);
        }
        // Clears the Id and Code copied from the parent, so NewChild adds a new class and gives it
        // its own code.
        node.Id = 0;
        node.Code.clear();
        if (!TCatalogSet::NewChild(node))
            throw EZoError(u"无法添加分类“%1”."_s.arg(c.Name));
        // The node as NewChild left it becomes the parent of the deeper lines that follow.
        parents.append(node);
    }
    work.Commit();
    return int(classes.size());
}

} // namespace StandardClasses
