/*
 * Writes and undoes the disposal (减少) of an asset and empties chosen groups of tables.
 * WriteDisposal stores the five Reduce columns and a history entry in one transaction;
 * UndoDisposal blanks them in a copy and leaves the storing to the caller's handler. ClearRanges
 * and ClearData read one static list, so the index of each flag matches the position of its text.
 */
#include "ledger/Disposal.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/Asset.h"
#include "ledger/AssetFields.h"
#include "ledger/AssetHistory.h"
#include "ledger/Periods.h"

using namespace Qt::StringLiterals;

namespace Disposal {

// Called only with ReduceDate set; the date always comes first, and each other text appears only
// when it is non-empty, all joined with "; ".
static QString describeDisposal(const RAsset &a)
{
    QStringList parts = {u"减少日期: "_s + a.ReduceDate->date().toString(u"yyyy-MM-dd"_s)};
    const QList<QPair<QString, QString>> texts = {
        {u"减少方式"_s, a.ReduceWay}, {u"经手人"_s, a.ReduceHandman}, {u"批准人"_s, a.ReduceCheckman}, {u"备注"_s, a.ReduceNote}};
    for (const auto &[label, text] : texts)
        if (!text.isEmpty())
            parts.append(label + u": "_s + text);
    return parts.join(u"; "_s);
}

bool WriteDisposal(const RAsset &asset)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    // The stored date is read before the update so that both the date being replaced and the new
    // one, which may be absent, go through Periods::RefuseClosed.
    const QVariant before = QueryValue(u"select ReduceDate from assets where Id=:Id"_s, {DBParam(u"Id"_s, asset.Id)});
    Periods::RefuseClosed(before, u"撤消或修改减少"_s);
    Periods::RefuseClosed(AssetValue::ToVariant(asset.ReduceDate), u"减少"_s);
    const int rows =
        db.ExecSQL(u"update assets set ReduceDate=:ReduceDate, ReduceWay=:ReduceWay, ReduceHandman=:ReduceHandman, "
                   "ReduceCheckman=:ReduceCheckman, ReduceNote=:ReduceNote where Id=:Id"_s,
                   {DBParam(u"ReduceDate"_s, AssetValue::ToVariant(asset.ReduceDate)), DBParam(u"ReduceWay"_s, asset.ReduceWay),
                    DBParam(u"ReduceHandman"_s, asset.ReduceHandman), DBParam(u"ReduceCheckman"_s, asset.ReduceCheckman),
                    DBParam(u"ReduceNote"_s, asset.ReduceNote), DBParam(u"Id"_s, asset.Id)});
    // Zero rows means no asset with that Id; returning here skips work.Commit(), so nothing is
    // committed.
    if (rows != 1)
        return false;
    // An absent ReduceDate is how an undo arrives, so it is recorded as DisposalUndone with no
    // description.
    if (asset.ReduceDate)
        AssetHistory::Record(asset.Id, THistoryKind::Disposed, describeDisposal(asset));
    else
        AssetHistory::Record(asset.Id, THistoryKind::DisposalUndone);
    work.Commit();
    return true;
}

bool UndoDisposal(const RAsset &asset, const TStoreHandler &store)
{
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n您确定要撤消资产的减少记录吗?\t"_s))
        return false;
    RAsset held = asset;
    held.ReduceDate.reset();
    held.ReduceWay.clear();
    held.ReduceHandman.clear();
    held.ReduceCheckman.clear();
    held.ReduceNote.clear();
    return store(held);
}

struct TClearRange {
    QString text;
    QStringList statements;
};

static const QList<TClearRange> &ranges()
{
    // Statements run in the listed order: assets is emptied after the other tables of the first
    // range, and the catalog and department ranges null the asset column that points at them
    // before deleting their rows.
    static const QList<TClearRange> list = {
        {u"资产台账,变更,维修等相关记录"_s,
         {u"delete from reduce"_s, u"delete from repair"_s, u"delete from modification"_s, u"delete from assetimages"_s,
          u"delete from accessories"_s, u"delete from depreciation"_s, u"delete from assetbook"_s, u"delete from workload"_s,
          u"delete from impairment"_s, u"delete from assets"_s,
          // posted months of assets that are no more would keep the books false: the ledger starts over
          u"delete from depreposted"_s, u"delete from monthclose"_s,
          // the history of the assets goes with them; entries of the whole ledger stay
          u"delete from assethistory where AssetId<>0"_s}},
        {u"资产分类表"_s, {u"update assets set CataId=null"_s, u"delete from catalog"_s}},
        {u"部门表"_s, {u"update assets set UseDeptId=null"_s, u"delete from department"_s}},
    };
    return list;
}

QStringList ClearRanges()
{
    QStringList texts;
    for (const TClearRange &r : ranges())
        texts.append(r.text);
    return texts;
}

bool ClearData(const QList<bool> &flags)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    QStringList cleared;
    // Stops at the shorter list: flags beyond the last range are ignored, and a range without a
    // flag is kept.
    for (qsizetype i = 0; i < ranges().size() && i < flags.size(); ++i) {
        if (!flags[i])
            continue;
        for (const QString &sql : ranges()[i].statements)
            db.Execute(sql);
        cleared.append(ranges()[i].text);
    }
    // AssetId 0 marks an entry of the whole ledger; none is written when nothing was cleared.
    if (!cleared.isEmpty())
        AssetHistory::Record(0, THistoryKind::Cleared, cleared.join(u"; "_s)); // the whole ledger, no single asset
    work.Commit();
    return true;
}

} // namespace Disposal
