/*
 * Enforces one asset per code by querying the assets table. HolderOf finds another asset holding a
 * code, and the single RequireFree turns a hit into an EZoError worded by TakenMessage. The list
 * overload checks each new row against earlier rows and stored codes, and gathers every problem
 * before raising. Duplicates groups assets that already share a code, and DuplicatesReport words
 * those groups for the user.
 */
#include "ledger/AssetCodes.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace AssetCodes {

namespace {
// An asset with an empty name is shown by a fixed text, so every message still names something.
QString nameOf(const RCodeHolder &holder) { return holder.Name.isEmpty() ? u"(无名称)"_s : holder.Name; }
} // namespace

RCodeHolder HolderOf(TDatabase &db, const QString &code, int ownId)
{
    RCodeHolder holder;
    // An empty code never clashes, and no query runs.
    if (code.isEmpty())
        return holder;
    // Excluding ownId lets an edited asset keep its own code; ordered by Id, the lowest other
    // holder is reported.
    QSqlQuery q = db.Select(u"select Id, Code, Name from assets where Code=:Code and Id<>:Id order by Id"_s,
                            {DBParam(u"Code"_s, code), DBParam(u"Id"_s, ownId)});
    if (q.next())
        holder = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return holder;
}

QString TakenMessage(const QString &code, const RCodeHolder &holder)
{
    return u"资产编码“%1”已被资产“%2”使用, 一个编码只能属于一项资产.\r\n请改用其他编码, 或清空编码由系统自动编号."_s.arg(code,
                                                                                                                         nameOf(holder));
}

void RequireFree(const QString &code, int ownId)
{
    if (const RCodeHolder holder = HolderOf(AppDatabase(), code, ownId); holder.Id > 0)
        throw EZoError(TakenMessage(code, holder));
}

void RequireFree(const QList<RAsset> &newAssets)
{
    // The stored codes read once: an import may bring many thousand rows.
    QHash<QString, RCodeHolder> stored;
    // Read in descending Id order into a hash that replaces on each key, so a code already shared
    // keeps its lowest-Id holder.
    QSqlQuery q = AppDatabase().Select(u"select Id, Code, Name from assets where Code is not null and Code <> '' order by Id desc"_s);
    while (q.next())
        stored.insert(q.value(1).toString(), {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    QHash<QString, int> firstRow; // code -> 1-based row of its first use
    QStringList problems;
    for (qsizetype i = 0; i < newAssets.size(); ++i) {
        const QString &code = newAssets[i].Code;
        if (code.isEmpty())
            continue;
        const int row = int(i) + 1;
        // A repeat is reported against its first row and not checked again against stored codes;
        // rows 2 and 5 sharing a code give one line, for row 5, naming row 2.
        if (const auto seen = firstRow.constFind(code); seen != firstRow.cend()) {
            problems.append(u"第 %1 行: 资产编码“%2”与第 %3 行重复"_s.arg(row).arg(code).arg(*seen));
            continue;
        }
        firstRow.insert(code, row);
        if (const auto holder = stored.constFind(code); holder != stored.cend())
            problems.append(u"第 %1 行: 资产编码“%2”已被资产“%3”使用"_s.arg(row).arg(code, nameOf(*holder)));
    }
    // All problems are collected first, so one message lists them all.
    if (!problems.isEmpty())
        throw EZoError(u"一个编码只能属于一项资产, 没有导入任何资产:\n"_s + problems.join(u'\n'));
}

QList<QList<RCodeHolder>> Duplicates(TDatabase &db)
{
    QSqlQuery q = db.Select(u"select a.Id, a.Code, a.Name from assets a where a.Code is not null and a.Code <> '' "
                            "and a.Code in (select Code from assets group by Code having count(*) > 1) order by a.Code, a.Id"_s);
    QList<QList<RCodeHolder>> groups;
    while (q.next()) {
        const RCodeHolder holder{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        // Sorted by code and then Id, the rows of one code arrive together, so a new group starts
        // whenever the code differs from the last group's.
        if (groups.isEmpty() || groups.last().first().Code != holder.Code)
            groups.append(QList<RCodeHolder>());
        groups.last().append(holder);
    }
    return groups;
}

QString DuplicatesReport(const QList<QList<RCodeHolder>> &groups)
{
    QStringList lines;
    for (const QList<RCodeHolder> &group : groups) {
        QStringList names;
        for (const RCodeHolder &holder : group)
            names.append(u"“%1”"_s.arg(nameOf(holder)));
        lines.append(u"资产编码“%1”: %2 项资产 %3"_s.arg(group.first().Code).arg(group.size()).arg(names.join(u", "_s)));
    }
    return u"账套中有多项资产使用同一个资产编码:\r\n%1\r\n一个编码只能属于一项资产. 请在资产卡片中为这些资产改用不同的编码; "
           "改好之前系统不会建立编码的唯一索引, 账套照常可用, 已有数据没有任何改动."_s.arg(lines.join(u"\r\n"_s));
}

} // namespace AssetCodes
