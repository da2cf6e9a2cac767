/*
 * Shows a dialog with three tabs. Each tab is a grid that maps a department, an addition way or a
 * reduction way to an account code and name. On opening, the grids are filled from
 * AccountMap::Read. Only the account cells can be edited. Map() rebuilds an RAccountMap from the
 * rows that have a code or a name. CheckInput saves that map, and on an EZoError it shows the
 * message and returns false.
 */
#include "ui/windows/settings/AccountMapFrm.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QTableWidget *makeGrid(QWidget *parent, const char *name, const QStringList &captions)
{
    // The grid starts with no rows and one column per caption.
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(QLatin1StringView(name));
    grid->setHorizontalHeaderLabels(captions);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// A cell the user reads but does not edit.
QTableWidgetItem *fixedCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // The label columns are read-only; the account columns are given plain items and stay
    // editable.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void setAccount(QTableWidget *grid, int row, int firstColumn, const RAccount &account)
{
    grid->setItem(row, firstColumn, new QTableWidgetItem(account.Code));
    grid->setItem(row, firstColumn + 1, new QTableWidgetItem(account.Name));
}

QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A missing cell reads as empty. Text is trimmed, so a cell holding only spaces counts as
    // empty in Map().
    return item ? item->text().trimmed() : QString();
}

RAccount accountOf(const QTableWidget *grid, int row, int firstColumn)
{
    return {cell(grid, row, firstColumn), cell(grid, row, firstColumn + 1)};
}

// Reads a newline-separated list from the key-value store, dropping blank lines and repeats while
// keeping the order. For example, "A\n\n A\nB" gives [A, B].
QStringList pickList(int keyId)
{
    QStringList values;
    for (const QString &line : TKeyValue2::ReadStr(keyId, QString()).split(u'\n'))
        if (const QString v = line.trimmed(); !v.isEmpty() && !values.contains(v))
            values.append(v);
    return values;
}

} // namespace

TAccountMapFrm::TAccountMapFrm(QWidget *parent)
    : TADlgFrm(parent), PageControl1(new QTabWidget(Body())),
      grdDepartments1(makeGrid(PageControl1, "grdDepartments1", {u"部门编码"_s, u"部门名称"_s, u"科目编码"_s, u"科目名称"_s})),
      grdAddKinds1(makeGrid(PageControl1, "grdAddKinds1", {u"增加方式"_s, u"科目编码"_s, u"科目名称"_s})),
      grdReduceWays1(makeGrid(PageControl1, "grdReduceWays1", {u"减少方式"_s, u"科目编码"_s, u"科目名称"_s}))
{
    setObjectName(u"AccountMapFrm"_s);
    setWindowTitle(u"会计科目对照"_s);
    resize(620, 460);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(grdDepartments1, u"部门 → 折旧费用科目"_s);
    PageControl1->addTab(grdAddKinds1, u"增加方式 → 对方科目"_s);
    PageControl1->addTab(grdReduceWays1, u"减少方式 → 科目"_s);
    auto *layout = new QVBoxLayout(Body());
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(PageControl1);

    const RAccountMap map = AccountMap::Read(AppDatabase());
    fillDepartments(map);
    fillWays(grdAddKinds1, TWayKind::Addition, map);
    fillWays(grdReduceWays1, TWayKind::Reduction, map);
}

void TAccountMapFrm::fillDepartments(const RAccountMap &map)
{
    // m_deptIds is rebuilt in step with the rows, so row i belongs to department m_deptIds[i];
    // Map() depends on that.
    grdDepartments1->setRowCount(0);
    m_deptIds.clear();
    const auto addRow = [&](int id, const QString &code, const QString &name) {
        const int row = grdDepartments1->rowCount();
        grdDepartments1->insertRow(row);
        grdDepartments1->setItem(row, 0, fixedCell(code));
        grdDepartments1->setItem(row, 1, fixedCell(name));
        // Departments without a mapping get a default, empty RAccount.
        setAccount(grdDepartments1, row, 2, map.Departments.value(id));
        m_deptIds.append(id);
    };
    // The first row stands for the default department, which holds the account for all other and
    // unassigned assets.
    addRow(AccountMap::DefaultDepartment, QString(), u"(其他部门及未分部门的资产)"_s);
    QSqlQuery q = AppDatabase().Select(u"select Id, Code, Name from department order by Code"_s);
    while (NextRow(q)) // indented two blanks a level below the first, as the tree shows them
        addRow(q.value(0).toInt(), q.value(1).toString(),
               QString(qMax(0, int(q.value(1).toString().size()) - 2), u' ') + q.value(2).toString());
    grdDepartments1->resizeColumnsToContents();
}

void TAccountMapFrm::fillWays(QTableWidget *grid, TWayKind kind, const RAccountMap &map)
{
    // Ways come from the pick list, plus any mapped way no longer in it, so saved mappings still
    // show.
    QStringList ways = pickList(kind == TWayKind::Addition ? kPickAddKind : kPickReduceWay);
    for (const RWayAccount &w : map.Ways(kind))
        if (!ways.contains(w.Way))
            ways.append(w.Way);
    // removeAll followed by append keeps the "other" way exactly once and always in the last row.
    ways.removeAll(AccountMap::OtherWay());
    ways.append(AccountMap::OtherWay()); // last: what every way without its own account takes
    grid->setRowCount(int(ways.size()));
    for (int row = 0; row < ways.size(); ++row) {
        grid->setItem(row, 0, fixedCell(ways[row]));
        RAccount account;
        // If a way appears more than once in the map, the last match fills the row.
        for (const RWayAccount &w : map.Ways(kind))
            if (w.Way == ways[row])
                account = w.Account;
        setAccount(grid, row, 1, account);
    }
    grid->resizeColumnsToContents();
}

RAccountMap TAccountMapFrm::Map() const
{
    RAccountMap map;
    // A row with both cells empty is left out, so clearing a row removes its mapping when the map
    // is saved.
    const auto filled = [](const RAccount &a) { return !a.Code.isEmpty() || !a.Name.isEmpty(); };
    for (int row = 0; row < grdDepartments1->rowCount(); ++row)
        if (const RAccount a = accountOf(grdDepartments1, row, 2); filled(a))
            map.Departments.insert(m_deptIds.value(row), a);
    for (auto [grid, kind] : {std::pair{grdAddKinds1, TWayKind::Addition}, std::pair{grdReduceWays1, TWayKind::Reduction}})
        for (int row = 0; row < grid->rowCount(); ++row)
            if (const RAccount a = accountOf(grid, row, 1); filled(a))
                map.Ways(kind).append({cell(grid, row, 0), a});
    return map;
}

bool TAccountMapFrm::CheckInput()
{
    try {
        AccountMap::Save(AppDatabase(), Map());
        return true;
    } catch (const EZoError &e) {
        ShowInfo(e.Message());
        return false;
    }
}
