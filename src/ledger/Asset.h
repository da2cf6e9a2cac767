#pragma once
#include "data/Money.h"
#include "data/QueryStream.h"
#include "data/RecordSet.h"
#include "ledger/DepreciationCalc.h"
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

struct RAssetWhere;
class TDepreciationBook;

// One asset as a plain value. Optional members are absent for NULL.
struct RAsset {
    int Id = 0; // 0 or less: not yet stored
    int CataId = 0;
    QString CataName;
    QString BarCode;
    QString Code, Name, PartNo, GBCode, Config, Factory;
    QString BuildDate;
    std::optional<int> Qty;
    std::optional<TMoney> Price;
    QString Unit, AddKind, UseState, LayPlace, Depositary;
    int UseDeptId = 0;
    QString UseDeptName;
    std::optional<QDateTime> AccountDate;
    std::optional<TMoney> OriginValue, EndValue;
    std::optional<int> EndValueRate, UseYears;
    QString AssetNote;
    std::optional<QDateTime> ReduceDate;
    QString ReduceWay, ReduceHandman, ReduceCheckman, ReduceNote;
    int MethodId = 0;
    QString MethodName;
    QString Str1, Str2, Str3, Str4, Str5, Str6;
    std::optional<double> Float1, Float2, Float3;
    std::optional<QDateTime> Date1, Date2, Date3;
    // A fingerprint of the stored columns as they were read (empty for a
    // record that was not read from the ledger): a save compares it with the
    // row as it is now, so that nobody overwrites another operator's edit unseen.
    QByteArray Stamp;

    bool operator==(const RAsset &) const = default;
};

// The asset list: the rows of the last search, one field per column, and
// the operations on single assets.
class TAssetsSet : public TQuerySet {
public:
    explicit TAssetsSet(TDatabase *database = nullptr);

    TField *IdFld, *CodeFld, *BarCodeFld, *CataIdFld, *CataCodeFld, *CataNameFld, *NameFld, *PartNoFld, *GBCodeFld, *ConfigFld, *FactoryFld,
        *BuildDateFld, *QtyFld, *PriceFld, *UnitFld, *AddKindFld, *UseDeptIdFld, *UseDeptCodeFld, *UseDeptNameFld, *UseStateFld,
        *LayPlaceFld, *DepositaryFld, *AccountDateFld, *OriginValueFld, *EndValueFld, *EndValueRateFld, *UseYearsFld, *EndDateCalcFld,
        *AssetNoteFld, *MethodIdFld, *MethodNameFld, *ReduceDateFld, *ReduceWayFld, *ReduceHandmanFld, *ReduceCheckmanFld, *ReduceNoteFld,
        *Str1Fld, *Str2Fld, *Str3Fld, *Str4Fld, *Str5Fld, *Str6Fld, *Float1Fld, *Float2Fld, *Float3Fld, *Date1Fld, *Date2Fld, *Date3Fld;
    // The asset's row of assetbook (工作量法's total, the opening balances of
    // an asset taken over, the tax choices), read with the list and exported
    // with it under the import's titles; calculated: edited on the card, not in the list.
    TField *WorkTotalFld, *WorkUnitFld, *OpenAccumulatedFld, *OpenMonthsFld, *OpenImpairmentFld, *TaxMethodNameFld, *TaxUseYearsFld,
        *TaxOneTimeTextFld;

    // Operations on the database alone.
    // direction: 0 next smaller Id, 1 this Id, 2 next larger Id, 3 largest Id.
    static bool FetchAsset(RAsset &asset, int direction);
    // Stores the asset (Id <= 0: a new one). A record read from the ledger
    // (Stamp set) is refused with EEditConflict when another operator has
    // changed the stored row since; an empty Stamp stores without that check.
    static bool SaveAsset(RAsset &asset);
    // Inside the caller's transaction: takes the asset's row for the rest of
    // it (other writers wait), reads it into `stored` and raises EEditConflict
    // when `loaded` carries a Stamp that the stored row no longer matches.
    // False when the asset no longer exists.
    static bool LockUnchanged(const RAsset &loaded, RAsset &stored);
    // Deletes the asset with its dependent rows in one transaction; false when
    // no such asset exists. A database error is raised with nothing deleted.
    static bool PurgeAsset(int id);
    static bool SaveReduce(const RAsset &asset);
    static QStringList NameList();
    static QStringList UnitList();

    // Replaces the list with the assets that match; returns the row count.
    int Search(const RAssetWhere &where);
    // The same search read once in Id order without keeping its rows (long
    // lists written out as they are read): each row goes to `sink` field by
    // field, the calculated end of the depreciation life included.
    void SearchInto(const RAssetWhere &where, TRowSink &sink) const;
    // The rows of the same search for a caller that reads the fields itself.
    TQueryStream Stream(const RAssetWhere &where) const;

    // The current row as a record, and a record into the current row.
    RAsset AsData() const;
    void SetAsData(const RAsset &asset);
    QString AsBrief() const;

    // Operations that keep the list current; see the register's editor callbacks.
    bool Save(RAsset &asset);
    bool Delete(RAsset &asset);
    // The static SaveReduce, then the list row; a row whose disposal no
    // longer fits the list's 范围 (held or disposed assets only) leaves it.
    bool SaveReduce(RAsset &asset);
    bool Refresh(RAsset &asset);
    bool PriorOf(RAsset &asset);
    bool NextOf(RAsset &asset);
    void SetQty(int qty);
    void ApplyLabels();

    // Depreciation of the current row. A failure leaves both amounts at zero
    // and returns false with the reason in LastCalcError().
    int MonthsInUse(int year, int month) const;
    // The current asset's depreciation of the month as the books hold it.
    bool CalcDepreciation(TDepreciationBook &book, int year, int month);
    TMoney MonthDepreciation() const { return m_amounts.Month; }
    TMoney TotalDepreciation() const { return m_amounts.Total; }
    TMoney NetValue() const;
    QString LastCalcError() const { return m_calcError; }
    // What the depreciation of the current row, or of a streamed row, is computed from.
    RDepreciationInput DepreciationInput() const;
    RDepreciationInput DepreciationInput(const TQueryStream &row) const;

    // The statement Search runs, up to its where-clause.
    static QString SelectText();

private:
    bool stepFrom(RAsset &asset, int step);
    void putInList(const RAsset &asset);
    // The list's statement in parts with the search's conditions.
    RKeyedQuery searchQuery(const RAssetWhere &where) const;

    RDepreciationAmounts m_amounts;
    QString m_calcError;
    std::optional<bool> m_listsDisposed; // the last search's 范围: disposed or held assets only
};
