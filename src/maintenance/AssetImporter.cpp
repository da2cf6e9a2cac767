/*
 * Turns the rows of an imported sheet into assets and their assetbook rows through the hooks of
 * TImporter. The constructor loads name lookups for classes, departments and methods. setterOf
 * builds one setter per field: names become ids with a note when unknown, book fields go to
 * AssetBookFields, and other fields are written straight into the RAsset member at an offset found
 * through VisitAsset. m_assets and m_books are parallel lists that the record hooks keep the same
 * length. SaveAll inserts all rows, or only those without notes, with automatic codes and their
 * books, in one transaction.
 */
#include "maintenance/AssetImporter.h"
#include "app/CustomLabels.h"
#include "data/Database.h"
#include "ledger/AssetBookFields.h"
#include "ledger/AssetBulkInsert.h"
#include "ledger/AssetCodes.h"
#include "ledger/AssetFields.h"
#include "ledger/AssetNumbering.h"
#include "ledger/OpeningBalance.h"
#include "ledger/TaxBook.h"

using namespace Qt::StringLiterals;

namespace {

// First row of each name wins, in the order of the statement.
template <class Ref>
QHash<QString, Ref> namesOf(const QString &sql)
{
    // The lookup key is the third column; the first row for a name is kept, so the statement's
    // order decides between equal names.
    QHash<QString, Ref> refs;
    QSqlQuery q = AppDatabase().Select(sql);
    while (NextRow(q, sql)) {
        const QString name = q.value(2).toString();
        if (!refs.contains(name))
            refs.insert(name, Ref{q.value(0).toInt(), q.value(1).toString()});
    }
    return refs;
}

void assign(QString &member, const QVariant &v) { member = ImportValue::Text(v); }
void assign(std::optional<int> &member, const QVariant &v) { member = ImportValue::Integer(v); }
void assign(std::optional<double> &member, const QVariant &v) { member = ImportValue::Number(v); }
void assign(std::optional<TMoney> &member, const QVariant &v) { member = ImportValue::Amount(v); }
void assign(std::optional<QDateTime> &member, const QVariant &v) { member = ImportValue::DateTime(v); }
// Integer members, such as the ids, are not set from a cell.
void assign(int &, const QVariant &) {}

// Where each member lies in the record, by field name, with the setter that
// writes a member of its type there: a field is looked up once per sheet and
// each cell then goes straight to its member.
struct TMemberPlace {
    std::ptrdiff_t Offset = -1;
    void (*Assign)(void *member, const QVariant &value) = nullptr;
};

TMemberPlace memberPlace(const QString &field)
{
    // The table is built once, on the first call, from a probe record; the offsets hold for every
    // RAsset, since all share one layout.
    static const QHash<QString, TMemberPlace> places = [] {
        QHash<QString, TMemberPlace> map;
        RAsset probe;
        VisitAsset(probe, [&](const QString &name, auto &member) {
            using T = std::remove_reference_t<decltype(member)>;
            // The offset is measured from the start of the record; the setter casts the address
            // back to the member's own type T.
            const std::ptrdiff_t offset = reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&probe);
            map.insert(name, {offset, [](void *m, const QVariant &v) { assign(*static_cast<T *>(m), v); }});
        });
        // 残值率 as the list's CSV writes it: "5%".
        map[u"EndValueRate"_s].Assign = [](void *m, const QVariant &v) { *static_cast<std::optional<int> *>(m) = ImportValue::Percent(v); };
        return map;
    }();
    // An unknown field gives the default place, whose Assign is null.
    return places.value(field);
}

} // namespace

TAssetImporter::TAssetImporter()
{
    m_classes = namesOf<Ref>(u"select Id, Code, Name from catalog order by Code, Id"_s);
    m_departments = namesOf<Ref>(u"select Id, Code, Name from department order by Code, Id"_s);
    // Name is selected twice so that, as in the other lookups, the third column is the key.
    m_methods = namesOf<Ref>(u"select Id, Name, Name from method order by Id"_s);
    m_taxCategories = TaxBook::CategoriesByClass(AppDatabase());
}

QList<TImportField> TAssetImporter::ListFields() const
{
    QList<TImportField> fields = {{u"CataName"_s, u"资产分类"_s}, {u"Code"_s, u"资产编码"_s},        {u"Name"_s, u"资产名称"_s},
                                  {u"PartNo"_s, u"规格型号"_s},   {u"UseDeptName"_s, u"使用部门"_s}, {u"GBCode"_s, u"国标编号"_s},
                                  {u"Config"_s, u"详细配置"_s},   {u"Factory"_s, u"生产厂家"_s},     {u"BuildDate"_s, u"出厂日期"_s},
                                  {u"Qty"_s, u"数量"_s},          {u"Price"_s, u"单价"_s},           {u"Unit"_s, u"单位"_s},
                                  {u"AddKind"_s, u"增加方式"_s},  {u"UseState"_s, u"使用情况"_s},    {u"AccountDate"_s, u"启用日期"_s},
                                  {u"LayPlace"_s, u"存放地点"_s}, {u"Depositary"_s, u"保管人员"_s},  {u"OriginValue"_s, u"原值"_s},
                                  {u"EndValue"_s, u"残值"_s},     {u"EndValueRate"_s, u"残值率"_s},  {u"UseYears"_s, u"折旧年限"_s},
                                  {u"AssetNote"_s, u"备注"_s},    {u"MethodName"_s, u"折旧法"_s},    {u"BarCode"_s, u"条形码"_s}};
    const QStringList custom = CustomLabels::FieldNames();
    // Custom fields take their labels by position.
    for (int i = 0; i < custom.size(); ++i)
        fields.append({custom[i], CustomLabels::Label(i)});
    for (const auto &[name, title] : AssetBookFields::Columns())
        fields.append({name, title});
    return fields;
}

void TAssetImporter::AssignValue(int row, const QString &field, const QVariant &value) { setterOf(field)(row, value); }

TImporter::TFieldSetter TAssetImporter::setterOf(const QString &field)
{
    auto lookUp = [this](const QHash<QString, Ref> &refs, const QString &what, int RAsset::*id, QString RAsset::*name) {
        return [this, &refs, what, id, name](int row, const QVariant &value) {
            RAsset &a = m_assets[row];
            const QString text = ImportValue::Text(value);
            const auto it = refs.constFind(text);
            // An unmatched name clears both the id and the name, so no reference from an earlier
            // value of the cell survives.
            a.*id = it == refs.cend() ? 0 : it->Id;
            a.*name = it == refs.cend() ? QString() : text;
            // Only the notes of this lookup are dropped before a new one may be added.
            dropNotes(row, what); // a corrected name leaves no note behind
            if (it == refs.cend() && !text.isEmpty())
                addNote(row, u"%1“%2”不存在"_s.arg(what, text));
        };
    };
    if (field == u"CataName"_s)
        return lookUp(m_classes, u"资产分类"_s, &RAsset::CataId, &RAsset::CataName);
    if (field == u"UseDeptName"_s)
        return lookUp(m_departments, u"使用部门"_s, &RAsset::UseDeptId, &RAsset::UseDeptName);
    if (field == u"MethodName"_s)
        return lookUp(m_methods, u"折旧法"_s, &RAsset::MethodId, &RAsset::MethodName);
    // Book fields are matched before the member table is consulted.
    for (const auto &[name, title] : AssetBookFields::Columns())
        if (field == name)
            return [this, field](int row, const QVariant &value) { AssetBookFields::Assign(m_books[row], field, value); };
    const TMemberPlace place = memberPlace(field);
    // A field that is neither a lookup, a book column nor an asset member gets a setter that
    // ignores its value.
    if (!place.Assign)
        return [](int, const QVariant &) {};
    return [this, place](int row, const QVariant &value) { place.Assign(reinterpret_cast<char *>(&m_assets[row]) + place.Offset, value); };
}

std::optional<FieldRules::RBreach> TAssetImporter::checkRecord(int row) const
{
    // The asset's field rules come first; the book is checked only when they pass, with the tax
    // category of the asset's class, or an empty one for an unknown class.
    if (auto breach = FieldRules::FirstBreach(AssetValue::Columns(m_assets[row])))
        return breach;
    return AssetBookFields::Breach(m_assets[row], m_books[row], m_taxCategories.value(m_assets[row].CataId));
}

QVariant TAssetImporter::Value(int row, const QString &field) const
{
    for (const auto &[name, title] : AssetBookFields::Columns())
        if (field == name)
            return AssetBookFields::Value(m_books[row], field);
    QVariant v;
    // A field matching no member returns an invalid QVariant.
    VisitAsset(m_assets[row], [&](const QString &name, const auto &member) {
        if (name == field)
            v = AssetValue::ToVariant(member);
    });
    return v;
}

// Rows without a code get the next automatic code, and no code may be
// repeated or already held; the rows of assetbook (opening balances, total
// workload, tax choices) are checked as the card checks them and follow their
// assets; all in the import's one transaction. An asset taken over with
// opening balances may be dated before the ledger's first open month.
static void insertWithCodes(QList<RAsset> &rows, QList<RAssetBook> &books)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    // Codes already in the rows are checked before missing ones are assigned.
    AssetCodes::RequireFree(rows);
    const RAssetNumbering pattern = AssetNumbering::Read();
    const QHash<int, QString> categories = TaxBook::CategoriesByClass(db);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        AssetNumbering::AssignMissing(pattern, rows[i]);
        AssetBookFields::Require(rows[i], books[i], categories.value(rows[i].CataId));
    }
    // The predicate tells the bulk insert, by row index, which rows carry opening balances.
    AssetBulkInsert::Insert(rows, {}, [&](qsizetype i) { return OpeningBalance::Has(books[i]); });
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!books[i].IsDefault()) {
            books[i].AssetId = rows[i].Id;
            AssetBook::Write(db, books[i]);
        }
    work.Commit();
}

int TAssetImporter::SaveAll(bool skipNoted)
{
    bool leavesOut = false;
    // The scan runs only with skipNoted and stops at the first row with notes.
    for (int r = 0; skipNoted && r < Count() && !leavesOut; ++r)
        leavesOut = !Notes(r).isEmpty();
    if (!leavesOut) {
        // The prepared rows go as they are (they get their new keys); no copy of a large import.
        insertWithCodes(m_assets, m_books);
        return Count();
    }
    QList<RAsset> rows;
    QList<RAssetBook> books;
    rows.reserve(m_assets.size());
    for (int r = 0; r < Count(); ++r)
        if (!skipNoted || Notes(r).isEmpty())
            rows.append(m_assets[r]), books.append(m_books[r]);
    insertWithCodes(rows, books);
    return int(rows.size());
}
