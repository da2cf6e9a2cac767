#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QList>
#include <functional>

class TAssetsSet;
struct RAssetWhere;

// One way of breaking the asset base down: its label and the asset field that groups.
struct RSumDimension {
    QString Label;
    QString FieldName;
    bool Tree = false; // department or class: every node listed, indented by level
};

// The composition of a list of assets along one dimension: per group the
// number of assets, their original, residual and net value (as of the
// current month) and the group's share of the totals.
class TCustomAssetSumset : public TZoClientDataSet {
    Q_OBJECT
public:
    explicit TCustomAssetSumset(QObject *parent = nullptr);

    TField *ItemCodeFld, *ItemNameFld, *AmountFld, *OriginValueFld, *EndValueFld, *NetValueFld, *OriginValuePercentFld, *NetValuePercentFld;

    // The assets analysed; not owned.
    TAssetsSet *SourceSet = nullptr;

    // The seven dimensions in the order the window offers them.
    static const QList<RSumDimension> &Dimensions();
    // The dimension of an asset field name ("UseDeptCode", "CataCode", "AddKind", ...); throws EConvertError for others.
    static const RSumDimension &DimensionOf(const QString &fieldName);
    // The titles of the group of assets that have no value in a dimension.
    static QString NoCatalogTitle() { return QStringLiteral("(未分类)"); }
    static QString NoValueTitle() { return QStringLiteral("(无)"); }

    // Rebuilds the result for the grouping field; depreciation as of `year`/`month`
    // (0: the current month). A class or department row counts only its own assets,
    // not those of its sub-nodes. Shares are filled only when both totals are not 0.
    void Summarize(const QString &fieldName, int year = 0, int month = 0);
    // The same for the assets of a search, read once forward and summed as they
    // are read, without a list (SourceSet is not used).
    void Summarize(const RAssetWhere &where, const QString &fieldName, int year = 0, int month = 0);

    TMoney TotalOriginValue() const { return m_totalOrigin; }
    TMoney TotalNetValue() const { return m_totalNet; }

    // value / total in percent, rounded to two decimals with ties to even, exactly.
    static double Percent(TMoney value, TMoney total);

private:
    // Takes one asset: its value of the grouping field, original, residual and
    // net value, and whether its depreciation failed (net = original then).
    using TAddAsset = std::function<void(const QString &key, TMoney origin, TMoney end, TMoney net, bool failed)>;
    // `year`/`month` are settled first (0: the current month); `readAssets` hands every asset to the function it is given.
    void summarize(const QString &fieldName, int &year, int &month, const std::function<void(const TAddAsset &)> &readAssets);

    TMoney m_totalOrigin;
    TMoney m_totalNet;
};
