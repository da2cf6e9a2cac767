#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QDate>
#include <QVariant>
#include <optional>

struct RAsset;

// One change joined with its asset. Dates and numbers are NULL when absent.
struct RModification {
    int Id = 0; // 0 or less: not yet stored
    int AssetId = 0;
    QString Code, Name, PartNo, GBCode, Config, Factory, BuildDate;
    QString AddKind, UseDept, UseState, LayPlace, Depositary;
    QVariant AccountDate, UseYears;
    std::optional<TMoney> OriginValue, EndValue;
    QVariant ModifyDate;
    QString ModifyReason;
    QString UseDept1, UseDept2, UseState1, UseState2, Depositary1, Depositary2, Layplace1, Layplace2;
    std::optional<TMoney> OriginalValue1, OriginalValue2; // 原值 before and after
    QVariant Qty1, Qty2;
    QString Description, Handman, Sanctionman, Remark;
    QString Checkman;
    QVariant CheckTime;
};

// Search conditions; empty texts, 0 and absent dates take no part.
struct RModificationWhere {
    int AssetId = 0; // exact asset; when 0 the code is matched as a part
    QString Code;
    std::optional<QDate> ModifyDateFrom, ModifyDateTo;
    QString ModifyReason, Handman, Sanctionman, Remark;
};

// Calls f(columnName, member) for every member of the change.
template <class R, class F>
void VisitModification(R &m, F &&f)
{
    f(QStringLiteral("Id"), m.Id);
    f(QStringLiteral("AssetId"), m.AssetId);
    f(QStringLiteral("Code"), m.Code);
    f(QStringLiteral("Name"), m.Name);
    f(QStringLiteral("PartNo"), m.PartNo);
    f(QStringLiteral("GBCode"), m.GBCode);
    f(QStringLiteral("Config"), m.Config);
    f(QStringLiteral("Factory"), m.Factory);
    f(QStringLiteral("BuildDate"), m.BuildDate);
    f(QStringLiteral("AddKind"), m.AddKind);
    f(QStringLiteral("UseDept"), m.UseDept);
    f(QStringLiteral("UseState"), m.UseState);
    f(QStringLiteral("LayPlace"), m.LayPlace);
    f(QStringLiteral("Depositary"), m.Depositary);
    f(QStringLiteral("AccountDate"), m.AccountDate);
    f(QStringLiteral("OriginValue"), m.OriginValue);
    f(QStringLiteral("EndValue"), m.EndValue);
    f(QStringLiteral("UseYears"), m.UseYears);
    f(QStringLiteral("ModifyDate"), m.ModifyDate);
    f(QStringLiteral("ModifyReason"), m.ModifyReason);
    f(QStringLiteral("UseDept1"), m.UseDept1);
    f(QStringLiteral("UseDept2"), m.UseDept2);
    f(QStringLiteral("UseState1"), m.UseState1);
    f(QStringLiteral("UseState2"), m.UseState2);
    f(QStringLiteral("Depositary1"), m.Depositary1);
    f(QStringLiteral("Depositary2"), m.Depositary2);
    f(QStringLiteral("Layplace1"), m.Layplace1);
    f(QStringLiteral("Layplace2"), m.Layplace2);
    f(QStringLiteral("OriginalValue1"), m.OriginalValue1);
    f(QStringLiteral("OriginalValue2"), m.OriginalValue2);
    f(QStringLiteral("Qty1"), m.Qty1);
    f(QStringLiteral("Qty2"), m.Qty2);
    f(QStringLiteral("Description"), m.Description);
    f(QStringLiteral("Handman"), m.Handman);
    f(QStringLiteral("Sanctionman"), m.Sanctionman);
    f(QStringLiteral("Remark"), m.Remark);
    f(QStringLiteral("Checkman"), m.Checkman);
    f(QStringLiteral("CheckTime"), m.CheckTime);
}

// The changes of the last search with the asset each belongs to.
class TModificationSet : public TQuerySet {
public:
    explicit TModificationSet(TDatabase *database = nullptr);

    static bool DeleteChange(int id);
    // Inserts (Id <= 0; the record receives its Id) or updates; true for one row written.
    static bool SaveChange(RModification &change);
    // Stores the change, marks it confirmed and writes the new values into the
    // asset, in one transaction. False when the change was confirmed before.
    // An asset deleted meanwhile raises EZoError with nothing written.
    static bool ConfirmChange(const RAsset &newAsset, RModification &change);

    void Search(const RModificationWhere &where);
    void ReadCurrent(RModification &change) const;
    void WriteCurrent(const RModification &change);
    bool ConfirmAndRefresh(const RAsset &newAsset, RModification &change);
    bool DeleteAndRefresh(const RModification &change);

    // The statement Search runs, up to its where-clause.
    static QString SelectText();
};
