#pragma once
#include "ledger/Repair.h"
#include "maintenance/Importer.h"
#include <QHash>

// Imports repair records: the asset is found by its code (the first of equal
// codes wins); a repair belongs to an asset, so a blank code or one that
// matches no asset is an error of its row.
class TRepairImporter : public TImporter {
public:
    // Reads the asset codes of AppDatabase.
    TRepairImporter();

    QList<TImportField> ListFields() const override;
    void AssignValue(int row, const QString &field, const QVariant &value) override;
    QVariant Value(int row, const QString &field) const override;
    int SaveAll(bool skipNoted) override;

    const RRepair &Repair(int row) const { return m_repairs[row]; }

protected:
    QStringList requiredFields() const override { return {QStringLiteral("Code")}; }
    std::optional<FieldRules::RBreach> checkRecord(int row) const override;
    void appendRecord() override { m_repairs.append(RRepair()); }
    void removeRecord(int row) override { m_repairs.removeAt(row); }
    void clearRecords() override { m_repairs.clear(); }

private:
    QHash<QString, int> m_assetIds;
    QList<RRepair> m_repairs;
};
