#include "reports/CollectedData.h"
#include "app/Gbk.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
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
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? Gbk::Decode(bytes) : text;
}

struct CountLine {
    QString BarCode;
    qint64 Count;
    int Line;
};

// The counted lines of the text up to a malformed count, which stops the
// reading there: `stopped` then says which line it was.
std::vector<CountLine> parseCountLines(const QString &text, const QString &name, QString *stopped)
{
    std::vector<CountLine> lines;
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue; // no comma: not a count line
        const QStringView countText = line.mid(comma + 1).trimmed();
        bool ok = false;
        const int count = countText.toInt(&ok);
        if (!ok) {
            *stopped = u"文件%1第%2行的数量“%3”不是有效的整数, 读入在该行停止: 之前的 %4 行已读入, 该行及以后的未读入."_s.arg(name).arg(lineNo).arg(countText.toString()).arg(lines.size());
            break;
        }
        lines.push_back({line.left(comma).toString(), count, lineNo});
    }
    return lines;
}

QVariant nullableInt(bool present, qint64 value) { return present ? QVariant(int(value)) : QVariant(); }

} // namespace

TCollectedData::TCollectedData(QObject *parent)
    : TZoClientDataSet(parent), m_assets(std::make_unique<TAssetsSet>()),
      m_surplus(std::make_unique<TZoClientDataSet>()), m_missing(std::make_unique<TZoClientDataSet>())
{
    AssetIdFld = AddFieldDef(TFieldKind::Integer, u"AssetId"_s, 0, false, QString());
    BarCodeFld = AddFieldDef(TFieldKind::WideString, u"BarCode"_s, 50, true, u"条形码"_s);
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

    readRegister();
    LoadFromRegister();
}

TCollectedData::~TCollectedData() = default;

void TCollectedData::readRegister()
{
    RAssetWhere where;
    ClearWhere(where);
    m_assets->Search(where);
}

void TCollectedData::Reload()
{
    readRegister();
    LoadFromRegister();
}

void TCollectedData::LoadFromRegister()
{
    m_discrepanciesOnly = false;
    m_entries.clear();
    m_byBarCode.clear();
    m_surplusCounts.clear();
    m_surplusIndex.clear();
    const TDataSet *src = m_assets->DataSet();
    const int idCol = m_assets->IdFld->Index(), barCol = m_assets->BarCodeFld->Index(),
              qtyCol = m_assets->QtyFld->Index(), reducedCol = m_assets->ReduceDateFld->Index();
    m_entries.reserve(size_t(src->RecordCount()));
    for (int r = 0; r < src->RecordCount(); ++r) {
        Entry e;
        e.AssetId = src->ValueAt(r, idCol).toInt();
        e.BarCode = src->ValueAt(r, barCol).toString();
        e.Qty = src->ValueAt(r, qtyCol).toInt();
        e.Held = !src->ValueAt(r, reducedCol).isValid();
        e.AssetRow = r;
        if (!e.BarCode.isEmpty() && !m_byBarCode.contains(e.BarCode)) // the first asset in Id order takes the counts
            m_byBarCode.insert(e.BarCode, m_entries.size());
        m_entries.push_back(std::move(e));
    }
    showRows();
    showSurplus();
    showMissing();
}

int TCollectedData::ReadCollectorFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw EZoError(u"文件不存在,"_s + path);
    if (!file.open(QIODevice::ReadOnly))
        throw EZoError(u"无法读取文件,"_s + path + u"\r\n"_s + file.errorString());
    return ReadCollectorData(file.readAll(), path);
}

int TCollectedData::ReadCollectorData(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        throw EZoError(u"文件无内容,"_s + name);
    QString stopped;
    const std::vector<CountLine> lines = parseCountLines(decodeCollectorText(bytes), name, &stopped);
    // Checked before anything is added, so that a failure leaves the counts as they were.
    std::vector<qint64> added(m_entries.size(), 0);
    for (const CountLine &l : lines) {
        auto it = m_byBarCode.constFind(l.BarCode);
        if (it == m_byBarCode.constEnd())
            continue;
        qint64 &sum = added[*it];
        sum += l.Count;
        const qint64 total = m_entries[*it].Regulate + sum;
        if (total > INT_MAX || total < INT_MIN)
            throw EConvertError(u"文件%1第%2行: 条形码%3的盘点数量累计超出范围, 该文件的盘点数量未读入."_s.arg(name).arg(l.Line).arg(l.BarCode));
    }
    for (const CountLine &l : lines) {
        auto it = m_byBarCode.constFind(l.BarCode);
        if (it != m_byBarCode.constEnd()) {
            Entry &e = m_entries[*it];
            e.Counted = true;
            e.Regulate += l.Count;
            continue;
        }
        auto s = m_surplusIndex.constFind(l.BarCode);
        if (s == m_surplusIndex.constEnd()) {
            s = m_surplusIndex.insert(l.BarCode, m_surplusCounts.size());
            m_surplusCounts.push_back({l.BarCode, 0, l.Line});
        }
        m_surplusCounts[*s].Count += l.Count;
    }
    showRows();
    showSurplus();
    showMissing();
    if (!stopped.isEmpty())
        throw EConvertError(stopped);
    return int(lines.size());
}

void TCollectedData::ShowDiscrepanciesOnly(bool on)
{
    m_discrepanciesOnly = on;
    showRows();
}

int TCollectedData::DiscrepancyCount() const
{
    int n = 0;
    for (const Entry &e : m_entries)
        n += e.Counted && e.Regulate != e.Qty;
    return n;
}

void TCollectedData::showRows()
{
    std::vector<TDataSet::Row> rows;
    rows.reserve(m_entries.size());
    const int fields = DataSet()->FieldCount();
    for (const Entry &e : m_entries) {
        if (m_discrepanciesOnly && !(e.Counted && e.Regulate != e.Qty))
            continue;
        TDataSet::Row row(static_cast<size_t>(fields));
        row[size_t(AssetIdFld->Index())] = e.AssetId;
        row[size_t(BarCodeFld->Index())] = e.BarCode;
        row[size_t(QtyFld->Index())] = e.Qty;
        row[size_t(RegulateFld->Index())] = nullableInt(e.Counted, e.Regulate);
        row[size_t(DiscrepancyFld->Index())] = nullableInt(e.Counted, e.Regulate - e.Qty);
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
    const TDataSet *src = m_assets->DataSet();
    const QList<TField *> columns = {m_assets->IdFld, m_assets->CodeFld, m_assets->NameFld, m_assets->BarCodeFld,
                                     m_assets->QtyFld, m_assets->UseDeptNameFld, m_assets->LayPlaceFld};
    std::vector<TDataSet::Row> rows;
    for (const Entry &e : m_entries) {
        if (!e.Held || e.Counted)
            continue;
        TDataSet::Row row;
        row.reserve(size_t(columns.size()));
        for (TField *f : columns)
            row.push_back(src->ValueAt(e.AssetRow, f->Index()));
        rows.push_back(std::move(row));
    }
    m_missing->DataSet()->LoadRows(std::move(rows));
}

int TCollectedData::ApplyCounts()
{
    int written = 0;
    TDataSet *src = m_assets->DataSet();
    const int qtyCol = m_assets->QtyFld->Index();
    try {
        TTransaction transaction(m_assets->Database());
        for (const Entry &e : m_entries) {
            if (!e.Counted || e.Regulate == e.Qty)
                continue;
            m_assets->Database().Execute(u"update assets set Qty=:Qty where Id=:Id"_s,
                                         {DBParam(u"Qty"_s, int(e.Regulate)), DBParam(u"Id"_s, e.AssetId)});
            ++written;
        }
        transaction.Commit();
    } catch (...) {
        readRegister(); // the list shows what the database holds
        throw;
    }
    for (const Entry &e : m_entries)
        if (e.Counted && e.Regulate != e.Qty)
            src->SetValueAt(e.AssetRow, qtyCol, int(e.Regulate));
    return written;
}

void TCollectedData::AddToReport(TRep &rep, TStocktakingList list) const
{
    TDataSet *data = list == TStocktakingList::Surplus   ? m_surplus->DataSet()
                     : list == TStocktakingList::Missing ? m_missing->DataSet()
                                                         : DataSet();
    rep.AddDataSet(u"d"_s, data);
}
