#pragma once
#include "data/RecordSet.h"
#include <QHash>
#include <memory>
#include <vector>

class TAssetsSet;
class TRep;

// The lists of a stocktaking that print: the counts, the surplus and the missing.
enum class TStocktakingList { Counts, Surplus, Missing };

// One bar code read from a collector file that matches no asset.
struct RSurplusCount {
    QString BarCode;
    qint64 Count = 0;
    int FirstLine = 0;
};

// Stocktaking: the quantities of the register beside the counts read from
// bar-code collector files. One row per asset (AssetId, BarCode, Qty,
// Regulate = counted, Discrepancy = counted - registered); the counted
// columns stay empty until a count for the asset was read. Bar codes that
// match no asset are kept as surplus, and held assets never counted are
// listed as missing.
class TCollectedData : public TZoClientDataSet {
    Q_OBJECT
public:
    // Reads every asset of the register, disposed ones included, and fills the list.
    explicit TCollectedData(QObject *parent = nullptr);
    ~TCollectedData() override;

    TField *AssetIdFld, *BarCodeFld, *QtyFld, *RegulateFld, *DiscrepancyFld;

    // Rebuilds the list from the asset list read at creation (or by the last ApplyCounts);
    // counts, surplus and the filter are reset.
    void LoadFromRegister();
    // Reads the register again, then LoadFromRegister.
    void Reload();

    // Adds the counts of a collector file: lines "bar code,count", in GBK or
    // UTF-8 (with or without a byte-order mark). A line without a comma is
    // skipped; repeated bar codes add up; a bar code shared by several assets
    // counts for the first in Id order. A missing or empty file raises and adds
    // nothing. A count that is no whole number stops the reading at its line:
    // the lines before it are added, then EConvertError names the line.
    // Returns the number of lines counted.
    int ReadCollectorFile(const QString &path);
    // The same for the file's bytes; `name` names the file in messages.
    int ReadCollectorData(const QByteArray &bytes, const QString &name);

    // Shows only counted rows whose Discrepancy is not 0, or every row.
    void ShowDiscrepanciesOnly(bool on);
    bool DiscrepanciesOnly() const { return m_discrepanciesOnly; }

    // Writes the counted quantity of every counted asset that differs into the
    // register, in one transaction: all or nothing. The asset list follows; the
    // rows shown keep their Qty until LoadFromRegister. Returns the number of assets written.
    int ApplyCounts();

    // Counted assets whose count differs from the register.
    int DiscrepancyCount() const;
    // What the count could not place: bar codes of no asset, and held assets never counted.
    TZoClientDataSet *Surplus() const { return m_surplus.get(); }
    TZoClientDataSet *Missing() const { return m_missing.get(); }
    const std::vector<RSurplusCount> &SurplusCounts() const { return m_surplusCounts; }
    const TAssetsSet &Assets() const { return *m_assets; }

    // Hands one of the lists to a report as "d", the data set its templates name.
    void AddToReport(TRep &rep, TStocktakingList list) const;

private:
    struct Entry {
        int AssetId = 0;
        QString BarCode;
        int Qty = 0;
        bool Counted = false;
        qint64 Regulate = 0;
        bool Held = true;
        int AssetRow = 0;
    };
    void readRegister();
    void showRows();
    void showSurplus();
    void showMissing();

    std::unique_ptr<TAssetsSet> m_assets;
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_byBarCode;
    std::vector<RSurplusCount> m_surplusCounts;
    QHash<QString, size_t> m_surplusIndex;
    std::unique_ptr<TZoClientDataSet> m_surplus, m_missing;
    bool m_discrepanciesOnly = false;
};
