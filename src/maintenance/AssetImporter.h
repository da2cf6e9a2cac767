#pragma once
#include "ledger/Asset.h"
#include "ledger/AssetBook.h"
#include "maintenance/Importer.h"
#include <QHash>

// Imports assets: class, department and method are looked up by name (the
// first of equal names wins); a name that matches nothing leaves the
// reference empty and puts a note on the row.
class TAssetImporter : public TImporter {
public:
    // Reads the class, department and method names of AppDatabase.
    TAssetImporter();

    QList<TImportField> ListFields() const override;
    void AssignValue(int row, const QString &field, const QVariant &value) override;
    QVariant Value(int row, const QString &field) const override;
    int SaveAll(bool skipNoted) override;

    const RAsset &Asset(int row) const { return m_assets[row]; }
    const RAssetBook &Book(int row) const { return m_books[row]; }

protected:
    QStringList requiredFields() const override { return {QStringLiteral("Name")}; }
    std::optional<FieldRules::RBreach> checkRecord(int row) const override;
    TFieldSetter setterOf(const QString &field) override;
    void reserveRecords(qsizetype count) override { m_assets.reserve(count), m_books.reserve(count); }
    void appendRecord() override { m_assets.emplaceBack(), m_books.emplaceBack(); }
    void removeRecord(int row) override { m_assets.removeAt(row), m_books.removeAt(row); }
    void clearRecords() override { m_assets.clear(), m_books.clear(); }

private:
    struct Ref {
        int Id = 0;
        QString Code;
    };
    QHash<QString, Ref> m_classes, m_departments, m_methods;
    QHash<int, QString> m_taxCategories; // the tax category of each class, by its Id
    QList<RAsset> m_assets;
    QList<RAssetBook> m_books; // the asset's row of assetbook (workload total, opening balances, tax choices), by row
};
