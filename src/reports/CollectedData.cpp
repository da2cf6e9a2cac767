/*
 * Compares stocktaking collector files with the asset register. Collector bytes are decoded and
 * split into barcode and count lines. TStocktake makes one pass: it tallies the whole file, reads
 * the register once in Id order, sorts every value into differing, missing or surplus, and Apply
 * writes the differing counts. TCollectedData keeps the register in memory as entries indexed by
 * scan value, adds up counts across several files, and rebuilds its three data sets (all assets,
 * surplus values, missing assets) after each change. In both, a scan value is claimed by the first
 * asset in Id order, and later assets with the same value count as not scanned.
 */
#include "reports/CollectedData.h"
#include "app/Gbk.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "reports/Rep.h"
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

// A collector writes GBK; newer ones write UTF-8, some with a byte-order mark.
QString decodeCollectorText(const QByteArray &bytes)
{
    // A leading UTF-8 byte-order mark is skipped and the rest is decoded as UTF-8 with no validity
    // check.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // A stateless decoder means hasError after one decode tells whether the whole buffer was valid
    // UTF-8. Any invalid sequence sends the whole file through GBK instead; ASCII-only text
    // decodes the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? Gbk::Decode(bytes) : text;
}

QByteArray readCollectorFile(const QString &path)
{
    QFile file(path);
    // Existence is checked first so that a missing file gets its own message, apart from an open
    // failure.
    if (!file.exists())
        throw EZoError(u"文件不存在,"_s + path);
    if (!file.open(QIODevice::ReadOnly))
        throw EZoError(u"无法读取文件,"_s + path + u"\r\n"_s + file.errorString());
    return file.readAll();
}

// The decoded text of a collector file; an empty one raises.
QString collectorText(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        throw EZoError(u"文件无内容,"_s + name);
    return decodeCollectorText(bytes);
}

// Calls `visit(barCode, count, lineNo)` for every counted line of the text. A
// malformed count stops the reading at its line: the lines before it have been
// visited, and `stopped` says which line it was.
template <typename Visit>
int forEachCountLine(QStringView text, const QString &name, QString *stopped, Visit &&visit)
{
    int lineNo = 0, counted = 0;
    // Lines split on the newline alone, so a CRLF ending is handled by chopping the carriage
    // return. Empty lines have no comma and are skipped.
    for (QStringView line : text.tokenize(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The first comma splits the line. The barcode is everything before it, untrimmed, and the
        // count everything after it, trimmed, so "A1, 3 " gives A1 and 3, while "A1 ,3" keeps the
        // blank in the barcode.
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue; // no comma: not a count line
        const QStringView countText = line.mid(comma + 1).trimmed();
        bool ok = false;
        // An empty count, a fraction or a value beyond int fails and stops the reading; a negative
        // count is accepted.
        const int count = countText.toInt(&ok);
        if (!ok) {
            *stopped = u"文件%1第%2行的数量“%3”不是有效的整数, 读入在该行停止: 之前的 %4 行已读入, 该行及以后的未读入."_s.arg(name)
                           .arg(lineNo)
                           .arg(countText.toString())
                           .arg(counted);
            // lineNo counts every line, including those without a comma, while counted counts only
            // the visited lines.
            break;
        }
        visit(line.left(comma), count, lineNo);
        ++counted;
    }
    return counted;
}

[[noreturn]] void countOutOfRange(const QString &name, int line, QStringView barCode)
{
    throw EConvertError(
        u"文件%1第%2行: 条形码%3的盘点数量累计超出范围, 该文件的盘点数量未读入."_s.arg(name).arg(line).arg(barCode.toString()));
}

// Sums are kept in qint64 so that one addition cannot overflow; this check keeps the sum storable
// as an int.
bool inIntRange(qint64 v) { return v >= INT_MIN && v <= INT_MAX; }

// An uncounted entry gives a null, so the list shows a blank rather than 0.
QVariant nullableInt(bool present, qint64 value) { return present ? QVariant(int(value)) : QVariant(); }

} // namespace

void Stocktaking::ReadRegister(const std::function<void(RStockAsset &&)> &visit)
{
    const QString sql = u"select a.Id, a.BarCode, a.Code, a.Name, a.Qty, a.ReduceDate, d.Name as UseDeptName, a.LayPlace "
                        "from assets a left join department d on a.UseDeptId=d.Id order by a.Id"_s;
    QSqlQuery q = AppDatabase().Select(sql);
    while (NextRow(q, sql)) {
        RStockAsset a;
        a.AssetId = q.value(0).toInt();
        a.BarCode = q.value(1).toString();
        a.Code = q.value(2).toString();
        a.Name = q.value(3).toString();
        a.Qty = q.value(4).toInt();
        // An asset with no ReduceDate is held, and only held assets can be reported missing.
        a.Held = q.isNull(5);
        a.UseDeptName = q.value(6).toString();
        a.LayPlace = q.value(7).toString();
        visit(std::move(a));
    }
}

int Stocktaking::WriteCounts(const std::vector<std::pair<int, int>> &counts)
{
    TDatabase &db = AppDatabase();
    // All updates share one transaction. An update that touches anything other than exactly one
    // row throws before Commit is reached.
    TTransaction transaction(db);
    for (const auto &[id, qty] : counts)
        if (db.ExecSQL(u"update assets set Qty=:Qty where Id=:Id"_s, {DBParam(u"Qty"_s, qty), DBParam(u"Id"_s, id)}) != 1)
            throw EZoError(u"Id为%1的资产已不在账套中, 盘点数量未写入. 请重新读入资产."_s.arg(id));
    transaction.Commit();
    // The result is the number of updates requested, all of which matched one row once Commit is
    // reached.
    return int(counts.size());
}

// ---- one file against one pass of the register

void TStocktake::CompareFile(const QString &path)
{
    *this = TStocktake();                                            // a file that cannot be read leaves no findings of an earlier one
    compareText(collectorText(readCollectorFile(path), path), path); // the file's bytes are freed once decoded
}

void TStocktake::Compare(const QByteArray &bytes, const QString &name)
{
    *this = TStocktake();
    compareText(collectorText(bytes, name), name);
}

void TStocktake::compareText(const QString &text, const QString &name)
{
    struct Tally {
        qint64 Count = 0;
        int FirstLine = 0;
        bool Claimed = false; // the first asset in Id order with this value took it
    };
    // The file's values, as views into its text: every distinct value is either
    // matched or surplus, so this is no larger than the file and the result.
    QHash<QStringView, Tally> tallies;
    QString stopped;
    forEachCountLine(text, name, &stopped, [&](QStringView barCode, int count, int line) {
        // The keys are views into text, which lives through this call. Repeated barcodes add their
        // counts and keep their first line.
        Tally &t = tallies[barCode];
        if (t.FirstLine == 0)
            t.FirstLine = line;
        t.Count += count;
        // The range is checked after every addition, so the error names the line that pushed the
        // sum out of range.
        if (!inIntRange(t.Count))
            countOutOfRange(name, line, barCode);
    });
    // A command that cannot count the whole file fails before it reads the register.
    if (!stopped.isEmpty())
        throw EConvertError(stopped);
    Stocktaking::ReadRegister([&](RStockAsset &&asset) {
        // An asset with an empty scan value never matches, so the empty barcode of a line such as
        // ",5" stays surplus.
        auto it = asset.ScanValue().isEmpty() ? tallies.end() : tallies.find(QStringView(asset.ScanValue()));
        // Once a tally is claimed, a later held asset with the same value falls through to
        // missing.
        if (it != tallies.end() && !it->Claimed) {
            it->Claimed = true;
            // A matched asset whose count equals its Qty produces no finding.
            if (it->Count != asset.Qty)
                m_differing.push_back({std::move(asset), int(it->Count)});
        } else if (asset.Held) {
            m_missing.push_back(std::move(asset));
        }
    });
    // Hash order is arbitrary, so the surplus is sorted by first line to follow the file; each
    // value has only one first line, so the order is fully fixed.
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
        if (!it->Claimed)
            m_surplus.push_back({it.key().toString(), it->Count, it->FirstLine});
    std::sort(m_surplus.begin(), m_surplus.end(), [](const RSurplusCount &a, const RSurplusCount &b) { return a.FirstLine < b.FirstLine; });
}

int TStocktake::Apply() const
{
    std::vector<std::pair<int, int>> counts;
    counts.reserve(m_differing.size());
    // Apply is const and m_differing does not change, so calling it again writes the same counts
    // again.
    for (const RDiffering &d : m_differing)
        counts.emplace_back(d.Asset.AssetId, d.Counted);
    return Stocktaking::WriteCounts(counts);
}

// ---- the stocktaking list of the window

TCollectedData::TCollectedData(QObject *parent)
    : TZoClientDataSet(parent), m_surplus(std::make_unique<TZoClientDataSet>()), m_missing(std::make_unique<TZoClientDataSet>())
{
    AssetIdFld = AddFieldDef(TFieldKind::Integer, u"AssetId"_s, 0, false, QString());
    BarCodeFld = AddFieldDef(TFieldKind::WideString, u"BarCode"_s, 50, true, u"条形码"_s);
    CodeFld = AddFieldDef(TFieldKind::WideString, u"Code"_s, 50, true, u"资产编码"_s);
    NameFld = AddFieldDef(TFieldKind::WideString, u"Name"_s, 50, true, u"资产名称"_s);
    QtyFld = AddFieldDef(TFieldKind::Integer, u"Qty"_s, 0, true, u"原来数量"_s);
    RegulateFld = AddFieldDef(TFieldKind::Integer, u"Regulate"_s, 0, true, u"盘点数量"_s);
    DiscrepancyFld = AddFieldDef(TFieldKind::Integer, u"Discrepancy"_s, 0, true, u"相差"_s);
    CreateDataSet();

    m_surplus->AddFieldDef(TFieldKind::WideString, u"BarCode"_s, 50, true, u"条形码"_s);
    m_surplus->AddFieldDef(TFieldKind::Integer, u"Regulate"_s, 0, true, u"盘点数量"_s);
    m_surplus->AddFieldDef(TFieldKind::Integer, u"FirstLine"_s, 0, true, u"首次出现的行"_s);
    m_surplus->CreateDataSet();
    m_missing->AddFieldDef(TFieldKind::Integer, u"AssetId"_s, 0, false, QString());
    m_missing->AddFieldDef(TFieldKind::WideString, u"Code"_s, 50, true, u"资产编码"_s);
    m_missing->AddFieldDef(TFieldKind::WideString, u"Name"_s, 50, true, u"资产名称"_s);
    m_missing->AddFieldDef(TFieldKind::WideString, u"BarCode"_s, 50, true, u"条形码"_s);
    m_missing->AddFieldDef(TFieldKind::Integer, u"Qty"_s, 0, true, u"原来数量"_s);
    m_missing->AddFieldDef(TFieldKind::WideString, u"UseDeptName"_s, 50, true, u"使用部门"_s);
    m_missing->AddFieldDef(TFieldKind::WideString, u"LayPlace"_s, 50, true, u"存放地点"_s);
    m_missing->CreateDataSet();

    // Constructing the list reads the register at once.
    Reload();
}

TCollectedData::~TCollectedData() = default;

void TCollectedData::Reload()
{
    m_entries.clear();
    // The query orders by Id, and indexEntries relies on that order to let the first asset claim a
    // shared scan value.
    Stocktaking::ReadRegister([this](RStockAsset &&asset) { m_entries.push_back({std::move(asset)}); });
    indexEntries();
    LoadFromRegister();
}

void TCollectedData::indexEntries()
{
    // The index is rebuilt from scratch, so it never points at entries of an earlier load.
    m_byScanValue.clear();
    m_byScanValue.reserve(qsizetype(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const QString &value = m_entries[i].Asset.ScanValue();
        if (!value.isEmpty() && !m_byScanValue.contains(value)) // the first asset in Id order takes the counts
            m_byScanValue.insert(value, i);
    }
}

void TCollectedData::LoadFromRegister()
{
    // Only the counts and the filter are cleared; the register entries stay as read.
    m_discrepanciesOnly = false;
    for (Entry &e : m_entries) {
        e.Counted = false;
        e.Regulate = 0;
    }
    m_surplusCounts.clear();
    m_surplusIndex.clear();
    showRows();
    showSurplus();
    showMissing();
}

int TCollectedData::ReadCollectorFile(const QString &path) { return ReadCollectorData(readCollectorFile(path), path); }

int TCollectedData::ReadCollectorData(const QByteArray &bytes, const QString &name)
{
    const QString text = collectorText(bytes, name);
    struct Line {
        QStringView BarCode;
        int Count, Line;
    };
    std::vector<Line> lines;
    QString stopped;
    // A malformed line stops collection, but the lines before it are still applied and shown. The
    // stop error is thrown only after that.
    forEachCountLine(text, name, &stopped, [&](QStringView barCode, int count, int line) { lines.push_back({barCode, count, line}); });
    // Checked before anything is added, so that a failure leaves the counts as they were.
    QHash<size_t, qint64> added;
    for (const Line &l : lines) {
        // Lines whose value matches no asset skip the range check. Surplus counts are summed in
        // qint64 and clamped only when shown.
        auto it = m_byScanValue.constFind(l.BarCode.toString());
        if (it == m_byScanValue.constEnd())
            continue;
        qint64 &sum = added[*it];
        sum += l.Count;
        // Worked example: an entry with Regulate 2,000,000,000, plus two lines of 100,000,000 for
        // its barcode, reaches 2.2e9 above INT_MAX. That throws naming the second line, before any
        // entry changes.
        if (!inIntRange(m_entries[*it].Regulate + sum))
            countOutOfRange(name, l.Line, l.BarCode);
    }
    for (const Line &l : lines) {
        const QString barCode = l.BarCode.toString();
        auto it = m_byScanValue.constFind(barCode);
        if (it != m_byScanValue.constEnd()) {
            Entry &e = m_entries[*it];
            // Counted is set even when the counts add up to 0, so a scanned value with count 0
            // differs from any nonzero Qty.
            e.Counted = true;
            e.Regulate += l.Count;
            continue;
        }
        auto s = m_surplusIndex.constFind(barCode);
        if (s == m_surplusIndex.constEnd()) {
            // Surplus values keep the line where they first appeared, and their counts add up
            // across files until the next LoadFromRegister.
            s = m_surplusIndex.insert(barCode, m_surplusCounts.size());
            m_surplusCounts.push_back({barCode, 0, l.Line});
        }
        m_surplusCounts[*s].Count += l.Count;
    }
    // The lists are refreshed before the stop error is thrown, so the applied lines are visible.
    showRows();
    showSurplus();
    showMissing();
    if (!stopped.isEmpty())
        throw EConvertError(stopped);
    // The result counts every line read, including those that went to surplus.
    return int(lines.size());
}

void TCollectedData::ShowDiscrepanciesOnly(bool on)
{
    m_discrepanciesOnly = on;
    // Only the main list is filtered; the surplus and missing lists stay as they are.
    showRows();
}

int TCollectedData::DiscrepancyCount() const
{
    int n = 0;
    for (const Entry &e : m_entries)
        n += e.Counted && e.Regulate != e.Asset.Qty;
    return n;
}

void TCollectedData::showRows()
{
    std::vector<TDataSet::Row> rows;
    rows.reserve(m_entries.size());
    const int fields = DataSet()->FieldCount();
    for (const Entry &e : m_entries) {
        // This is the same test as in DiscrepancyCount, so the filtered list has exactly that many
        // rows.
        if (m_discrepanciesOnly && !(e.Counted && e.Regulate != e.Asset.Qty))
            continue;
        TDataSet::Row row(static_cast<size_t>(fields));
        row[size_t(AssetIdFld->Index())] = e.Asset.AssetId;
        row[size_t(BarCodeFld->Index())] = e.Asset.BarCode;
        row[size_t(CodeFld->Index())] = e.Asset.Code;
        row[size_t(NameFld->Index())] = e.Asset.Name;
        row[size_t(QtyFld->Index())] = e.Asset.Qty;
        row[size_t(RegulateFld->Index())] = nullableInt(e.Counted, e.Regulate);
        // The discrepancy is counted minus register quantity, e.g. Qty 5 and a count of 3 give -2.
        row[size_t(DiscrepancyFld->Index())] = nullableInt(e.Counted, e.Regulate - e.Asset.Qty);
        rows.push_back(std::move(row));
    }
    DataSet()->LoadRows(std::move(rows));
    if (!DataSet()->IsEmpty())
        DataSet()->First();
}

void TCollectedData::showSurplus()
{
    std::vector<TDataSet::Row> rows;
    rows.reserve(m_surplusCounts.size());
    for (const RSurplusCount &s : m_surplusCounts)
        rows.push_back({QVariant(s.BarCode), QVariant(int(std::clamp<qint64>(s.Count, INT_MIN, INT_MAX))), QVariant(s.FirstLine)});
    m_surplus->DataSet()->LoadRows(std::move(rows));
}

void TCollectedData::showMissing()
{
    std::vector<TDataSet::Row> rows;
    for (const Entry &e : m_entries) {
        // An asset is missing when it is held and was not scanned in any file read since the last
        // load.
        if (!e.Asset.Held || e.Counted)
            continue;
        const RStockAsset &a = e.Asset;
        rows.push_back({QVariant(a.AssetId), QVariant(a.Code), QVariant(a.Name), QVariant(a.BarCode), QVariant(a.Qty),
                        QVariant(a.UseDeptName), QVariant(a.LayPlace)});
    }
    m_missing->DataSet()->LoadRows(std::move(rows));
}

int TCollectedData::ApplyCounts()
{
    std::vector<std::pair<int, int>> counts;
    for (const Entry &e : m_entries)
        if (e.Counted && e.Regulate != e.Asset.Qty)
            counts.emplace_back(e.Asset.AssetId, int(e.Regulate));
    // A failure rolls the register back and leaves every entry as it was: each
    // entry carries its own asset, no position in another list.
    const int written = Stocktaking::WriteCounts(counts);
    // The entries change only after WriteCounts returns, so their Qty matches the register.
    // Counted and Regulate stay, so these assets now show no discrepancy.
    for (Entry &e : m_entries)
        if (e.Counted && e.Regulate != e.Asset.Qty)
            e.Asset.Qty = int(e.Regulate);
    return written;
}

void TCollectedData::AddToReport(TRep &rep, TStocktakingList list) const
{
    // Any choice other than Surplus or Missing selects the main list.
    TDataSet *data = list == TStocktakingList::Surplus   ? m_surplus->DataSet()
                     : list == TStocktakingList::Missing ? m_missing->DataSet()
                                                         : DataSet();
    // Each choice is registered under the same name, so one report layout can print whichever list
    // was chosen.
    rep.AddDataSet(u"d"_s, data);
}
