/*
 * Maps the assets table, joined with its catalog, department, method and assetbook rows, both to a
 * list data set and to the RAsset record. The update, insert, parameter list and edit stamp are
 * all derived from savedColumns, so they cover the same columns in the same order. SaveAsset and
 * PurgeAsset write inside a transaction that also checks closed periods, code uniqueness and
 * concurrent edits, and records history. Save, Delete, SaveReduce and Refresh call them and then
 * mirror the stored row into the open list. A search either runs a keyed query or, for an as-of
 * date, loads rows rebuilt from history.
 */
#include "ledger/Asset.h"
#include "app/CustomLabels.h"
#include "app/Gbk.h"
#include "app/Prompter.h"
#include "data/RowCollector.h"
#include "ledger/AssetBookFields.h"
#include "ledger/AssetCodes.h"
#include "ledger/AssetFields.h"
#include "ledger/AssetHistory.h"
#include "ledger/AssetNumbering.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include "ledger/Disposal.h"
#include "ledger/EditConflict.h"
#include "ledger/Impairment.h"
#include "ledger/Periods.h"
#include "ledger/RegisterAsOf.h"
#include "ledger/TaxBook.h"
#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <utility>

using namespace Qt::StringLiterals;

namespace AssetValue {
QVariant ToVariant(int v) { return v; }
QVariant ToVariant(const QString &v) { return v; }
// Empty optionals become null variants, so their columns are written as NULL.
QVariant ToVariant(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant ToVariant(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
// Money goes to its column (a real) in yuan; the field cache turns it back into units exactly.
QVariant ToVariant(const std::optional<TMoney> &v) { return v ? QVariant(v->ToDouble()) : QVariant(); }
// An invalid date is written as NULL, just like an absent one.
QVariant ToVariant(const std::optional<QDateTime> &v) { return v && v->isValid() ? QVariant(*v) : QVariant(); }

// An invalid QVariant and a typed null both count as null.
static bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
// NULL reads as 0 for an int and as a null QString for text.
void FromVariant(const QVariant &v, int &out) { out = isNull(v) ? 0 : v.toInt(); }
void FromVariant(const QVariant &v, QString &out) { out = isNull(v) ? QString() : v.toString(); }
void FromVariant(const QVariant &v, std::optional<int> &out) { out = isNull(v) ? std::nullopt : std::optional<int>(v.toInt()); }
void FromVariant(const QVariant &v, std::optional<double> &out) { out = isNull(v) ? std::nullopt : std::optional<double>(v.toDouble()); }
// A currency field's cache holds the scaled integer; a float column (单价) holds yuan.
void FromVariant(const QVariant &v, std::optional<TMoney> &out)
{
    // The variant's type tells the two apart: a Double is taken as yuan, and any other type goes
    // to TMoney::FromCached as the scaled integer.
    if (isNull(v))
        out = std::nullopt;
    else
        out = v.typeId() == QMetaType::Double ? TMoney::FromDouble(v.toDouble()) : TMoney::FromCached(v);
}
void FromVariant(const QVariant &v, std::optional<QDateTime> &out)
{
    // Whatever ZoDate::Parse cannot turn into a valid date, NULL included, becomes an empty
    // optional.
    const QDateTime dt = ZoDate::Parse(v);
    out = dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
}
} // namespace AssetValue

namespace {

// One field's declaration; the member pointer receives the TField that AddField creates for it.
struct FieldDef {
    TField *TAssetsSet::*member;
    TFieldKind kind;
    QString name;
    int size;
    bool visible;
    QString label;
};

// The columns written by SaveAsset, in the order of its statements.
const QStringList &savedColumns()
{
    // A column added here changes the update, the insert, the parameters and the stamp together;
    // its name must also be one that VisitAsset reports, or its value is a null variant.
    static const QStringList columns = {
        u"Code"_s,        u"BarCode"_s,   u"CataId"_s,       u"Name"_s,     u"PartNo"_s,     u"GBCode"_s,
        u"Config"_s,      u"Factory"_s,   u"BuildDate"_s,    u"Qty"_s,      u"Price"_s,      u"Unit"_s,
        u"AddKind"_s,     u"UseDeptId"_s, u"UseState"_s,     u"LayPlace"_s, u"Depositary"_s, u"AccountDate"_s,
        u"OriginValue"_s, u"EndValue"_s,  u"EndValueRate"_s, u"UseYears"_s, u"MethodId"_s,   u"AssetNote"_s,
        u"Str1"_s,        u"Str2"_s,      u"Str3"_s,         u"Str4"_s,     u"Str5"_s,       u"Str6"_s,
        u"Float1"_s,      u"Float2"_s,    u"Float3"_s,       u"Date1"_s,    u"Date2"_s,      u"Date3"_s};
    return columns;
}

QHash<QString, QVariant> memberValues(const RAsset &asset)
{
    QHash<QString, QVariant> values;
    // VisitAsset passes each member with its column name, and the ToVariant overload matching the
    // member's type converts it.
    VisitAsset(asset, [&](const QString &name, const auto &member) { values.insert(name, AssetValue::ToVariant(member)); });
    return values;
}

// The columns a save writes, as they were read. The disposal columns are left
// out: the card does not write them, and disposal has its own editor.
QByteArray stampOf(const RAsset &asset)
{
    // The values are streamed in the fixed column order and hashed with SHA-1, so the digest
    // changes whenever any saved column changes; LockUnchanged compares two such digests.
    const QHash<QString, QVariant> values = memberValues(asset);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QString &column : savedColumns())
        out << values.value(column);
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Ids of 0 or below mean none and are stored as NULL.
QVariant positiveOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

TDBParameters saveParameters(const RAsset &asset)
{
    const QHash<QString, QVariant> values = memberValues(asset);
    TDBParameters params;
    for (const QString &column : savedColumns())
        params.append(DBParam(column, values.value(column)));
    // An empty bar code becomes NULL rather than an empty string, and an unset catalog or
    // department becomes NULL as well.
    for (TDBParameter &p : params) {
        if (p.Name == u"BarCode"_s && asset.BarCode.isEmpty())
            p.Value = QVariant();
        else if (p.Name == u"CataId"_s)
            p.Value = positiveOrNull(asset.CataId);
        else if (p.Name == u"UseDeptId"_s)
            p.Value = positiveOrNull(asset.UseDeptId);
    }
    return params;
}

QString updateStatement()
{
    QStringList sets;
    for (const QString &c : savedColumns())
        sets.append(c + u"=:"_s + c);
    // E.g. "update assets set Code=:Code, BarCode=:BarCode, … where Id=:Id"; the caller appends
    // the Id parameter.
    return u"update assets set "_s + sets.join(u", "_s) + u" where Id=:Id"_s;
}

QString insertStatement()
{
    // Id goes last, matching the parameter that InsertWithNewId's callback appends.
    const QStringList columns = savedColumns() + QStringList{u"Id"_s};
    return u"insert into assets("_s + columns.join(u", "_s) + u")values(:"_s + columns.join(u", :"_s) + u')';
}

} // namespace

TAssetsSet::TAssetsSet(TDatabase *database) : TQuerySet(database)
{
    using K = TFieldKind;
    // Each entry fills one TField pointer member; visible false hides the key and code columns
    // from the list.
    const QList<FieldDef> defs = {
        {&TAssetsSet::IdFld, K::Integer, u"Id"_s, -1, true, u"Id"_s},
        {&TAssetsSet::CodeFld, K::WideString, u"Code"_s, 50, true, u"资产编码"_s},
        {&TAssetsSet::BarCodeFld, K::WideString, u"BarCode"_s, 50, true, u"条形码"_s},
        {&TAssetsSet::CataIdFld, K::Integer, u"CataId"_s, -1, false, QString()},
        {&TAssetsSet::CataCodeFld, K::WideString, u"CataCode"_s, 50, false, QString()},
        {&TAssetsSet::CataNameFld, K::WideString, u"CataName"_s, 250, true, u"资产分类"_s},
        {&TAssetsSet::NameFld, K::WideString, u"Name"_s, 50, true, u"资产名称"_s},
        {&TAssetsSet::PartNoFld, K::WideString, u"PartNo"_s, 50, true, u"规格型号"_s},
        {&TAssetsSet::GBCodeFld, K::WideString, u"GBCode"_s, 50, true, u"国标编号"_s},
        {&TAssetsSet::ConfigFld, K::WideString, u"Config"_s, 250, true, u"详细配置"_s},
        {&TAssetsSet::FactoryFld, K::WideString, u"Factory"_s, 50, true, u"生产厂家"_s},
        {&TAssetsSet::BuildDateFld, K::WideString, u"BuildDate"_s, 20, true, u"出厂日期"_s},
        {&TAssetsSet::QtyFld, K::Integer, u"Qty"_s, -1, true, u"数量"_s},
        {&TAssetsSet::PriceFld, K::Float, u"Price"_s, -1, true, u"单价"_s},
        {&TAssetsSet::UnitFld, K::WideString, u"Unit"_s, 10, true, u"单位"_s},
        {&TAssetsSet::AddKindFld, K::WideString, u"AddKind"_s, 50, true, u"增加方式"_s},
        {&TAssetsSet::UseDeptIdFld, K::Integer, u"UseDeptId"_s, -1, false, QString()},
        {&TAssetsSet::UseDeptCodeFld, K::WideString, u"UseDeptCode"_s, 50, false, QString()},
        {&TAssetsSet::UseDeptNameFld, K::WideString, u"UseDeptName"_s, 50, true, u"使用部门"_s},
        {&TAssetsSet::UseStateFld, K::WideString, u"UseState"_s, 50, true, u"使用情况"_s},
        {&TAssetsSet::LayPlaceFld, K::WideString, u"LayPlace"_s, 50, true, u"存放地点"_s},
        {&TAssetsSet::DepositaryFld, K::WideString, u"Depositary"_s, 50, true, u"保管人员"_s},
        {&TAssetsSet::AccountDateFld, K::DateTime, u"AccountDate"_s, -1, true, u"启用日期"_s},
        {&TAssetsSet::OriginValueFld, K::Currency, u"OriginValue"_s, -1, true, u"原值"_s},
        {&TAssetsSet::EndValueFld, K::Currency, u"EndValue"_s, -1, true, u"残值"_s},
        {&TAssetsSet::EndValueRateFld, K::Integer, u"EndValueRate"_s, -1, true, u"残值率"_s},
        {&TAssetsSet::UseYearsFld, K::Integer, u"UseYears"_s, -1, true, u"折旧年限"_s},
        {&TAssetsSet::EndDateCalcFld, K::DateTime, u"EndDateCalc"_s, -1, true, u"折旧到期"_s},
        {&TAssetsSet::AssetNoteFld, K::WideString, u"AssetNote"_s, 250, true, u"备注"_s},
        {&TAssetsSet::MethodIdFld, K::Integer, u"MethodId"_s, -1, false, u"折旧法代码"_s},
        {&TAssetsSet::MethodNameFld, K::WideString, u"MethodName"_s, 50, true, u"折旧法"_s},
        {&TAssetsSet::ReduceDateFld, K::DateTime, u"ReduceDate"_s, -1, true, u"减少日期"_s},
        {&TAssetsSet::ReduceWayFld, K::WideString, u"ReduceWay"_s, 20, true, u"减少方式"_s},
        {&TAssetsSet::ReduceHandmanFld, K::WideString, u"ReduceHandman"_s, 20, true, u"减少经手人"_s},
        {&TAssetsSet::ReduceCheckmanFld, K::WideString, u"ReduceCheckman"_s, 20, true, u"减少批准人"_s},
        {&TAssetsSet::ReduceNoteFld, K::WideString, u"ReduceNote"_s, 20, true, u"减少备注"_s},
        {&TAssetsSet::Str1Fld, K::WideString, u"Str1"_s, 50, true, QString()},
        {&TAssetsSet::Str2Fld, K::WideString, u"Str2"_s, 50, true, QString()},
        {&TAssetsSet::Str3Fld, K::WideString, u"Str3"_s, 50, true, QString()},
        {&TAssetsSet::Str4Fld, K::WideString, u"Str4"_s, 50, true, QString()},
        {&TAssetsSet::Str5Fld, K::WideString, u"Str5"_s, 50, true, QString()},
        {&TAssetsSet::Str6Fld, K::WideString, u"Str6"_s, 50, true, QString()},
        {&TAssetsSet::Float1Fld, K::Float, u"Float1"_s, -1, true, QString()},
        {&TAssetsSet::Float2Fld, K::Float, u"Float2"_s, -1, true, QString()},
        {&TAssetsSet::Float3Fld, K::Float, u"Float3"_s, -1, true, QString()},
        {&TAssetsSet::Date1Fld, K::DateTime, u"Date1"_s, -1, true, QString()},
        {&TAssetsSet::Date2Fld, K::DateTime, u"Date2"_s, -1, true, QString()},
        {&TAssetsSet::Date3Fld, K::DateTime, u"Date3"_s, -1, true, QString()},
        {&TAssetsSet::WorkTotalFld, K::Float, u"WorkTotal"_s, -1, true, AssetBookFields::Title(u"WorkTotal"_s)},
        {&TAssetsSet::WorkUnitFld, K::WideString, u"WorkUnit"_s, 20, true, AssetBookFields::Title(u"WorkUnit"_s)},
        {&TAssetsSet::OpenAccumulatedFld, K::Currency, u"OpenAccumulated"_s, -1, true, AssetBookFields::Title(u"OpenAccumulated"_s)},
        {&TAssetsSet::OpenMonthsFld, K::Integer, u"OpenMonths"_s, -1, true, AssetBookFields::Title(u"OpenMonths"_s)},
        {&TAssetsSet::OpenImpairmentFld, K::Currency, u"OpenImpairment"_s, -1, true, AssetBookFields::Title(u"OpenImpairment"_s)},
        {&TAssetsSet::TaxMethodNameFld, K::WideString, u"TaxMethodName"_s, 20, true, AssetBookFields::Title(u"TaxMethodId"_s)},
        {&TAssetsSet::TaxUseYearsFld, K::Integer, u"TaxUseYears"_s, -1, true, AssetBookFields::Title(u"TaxUseYears"_s)},
        {&TAssetsSet::TaxOneTimeTextFld, K::WideString, u"TaxOneTimeText"_s, 4, true, AssetBookFields::Title(u"TaxOneTime"_s)},
    };
    for (const FieldDef &d : defs)
        this->*d.member = AddField(d.kind, d.name, d.size, d.visible, d.label);
    // None of these is in savedColumns: the end date is computed below, and the assetbook columns
    // come from the join.
    EndDateCalcFld->SetCalculated(true);
    for (TField *f : {WorkTotalFld, WorkUnitFld, OpenAccumulatedFld, OpenMonthsFld, OpenImpairmentFld, TaxMethodNameFld, TaxUseYearsFld,
                      TaxOneTimeTextFld})
        f->SetCalculated(true);
    // Labels are applied after every field exists, because ApplyLabels looks the custom fields up
    // by name.
    ApplyLabels();
    // The indexes are taken once; for each row the lambda sets EndDateCalc from the start date and
    // the life in years, or to NULL when Depreciation::EndDate gives an invalid date.
    const int accountDate = AccountDateFld->Index(), useYears = UseYearsFld->Index(), endDate = EndDateCalcFld->Index();
    DataSet()->SetOnCalcFields([=](TDataSet &ds) {
        const QDateTime start = ds.CurrentValue(accountDate).toDateTime();
        const QDateTime end = Depreciation::EndDate(start, ds.CurrentValue(useYears).toInt());
        ds.SetValueAt(ds.RecNo(), endDate, end.isValid() ? QVariant(end) : QVariant());
    });
}

// The asset's row of assetbook as the list shows it: the tax method by its
// name and the one-time deduction as 是 or 否 (the defaults for an asset
// without a row), no total workload or tax life where it has none.
static const QList<std::pair<QString, QString>> &bookColumns()
{
    // Built once, on first use. The case expression maps each tax method Id other than 0 to its
    // name, and its else branch gives method 0's name, so an asset without an assetbook row (a
    // NULL TaxMethodId) shows the default.
    static const QList<std::pair<QString, QString>> columns = [] {
        QString method = u"case b.TaxMethodId"_s;
        for (const TaxBook::RTaxMethod &m : TaxBook::Methods())
            if (m.Id != 0)
                method += u" when %1 then '%2'"_s.arg(m.Id).arg(m.Name);
        method += u" else '%1' end"_s.arg(TaxBook::MethodName(0));
        return QList<std::pair<QString, QString>>{
            {u"WorkTotal"_s, u"nullif(b.WorkTotal, 0)"_s},     {u"WorkUnit"_s, u"b.WorkUnit"_s},
            {u"OpenAccumulated"_s, u"b.OpenAccumulated"_s},    {u"OpenMonths"_s, u"b.OpenMonths"_s},
            {u"OpenImpairment"_s, u"b.OpenImpairment"_s},      {u"TaxMethodName"_s, method},
            {u"TaxUseYears"_s, u"nullif(b.TaxUseYears, 0)"_s}, {u"TaxOneTimeText"_s, u"case when b.TaxOneTime then '是' else '否' end"_s}};
    }();
    return columns;
}

// The list's statement in parts; SelectText() puts them together.
static RKeyedQuery assetQuery()
{
    RKeyedQuery q;
    // The book columns are appended after these, each under its alias.
    q.Columns = u"a.*, c.Code as CataCode, c.Name as CataName, d.Code as UseDeptCode, d.Name as UseDeptName, "
                "m.Name as MethodName"_s;
    for (const auto &[name, expression] : bookColumns())
        q.Columns += u", %1 as %2"_s.arg(expression, name);
    q.Table = u"assets a"_s;
    q.Joins = {{u"d"_s, u"left join department d on a.UseDeptId=d.Id"_s},
               {u"c"_s, u"left join catalog c on a.CataId=c.Id"_s},
               {u"m"_s, u"left join method m on a.MethodId=m.Id"_s},
               {u"b"_s, u"left join assetbook b on b.AssetId=a.Id"_s}};
    q.Key = u"a.Id"_s;
    q.KeyField = u"Id"_s;
    q.Order = u"a.Id"_s;
    q.TableAlias = u"a"_s;
    // Each lower-cased output name is paired with the expression that yields it.
    q.Expressions = {{u"catacode"_s, u"c.Code"_s},
                     {u"cataname"_s, u"c.Name"_s},
                     {u"usedeptcode"_s, u"d.Code"_s},
                     {u"usedeptname"_s, u"d.Name"_s},
                     {u"methodname"_s, u"m.Name"_s}};
    for (const auto &[name, expression] : bookColumns())
        q.Expressions.insert(name.toLower(), expression);
    return q;
}

QString TAssetsSet::SelectText()
{
    const RKeyedQuery q = assetQuery();
    // There is no where or order clause here; FetchAsset appends its own clause to this text.
    return u"select "_s + q.Columns + u" from "_s + q.From(true);
}

RKeyedQuery TAssetsSet::searchQuery(const RAssetWhere &where) const
{
    const TAssetQuery built = BuildAssetQuery(where, Database().Dialect());
    RKeyedQuery q = assetQuery();
    q.Where = built.WhereClause;
    q.Params = built.Params;
    // Only a search with a non-blank keyword sets SumsWithKeys.
    q.SumsWithKeys = !where.Keyword.trimmed().isEmpty();
    return q;
}

int TAssetsSet::Search(const RAssetWhere &where)
{
    // An as-of search runs no SQL here: RegisterAsOf feeds the rebuilt rows through a collector
    // into a vector, which then replaces the data set's rows.
    if (where.AsOf) {
        // Rebuilt row by row from the history, so the list holds them itself.
        std::vector<TDataSet::Row> rows;
        TRowCollector take(*DataSet(), [&rows](const TDataSet::Row &row) { rows.push_back(row); });
        RegisterAsOf::SearchInto(*where.AsOf, where, take);
        // Rebuilt rows set the disposal filter to false, so SaveReduce keeps an asset in this list
        // only while it has no reduce date.
        m_listsDisposed = false;
        DataSet()->LoadRows(std::move(rows));
        return DataSet()->RecordCount();
    }
    // The search's disposal filter is remembered for SaveReduce.
    m_listsDisposed = where.Reduced;
    return Open(searchQuery(where));
}

TQueryStream TAssetsSet::Stream(const RAssetWhere &where) const
{
    const RKeyedQuery q = searchQuery(where);
    return TQueryStream(Database(), q.Statement(), q.Params, *DataSet());
}

void TAssetsSet::SearchInto(const RAssetWhere &where, TRowSink &sink) const
{
    TQueryStream row = Stream(where);
    const QList<TField *> fields = DataSet()->Fields();
    while (row.Next()) {
        for (const TField *f : fields) {
            if (f != EndDateCalcFld) {
                sink.Read(*f, *f, row.Value(*f));
                continue;
            }
            // The calculated end date, as the data set's calculation makes it from the cached values.
            QDate date;
            QTime time;
            ZoDate::Split(row.Value(*AccountDateFld), &date, &time);
            const int years = UseYearsFld->Normalize(row.Value(*UseYearsFld)).toInt();
            // E.g. a start of 2020-03-15 with 5 years gives 2025-03-15, keeping the same time of
            // day; a missing start date stays invalid.
            sink.DateTime(*f, date.isValid() ? date.addMonths(12 * years) : date, time);
        }
        sink.EndRow();
    }
}

bool TAssetsSet::FetchAsset(RAsset &asset, int direction)
{
    // Direction 0 is the previous Id, 1 the same Id, 2 the next Id and 3 the last row; each clause
    // yields at most one row.
    static const QStringList clauses = {u"where a.Id<:Id order by a.Id desc limit 1"_s, u"where a.Id=:Id"_s,
                                        u"where a.Id>:Id order by a.Id limit 1"_s, u"order by a.Id desc limit 1"_s};
    if (direction < 0 || direction >= clauses.size())
        return false;
    TAssetsSet found;
    // Only direction 3 ignores asset.Id.
    const TDBParameters params = direction == 3 ? TDBParameters{} : TDBParameters{DBParam(u"Id"_s, asset.Id)};
    // Anything but exactly one row, including an Id that no longer exists, fails and leaves asset
    // unchanged.
    if (found.Open(SelectText() + clauses[direction], params) != 1)
        return false;
    // AsData also computes the stamp, so a fetched asset carries the digest that LockUnchanged
    // compares.
    asset = found.AsData();
    return true;
}

// Code and name: what a history entry of a whole asset says.
static QString briefOf(const RAsset &asset) { return (asset.Code + u" "_s + asset.Name).trimmed(); }

bool TAssetsSet::LockUnchanged(const RAsset &loaded, RAsset &stored)
{
    // Writing the row takes it for this transaction on both back ends, so
    // that nobody changes it between this read and the caller's write.
    AppDatabase().Execute(u"update assets set Id=Id where Id=:Id"_s, {DBParam(u"Id"_s, loaded.Id)});
    // stored starts as a copy so that FetchAsset has the Id to look up.
    stored = loaded;
    if (!FetchAsset(stored, 1))
        return false;
    // An asset without a stamp, e.g. one never read through AsData, skips the comparison.
    if (!loaded.Stamp.isEmpty() && loaded.Stamp != stored.Stamp)
        throw EEditConflict(u"该资产"_s);
    return true;
}

bool TAssetsSet::SaveAsset(RAsset &asset)
{
    // The rules are checked before the transaction begins.
    AssetValue::RequireRules(asset);
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    // A new asset gets any missing numbers before the parameters are built, so the assigned values
    // are saved.
    if (asset.Id <= 0)
        AssetNumbering::AssignMissing(asset);
    TDBParameters params = saveParameters(asset);
    if (asset.Id > 0) {
        RAsset before;
        if (!LockUnchanged(asset, before))
            return false;
        // A changed start date is refused when either the old or the new date lies in a closed
        // period; comparing them as variants makes two empty dates equal.
        if (AssetValue::ToVariant(before.AccountDate) != AssetValue::ToVariant(asset.AccountDate)) {
            Periods::RefuseClosed(AssetValue::ToVariant(before.AccountDate), u"修改启用日期"_s);
            Periods::RefuseClosed(AssetValue::ToVariant(asset.AccountDate), u"把启用日期改为"_s);
        }
        // The code must not be used by any asset other than this one.
        AssetCodes::RequireFree(asset.Code, asset.Id);
        params.append(DBParam(u"Id"_s, asset.Id));
        if (db.ExecSQL(updateStatement(), params) != 1)
            return false;
        // Checked after the update so it sees the new values; a throw here leaves the transaction
        // uncommitted.
        Impairment::RequireCovered(asset.Id);
        // The stored row, disposal values included, is what the caller shows from now on.
        RAsset after = asset;
        // The row is read back inside the transaction, and the history describes the difference
        // between the locked row and this one.
        FetchAsset(after, 1);
        const QString changed = AssetHistory::DescribeEdit(before, after);
        if (!changed.isEmpty()) // saving without a change is no event
            AssetHistory::Record(asset.Id, THistoryKind::Edited, changed);
        trans.Commit();
        asset = after;
        return true;
    }
    // A new asset's start date must fall in an open period before its code is checked and the row
    // is inserted.
    Periods::RefuseClosed(AssetValue::ToVariant(asset.AccountDate), u"增加启用"_s);
    AssetCodes::RequireFree(asset.Code, 0);
    int affected = 0;
    const int id = db.InsertWithNewId(u"assets"_s, [&](int newId) {
        TDBParameters withId = params;
        withId.append(DBParam(u"Id"_s, newId));
        affected = db.ExecSQL(insertStatement(), withId);
    });
    if (affected != 1)
        return false;
    AssetHistory::Record(id, THistoryKind::Added, briefOf(asset));
    trans.Commit();
    asset.Id = id;
    // The reread after the commit gives the record the joined names as stored; its result is not
    // checked.
    FetchAsset(asset, 1); // names of class, department and method as stored
    return true;
}

bool TAssetsSet::PurgeAsset(int id)
{
    // Every dependent table is cleared inside the same transaction as the asset row.
    static const QStringList dependants = {u"modification"_s, u"accessories"_s, u"assetimages"_s, u"reduce"_s,    u"repair"_s,
                                           u"depreciation"_s, u"assetbook"_s,   u"workload"_s,    u"impairment"_s};
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    // Runs before any delete, so a refusal deletes nothing.
    Periods::RefusePosted(id, u"删除"_s);
    for (const QString &table : dependants)
        db.Execute(u"delete from %1 where AssetId=:AssetId"_s.arg(table), {DBParam(u"AssetId"_s, id)});
    RAsset gone;
    gone.Id = id;
    // Read for the history text only; if the read fails, only the Id is set, and briefOf gives an
    // empty string after trimming the lone space.
    FetchAsset(gone, 1);
    if (db.ExecSQL(u"delete from assets where Id=:Code"_s, {DBParam(u"Code"_s, id)}) != 1)
        return false; // the guard rolls the dependants back
    AssetHistory::Record(id, THistoryKind::Deleted, briefOf(gone));
    trans.Commit();
    return true;
}

bool TAssetsSet::SaveReduce(const RAsset &asset) { return Disposal::WriteDisposal(asset); }

static QStringList distinctValues(const QString &column)
{
    TRecordSet rs;
    // group by yields one row per distinct value, NULL among them.
    rs.Open(u"select %1 from assets group by %1"_s.arg(column));
    QStringList values;
    for (int r = 0; r < rs.DataSet()->RecordCount(); ++r) {
        const QString v = rs.DataSet()->ValueAt(r, 0).toString();
        if (!v.isEmpty()) // NULL and "" offer nothing to choose
            values.append(v);
    }
    return values;
}

QStringList TAssetsSet::NameList() { return distinctValues(u"Name"_s); }
QStringList TAssetsSet::UnitList() { return distinctValues(u"Unit"_s); }

RAsset TAssetsSet::AsData() const
{
    RAsset asset;
    const TDataSet *ds = DataSet();
    // With no current row the result is a default RAsset with Id 0 and no stamp.
    if (ds->RecNo() < 0)
        return asset;
    VisitAsset(asset, [&](const QString &name, auto &member) {
        // Each member is read from the current row's column of the same name.
        AssetValue::FromVariant(ds->CurrentValue(ds->FieldByName(name)->Index()), member);
    });
    asset.Stamp = stampOf(asset);
    return asset;
}

void TAssetsSet::SetAsData(const RAsset &asset)
{
    VisitAsset(asset, [&](const QString &name, const auto &member) { FieldByName(name)->SetValue(AssetValue::ToVariant(member)); });
}

QString TAssetsSet::AsBrief() const
{
    if (DataSet()->IsEmpty())
        return {};
    const QList<TField *> fields = {CodeFld,        NameFld,        PartNoFld,   GBCodeFld,   ConfigFld,   FactoryFld,
                                    BuildDateFld,   UnitFld,        AddKindFld,  UseStateFld, LayPlaceFld, DepositaryFld,
                                    AccountDateFld, OriginValueFld, UseYearsFld, AssetNoteFld};
    QString text;
    for (const TField *f : fields) {
        const QString label = f->DisplayLabel();
        // Labels are right-aligned to 10 GBK bytes: a four-character Chinese label takes 8 bytes
        // and gets 2 spaces.
        text += RepeatChar(u' ', 10 - Gbk::ByteLength(label)) + label + u": "_s + f->DisplayText() + u"\r\n"_s;
    }
    return text;
}

void TAssetsSet::putInList(const RAsset &asset)
{
    TDataSet *ds = DataSet();
    // An asset already in the list is overwritten in place; otherwise a row is appended.
    const int row = ds->IndexOf(u"Id"_s, asset.Id);
    if (row < 0)
        ds->Append();
    else
        ds->SetRecNo(row);
    SetAsData(asset);
    // The codes are not part of the record; the trees may filter on them.
    CataCodeFld->SetValue(asset.CataId > 0 ? QueryValue(u"select Code from catalog where Id=:Id"_s, {DBParam(u"Id"_s, asset.CataId)})
                                           : QVariant());
    UseDeptCodeFld->SetValue(
        asset.UseDeptId > 0 ? QueryValue(u"select Code from department where Id=:Id"_s, {DBParam(u"Id"_s, asset.UseDeptId)}) : QVariant());
    ds->Post();
}

bool TAssetsSet::Save(RAsset &asset)
{
    if (!SaveAsset(asset))
        return false;
    putInList(asset);
    return true;
}

bool TAssetsSet::Delete(RAsset &asset)
{
    if (!PurgeAsset(asset.Id))
        return false;
    if (DataSet()->Locate(u"Id"_s, asset.Id))
        DataSet()->Delete();
    return true;
}

bool TAssetsSet::SaveReduce(RAsset &asset)
{
    if (!SaveReduce(std::as_const(asset)))
        return false;
    // The asset stays in the list when the search had no disposal filter or its disposed state
    // still matches the filter; with a filter of false, a newly set reduce date removes it
    // instead.
    if (!m_listsDisposed || *m_listsDisposed == asset.ReduceDate.has_value())
        putInList(asset);
    else if (DataSet()->Locate(u"Id"_s, asset.Id))
        DataSet()->Delete();
    return true;
}

bool TAssetsSet::Refresh(RAsset &asset)
{
    RAsset fresh = asset;
    if (!FetchAsset(fresh, 1))
        return false;
    // Only an asset already in the list is refreshed there; the caller's copy is updated either
    // way.
    if (DataSet()->IndexOf(u"Id"_s, fresh.Id) >= 0)
        putInList(fresh);
    asset = fresh; // the caller shows what was read
    return true;
}

bool TAssetsSet::stepFrom(RAsset &asset, int step)
{
    TDataSet *ds = DataSet();
    if (ds->IsEmpty())
        return false;
    // The current row is restored afterwards, so the list's cursor does not move.
    const int saved = ds->RecNo();
    const int row = ds->IndexOf(u"Id"_s, asset.Id);
    // An asset that is not in the list reads whatever row is current.
    if (row >= 0)
        ds->SetRecNo(row + step); // clamps at the first and last row
    asset = AsData();
    ds->SetRecNo(saved);
    return true;
}

bool TAssetsSet::PriorOf(RAsset &asset) { return stepFrom(asset, -1); }
bool TAssetsSet::NextOf(RAsset &asset) { return stepFrom(asset, 1); }

void TAssetsSet::SetQty(int qty)
{
    // The field is set first and restored if the database update throws; Post runs only after the
    // update succeeds.
    const QVariant old = QtyFld->Value();
    QtyFld->SetValue(qty);
    try {
        Database().Execute(u"update assets set Qty=:Qty where Id=:Id"_s, {DBParam(u"Qty"_s, qty), DBParam(u"Id"_s, IdFld->AsInteger())});
    } catch (...) {
        QtyFld->SetValue(old);
        throw;
    }
    DataSet()->Post();
}

void TAssetsSet::ApplyLabels()
{
    // A custom field still called by its default label (字符型1 ...) has not
    // been put to use: its column starts hidden until it is named or shown.
    const QStringList names = CustomLabels::FieldNames(), defaults = CustomLabels::Defaults();
    for (int i = 0; i < names.size(); ++i) {
        TField *f = FieldByName(names[i]);
        f->SetDisplayLabel(CustomLabels::LabelOf(names[i]));
        // Compared after the label is applied, against the default at the same position.
        f->SetHiddenByDefault(f->DisplayLabel() == defaults.value(i));
    }
    DataSet()->NotifyFieldsChanged();
}

RDepreciationInput TAssetsSet::DepreciationInput() const
{
    RDepreciationInput in;
    in.AccountDate = AccountDateFld->AsDate();
    in.OriginValue = OriginValueFld->AsCurrency();
    in.EndValue = EndValueFld->AsCurrency();
    in.UseYears = UseYearsFld->AsInteger();
    in.MethodId = MethodIdFld->AsInteger();
    in.ReduceDate = ReduceDateFld->AsDate();
    return in;
}

RDepreciationInput TAssetsSet::DepreciationInput(const TQueryStream &row) const
{
    // Each value as the cached row would hold it and the field would read it.
    const auto whole = [&](const TField *f) { return int(f->Normalize(row.Value(*f)).toLongLong()); };
    RDepreciationInput in;
    QTime time;
    // Only the date part is kept; the time goes to a scratch variable.
    ZoDate::Split(row.Value(*AccountDateFld), &in.AccountDate, &time);
    in.OriginValue = TMoney::FromValue(row.Value(*OriginValueFld));
    in.EndValue = TMoney::FromValue(row.Value(*EndValueFld));
    in.UseYears = whole(UseYearsFld);
    in.MethodId = whole(MethodIdFld);
    ZoDate::Split(row.Value(*ReduceDateFld), &in.ReduceDate, &time);
    return in;
}

int TAssetsSet::MonthsInUse(int year, int month) const { return Depreciation::MonthsInUse(AccountDateFld->AsDate(), year, month); }

bool TAssetsSet::CalcDepreciation(TDepreciationBook &book, int year, int month)
{
    m_amounts = {};
    m_calcError.clear();
    try {
        // A failure leaves the amounts at zero and the message in m_calcError instead of throwing.
        m_amounts = book.At(IdFld->AsInteger(), DepreciationInput(), {year, month});
        return true;
    } catch (const EZoError &e) {
        m_calcError = e.Message();
        return false;
    }
}

// Origin value less the total from the last CalcDepreciation; after a failed calculation the total
// is zero, so the full origin value is returned.
TMoney TAssetsSet::NetValue() const { return OriginValueFld->AsCurrency() - m_amounts.Total; }
