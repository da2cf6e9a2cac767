/*
 * Lays out the main window's work area and drives the asset list from the class tree, the two
 * filter boxes, the keyword box and the finder. Every route ends in ApplyWhere, which runs the
 * search, stores the condition in m_lastWhere and calls showConditions. showConditions makes the
 * boxes, the tree selection and the condition line match the condition actually run; the row count
 * then goes to status panel 2. Tree, keyword and show-all searches start from a cleared condition
 * plus the two filters, while a filter change starts from m_lastWhere. m_runningNode and
 * m_listFromTree keep tree selection and searches from triggering each other.
 */
#include "app/Identity.h"
#include "app/KeyValue.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The work area: the banner, the class tree, the two filters, the keyword
// box and the asset list with the line that says what it holds.

namespace {

QPixmap bannerPicture()
{
    // The picture is 1600 pixels wide. The label below is fixed at 56 high with a minimum width of
    // 1, so the picture never forces the window wider.
    QPixmap pix(1600, 56);
    QPainter p(&pix);
    QLinearGradient g(0, 0, pix.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, Qt::white);
    p.fillRect(pix.rect(), g);
    QFont f = p.font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pix.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ZoIdentity::AppTitle());
    return pix;
}

} // namespace

void TmainFrm::buildWorkArea()
{
    // static_cast does not check the type: m_workArea must already carry a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(m_workArea->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *Image1 = new QLabel(m_workArea);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(bannerPicture());
    Image1->setFixedHeight(56);
    Image1->setMinimumWidth(1);
    layout->addWidget(Image1);

    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(8, 4, 8, 4);
    layout->addLayout(filters);
    cmbState1 = new TComboBox(m_workArea);
    cmbState1->setObjectName(u"cmbState1"_s);
    // applyFilters and showConditions read this box by index: 0 means no restriction, 1 means not
    // reduced and 2 means reduced.
    cmbState1->LoadAssetStates();
    cmbUseState1 = new TComboBox(m_workArea);
    cmbUseState1->setObjectName(u"cmbUseState1"_s);
    cmbUseState1->LoadPickList(kPickUseState);
    // "所有" is put at index 0 so that index 0 means any use state; every other index carries a
    // pick-list text.
    cmbUseState1->insertItem(0, u"所有"_s);
    cmbUseState1->setCurrentIndex(0);
    cmbPartNo1 = new TzoEdit(m_workArea);
    cmbPartNo1->setObjectName(u"cmbPartNo1"_s);
    // Enter stays in the box instead of moving focus, so returnPressed can start KeywordSearch.
    cmbPartNo1->SetTabOnEnter(false); // Enter searches
    Button1 = new QPushButton(u"查找"_s, m_workArea);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"高级"_s, m_workArea);
    Button2->setObjectName(u"Button2"_s);
    filters->addWidget(new QLabel(u"范围"_s, m_workArea));
    filters->addWidget(cmbState1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"使用情况"_s, m_workArea));
    filters->addWidget(cmbUseState1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"关键字搜索"_s, m_workArea));
    filters->addWidget(cmbPartNo1);
    filters->addWidget(Button1);
    filters->addWidget(Button2);
    filters->addStretch();
    lblCondition = new QLabel(m_workArea);
    lblCondition->setObjectName(u"lblCondition"_s);
    lblCondition->setContentsMargins(8, 0, 8, 4);
    lblCondition->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblCondition);

    auto *splitter = new QSplitter(Qt::Horizontal, m_workArea);
    splitter->setObjectName(u"Splitter1"_s);
    layout->addWidget(splitter, 1);
    TreeView1 = new QTreeWidget(splitter);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1 = new TKamoDBGrid(splitter);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    splitter->setStretchFactor(1, 1);
    // The tree starts at 161 pixels and the list at 900. The list's stretch factor of 1 gives it
    // the extra width when the window grows.
    splitter->setSizes({161, 900});

    // A change of current node lists that node. Rebuilds and showConditions block the tree's
    // signals, so only the operator's choice reaches runNodeHandler.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { runNodeHandler(item); });
    // A click on the node already selected lists it again when a search has replaced its list.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // A click on a different node first fires currentItemChanged, which sets m_listFromTree,
        // so the click adds no second search.
        if (!m_listFromTree)
            runNodeHandler(item);
    });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (item == TreeView1->topLevelItem(0))
            item->setExpanded(true); // the root stays open
    });
    // A filter narrows or widens the list as it stands: the keyword, the class
    // and the other conditions of the last search stay.
    for (TComboBox *filter : {cmbState1, cmbUseState1})
        connect(filter, &QComboBox::activated, this, [this] {
            RAssetWhere where = *m_lastWhere;
            applyFilters(where);
            ApplyWhere(where);
        });
    connect(Button1, &QPushButton::clicked, this, &TmainFrm::KeywordSearch);
    connect(cmbPartNo1, &QLineEdit::returnPressed, this, &TmainFrm::KeywordSearch);
    connect(Button2, &QPushButton::clicked, this, &TmainFrm::OpenFinder);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // Double-click opens an asset only once a command has been bound to ToolButton4 and
        // enabled it.
        if (QAction *open = Action(u"ToolButton4"_s); open && open->isEnabled())
            open->trigger();
    });
}

void TmainFrm::buildListMenu()
{
    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    // The same QAction objects as the menus and tool bar are reused, so Bind enabling an action
    // enables its list-menu entry too.
    for (const char *name : {"-", "N_ReduceAsset", "N_RepairAsset", "N_ChangeAsset", "-", "ToolButton4", "N_CopyAddAsset", "N_AddAsset"}) {
        if (qstrcmp(name, "-") == 0)
            menu->AddSeparator(0);
        else
            menu->AddActionItem(Action(QString::fromLatin1(name)), 0);
    }
    menu->AddSeparator();
    menu->AddActionItem(Action(u"N_DeleteAsset"_s));
}

void TmainFrm::BuildTree()
{
    // The blocker stops currentItemChanged while the tree is cleared and refilled, so a rebuild
    // neither runs runNodeHandler nor starts a search.
    const QSignalBlocker quiet(TreeView1); // rebuilding selects nothing and lists nothing
    TreeView1->clear();
    QIcon rootIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    rootIcon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    const QIcon classIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // The root carries no UserRole data; runNodeHandler treats it as every class, and nodeOfClass
    // returns it for an empty code.
    auto *root = new QTreeWidgetItem(TreeView1, {u"资产分类"_s});
    root->setIcon(0, rootIcon);

    TCatalogSet classes;
    classes.LoadTree();
    // A class hangs under the node of its parent code; one without a parent node under the root.
    QHash<QString, QTreeWidgetItem *> byCode;
    TDataSet *ds = classes.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const RCatalog c = classes.AsData();
        auto *item = new QTreeWidgetItem(byCode.value(c.ParentCode, root), {c.Name});
        item->setIcon(0, classIcon);
        // The whole RCatalog is stored on the node so that runNodeHandler and nodeOfClass can read
        // it back with canConvert and value.
        item->setData(0, Qt::UserRole, QVariant::fromValue(c));
        byCode.insert(c.Code, item);
    }
    root->setExpanded(true);
}

void TmainFrm::onClassesChanged()
{
    BuildTree();
    // Clearing the tree left no node current, and the signals were blocked during BuildTree, so
    // the list stays as it was.
    if (QTreeWidgetItem *first = TreeView1->topLevelItem(0))
        first->setExpanded(true);
}

void TmainFrm::runNodeHandler(QTreeWidgetItem *item)
{
    // A null item, as after clear, or the root without data both fall through to ShowAll.
    const QVariant c = item ? item->data(0, Qt::UserRole) : QVariant();
    if (item)
        item->setExpanded(true);
    m_runningNode = true;
    // The guard resets m_runningNode even if the search throws. While the flag is set,
    // showConditions leaves the tree selection alone, because this node is already current.
    const auto done = qScopeGuard([this] { m_runningNode = false; });
    if (c.canConvert<RCatalog>())
        ShowCatalog(c.value<RCatalog>());
    else
        ShowAll(); // the root, or no node after the tree was rebuilt
    // This is set after the search, because ApplyWhere resets the flag to false.
    m_listFromTree = true;
}

QTreeWidgetItem *TmainFrm::nodeOfClass(const QString &code) const
{
    QTreeWidgetItem *root = TreeView1->topLevelItem(0);
    if (code.isEmpty() || !root)
        return root;
    // This is a linear walk over every node from the root, and the first node whose code matches
    // wins. No match returns nullptr, which clears the tree selection in showConditions.
    for (QTreeWidgetItemIterator it(root); *it; ++it)
        if (const QVariant c = (*it)->data(0, Qt::UserRole); c.canConvert<RCatalog>() && c.value<RCatalog>().Code == code)
            return *it;
    return nullptr;
}

void TmainFrm::applyFilters(RAssetWhere &where) const
{
    where.Reduced.reset();
    // Index 1 gives false and index 2 gives true; index 0 leaves Reduced unset, after the reset
    // above.
    if (cmbState1->currentIndex() > 0)
        where.Reduced = cmbState1->currentIndex() == 2;
    where.UseState = cmbUseState1->currentIndex() > 0 ? cmbUseState1->currentText() : QString();
}

void TmainFrm::ShowAll()
{
    RAssetWhere where;
    // ClearWhere drops any previous class, keyword or finder condition; only the two filter boxes
    // carry over.
    ClearWhere(where);
    applyFilters(where);
    ApplyWhere(where);
}

void TmainFrm::ShowCatalog(const RCatalog &catalog)
{
    RAssetWhere where;
    ClearWhere(where);
    applyFilters(where);
    where.CataCode = catalog.Code;
    ApplyWhere(where);
}

void TmainFrm::KeywordSearch()
{
    RAssetWhere where;
    ClearWhere(where);
    applyFilters(where); // the 范围 and 使用情况 the boxes show
    where.Keyword = cmbPartNo1->text();
    ApplyWhere(where);
}

bool TmainFrm::ApplyWhere(const RAssetWhere &where)
{
    // A hundred thousand assets take a moment: the pointer says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when Search throws. In that case m_lastWhere keeps the
    // previous condition, because it is assigned only after Search returns.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_assets->Search(where);
    *m_lastWhere = where;
    m_listFromTree = false;
    showConditions(where);
    updateCount();
    // The bool return suits the finder's callback, which OpenFinder hands this method to.
    return true;
}

// For example, 37 rows in the grid's shown model write "共 37 条" to panel 2.
void TmainFrm::updateCount() { SetStatusText(2, u"共 %1 条"_s.arg(DBGrid1->ShownModel()->rowCount())); }

// The filter boxes, the tree and the condition line say what the list holds,
// also after a keyword or an advanced search that ignored them.
void TmainFrm::showConditions(const RAssetWhere &where)
{
    const QSignalBlocker quietState(cmbState1), quietUseState(cmbUseState1);
    // This reverses applyFilters: unset gives 0, false gives 1 and true gives 2.
    cmbState1->setCurrentIndex(!where.Reduced ? 0 : *where.Reduced ? 2 : 1);
    int useState = where.UseState.isEmpty() ? 0 : cmbUseState1->findText(where.UseState);
    // A use state no longer in the pick list is appended so that it can still be shown. The
    // appended entry stays in the box for later choices.
    if (useState < 0) {
        cmbUseState1->addItem(where.UseState); // a value the pick list no longer holds
        useState = cmbUseState1->count() - 1;
    }
    cmbUseState1->setCurrentIndex(useState);
    cmbPartNo1->setText(where.Keyword);

    QTreeWidgetItem *classNode = nodeOfClass(where.CataCode);
    if (!m_runningNode) {
        const QSignalBlocker quietTree(TreeView1);
        // Selecting the class node quietly shows the class without starting a new search; a null
        // node clears the selection.
        TreeView1->setCurrentItem(classNode);
    }
    // The class by its name rather than its code.
    RAssetWhere rest = where;
    QStringList parts;
    // When no node matches the code, the code stays in rest, and DescribeWhere describes it
    // instead.
    if (classNode && !where.CataCode.isEmpty()) {
        parts.append(u"资产分类是"_s + classNode->text(0));
        rest.CataCode.clear();
    }
    if (const QString text = DescribeWhere(rest); !text.isEmpty())
        parts.append(text);
    // The result reads like "当前条件: 资产分类是<name>, <rest>", and an empty condition shows "当前条件:
    // 全部资产".
    lblCondition->setText(u"当前条件: %1"_s.arg(parts.isEmpty() ? u"全部资产"_s : parts.join(u", "_s)));
    DBGrid1->SetCondition(lblCondition->text());
}

QString TmainFrm::ConditionText() const { return lblCondition->text(); }

// F5 repeats exactly the stored condition, including a keyword or finder condition that the
// filters did not set.
void TmainFrm::RerunSearch() { ApplyWhere(*m_lastWhere); }

void TmainFrm::FocusKeyword()
{
    cmbPartNo1->setFocus(Qt::ShortcutFocusReason);
    cmbPartNo1->selectAll();
}

void TmainFrm::OpenFinder()
{
    // The dialog runs modally on the stack. Each search it makes goes through ApplyWhere, so the
    // list and condition line update while it is open.
    TFinderFrm dlg([this](const RAssetWhere &where) { return ApplyWhere(where); }, this);
    dlg.exec();
}
