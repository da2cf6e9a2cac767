/*
 * Adapts asset-class records to the generic tree window. The constructor names the detail columns,
 * and ReadTree turns each stored class into a node. The insert, write, delete and swap overrides
 * convert nodes back to classes and pass them to TCatalogSet. A node's Details list holds the
 * description first and the new-card defaults after it, so FromCatalog, ToCatalog and the columns
 * listed here must keep that order together.
 */
#include "ui/windows/settings/Catalog.h"
#include "ledger/ClassDefaults.h"
#include "ledger/TaxBook.h"

using namespace Qt::StringLiterals;

TCatalogFrm::TCatalogFrm(QWidget *parent)
    : TTreeFrm(parent, u"上级分类"_s,
               {{u"edtDescription1"_s, u"说明"_s, true},
                {u"edtUseYears1"_s, u"折旧年限"_s},
                {u"edtEndValueRate1"_s, u"净残值率(%)"_s},
                {u"edtMethod1"_s, u"折旧方法"_s},
                {u"edtUnit1"_s, u"计量单位"_s},
                {u"edtTaxCategory1"_s, u"税法类别"_s, false, TaxBook::CategoryNames()}},
               true)
{
    setObjectName(u"CatalogFrm"_s);
    setWindowTitle(u"资产分类"_s);
    // Called here rather than from the base constructor, because only once this constructor runs
    // does the call reach this class's ReadTree override.
    LoadNodes();
}

void TCatalogFrm::SetChoice(const QString &code, const std::function<bool(const RCatalog &)> &choice)
{
    TTreeFrm::SetChoice(code, [choice](const RTreeNode &node) { return choice(ToCatalog(node)); });
}

RCatalog TCatalogFrm::ToCatalog(const RTreeNode &node)
{
    RCatalog c;
    c.Id = node.Id;
    c.Code = node.Code;
    c.Name = node.Name;
    c.ParentCode = node.ParentCode;
    c.ParentPath = node.ParentPath;
    c.Path = node.Path;
    // value(0) gives an empty description when Details is empty instead of failing.
    c.Description = node.Details.value(0);
    ClassDefaults::Read(node.Details.mid(1), c); // the new-card defaults follow the description
    return c;
}

RTreeNode TCatalogFrm::FromCatalog(const RCatalog &c)
{
    return {c.Id, c.Code, c.Name, c.ParentCode, c.ParentPath, c.Path, QStringList{c.Description} + ClassDefaults::Texts(c)};
}

QList<RTreeNode> TCatalogFrm::ReadTree()
{
    TCatalogSet set;
    set.LoadTree();
    QList<RTreeNode> nodes;
    TDataSet *ds = set.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        nodes.append(FromCatalog(set.AsData()));
    return nodes;
}

bool TCatalogFrm::InsertNode(RTreeNode &node)
{
    RCatalog c = ToCatalog(node);
    if (!TCatalogSet::NewChild(c))
        return false;
    // NewChild assigns the id and code, and copying them back keeps the displayed node tied to the
    // stored row.
    node.Id = c.Id;
    node.Code = c.Code;
    return true;
}

bool TCatalogFrm::WriteNode(const RTreeNode &node) { return TCatalogSet::UpdateNode(ToCatalog(node)); }
bool TCatalogFrm::DeleteCode(const QString &code) { return TCatalogSet::DeleteSubtree(code); }
bool TCatalogFrm::SwapCodes(const QString &a, const QString &b) { return TCatalogSet::SwapSiblings(a, b); }
