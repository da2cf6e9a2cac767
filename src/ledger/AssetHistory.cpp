/*
 * Keeps a per-asset history in the assethistory table. Record inserts one entry with the
 * operator's login and the server time. DescribeEdit builds the details of an edit by comparing
 * two versions of an asset as the asset list would display them. TAssetHistorySet reads one
 * asset's entries back and turns each stored kind number into text through KindText.
 */
#include "ledger/AssetHistory.h"
#include "app/Operator.h"
#include "data/Schema.h"
#include "ledger/Asset.h"
#include "ledger/AssetFields.h"
#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace AssetHistory {

static const QString TableName = u"assethistory"_s;

void Record(int assetId, THistoryKind kind, const QString &details)
{
    TDatabase &db = AppDatabase();
    const QString loginId = CurrentOperator().LoginId;
    const QDateTime now = db.ServerNow();
    // InsertWithNewId hands the callback the new key, and the insert binds it as the entry's Id.
    db.InsertWithNewId(TableName, [&](int id) {
        db.ExecSQL(u"insert into assethistory(Id, AssetId, Kind, Operator, Time, Details) "
                   "values (:Id, :AssetId, :Kind, :Operator, :Time, :Details)"_s,
                   {DBParam(u"Id"_s, id), DBParam(u"AssetId"_s, assetId), DBParam(u"Kind"_s, int(kind)), DBParam(u"Operator"_s, loginId),
                    DBParam(u"Time"_s, now), DBParam(u"Details"_s, details)});
    });
}

// The visible columns of the asset list with their values, in the list's order.
static QList<QPair<QString, QVariant>> listValues(const RAsset &asset)
{
    QList<QPair<QString, QVariant>> values;
    // Every member is listed, in VisitAsset's order; DescribeEdit drops the ones the list does not
    // show.
    VisitAsset(asset, [&](const QString &name, const auto &member) { values.append({name, AssetValue::ToVariant(member)}); });
    return values;
}

QString DescribeEdit(const RAsset &before, const RAsset &after)
{
    // A fresh asset list supplies each column's field, so labels, visibility and formats match
    // what the user sees.
    const TAssetsSet list; // labels and formats as the list shows them
    const auto oldValues = listValues(before), newValues = listValues(after);
    QStringList parts;
    // Both lists come from the same visitor, so index i names the same member in each.
    for (qsizetype i = 0; i < oldValues.size(); ++i) {
        const TField *field = list.DataSet()->FindField(oldValues[i].first);
        // Members with no list field, hidden fields and the key are left out.
        if (!field || !field->Visible() || field->FieldName() == u"Id"_s)
            continue;
        // Values are compared after normalizing and formatting, so a change the list would display
        // identically is not recorded. With no visible change the result is empty.
        const QString oldText = field->FormatValue(field->Normalize(oldValues[i].second));
        const QString newText = field->FormatValue(field->Normalize(newValues[i].second));
        if (oldText != newText)
            parts.append(u"%1: %2 → %3"_s.arg(field->DisplayLabel(), oldText, newText));
    }
    return parts.join(u"; "_s);
}

void EnsureTable(TDatabase &db) { ZoSchema::EnsureTables(db, {TableName}); }

QString KindText(THistoryKind kind)
{
    switch (kind) {
    case THistoryKind::Added:
        return u"增加"_s;
    case THistoryKind::Edited:
        return u"修改"_s;
    case THistoryKind::Deleted:
        return u"删除"_s;
    case THistoryKind::ChangeConfirmed:
        return u"变更"_s;
    case THistoryKind::RepairAdded:
        return u"增加维修"_s;
    case THistoryKind::RepairEdited:
        return u"修改维修"_s;
    case THistoryKind::RepairDeleted:
        return u"删除维修"_s;
    case THistoryKind::Disposed:
        return u"减少"_s;
    case THistoryKind::DisposalUndone:
        return u"撤消减少"_s;
    case THistoryKind::PhotoAdded:
        return u"增加图片"_s;
    case THistoryKind::PhotoRemoved:
        return u"删除图片"_s;
    case THistoryKind::AccessoryAdded:
        return u"增加附件"_s;
    case THistoryKind::AccessoryRemoved:
        return u"删除附件"_s;
    case THistoryKind::Cleared:
        return u"数据清理"_s;
    case THistoryKind::MonthClosed:
        return u"结账"_s;
    case THistoryKind::MonthReopened:
        return u"反结账"_s;
    case THistoryKind::Impaired:
        return u"计提减值准备"_s;
    case THistoryKind::ImpairmentDeleted:
        return u"删除减值准备"_s;
    }
    // A stored number outside the enum shows as its digits; for example, 99 gives "99".
    return QString::number(int(kind));
}

} // namespace AssetHistory

TAssetHistorySet::TAssetHistorySet()
{
    using K = TFieldKind;
    // Id, AssetId and Kind are hidden; only time, operation, operator and details are shown.
    IdFld = AddField(K::Integer, u"Id"_s, -1, false, u"Id"_s);
    AssetIdFld = AddField(K::Integer, u"AssetId"_s, -1, false, QString());
    KindFld = AddField(K::Integer, u"Kind"_s, -1, false, QString());
    TimeFld = AddField(K::DateTime, u"Time"_s, -1, true, u"时间"_s);
    KindTextFld = AddField(K::WideString, u"KindText"_s, 20, true, u"操作"_s);
    KindTextFld->SetCalculated(true);
    OperatorFld = AddField(K::WideString, u"Operator"_s, 20, true, u"操作员"_s);
    DetailsFld = AddField(K::Memo, u"Details"_s, -1, true, u"内容"_s);
    TimeFld->SetDisplayWidth(130);
    DetailsFld->SetDisplayWidth(400);
    // The indexes are captured by value. Each time fields are calculated, KindText of the current
    // record is filled from its Kind number.
    const int kind = KindFld->Index(), kindText = KindTextFld->Index();
    DataSet()->SetOnCalcFields(
        [=](TDataSet &ds) { ds.SetValueAt(ds.RecNo(), kindText, AssetHistory::KindText(THistoryKind(ds.CurrentValue(kind).toInt()))); });
}

void TAssetHistorySet::OpenFor(int assetId)
{
    Open(u"select Id, AssetId, Kind, Operator, Time, Details from assethistory where AssetId=:AssetId order by Id desc"_s,
         {DBParam(u"AssetId"_s, assetId)});
}
