/*
 * Builds the depreciation tables of a period, one row per asset that matches a class, department
 * and holding filter. The base class sets up the descriptive columns copied from the asset set,
 * and each subclass appends its money columns. build loads a depreciation book for the period and
 * then either collects all rows into the dataset or, when a row sink is set, streams each row to
 * it. For each asset a subclass callback fills the values that follow the descriptive columns.
 * Errors are recorded once per asset and reported at the end, either raised or shown.
 */
#include "ledger/DepreciationTable.h"
#include "app/Prompter.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include <QScopeGuard>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The columns both tables start with, and the asset field each copies.
struct DescriptiveColumn {
    QString Name;
    TFieldKind Kind;
    int Size;
    QString Title;
    // A pointer to the asset set's field member, so one list serves every TAssetsSet instance.
    TField *TAssetsSet::*Source;
    bool Visible = true;
};

// This order fixes both the table's first columns and where values are read from; the money values
// of a row start right after the last entry.
const QList<DescriptiveColumn> &descriptiveColumns()
{
    using K = TFieldKind;
    static const QList<DescriptiveColumn> columns = {
        {u"AssetId"_s, K::Integer, 0, u"ID"_s, &TAssetsSet::IdFld},
        {u"AssetCode"_s, K::WideString, 50, u"资产编码"_s, &TAssetsSet::CodeFld},
        {u"AssetName"_s, K::WideString, 50, u"资产名称"_s, &TAssetsSet::NameFld},
        {u"AssetPartNo"_s, K::WideString, 50, u"规格型号"_s, &TAssetsSet::PartNoFld},
        {u"AssetKind"_s, K::WideString, 50, u"资产分类"_s, &TAssetsSet::CataNameFld},
        {u"AssetUsedept"_s, K::WideString, 50, u"使用部门"_s, &TAssetsSet::UseDeptNameFld},
        {u"AccountDate"_s, K::DateTime, 0, u"启用日期"_s, &TAssetsSet::AccountDateFld},
        {u"OriginValue"_s, K::Currency, 0, u"原值"_s, &TAssetsSet::OriginValueFld},
        {u"EndValue"_s, K::Currency, 0, u"残值"_s, &TAssetsSet::EndValueFld},
        {u"EndValueRate"_s, K::Float, 0, u"残值率"_s, &TAssetsSet::EndValueRateFld},
        {u"UseYears"_s, K::Float, 0, u"折旧年限"_s, &TAssetsSet::UseYearsFld},
        {u"AddKind"_s, K::WideString, 50, u"增加方式"_s, &TAssetsSet::AddKindFld},
        {u"DepreMethod"_s, K::WideString, 50, u"折旧法"_s, &TAssetsSet::MethodNameFld},
        // For the month-end summary: its department levels and its count of units.
        {u"AssetUsedeptCode"_s, K::WideString, 50, u"使用部门编码"_s, &TAssetsSet::UseDeptCodeFld, false},
        {u"AssetQty"_s, K::Integer, 0, u"数量"_s, &TAssetsSet::QtyFld, false},
    };
    return columns;
}

// A missing amount gives an empty cell rather than zero.
QVariant money(const std::optional<TMoney> &value) { return value ? value->ToCached() : QVariant(); }
} // namespace

// The descriptive columns come first, so the value at position i of RAmounts::Values lands in the
// i-th field that a subclass added after them.
TDepreciationTableBase::TDepreciationTableBase(QObject *parent) : TZoClientDataSet(parent)
{
    for (const DescriptiveColumn &c : descriptiveColumns())
        AddFieldDef(c.Kind, c.Name, c.Size, c.Visible, c.Title);
}

TField *TDepreciationTableBase::addMoney(const QString &name, const QString &title)
{
    return AddFieldDef(TFieldKind::Currency, name, 0, true, title);
}

// m_book points at the book that build loads and is valid only while build runs. On a calculation
// error the asset gets default amounts, and only its first message is kept.
RDepreciationAmounts TDepreciationTableBase::at(int assetId, const RDepreciationInput &asset, RPeriod month, RAmounts &amounts)
{
    try {
        return m_book->At(assetId, asset, month);
    } catch (const EZoError &e) {
        if (amounts.Failure.isEmpty()) // one line per asset, not per month
            amounts.Failure = e.Message();
        return {};
    }
}

std::optional<TMoney> TDepreciationTableBase::netValue(TMoney origin, TMoney total, RAmounts &amounts)
{
    try {
        return origin - total;
    } catch (const EMoneyOverflow &e) {
        if (amounts.Failure.isEmpty())
            amounts.Failure = e.Message();
        return std::nullopt;
    }
}

// The impairment is taken as of the last day of `month`. The carrying value is origin minus
// accumulated depreciation minus impairment, and on overflow only the carrying value is left
// empty.
std::pair<std::optional<TMoney>, std::optional<TMoney>> TDepreciationTableBase::impairedValues(int assetId, TMoney origin, TMoney total,
                                                                                               RPeriod month, RAmounts &amounts)
{
    const TMoney impairment = m_book->ImpairmentOn(assetId, month.Last());
    try {
        return {impairment, origin - total - impairment};
    } catch (const EMoneyOverflow &e) {
        if (amounts.Failure.isEmpty())
            amounts.Failure = e.Message();
        return {impairment, std::nullopt};
    }
}

// An asset qualifies when it is held on the first day of the starting month and is being
// depreciated.
RAssetWhere TDepreciationTableBase::depreciatedFrom(QDate from, const QString &catalogCode, const QString &departmentCode)
{
    RAssetWhere where;
    ClearWhere(where);
    where.HeldOn = QDate(from.year(), from.month(), 1);
    where.Depreciating = true;
    where.CataCode = catalogCode;
    where.UseDeptCode = departmentCode;
    return where;
}

// The failures and the rows are cleared first, so a failed build leaves nothing from the one
// before it.
void TDepreciationTableBase::build(RPeriod from, RPeriod to, const QString &catalogCode, const QString &departmentCode,
                                   const TCompute &compute)
{
    m_failures.clear();
    DataSet()->EmptyDataSet();
    const RAssetWhere where = depreciatedFrom(from.First(), catalogCode, departmentCode);
    TAssetsSet assets;
    TDepreciationBook book(AppDatabase());
    book.Load(from, to);
    m_book = &book;
    // Clears m_book when build ends, even by an exception, so it never points at the local book
    // afterwards.
    const auto unset = qScopeGuard([this] { m_book = nullptr; });
    if (m_sink)
        buildStreamed(assets, where, compute);
    else
        buildCached(assets, where, compute);

    // When failures are raised, the rows have already been loaded or streamed before the throw.
    if (!m_failures.isEmpty()) {
        QString text = m_failuresRaise ? u"以下%1项资产计算折旧时出错, 不能计提折旧:"_s.arg(m_failures.size())
                                       : u"以下%1项资产计算折旧时出错, 其折旧额按0列出:"_s.arg(m_failures.size());
        for (const RDepreciationFailure &f : std::as_const(m_failures))
            text += u"\r\nId %1 (%2): %3"_s.arg(f.AssetId).arg(f.AssetCode, f.Message);
        if (m_failuresRaise)
            throw EZoError(text);
        ShowInfo(text);
    }
}

void TDepreciationTableBase::buildCached(TAssetsSet &assets, const RAssetWhere &where, const TCompute &compute)
{
    const QList<DescriptiveColumn> &columns = descriptiveColumns();
    std::vector<int> sourceIndex;
    for (const DescriptiveColumn &c : columns)
        sourceIndex.push_back((assets.*c.Source)->Index());
    const TDataSet *source = assets.DataSet();
    const int count = assets.Search(where);
    std::vector<TDataSet::Row> rows;
    rows.reserve(size_t(count));
    RAmounts amounts;
    for (int r = 0; r < count; ++r) {
        if (r % 1000 == 0)
            Q_EMIT OnProgress(count, r); // lets a window show how far the build is
        // Moves the asset set to row r so that IdFld, CodeFld and DepreciationInput read this
        // asset.
        assets.DataSet()->SetRecNo(r);
        TDataSet::Row row(size_t(DataSet()->FieldCount()));
        for (size_t c = 0; c < sourceIndex.size(); ++c) {
            const QVariant v = source->ValueAt(r, sourceIndex[c]);
            // Float columns such as the life in years are stored as double; invalid values stay
            // empty.
            row[c] = columns[int(c)].Kind == TFieldKind::Float && v.isValid() ? QVariant(v.toDouble()) : v;
        }
        // Values is overwritten by each compute call, but the failure message must be reset for
        // each asset.
        amounts.Failure.clear();
        compute(assets.IdFld->AsInteger(), assets.DepreciationInput(), amounts);
        for (size_t i = 0; i < amounts.Values.size(); ++i)
            row[sourceIndex.size() + i] = money(amounts.Values[i]);
        if (!amounts.Failure.isEmpty())
            m_failures.append({assets.IdFld->AsInteger(), assets.CodeFld->AsString(), amounts.Failure});
        rows.push_back(std::move(row));
    }
    Q_EMIT OnProgress(count, count);
    DataSet()->LoadRows(std::move(rows));
}

// Rows are neither kept nor counted, so no progress is reported; the sink receives each
// descriptive value with its target and source field.
void TDepreciationTableBase::buildStreamed(TAssetsSet &assets, const RAssetWhere &where, const TCompute &compute)
{
    const QList<DescriptiveColumn> &columns = descriptiveColumns();
    std::vector<const TField *> sources;
    for (const DescriptiveColumn &c : columns)
        sources.push_back(assets.*c.Source);
    const QList<TField *> fields = DataSet()->Fields();
    TQueryStream row = assets.Stream(where);
    RAmounts amounts;
    const auto value = [&](const TField *f) { return f->Normalize(row.Value(*f)); };
    while (row.Next()) {
        for (size_t c = 0; c < sources.size(); ++c)
            m_sink->Read(*fields[qsizetype(c)], *sources[c], row.Value(*sources[c]));
        amounts.Failure.clear();
        compute(int(value(assets.IdFld).toLongLong()), assets.DepreciationInput(row), amounts);
        for (size_t i = 0; i < amounts.Values.size(); ++i)
            m_sink->Value(*fields[qsizetype(sources.size() + i)], money(amounts.Values[i]));
        // The row is ended only after its money values have been sent.
        m_sink->EndRow();
        if (!amounts.Failure.isEmpty()) {
            m_failures.append({int(value(assets.IdFld).toLongLong()), value(assets.CodeFld).toString(), amounts.Failure});
        }
    }
}

TDepreciation::TDepreciation(QObject *parent) : TDepreciationTableBase(parent)
{
    AssetIdFld = DataSet()->FieldByName(u"AssetId"_s);
    AdditionalFld = AddFieldDef(TFieldKind::Float, u"Additional"_s, 0, true, u"本月增加"_s);
    DepreciatedFld = addMoney(u"Depreciated"_s, u"本月折旧"_s);
    TotalDepreciationFld = addMoney(u"TotalDepreciation"_s, u"累计折旧"_s);
    NetValueFld = addMoney(u"NetValue"_s, u"净值"_s);
    ImpairmentFld = addMoney(u"Impairment"_s, u"减值准备"_s);
    CarryingValueFld = addMoney(u"CarryingValue"_s, u"账面价值"_s);
}

void TDepreciation::BuildTable(int year, int month, const QString &catalogCode, const QString &departmentCode)
{
    const RPeriod period{year, month};
    build(period, period, catalogCode, departmentCode, [&](int id, const RDepreciationInput &in, RAmounts &amounts) {
        const RDepreciationAmounts a = at(id, in, period, amounts);
        // 本月增加 stays empty.
        const auto [impairment, carrying] = impairedValues(id, in.OriginValue, a.Total, period, amounts);
        // The six values follow the order of the fields added in the constructor; the first, 本月增加,
        // is left empty.
        amounts.Values = {std::nullopt, a.Month, a.Total, netValue(in.OriginValue, a.Total, amounts), impairment, carrying};
    });
}

TDepreciationByYear::TDepreciationByYear(QObject *parent) : TDepreciationTableBase(parent)
{
    for (int m = 1; m <= 12; ++m)
        m_depre[size_t(m - 1)] = addMoney(u"Depre%1"_s.arg(m), u"折旧|%1月"_s.arg(m));
    DepreYearFld = addMoney(u"DepreYear"_s, u"折旧|年度累计"_s);
    TotalDepreciationFld = addMoney(u"TotalDepreciation"_s, u"累计折旧"_s);
    NetValueFld = addMoney(u"NetValue"_s, u"净值"_s);
    ImpairmentFld = addMoney(u"Impairment"_s, u"减值准备"_s);
    CarryingValueFld = addMoney(u"CarryingValue"_s, u"账面价值"_s);
}

void TDepreciationByYear::BuildTable(int year, const QString &catalogCode, const QString &departmentCode)
{
    build({year, 1}, {year, 12}, catalogCode, departmentCode, [&](int id, const RDepreciationInput &in, RAmounts &amounts) {
        // Twelve months, then the year total, accumulated depreciation, net value, impairment and
        // carrying value, in the field order of the constructor.
        amounts.Values.resize(17);
        TMoney yearTotal;
        bool overflow = false;
        RDepreciationAmounts a;
        for (int m = 1; m <= 12; ++m) {
            a = at(id, in, {year, m}, amounts);
            amounts.Values[size_t(m - 1)] = a.Month;
            // When the year total overflows, it is left empty and the asset gets a failure
            // message, unless it already has one.
            try {
                yearTotal += a.Month;
            } catch (const EMoneyOverflow &) {
                yearTotal = {}, overflow = true;
            }
        }
        if (overflow && amounts.Failure.isEmpty())
            amounts.Failure = u"年度累计折旧溢出"_s;
        amounts.Values[12] = overflow ? std::nullopt : std::optional<TMoney>(yearTotal);
        // The last calculation was December's: the year-end figures.
        amounts.Values[13] = a.Total;
        amounts.Values[14] = netValue(in.OriginValue, a.Total, amounts);
        std::tie(amounts.Values[15], amounts.Values[16]) = impairedValues(id, in.OriginValue, a.Total, {year, 12}, amounts);
    });
}
