/*
 * Fills TComboBox lists and reads or sets their selection. Method, catalog and department items
 * carry their record in the item data, and the Get and Select methods find it there by converting
 * that data back. Tree records are shown as paths built from their parent codes. Plain string
 * lists go through LoadItems together with a hint string.
 */
#include "ui/framework/editors/Lookups.h"
#include "app/KeyValue.h"
#include "ledger/Asset.h"
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString rememberedHint = u"具有自动记忆功能\r\n只要录入过一次就可以选择"_s;

// The index of the first item whose record satisfies `match`, -1 when none.
template <typename R, typename Match>
int findRecord(const QComboBox &box, Match match)
{
    for (int i = 0; i < box.count(); ++i) {
        // Items whose data cannot be converted to R, such as plain strings, are passed over.
        const QVariant v = box.itemData(i);
        if (v.canConvert<R>() && match(v.value<R>()))
            return i;
    }
    return -1;
}

template <typename R>
R selectedRecord(const QComboBox &box, R empty)
{
    // With nothing selected, or data of another type, the given empty value comes back.
    const QVariant v = box.currentIndex() < 0 ? QVariant() : box.itemData(box.currentIndex());
    return v.canConvert<R>() ? v.value<R>() : empty;
}

template <typename Set, typename R>
void loadTree(TComboBox &box)
{
    box.FreeItems();
    Set set;
    set.LoadTree();
    TDataSet *ds = set.DataSet();
    // The path shows where its parts meet ("办公设备/电脑"); the tree is read parents first.
    QHash<QString, QString> shown;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const R node = set.AsData();
        // A root's parent code finds nothing in `shown`, so its path is its bare name. A node B
        // under a node whose path is "A" gets "A/B", which is then stored under B's code for B's
        // own children.
        const QString parent = shown.value(node.ParentCode);
        const QString path = parent.isEmpty() ? node.Name : parent + u'/' + node.Name;
        shown.insert(node.Code, path);
        box.addItem(path, QVariant::fromValue(node));
        box.setItemData(box.count() - 1, path, Qt::ToolTipRole);
    }
    // The box starts with no selection.
    box.setCurrentIndex(-1);
}

} // namespace

void TComboBox::LoadMethods()
{
    FreeItems();
    TMethodSet methods;
    TDataSet *ds = methods.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        RMethod m;
        methods.ReadCurrent(m);
        addItem(m.Name, QVariant::fromValue(m));
    }
    setCurrentIndex(-1);
}

void TComboBox::LoadCatalogs() { loadTree<TCatalogSet, RCatalog>(*this); }
void TComboBox::LoadDepartments() { loadTree<TDepartmentSet, RDepartment>(*this); }
void TComboBox::LoadAssetNames() { LoadItems(TAssetsSet::NameList(), rememberedHint); }
void TComboBox::LoadAssetUnits() { LoadItems(TAssetsSet::UnitList(), rememberedHint); }

void TComboBox::LoadPickList(int listId) { LoadItems(Lines(TKeyValue2::ReadStr(listId, QString())), u"请在文件菜单下\r\n选项中设置"_s); }

void TComboBox::LoadAssetStates()
{
    LoadItems({u"不限"_s, u"现有资产"_s, u"已减少资产"_s}, {});
    // The list starts on its second entry rather than the first.
    setCurrentIndex(1);
}

void TComboBox::GetMethod(RMethod &method) const
{
    RMethod none;
    // An Id of -1 tells the caller that no method is selected.
    none.Id = -1;
    method = selectedRecord(*this, none);
}

void TComboBox::GetCatalog(RCatalog &catalog) const { catalog = selectedRecord(*this, RCatalog{}); }
void TComboBox::GetDepartment(RDepartment &department) const { department = selectedRecord(*this, RDepartment{}); }

void TComboBox::SelectMethod(int id)
{
    // When no item matches, findRecord gives -1 and the selection is cleared.
    setCurrentIndex(findRecord<RMethod>(*this, [id](const RMethod &m) { return m.Id == id; }));
}

void TComboBox::SelectCatalogById(int id)
{
    setCurrentIndex(findRecord<RCatalog>(*this, [id](const RCatalog &c) { return c.Id == id; }));
}

void TComboBox::SelectDepartment(int id)
{
    setCurrentIndex(findRecord<RDepartment>(*this, [id](const RDepartment &d) { return d.Id == id; }));
}

void TComboBox::SelectCatalog(const RCatalog &catalog)
{
    int index = findRecord<RCatalog>(*this, [&](const RCatalog &c) { return c.Code == catalog.Code; });
    // A catalog not yet in the list is appended, shown by its Path, so that it can still be
    // selected.
    if (index < 0) {
        addItem(catalog.Path, QVariant::fromValue(catalog));
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void TComboBox::FreeItems()
{
    // The records live in the items' data; removing the items frees them.
    clear();
}
