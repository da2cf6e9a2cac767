#pragma once
#include "data/RecordSet.h"
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class TRep;

// The lists of a stocktaking that print: the counts, the surplus and the missing.
enum class TStocktakingList { Counts, Surplus, Missing };

// One bar code read from a collector file that matches no asset.
struct RSurplusCount {
    QString BarCode;
    qint64 Count = 0;
    int FirstLine = 0;
};

// One asset as a stocktaking reads it from the register.
struct RStockAsset {
    int AssetId = 0;
    QString BarCode, Code, Name, UseDeptName, LayPlace;
    int Qty = 0;
    bool Held = true; // not disposed

    // What a scan of the asset's label reads: its bar code, or its code when it
    // has none (the label prints the code then).
    const QString &ScanValue() const { return BarCode.isEmpty() ? Code : BarCode; }
};

namespace Stocktaking {
// Every asset of the register, disposed ones included, read once forward in Id order.
void ReadRegister(const std::function<void(RStockAsset &&)> &visit);
// Writes counted quantities (asset id, quantity) into the register in one
// transaction: all or nothing. An asset no longer in the register raises
// EZoError with nothing written. Returns the number of assets written.
int WriteCounts(const std::vector<std::pair<int, int>> &counts);
} // namespace Stocktaking

// A collector file compared with the register in one forward pass, keeping
// only what differs: counted assets whose count differs, bar codes of no asset
// and held assets never counted. Memory follows the file and the differences,
// not the register. The file is read as TCollectedData::ReadCollectorData reads it.
class TStocktake {
public:
    struct RDiffering {
        RStockAsset Asset;
        int Counted = 0;
    };
    // Raises as ReadCollectorData does; nothing is kept then.
    void Compare(const QByteArray &bytes, const QString &name);
    void CompareFile(const QString &path);

    const std::vector<RDiffering> &Differing() const { return m_differing; }
    const std::vector<RSurplusCount> &Surplus() const { return m_surplus; }
    const std::vector<RStockAsset> &Missing() const { return m_missing; }
    bool AllAgree() const { return m_differing.empty() && m_surplus.empty() && m_missing.empty(); }
    // Writes the counts of the differing assets (Stocktaking::WriteCounts).
    int Apply() const;

private:
    void compareText(const QString &text, const QString &name);

    std::vector<RDiffering> m_differing;
    std::vector<RSurplusCount> m_surplus;
    std::vector<RStockAsset> m_missing;
};

// Stocktaking: the quantities of the register beside the counts read from
// bar-code collector files. One row per asset (AssetId, BarCode, Code, Name,
// Qty, Regulate = counted, Discrepancy = counted - registered); the counted
// columns stay empty until a count for the asset was read. Bar codes that
// match no asset are kept as surplus, and held assets never counted are
// listed as missing.
class TCollectedData : public TZoClientDataSet {
    Q_OBJECT
public:
    // Reads every asset of the register, disposed ones included, and fills the list.
    explicit TCollectedData(QObject *parent = nullptr);
    ~TCollectedData() override;

    TField *AssetIdFld, *BarCodeFld, *CodeFld, *NameFld, *QtyFld, *RegulateFld, *DiscrepancyFld;

    // Rebuilds the list from the register as read at creation (with the
    // quantities the last ApplyCounts wrote); counts, surplus and the filter are reset.
    void LoadFromRegister();
    // Reads the register again, then LoadFromRegister.
    void Reload();

    // Adds the counts of a collector file: lines "bar code,count", in GBK or
    // UTF-8 (with or without a byte-order mark). A line without a comma is
    // skipped; repeated bar codes add up. A scanned value matches an asset's bar
    // code or, for an asset without one, its code; a value shared by several
    // assets counts for the first in Id order. A missing or empty file raises and
    // adds nothing. A count that is no whole number stops the reading at its line:
    // the lines before it are added, then EConvertError names the line.
    // Returns the number of lines counted.
    int ReadCollectorFile(const QString &path);
    // The same for the file's bytes; `name` names the file in messages.
    int ReadCollectorData(const QByteArray &bytes, const QString &name);

    // Shows only counted rows whose Discrepancy is not 0, or every row.
    void ShowDiscrepanciesOnly(bool on);
    bool DiscrepanciesOnly() const { return m_discrepanciesOnly; }

    // Writes the counted quantity of every counted asset that differs into the
    // register, in one transaction: all or nothing. The rows shown keep their
    // Qty until LoadFromRegister. A failure leaves the list as it was, as the
    // database is. Returns the number of assets written.
    int ApplyCounts();

    // Counted assets whose count differs from the register.
    int DiscrepancyCount() const;
    // What the count could not place: bar codes of no asset, and held assets never counted.
    TZoClientDataSet *Surplus() const { return m_surplus.get(); }
    TZoClientDataSet *Missing() const { return m_missing.get(); }
    const std::vector<RSurplusCount> &SurplusCounts() const { return m_surplusCounts; }

    // Hands one of the lists to a report as "d", the data set its templates name.
    void AddToReport(TRep &rep, TStocktakingList list) const;

private:
    struct Entry {
        RStockAsset Asset;
        bool Counted = false;
        qint64 Regulate = 0;
    };
    void indexEntries();
    void showRows();
    void showSurplus();
    void showMissing();

    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_byScanValue;
    std::vector<RSurplusCount> m_surplusCounts;
    QHash<QString, size_t> m_surplusIndex;
    std::unique_ptr<TZoClientDataSet> m_surplus, m_missing;
    bool m_discrepanciesOnly = false;
};
