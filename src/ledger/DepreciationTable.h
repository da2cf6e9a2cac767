#pragma once
#include "data/QueryStream.h"
#include "data/RecordSet.h"
#include "ledger/DepreciationCalc.h"
#include "ledger/Periods.h"
#include <array>
#include <functional>
#include <optional>
#include <vector>

class TAssetsSet;
class TDepreciationBook;
struct RAssetWhere;

// An asset whose depreciation could not be computed, and why.
struct RDepreciationFailure {
    int AssetId = 0;
    QString AssetCode;
    QString Message;
};

// What the monthly and the yearly table share: the descriptive columns, the
// query of the held, depreciating assets of a class and department, and the
// collection of failures that are reported once per build.
class TDepreciationTableBase : public TZoClientDataSet {
    Q_OBJECT
public:
    const QList<RDepreciationFailure> &Failures() const { return m_failures; }
    // When set, the table is built without keeping its rows: each row goes to
    // the sink as it is computed, straight from the query, and the data set
    // stays empty. Long tables written out as they are made use it.
    void SetRowSink(TRowSink *sink) { m_sink = sink; }
    // When set, an asset whose depreciation cannot be computed stops the build
    // with EZoError instead of being listed at 0 (posting a month needs every figure).
    void SetFailuresRaise(bool raise) { m_failuresRaise = raise; }

protected:
    // The columns after the descriptive ones for one asset, in field order
    // (NULL: nullopt), and the first reason its depreciation failed, if any.
    struct RAmounts {
        std::vector<std::optional<TMoney>> Values;
        QString Failure;
    };
    using TCompute = std::function<void(int assetId, const RDepreciationInput &, RAmounts &)>;
    // 原值 − 累计折旧; a figure beyond the range of money is the asset's failure and its cell stays empty.
    static std::optional<TMoney> netValue(TMoney origin, TMoney total, RAmounts &amounts);
    explicit TDepreciationTableBase(QObject *parent);
    // Runs the search for the assets depreciated from month `from` on and fills
    // the row of every asset it finds, computing its amounts with `compute`,
    // which asks at() for the months from `from` to `to`.
    void build(RPeriod from, RPeriod to, const QString &catalogCode, const QString &departmentCode, const TCompute &compute);
    // The search of the depreciating assets of a class and department that were
    // still held on `from`: an asset disposed of in a month is depreciated in that
    // month, so a table leaves out only the assets disposed of before its first month.
    static RAssetWhere depreciatedFrom(QDate from, const QString &catalogCode, const QString &departmentCode);
    // One month of an asset as the books hold it (posted, or continued from the
    // last posted month); a failure is kept in `amounts` and both amounts stay zero.
    RDepreciationAmounts at(int assetId, const RDepreciationInput &asset, RPeriod month, RAmounts &amounts);
    TField *addMoney(const QString &name, const QString &title);
    // 减值准备 standing at the month's end and 账面价值 = 原值 − 累计折旧 − 减值准备, the two
    // columns both tables end with (a figure beyond the range of money stays empty).
    std::pair<std::optional<TMoney>, std::optional<TMoney>> impairedValues(int assetId, TMoney origin, TMoney total, RPeriod month,
                                                                           RAmounts &amounts);

private:
    void buildCached(TAssetsSet &assets, const RAssetWhere &where, const TCompute &compute);
    void buildStreamed(TAssetsSet &assets, const RAssetWhere &where, const TCompute &compute);

    QList<RDepreciationFailure> m_failures;
    TRowSink *m_sink = nullptr;
    TDepreciationBook *m_book = nullptr; // while a build runs
    bool m_failuresRaise = false;
};

// The depreciation of one month for every held, depreciating asset.
class TDepreciation : public TDepreciationTableBase {
    Q_OBJECT
public:
    explicit TDepreciation(QObject *parent = nullptr);
    TField *AssetIdFld, *AdditionalFld, *DepreciatedFld, *TotalDepreciationFld, *NetValueFld;
    TField *ImpairmentFld, *CarryingValueFld;
    void BuildTable(int year, int month, const QString &catalogCode, const QString &departmentCode);
};

// The depreciation of each month of one year, the year's sum, and the
// accumulated depreciation and net value at the end of December.
class TDepreciationByYear : public TDepreciationTableBase {
    Q_OBJECT
public:
    explicit TDepreciationByYear(QObject *parent = nullptr);
    // Depre1 ... Depre12 (month 1 to 12) and DepreYear.
    TField *DepreFld(int month) const { return m_depre[size_t(month - 1)]; }
    TField *DepreYearFld, *TotalDepreciationFld, *NetValueFld;
    TField *ImpairmentFld, *CarryingValueFld;
    void BuildTable(int year, const QString &catalogCode, const QString &departmentCode);

private:
    std::array<TField *, 12> m_depre{};
};
