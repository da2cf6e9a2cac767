#pragma once
#include "data/FieldRules.h"
#include "data/RecordSet.h"
#include <QDate>
#include <QVariant>
#include <optional>

struct RAsset;

// One repair joined with its asset. Dates and the cost are NULL when absent.
struct RRepair {
    int Id = 0; // 0 or less: not yet stored
    int AssetId = 0;
    QString Code, Name, PartNo, GBCode, Config, Factory, BuildDate, AddKind, UseDept, UseState, LayPlace, Depositary;
    QVariant AccountDate, UseYears;
    std::optional<TMoney> OriginValue, EndValue;
    QVariant SendDate;
    QString Malfunction;
    QVariant RepairDate;
    QString RepairKind, RepairDept, RepairDetails;
    std::optional<TMoney> Fund;
    QString Handman, Sanctionman, Note;

    // A new repair of `asset`, reported now.
    static RRepair ForAsset(const RAsset &asset);
};

// The repair's own ruled columns (费用 and the two dates) for the field rules;
// the asset's copied values are the asset's to check. `r` must outlive it.
FieldRules::TValueOf RepairRuleColumns(const RRepair &r);

// Search conditions; 0, empty texts and absent values take no part.
struct RRepairWhere {
    int Id = 0;
    int AssetId = 0; // exact asset; when 0 the code is matched as a part
    QString Code;
    std::optional<QDate> SendDateFrom, SendDateTo;
    QString Keywords; // found in the fault, the repair or the remark
    std::optional<QDate> RepairDateFrom, RepairDateTo;
    std::optional<TMoney> FundFrom, FundTo;
    QString Handman, Sanctionman;
};

template <class R, class F>
void VisitRepair(R &r, F &&f)
{
    f(QStringLiteral("Id"), r.Id);
    f(QStringLiteral("AssetId"), r.AssetId);
    f(QStringLiteral("Code"), r.Code);
    f(QStringLiteral("Name"), r.Name);
    f(QStringLiteral("PartNo"), r.PartNo);
    f(QStringLiteral("GBCode"), r.GBCode);
    f(QStringLiteral("Config"), r.Config);
    f(QStringLiteral("Factory"), r.Factory);
    f(QStringLiteral("BuildDate"), r.BuildDate);
    f(QStringLiteral("AddKind"), r.AddKind);
    f(QStringLiteral("UseDept"), r.UseDept);
    f(QStringLiteral("UseState"), r.UseState);
    f(QStringLiteral("LayPlace"), r.LayPlace);
    f(QStringLiteral("Depositary"), r.Depositary);
    f(QStringLiteral("AccountDate"), r.AccountDate);
    f(QStringLiteral("OriginValue"), r.OriginValue);
    f(QStringLiteral("EndValue"), r.EndValue);
    f(QStringLiteral("UseYears"), r.UseYears);
    f(QStringLiteral("SendDate"), r.SendDate);
    f(QStringLiteral("Malfunction"), r.Malfunction);
    f(QStringLiteral("RepairDate"), r.RepairDate);
    f(QStringLiteral("RepairKind"), r.RepairKind);
    f(QStringLiteral("RepairDept"), r.RepairDept);
    f(QStringLiteral("RepairDetails"), r.RepairDetails);
    f(QStringLiteral("Fund"), r.Fund);
    f(QStringLiteral("Handman"), r.Handman);
    f(QStringLiteral("Sanctionman"), r.Sanctionman);
    f(QStringLiteral("Note"), r.Note);
}

// The repairs of the last search with the asset each belongs to.
class TRepairSet : public TQuerySet {
public:
    explicit TRepairSet(TDatabase *database = nullptr);

    // direction: 0 next smaller Id, 1 this Id, 2 next larger Id, 3 largest Id.
    static bool FetchRepair(RRepair &repair, int direction);
    static bool DeleteRepair(int id);
    // Inserts (Id <= 0; the record receives its Id) or updates; true for one row written.
    static bool SaveRepair(RRepair &repair);

    void Search(const RRepairWhere &where);
    void ReadCurrent(RRepair &repair) const;
    void WriteCurrent(const RRepair &repair);
    bool SaveAndRefresh(RRepair &repair);
    bool PriorOf(RRepair &repair);
    bool NextOf(RRepair &repair);
    bool DeleteAndRefresh(const RRepair &repair);

    static QString SelectText();
};
