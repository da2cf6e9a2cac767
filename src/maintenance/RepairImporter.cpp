/*
 * Reads sheet rows into RRepair records and saves them as new repairs of existing assets. The
 * constructor loads a code-to-asset map once; AssignValue fills a row field by field, resolving
 * the asset when the Code column arrives, and SaveAll writes the accepted rows in one transaction.
 */
#include "maintenance/RepairImporter.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/AssetFields.h"

using namespace Qt::StringLiterals;

TRepairImporter::TRepairImporter()
{
    // Ordering by Id and keeping the first entry means that of assets sharing a code, the lowest
    // Id is used; blank codes are not mapped.
    const QString sql = u"select Id, Code from assets order by Id"_s;
    QSqlQuery q = AppDatabase().Select(sql);
    while (NextRow(q, sql)) {
        const QString code = q.value(1).toString();
        if (!code.isEmpty() && !m_assetIds.contains(code))
            m_assetIds.insert(code, q.value(0).toInt());
    }
}

QList<TImportField> TRepairImporter::ListFields() const
{
    return {{u"Code"_s, u"资产编码"_s},
            {u"SendDate"_s, u"报修日期"_s},
            {u"Malfunction"_s, u"故障描述"_s},
            {u"RepairDate"_s, u"维修日期"_s},
            {u"RepairKind"_s, u"维修类别"_s},
            {u"RepairDept"_s, u"维修部门"_s},
            {u"RepairDetails"_s, u"维修描述"_s},
            {u"Fund"_s, u"维修费用"_s},
            {u"Handman"_s, u"申请人"_s},
            {u"Sanctionman"_s, u"批准人"_s},
            {u"Note"_s, u"备注"_s}};
}

namespace {

QVariant dateValue(const QVariant &v)
{
    const std::optional<QDateTime> d = ImportValue::DateTime(v);
    // A value that does not read as a date becomes a null QVariant.
    return d ? QVariant(*d) : QVariant();
}

} // namespace

void TRepairImporter::AssignValue(int row, const QString &field, const QVariant &value)
{
    RRepair &r = m_repairs[row];
    if (field == u"Code"_s) {
        r.Code = ImportValue::Text(value);
        // An unknown code gives AssetId 0 and raises below; a blank code also gives 0 but raises
        // nothing here, since Code is a required field.
        r.AssetId = m_assetIds.value(r.Code, 0);
        dropNotes(row, u"资产编码"_s);
        if (r.AssetId == 0 && !r.Code.isEmpty())
            throw EConvertError(u"资产编码“%1”不存在."_s.arg(r.Code));
        return;
    }
    // Other fields are matched by name and converted by the member's type (text, money or date); a
    // member of any other type is left unchanged.
    VisitRepair(r, [&](const QString &name, auto &member) {
        if (name != field)
            return;
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, QString>)
            member = ImportValue::Text(value);
        else if constexpr (std::is_same_v<T, std::optional<TMoney>>)
            member = ImportValue::Amount(value);
        else if constexpr (std::is_same_v<T, QVariant>)
            member = dateValue(value);
    });
}

std::optional<FieldRules::RBreach> TRepairImporter::checkRecord(int row) const
{
    return FieldRules::FirstBreach(RepairRuleColumns(m_repairs[row]));
}

QVariant TRepairImporter::Value(int row, const QString &field) const
{
    QVariant v;
    VisitRepair(m_repairs[row], [&](const QString &name, const auto &member) {
        if (name != field)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::optional<TMoney>>)
            v = AssetValue::ToVariant(member);
        else
            v = QVariant::fromValue(member);
    });
    return v;
}

int TRepairImporter::SaveAll(bool skipNoted)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    int saved = 0;
    for (int r = 0; r < Count(); ++r) {
        if (skipNoted && !Notes(r).isEmpty())
            continue;
        // The row is copied with Id cleared; m_repairs keeps its rows as imported.
        RRepair repair = m_repairs[r];
        repair.Id = 0;
        if (repair.AssetId <= 0) // Prepare lists such rows; none belongs to no asset
            throw EZoError(u"第 %1 行的维修记录没有对应的资产, 全部导入已撤销."_s.arg(SheetRow(r)));
        if (!TRepairSet::SaveRepair(repair))
            throw EDatabaseError(u"第 %1 行的维修记录没有保存, 全部导入已撤销."_s.arg(SheetRow(r)), QString());
        ++saved;
    }
    trans.Commit();
    return saved;
}
