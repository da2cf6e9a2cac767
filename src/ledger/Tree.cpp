/*
 * Keeps the class tree (catalog) and the department tree, whose shape lives entirely in the codes:
 * two digits per level, so a node's parent is its code less the last two digits, and its subtree
 * is every code that begins with its code. LoadTree reads a whole table sorted by code, has SQL
 * give each row its parent's 1-based position, and builds each row's path from the names of its
 * ancestors. AsData turns the current row into a plain record. The static methods write straight
 * to AppDatabase() and leave the loaded rows as they were, so LoadTree must run again to show a
 * change.
 */
#include "ledger/Tree.h"
#include "data/Exceptions.h"
#include "data/SqlDialect.h"
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString catalogTable = u"catalog"_s;
const QString departmentTable = u"department"_s;

// A LIKE pattern that matches the code itself and every code below it: "01" gives "01%", which
// takes "01", "0103" and "010302"; it is meant for a query that carries LikeEscapeClause.
QString subtreePattern(const QString &code) { return TSqlDialect::EscapeLike(code) + u'%'; }

// The code for a new child of `parentCode`: the highest suffix plus one.
// Raises EZoError when the parent has no free two-digit suffix left.
QString nextChildCode(const QString &table, const QString &parentCode)
{
    // The "__" is appended after escaping, so both underscores stay wildcards and match exactly
    // one level below the parent; sorting descending puts the highest existing child in row 0.
    TRecordSet children;
    children.Open(u"select Code from %1 where Code like :Father%2 order by Code desc"_s.arg(table, TSqlDialect::LikeEscapeClause()),
                  {DBParam(u"Father"_s, TSqlDialect::EscapeLike(parentCode) + u"__"_s)});
    // The first child of a parent is numbered 00, which is why one level holds 100 codes, 00 to
    // 99.
    if (children.DataSet()->IsEmpty())
        return parentCode + u"00"_s;
    const QString highest = children.DataSet()->ValueAt(0, 0).toString();
    bool ok = false;
    const int suffix = highest.right(2).toInt(&ok);
    if (!ok)
        throw EZoError(u"编码“%1”不是两位数字结尾, 无法在其下添加新的项目."_s.arg(highest));
    if (suffix >= 99)
        throw EZoError(
            u"“%1”下已有编号到99的子项, 同一级别最多只能有100个项目, 不能再添加."_s.arg(parentCode.isEmpty() ? u"顶层"_s : parentCode));
    // Children "0100" and "0107" under "01" give suffix 7, so the new code is "0108"; gaps left by
    // deleted children are not reused.
    return parentCode + u"%1"_s.arg(suffix + 1, 2, 10, QLatin1Char('0'));
}

// Inserts a node with the given non-key columns; fills id and code.
bool insertNode(const QString &table, const QString &parentCode, const TDBParameters &values, int *id, QString *code)
{
    const QString newCode = nextChildCode(table, parentCode);
    QStringList columns{u"Id"_s, u"Code"_s};
    for (const TDBParameter &p : values)
        columns.append(p.Name);
    // Each column is bound by a parameter of the same name, giving "(Id, Code, Name, …)values(:Id,
    // :Code, :Name, …)", so every TDBParameter name must be a real column of the table.
    const QString sql = u"insert into %1(%2)values(:%3)"_s.arg(table, columns.join(u", "_s), columns.join(u", :"_s));
    TDatabase &db = AppDatabase();
    int affected = 0;
    const int newId = db.InsertWithNewId(table, [&](int key) {
        affected = db.ExecSQL(sql, TDBParameters{DBParam(u"Id"_s, key), DBParam(u"Code"_s, newCode)} + values);
    });
    // Id and code are written back only when exactly one row went in; on false the caller's fields
    // keep their old values.
    if (affected != 1)
        return false;
    *id = newId;
    *code = newCode;
    return true;
}

// Sets each given column by the node's code and is true only when exactly one row changed; Code is
// never among the values, so a node cannot change its place here.
bool updateNode(const QString &table, const QString &code, const TDBParameters &values)
{
    QStringList sets;
    for (const TDBParameter &p : values)
        sets.append(p.Name + u"=:"_s + p.Name);
    return AppDatabase().ExecSQL(u"update %1 set %2 where Code=:Code"_s.arg(table, sets.join(u", "_s)),
                                 values + TDBParameters{DBParam(u"Code"_s, code)}) == 1;
}

bool deleteSubtree(const QString &table, const QString &assetColumn, const QString &code)
{
    // Returns false without touching the database when the code is empty.
    if (code.isEmpty())
        return false; // an empty prefix would select the whole tree
    TDatabase &db = AppDatabase();
    const TDBParameters pattern{DBParam(u"Code"_s, subtreePattern(code))};
    const QString like = u"Code like :Code"_s + TSqlDialect::LikeEscapeClause();
    TTransaction trans(db);
    // The assets are detached first because the subquery finds the subtree's Ids in the rows the
    // next statement deletes; in the reverse order nothing would match and the assets would keep
    // Ids of rows that no longer exist.
    db.Execute(u"update assets set %1=null where %1 in (select Id from %2 where %3)"_s.arg(assetColumn, table, like), pattern);
    const int deleted = db.ExecSQL(u"delete from %1 where %2"_s.arg(table, like), pattern);
    trans.Commit();
    // True when at least one node was deleted, so an unknown code gives false after an update that
    // matched nothing.
    return deleted > 0;
}

// An empty optional is bound as a null QVariant, so the column stores NULL and not 0.
QVariant nullable(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); }

// These names must match the columns TCatalogSet passes to TTreeSet, because LoadTree reads and
// maps the same names; a MethodId of 0 or below is stored as NULL.
TDBParameters catalogValues(const RCatalog &n)
{
    return {DBParam(u"Name"_s, n.Name),
            DBParam(u"Description"_s, n.Description),
            DBParam(u"DefUseYears"_s, nullable(n.UseYears)),
            DBParam(u"DefEndValueRate"_s, nullable(n.EndValueRate)),
            DBParam(u"DefMethodId"_s, nullable(n.MethodId > 0 ? std::optional<int>(n.MethodId) : std::nullopt)),
            DBParam(u"DefUnit"_s, n.Unit),
            DBParam(u"TaxCategory"_s, n.TaxCategory)};
}

std::optional<int> optionalInt(const TField *f) { return f->IsNull() ? std::nullopt : std::optional<int>(f->AsInteger()); }

TDBParameters departmentValues(const RDepartment &n)
{
    return {DBParam(u"Name"_s, n.Name), DBParam(u"Manager"_s, n.Manager), DBParam(u"Tel"_s, n.Tel),
            DBParam(u"Fax"_s, n.Fax),   DBParam(u"Address"_s, n.Address), DBParam(u"Note"_s, n.Note)};
}

} // namespace

TTreeSet::TTreeSet(const QString &table, const QStringList &columns, QObject *parent)
    : TZoClientDataSet(parent), m_table(table), m_columns(columns)
{
}

// "0103" gives "01" and "01" gives ""; the max keeps a one-character code from asking for a
// negative length.
QString TTreeSet::ParentCodeOf(const QString &code) { return code.left(std::max<qsizetype>(0, code.size() - 2)); }

// Moving "0103" to "0201" turns "010302" into "020102"; a code outside the subtree comes back
// unchanged.
QString TTreeSet::MovedCode(const QString &code, const QString &from, const QString &to)
{
    return code.startsWith(from) ? to + code.mid(from.size()) : code;
}

void TTreeSet::LoadTree()
{
    TRecordSet source;
    // FatherIdx counts the codes at or below the parent's code; because the rows are sorted by the
    // same code, that count is the parent's 1-based row position. With the codes 01, 0100, 0101
    // and 02, the row 0101 gets 1 and the row 02, whose parent code is "", gets 0.
    source.Open(u"select Code, %1, (select count(Code) from %2 where Code<=substr(a.Code, 1, length(a.Code)-2)) as FatherIdx, "
                "Id from %2 a order by a.Code"_s.arg(m_columns.join(u", "_s), m_table));
    const TDataSet *src = source.DataSet();
    QHash<QString, QString> names;
    // Column 1 is the first of m_columns, and both subclasses put Name there.
    for (int r = 0; r < src->RecordCount(); ++r)
        names.insert(src->ValueAt(r, 0).toString(), src->ValueAt(r, 1).toString());

    TDataSet *ds = DataSet();
    ds->EmptyDataSet();
    for (int r = 0; r < src->RecordCount(); ++r) {
        const QString code = src->ValueAt(r, 0).toString();
        QString path;
        // The path joins the names of every prefix of the code with no separator: "0103" gives
        // name("01") followed by name("0103"); a missing ancestor adds nothing.
        for (int len = 2; len <= code.size(); len += 2)
            path += names.value(code.left(len));
        TDataSet::Row row(size_t(ds->FieldCount()));
        for (int c = 0; c < src->FieldCount(); ++c)
            row[size_t(ds->FieldByName(src->Field(c)->FieldName())->Index())] = src->ValueAt(r, c);
        row[size_t(PathFld->Index())] = path;
        ds->AppendRow(std::move(row));
    }
    // The rows are appended in SQL order, so row positions equal the FatherIdx numbers parentPath
    // reads.
    ds->First();
}

QString TTreeSet::parentPath() const
{
    // FatherIdx is 1-based, so the parent sits at row father − 1; this holds only while the rows
    // keep LoadTree's order.
    const int father = FatherIndexFld->AsInteger();
    return father > 0 ? DataSet()->ValueAt(father - 1, PathFld->Index()).toString() : QString();
}

TCatalogSet::TCatalogSet(QObject *parent)
    : TTreeSet(catalogTable,
               {u"Name"_s, u"Description"_s, u"DefUseYears"_s, u"DefEndValueRate"_s, u"DefMethodId"_s, u"DefUnit"_s, u"TaxCategory"_s},
               parent)
{
    // Path is not a table column: LoadTree fills it, and the other names match the columns
    // selected from catalog.
    IdFld = AddField(TFieldKind::Integer, u"Id"_s, false, QString());
    CodeFld = AddFieldDef(TFieldKind::WideString, u"Code"_s, 50, true, u"编码"_s);
    NameFld = AddFieldDef(TFieldKind::WideString, u"Name"_s, 250, true, u"分类名称"_s);
    NoteFld = AddField(TFieldKind::Memo, u"Description"_s, true, u"说明"_s);
    FatherIndexFld = AddField(TFieldKind::Integer, u"FatherIdx"_s, true, u"父节点位置"_s);
    PathFld = AddField(TFieldKind::Memo, u"Path"_s, true, u"所有分类"_s);
    UseYearsFld = AddField(TFieldKind::Integer, u"DefUseYears"_s, false, u"折旧年限"_s);
    EndValueRateFld = AddField(TFieldKind::Integer, u"DefEndValueRate"_s, false, u"净残值率(%)"_s);
    MethodIdFld = AddField(TFieldKind::Integer, u"DefMethodId"_s, false, u"折旧方法"_s);
    UnitFld = AddFieldDef(TFieldKind::WideString, u"DefUnit"_s, 10, false, u"计量单位"_s);
    TaxCategoryFld = AddFieldDef(TFieldKind::WideString, u"TaxCategory"_s, 50, false, u"税法类别"_s);
}

RCatalog TCatalogSet::AsData() const
{
    RCatalog n;
    n.Id = IdFld->AsInteger();
    n.Code = CodeFld->AsString();
    n.ParentCode = ParentCodeOf(n.Code);
    n.ParentPath = parentPath();
    n.Name = NameFld->AsString();
    n.Description = NoteFld->AsString();
    n.FatherIdx = FatherIndexFld->AsInteger();
    n.Path = PathFld->AsString();
    n.UseYears = optionalInt(UseYearsFld);
    n.EndValueRate = optionalInt(EndValueRateFld);
    n.MethodId = MethodIdFld->AsInteger();
    n.Unit = UnitFld->AsString();
    n.TaxCategory = TaxCategoryFld->AsString();
    return n;
}

bool TCatalogSet::NewChild(RCatalog &node) { return insertNode(catalogTable, node.ParentCode, catalogValues(node), &node.Id, &node.Code); }

bool TCatalogSet::UpdateNode(const RCatalog &node) { return updateNode(catalogTable, node.Code, catalogValues(node)); }

bool TCatalogSet::DeleteSubtree(const QString &code) { return deleteSubtree(catalogTable, u"CataId"_s, code); }

// Always returns true when it does not throw; codes that match no rows leave the table unchanged.
bool TCatalogSet::SwapSiblings(const QString &codeA, const QString &codeB)
{
    // Two codes qualify only as distinct, non-empty siblings: the same length and the same parent.
    if (codeA.isEmpty() || codeA == codeB || codeA.size() != codeB.size() || ParentCodeOf(codeA) != ParentCodeOf(codeB))
        throw EZoError(u"“%1”和“%2”不是同一级别的两个分类, 不能交换位置."_s.arg(codeA, codeB));
    // A's subtree is parked under "aa", which no real code begins with.
    const QString park = u"aa"_s;
    // SQL substr is 1-based, so Keep = length(from) + 1 keeps everything after the prefix: with
    // from "0102" and to "aa", "010203" becomes "aa03".
    const QString move = u"update catalog set Code=:To||substr(Code, :Keep) where Code like :From"_s + TSqlDialect::LikeEscapeClause();
    auto moveSubtree = [&](const QString &from, const QString &to) {
        AppDatabase().Execute(move,
                              {DBParam(u"To"_s, to), DBParam(u"Keep"_s, int(from.size()) + 1), DBParam(u"From"_s, subtreePattern(from))});
    };
    TTransaction trans(AppDatabase());
    // B cannot move onto A's codes while A still holds them, because the two subtrees would merge
    // and the third step could no longer tell them apart. Swapping "0102" and "0105" goes 0102… to
    // aa…, 0105… to 0102…, then aa… to 0105….
    moveSubtree(codeA, park);
    moveSubtree(codeB, codeA);
    moveSubtree(park, codeB);
    trans.Commit();
    return true;
}

TDepartmentSet::TDepartmentSet(QObject *parent)
    : TTreeSet(departmentTable, {u"Name"_s, u"Manager"_s, u"Tel"_s, u"Fax"_s, u"Address"_s, u"Note"_s}, parent)
{
    IdFld = AddField(TFieldKind::Integer, u"Id"_s, false, QString());
    CodeFld = AddFieldDef(TFieldKind::WideString, u"Code"_s, 50, true, u"编码"_s);
    NameFld = AddFieldDef(TFieldKind::WideString, u"Name"_s, 50, true, u"名称"_s);
    // Manager, Tel, Fax and Address get no field pointer; AsData reads them by name.
    AddFieldDef(TFieldKind::WideString, u"Manager"_s, 30, true, u"联系人"_s);
    AddFieldDef(TFieldKind::WideString, u"Tel"_s, 30, true, u"电话"_s);
    AddFieldDef(TFieldKind::WideString, u"Fax"_s, 30, true, u"传真"_s);
    AddFieldDef(TFieldKind::WideString, u"Address"_s, 50, true, u"地址"_s);
    NoteFld = AddFieldDef(TFieldKind::WideString, u"Note"_s, 50, true, u"备注"_s);
    FatherIndexFld = AddField(TFieldKind::Integer, u"FatherIdx"_s, true, u"父节点位置"_s);
    PathFld = AddField(TFieldKind::Memo, u"Path"_s, true, u"全称"_s);
}

RDepartment TDepartmentSet::AsData() const
{
    auto text = [this](const char16_t *name) { return DataSet()->FieldByName(QString::fromUtf16(name))->AsString(); };
    RDepartment n;
    n.Id = IdFld->AsInteger();
    n.Code = CodeFld->AsString();
    n.ParentCode = ParentCodeOf(n.Code);
    n.ParentPath = parentPath();
    n.Name = NameFld->AsString();
    n.Manager = text(u"Manager");
    n.Tel = text(u"Tel");
    n.Fax = text(u"Fax");
    n.Address = text(u"Address");
    n.Note = NoteFld->AsString();
    n.FatherIdx = FatherIndexFld->AsInteger();
    n.Path = PathFld->AsString();
    return n;
}

bool TDepartmentSet::NewChild(RDepartment &node)
{
    return insertNode(departmentTable, node.ParentCode, departmentValues(node), &node.Id, &node.Code);
}

bool TDepartmentSet::UpdateNode(const RDepartment &node) { return updateNode(departmentTable, node.Code, departmentValues(node)); }

// Deleting departments clears UseDeptId on their assets, just as deleting classes clears CataId.
bool TDepartmentSet::DeleteSubtree(const QString &code) { return deleteSubtree(departmentTable, u"UseDeptId"_s, code); }
