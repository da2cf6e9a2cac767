/*
 * Builds the main asset window (menus, toolbar, four status panels, filter bar, class tree and
 * asset grid) and keeps every action by object name, disabled until a command is bound to it. The
 * tree, the filter boxes, the keyword box, F5 and the finder each build an RAssetWhere for
 * ApplyWhere. ApplyWhere runs it on the asset set, keeps it as the last search and writes it back
 * into the boxes, the tree and the condition line. The flags m_runningNode and m_listFromTree keep
 * tree signals and those write-backs from starting extra searches. Closing first closes the other
 * top-level windows, then saves the layout, runs the close steps and disconnects the database,
 * once.
 */
#include "ui/windows/MainFrm.h"
#include "app/AppEvents.h"
#include "app/Identity.h"
#include "app/KeyValue.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ui/commands/AnalysisCommands.h"
#include "ui/commands/AssetCommands.h"
#include "ui/commands/AssetLifeCommands.h"
#include "ui/commands/ListCommands.h"
#include "ui/commands/MaintenanceCommands.h"
#include "ui/commands/HelpCommands.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/commands/OutputCommands.h"
#include "ui/commands/TreeCommands.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/application/WindowMemory.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/Finder.h"
#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

// The build steps run in this order because each uses what an earlier one made. The work area
// creates DBGrid1 and the filter boxes, and the status bar must exist before panel 0 gets the data
// source name. The asset set and the last search must exist before the tree's first selection at
// the end starts a search.
TmainFrm::TmainFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(ZoIdentity::AppTitle());
    resize(1024, 700);
    m_workArea = new QWidget(this);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    m_workArea->setAutoFillBackground(true);
    QPalette pal = m_workArea->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_workArea->setPalette(pal);
    new QVBoxLayout(m_workArea);
    setCentralWidget(m_workArea);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildWorkArea(); // the two filters are filled here
    SetStatusText(0, AppDatabase().DataSourceName());
    m_assets = std::make_unique<TAssetsSet>();
    DBGrid1->SetDataSet(m_assets->DataSet());
    DBGrid1->Tag = 1;
    DBGrid1->SetLayoutId(1);
    // The footer sums the two value columns over whatever rows the grid shows.
    DBGrid1->SetFooterSum(m_assets->OriginValueFld);
    DBGrid1->SetFooterSum(m_assets->EndValueFld);
    DBGrid1->SetFooterVisible(true);
    // Every change of the shown rows (search, delete, add, quick filter) recounts.
    QAbstractItemModel *shown = DBGrid1->ShownModel();
    // rowsInserted and rowsRemoved pass a parent and a row range; updateCount takes none of them
    // and recounts the whole shown model.
    for (auto rowsMoved : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, rowsMoved, this, &TmainFrm::updateCount);
    connect(shown, &QAbstractItemModel::modelReset, this, &TmainFrm::updateCount);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &TmainFrm::updateCount);
    m_lastWhere = std::make_unique<RAssetWhere>();
    // Starts from a cleared condition, so F5 and the filter boxes have a last search to work from
    // before any list has been run.
    ClearWhere(*m_lastWhere);
    buildListMenu();
    addKeyActions();
    // The asset set relabels its fields first, so the grid titles it then rereads are the new
    // ones.
    connect(&TAppEvents::Instance(), &TAppEvents::labelsChanged, this, [this] {
        m_assets->ApplyLabels();
        DBGrid1->RefreshTitles();
    });
    connect(&TAppEvents::Instance(), &TAppEvents::classesChanged, this, &TmainFrm::onClassesChanged);
    // Called directly so the tree exists before the first selection below; the signal covers
    // rebuilds after that.
    onClassesChanged();

    // The exit menu item and the toolbar's exit button share one close path, so both go through
    // closeEvent.
    Bind(QStringLiteral("N_Exit"), [this] { close(); });
    Bind(QStringLiteral("ToolButton9"), [this] { close(); });
    // The action is checkable, so by the time triggered runs its checked state is already the new
    // one, and the status bar follows it.
    Bind(QStringLiteral("N_ViewStatusBar"), [this] { statusBar()->setVisible(Action(QStringLiteral("N_ViewStatusBar"))->isChecked()); });
    Bind(QStringLiteral("N_ViewToolBar"), [this] { ToolBar1->setVisible(Action(QStringLiteral("N_ViewToolBar"))->isChecked()); });
    Bind(QStringLiteral("N_FocusKeyword"), [this] { FocusKeyword(); });
    Bind(QStringLiteral("N_Rerun"), [this] { RerunSearch(); });
    AnalysisCommands::Bind(*this);
    AssetCommands::Bind(*this);
    AssetLifeCommands::Bind(*this);
    ListCommands::Bind(*this);
    ExtrasCommands::Bind(*this); // its close step comes before the backup
    MaintenanceCommands::Bind(*this);
    OutputCommands::Bind(*this);
    HelpCommands::Bind(*this);
    TreeCommands::Bind(*this);
    // Selecting the root emits currentItemChanged, which runs runNodeHandler and so the first
    // ShowAll. Binding first means the commands are already in place when the list appears.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0)); // lists every class
}

TmainFrm::~TmainFrm() = default;

// A caption of "-" makes a separator. It is still named and stored, so it can serve as an
// insertion point. An empty shortcut sets none. Every non-separator item starts disabled and only
// Bind enables it, so an item that nothing binds stays grey.
QAction *TmainFrm::addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *a = caption == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (!a->isSeparator())
        a->setEnabled(false); // until a command is bound to it
    m_actions.insert(name, a);
    return a;
}

// Each menu and item comes from the table below. Names are Latin-1 object names that Action and
// Menu look up, captions are UTF-8 text, and an item's shortcut is set only when one is given.
void TmainFrm::buildMenus()
{
    struct Item {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
    };
    struct MenuDef {
        const char *name;
        const char *caption;
        std::vector<Item> items;
    };
    const std::vector<MenuDef> menus = {
        {"N_File", "文件(&F)",
         {{"N_Company", "公司信息", {}}, {"N_Operators", "操作员及权限", {}}, {"N_sep11", "-", {}},
          {"N_Catalog", "资产分类编制", {}}, {"N_Department", "资产使用部门设置", {}}, {"N_Options", "选项...", {}},
          {"N_sep12", "-", {}}, {"N_ClearData", "初始化数据...", {}}, {"N_Backup", "自动备份与恢复", {}},
          {"N_Upgrade", "从旧版本升级...", {}}, {"N_sep13", "-", {}}, {"N_Relogin", "重新登陆", {}},
          {"N_ChangePassword", "更改我的密码", {}}, {"N_sep14", "-", {}}, {"N_Exit", "退出系统", {}}}},
        {"N_Asset", "资产(&M)",
         {{"N_AddAsset", "增加", QKeySequence(Qt::Key_Insert)}, {"N_CopyAddAsset", "复制增加", {}},
          {"N_ImportAssets", "从 Excel 批量导入", {}}, {"N_ImportRepairs", "从 Excel 导入维修记录", {}},
          {"N_sep21", "-", {}}, {"N_OpenAsset", "详细情况", QKeySequence(Qt::CTRL | Qt::Key_E)},
          {"N_DeleteAsset", "删除", {}}, {"N_sep22", "-", {}}, {"N_ChangeAsset", "变更", {}},
          {"N_RepairAsset", "维修", {}}, {"N_ReduceAsset", "减少", {}}, {"N_sep23", "-", {}},
          {"N_Depreciation", "折旧表", {}}, {"N_Find", "查找...", {}}}},
        {"N_View", "视图(&V)",
         {{"N_ViewTree", "分类列表", {}}, {"N_ViewStatusBar", "状态栏", {}}, {"N_ViewToolBar", "工具栏", {}},
          {"N_sep31", "-", {}}, {"N_Sort", "排序", {}}, {"N_ChooseColumns", "栏目选择", {}},
          {"N_SaveListStyle", "保存当前列表样式", {}}}},
        {"N_Output", "输出(&O)", {{"N_Export", "导出", {}}, {"N_ReportDesign", "报表设计...", {}}, {"N_sep41", "-", {}}}},
        {"N_Reports", "报表(&J)",
         {{"N_Composition", "资产构成分析表", {}}, {"N_RepairReport", "资产维修报表", {}}, {"N_ChangeReport", "资产变更报表", {}}}},
        {"N_Tools", "工具(&T)",
         {{"N_Notepad", "记事本", {}}, {"N_Calculator", "计算器", {}}, {"N_sep61", "-", {}},
          {"N_ToolLinks", "配置工具...", {}}, {"N_sep62", "-", {}}}},
        {"N_Help", "帮助(&H)",
         {{"N_HelpFile", "帮助文件", QKeySequence(Qt::CTRL | Qt::Key_F1)}, {"N_Tips", "每日一贴", {}},
          {"N_Faq", "常见问题", {}}, {"N_sep71", "-", {}}, {"N_Readme", "自述文件", {}},
          {"N_WhatsNew", "最新功能", {}}, {"N_sep72", "-", {}}, {"N_WebSite", "浏览作者的网站", {}},
          {"N_Mail", "给作者发电子邮件", {}}, {"N_Feedback", "在线反馈...", {}}, {"N_sep73", "-", {}},
          {"N_About", "关于...", {}}}},
    };
    for (const MenuDef &def : menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(def.caption));
        menu->setObjectName(QString::fromLatin1(def.name));
        m_menus.insert(menu->objectName(), menu);
        for (const Item &item : def.items)
            addItem(menu, QString::fromLatin1(item.name), QString::fromUtf8(item.caption), item.shortcut);
    }
    // The stocktaking sub-menu sits after "减少".
    QMenu *stock = new QMenu(QStringLiteral("盘点"), this);
    stock->setObjectName(QStringLiteral("N_Stocktaking"));
    // insertMenu puts the sub-menu before N_sep23, the separator that follows 减少, which is why
    // addItem registers separators by name.
    Menu(QStringLiteral("N_Asset"))->insertMenu(Action(QStringLiteral("N_sep23")), stock);
    // The sub-menu itself is not put in m_menus, but its item goes into m_actions like the others.
    addItem(stock, QStringLiteral("N_StockByCollector"), QStringLiteral("通过数据采集器盘点..."));
    // The three View items start checked because the tree, status bar and toolbar all start
    // visible. The status bar and toolbar commands bound in the constructor read this checked
    // state.
    for (const char *checked : {"N_ViewTree", "N_ViewStatusBar", "N_ViewToolBar"}) {
        QAction *a = Action(QString::fromLatin1(checked));
        a->setCheckable(true);
        a->setChecked(true);
    }
    // The toolbar item is hidden from the menu but stays registered, so it can still be bound and
    // triggered by name.
    Action(QStringLiteral("N_ViewToolBar"))->setVisible(false);
}

// Toolbar buttons go into the same m_actions map as menu items, so Bind and the command modules
// reach both by name. An entry with a null name stands for a separator.
void TmainFrm::buildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *name;
        const char *caption;
        QStyle::StandardPixmap icon;
    };
    const std::vector<Button> buttons = {
        {"btnAdd1", "增加", QStyle::SP_FileIcon}, {nullptr, nullptr, {}},
        {"ToolButton4", "打开", QStyle::SP_DialogOpenButton}, {"btnModify1", "变更", QStyle::SP_BrowserReload},
        {"tbRepair1", "维修", QStyle::SP_DialogResetButton}, {"btnReduce1", "减少", QStyle::SP_TrashIcon},
        {nullptr, nullptr, {}}, {"ToolButton1", "打印", QStyle::SP_FileDialogDetailedView},
        {"btnExport1", "导出", QStyle::SP_DialogSaveButton}, {nullptr, nullptr, {}},
        {"ToolButton9", "退出系统", QStyle::SP_DialogCloseButton}};
    for (const Button &b : buttons) {
        if (!b.name) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction *a = ToolBar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setEnabled(false);
        m_actions.insert(a->objectName(), a);
        // The button widget gets the action's name too, and a minimum size of 55 by 51 so the
        // text-under-icon buttons line up.
        if (QWidget *w = ToolBar1->widgetForAction(a)) {
            w->setObjectName(QString::fromLatin1(b.name));
            w->setMinimumSize(55, 51);
        }
    }
    // "打印" drops down the report list.
    auto *print = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(Action(QStringLiteral("ToolButton1"))));
    // PopupMenu2 is registered in m_menus even when the print widget is not a QToolButton, so Menu
    // can still find it by name.
    auto *PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_menus.insert(PopupMenu2->objectName(), PopupMenu2);
    if (print) {
        print->setMenu(PopupMenu2);
        // InstantPopup opens the report list on any press of 打印 instead of triggering the action.
        print->setPopupMode(QToolButton::InstantPopup);
    }
}

// Builds four sunken label panels. Panel 0 takes the stretch (factor 1) and shows the data source
// name. Panel 2 is centred and shows the row count from updateCount, and layoutStatusPanels fixes
// the widths of panels 1 to 3.
void TmainFrm::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 2)
            panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel, i == 0 ? 1 : 0);
        m_panels.append(panel);
    }
    layoutStatusPanels();
}

void TmainFrm::layoutStatusPanels()
{
    // Panel 1 is 100 pixels wide, panel 2 is 160 and panel 3 is 200; panel 0 takes the rest of the
    // bar.
    m_panels[1]->setFixedWidth(50 * 2);
    m_panels[2]->setFixedWidth(80 * 2);
    m_panels[3]->setFixedWidth(200);
}

// An unknown name is ignored silently. Any earlier command on the action is disconnected first, so
// binding a name again replaces its command rather than running both; the action is then enabled.
void TmainFrm::Bind(const QString &actionName, const std::function<void()> &command)
{
    QAction *a = Action(actionName);
    if (!a)
        return;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    Boundary::Connect(a, &QAction::triggered, this, command);
    a->setEnabled(true);
}

void TmainFrm::SetStatusText(int panel, const QString &text)
{
    // Panel numbers out of range are ignored, and StatusText returns an empty string for them.
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString TmainFrm::StatusText(int panel) const
{
    return (panel >= 0 && panel < m_panels.size()) ? m_panels[panel]->text() : QString();
}

void TmainFrm::showEvent(QShowEvent *event)
{
    // The title is reset to the application title plus the edition on every show.
    setWindowTitle(QStringLiteral("%1 - %2").arg(ZoIdentity::AppTitle(), ZoIdentity::AppEdition()));
    if (!m_shownBefore) {
        m_shownBefore = true; // shown after the login: the operator is known
        // Restored only on the first show, so later shows keep what the user has arranged since.
        WindowMemory::RestoreParts(this);
    }
    QMainWindow::showEvent(event);
}

void TmainFrm::ShowAsLastTime()
{
    // When no saved geometry is restored, the window opens maximized instead.
    if (WindowMemory::RestoreGeometry(this))
        show();
    else
        showMaximized();
}

// The other windows (help, reports, editors, its own or not) close with the
// main window; one that stays open (its question answered 取消) keeps it open too.
static bool closeOtherWindows(const QWidget *main)
{
    // Only visible top-level windows and dialogs other than the main window are asked to close;
    // popups, tool windows and hidden windows are passed over. The first window that refuses stops
    // the loop and the main window stays open. Windows closed before it stay closed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w != main && w->isVisible() && (type == Qt::Window || type == Qt::Dialog) && !w->close())
            return false;
    }
    return true;
}

void TmainFrm::closeEvent(QCloseEvent *event)
{
    // m_closed makes the whole sequence run once. A later close event is accepted at once, without
    // asking other windows, saving or running the steps again.
    if (!m_closed && !closeOtherWindows(this)) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        // The layout is saved only while the window is still shown, and before hide, so the saved
        // geometry is the visible one.
        if (isVisible())
            WindowMemory::Save(this);
        hide();
        // Close steps run in registration order before the database is disconnected, so each step
        // can still reach the database.
        for (const auto &step : m_closeSteps)
            step();
        AppDatabase().SetConnected(false);
    }
    event->accept();
}

// ---- the asset list ----

namespace {

// Draws a 1600 by 56 banner: a horizontal gradient from dark blue on the left to white, with the
// application title in 24-pixel bold white text. The title sits 16 pixels from the left edge and
// is centred vertically. The fill covers the whole pixmap before the text is drawn.
QPixmap bannerPicture()
{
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
    auto *layout = static_cast<QVBoxLayout *>(m_workArea->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *Image1 = new QLabel(m_workArea);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(bannerPicture());
    Image1->setFixedHeight(56);
    // A minimum width of 1 keeps the wide banner from setting the window's minimum width; the
    // label clips the picture instead.
    Image1->setMinimumWidth(1);
    layout->addWidget(Image1);

    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(8, 4, 8, 4);
    layout->addLayout(filters);
    cmbState1 = new TComboBox(m_workArea);
    cmbState1->setObjectName(u"cmbState1"_s);
    // applyFilters and showConditions read this box by index: 0 for no limit, 1 for Reduced false
    // and 2 for Reduced true.
    cmbState1->LoadAssetStates();
    cmbUseState1 = new TComboBox(m_workArea);
    cmbUseState1->setObjectName(u"cmbUseState1"_s);
    cmbUseState1->LoadPickList(kPickUseState);
    // Index 0, 所有, stands for no use-state limit; the pick list values follow it.
    cmbUseState1->insertItem(0, u"所有"_s);
    cmbUseState1->setCurrentIndex(0);
    cmbPartNo1 = new TzoEdit(m_workArea);
    cmbPartNo1->setObjectName(u"cmbPartNo1"_s);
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
    // The tree starts 161 pixels wide and the grid 900. With the stretch factor set above, only
    // the grid takes extra width.
    splitter->setSizes({161, 900});

    // Every change of current node lists that node's assets through runNodeHandler.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { runNodeHandler(item); });
    // A click on the node already selected lists it again when a search has replaced its list.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // m_listFromTree is true while the grid still shows the tree's list, so a click that would
        // only repeat it does nothing. A click on a new node also finds the flag true, because
        // currentItemChanged has already run the search on the mouse press.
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
            // Working on a copy leaves m_lastWhere untouched until ApplyWhere has run the new
            // search and stored it.
            RAssetWhere where = *m_lastWhere;
            applyFilters(where);
            ApplyWhere(where);
        });
    connect(Button1, &QPushButton::clicked, this, &TmainFrm::KeywordSearch);
    // Enter in the keyword box searches the same way as the 查找 button.
    connect(cmbPartNo1, &QLineEdit::returnPressed, this, &TmainFrm::KeywordSearch);
    connect(Button2, &QPushButton::clicked, this, &TmainFrm::OpenFinder);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // A double-click opens the current asset through the 打开 toolbar action, but only once a
        // command has been bound and has enabled it.
        if (QAction *open = Action(u"ToolButton4"_s); open && open->isEnabled())
            open->trigger();
    });
}

void TmainFrm::buildListMenu()
{
    // The grid's context menu reuses the named actions of the menu bar, so buildMenus must have
    // run before this. N_DeleteAsset goes last, after its own separator.
    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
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
    const QSignalBlocker quiet(TreeView1); // rebuilding selects nothing and lists nothing
    TreeView1->clear();
    QIcon rootIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    rootIcon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    const QIcon classIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // The root carries no RCatalog data; runNodeHandler and nodeOfClass recognise it by that.
    auto *root = new QTreeWidgetItem(TreeView1, {u"资产分类"_s});
    root->setIcon(0, rootIcon);

    TCatalogSet classes;
    classes.LoadTree();
    // A class hangs under the node of its parent code; one without a parent node under the root.
    QHash<QString, QTreeWidgetItem *> byCode;
    TDataSet *ds = classes.DataSet();
    // A class goes under its parent's node only when the parent was read earlier. With parent P
    // and child C, C lands under P if P came first in the data set, and under the root otherwise.
    // A repeated code replaces the earlier entry in byCode, so later children attach to the newer
    // node.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const RCatalog c = classes.AsData();
        auto *item = new QTreeWidgetItem(byCode.value(c.ParentCode, root), {c.Name});
        item->setIcon(0, classIcon);
        // The class record is stored on the node for runNodeHandler and nodeOfClass to read back.
        item->setData(0, Qt::UserRole, QVariant::fromValue(c));
        byCode.insert(c.Code, item);
    }
    root->setExpanded(true);
}

void TmainFrm::onClassesChanged()
{
    // The rebuild leaves no current node and, with signals blocked, runs no search, so the grid
    // keeps its list until the next selection.
    BuildTree();
    if (QTreeWidgetItem *first = TreeView1->topLevelItem(0))
        first->setExpanded(true);
}

void TmainFrm::runNodeHandler(QTreeWidgetItem *item)
{
    // The root and a null item carry no RCatalog, so both fall through to ShowAll.
    const QVariant c = item ? item->data(0, Qt::UserRole) : QVariant();
    if (item)
        item->setExpanded(true);
    // While this flag is set, showConditions leaves the tree's current item alone, because the
    // node being handled is already current. The scope guard clears the flag even if the search
    // throws.
    m_runningNode = true;
    const auto done = qScopeGuard([this] { m_runningNode = false; });
    if (c.canConvert<RCatalog>())
        ShowCatalog(c.value<RCatalog>());
    else
        ShowAll(); // the root, or no node after the tree was rebuilt
    // Set after the search because ApplyWhere clears it. From here until another kind of search
    // runs, clicks on the current node are ignored.
    m_listFromTree = true;
}

// Walks depth-first from the root over the whole tree, comparing each node's stored class code. An
// empty code means no class limit and returns the root, which is null on an empty tree. A code
// that matches no node returns null, so the tree then shows no current node.
QTreeWidgetItem *TmainFrm::nodeOfClass(const QString &code) const
{
    QTreeWidgetItem *root = TreeView1->topLevelItem(0);
    if (code.isEmpty() || !root)
        return root;
    for (QTreeWidgetItemIterator it(root); *it; ++it)
        if (const QVariant c = (*it)->data(0, Qt::UserRole); c.canConvert<RCatalog>() && c.value<RCatalog>().Code == code)
            return *it;
    return nullptr;
}

// Maps the two filter boxes into a condition. State index 0 leaves Reduced unset, 1 sets it false
// and 2 sets it true. Use-state index 0 (所有) leaves UseState empty, and any other index takes the
// shown text.
void TmainFrm::applyFilters(RAssetWhere &where) const
{
    where.Reduced.reset();
    if (cmbState1->currentIndex() > 0)
        where.Reduced = cmbState1->currentIndex() == 2;
    where.UseState = cmbUseState1->currentIndex() > 0 ? cmbUseState1->currentText() : QString();
}

void TmainFrm::ShowAll()
{
    // Starts from a cleared condition, so everything from the previous search except what the two
    // filter boxes show is dropped.
    RAssetWhere where;
    ClearWhere(where);
    applyFilters(where);
    ApplyWhere(where);
}

void TmainFrm::ShowCatalog(const RCatalog &catalog)
{
    // Like ShowAll but limited to the class code. Any earlier keyword is dropped, so
    // showConditions empties the keyword box.
    RAssetWhere where;
    ClearWhere(where);
    applyFilters(where);
    where.CataCode = catalog.Code;
    ApplyWhere(where);
}

void TmainFrm::KeywordSearch()
{
    // A keyword search has no class limit: with CataCode empty, showConditions moves the tree's
    // current node back to the root.
    RAssetWhere where;
    ClearWhere(where);
    applyFilters(where); // the 范围 and 使用情况 the boxes show
    where.Keyword = cmbPartNo1->text();
    ApplyWhere(where);
}

// Returns true once the search has run, which lets it serve directly as the finder's callback. The
// scope guard restores the pointer even when Search throws; in that case m_lastWhere and the
// condition line keep the previous search.
bool TmainFrm::ApplyWhere(const RAssetWhere &where)
{
    // A hundred thousand assets take a moment: the pointer says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_assets->Search(where);
    *m_lastWhere = where;
    // Cleared so that a click on the current tree node lists it again; runNodeHandler sets it back
    // after its own searches.
    m_listFromTree = false;
    showConditions(where);
    updateCount();
    return true;
}

void TmainFrm::updateCount()
{
    // Counts the rows of the model the grid shows, so a quick filter on the grid is included. For
    // example, 120 shown rows read 共 120 条.
    SetStatusText(2, u"共 %1 条"_s.arg(DBGrid1->ShownModel()->rowCount()));
}

// The filter boxes, the tree and the condition line say what the list holds,
// also after a keyword or an advanced search that ignored them.
void TmainFrm::showConditions(const RAssetWhere &where)
{
    // Blocked so that setting the boxes to match the search notifies no listener of a change.
    const QSignalBlocker quietState(cmbState1), quietUseState(cmbUseState1);
    // The inverse of applyFilters: Reduced unset gives index 0, false gives 1 and true gives 2.
    cmbState1->setCurrentIndex(!where.Reduced ? 0 : *where.Reduced ? 2 : 1);
    int useState = where.UseState.isEmpty() ? 0 : cmbUseState1->findText(where.UseState);
    if (useState < 0) {
        cmbUseState1->addItem(where.UseState); // a value the pick list no longer holds
        // The appended value becomes selectable, and a later search with the same value finds it
        // instead of adding it again.
        useState = cmbUseState1->count() - 1;
    }
    cmbUseState1->setCurrentIndex(useState);
    cmbPartNo1->setText(where.Keyword);

    QTreeWidgetItem *classNode = nodeOfClass(where.CataCode);
    // The tree is moved only when the search did not come from the tree. Signals are blocked so
    // that the move starts no second search.
    if (!m_runningNode) {
        const QSignalBlocker quietTree(TreeView1);
        TreeView1->setCurrentItem(classNode);
    }
    // The class by its name rather than its code.
    RAssetWhere rest = where;
    QStringList parts;
    // Only a class found in the tree is named here; otherwise CataCode stays in rest and
    // DescribeWhere describes it.
    if (classNode && !where.CataCode.isEmpty()) {
        parts.append(u"资产分类是"_s + classNode->text(0));
        rest.CataCode.clear();
    }
    if (const QString text = DescribeWhere(rest); !text.isEmpty())
        parts.append(text);
    // With no class and an empty description the line reads 当前条件: 全部资产; otherwise the parts are
    // joined with commas.
    lblCondition->setText(u"当前条件: %1"_s.arg(parts.isEmpty() ? u"全部资产"_s : parts.join(u", "_s)));
}

QString TmainFrm::ConditionText() const
{
    // Returns the condition line as shown, with its prefix.
    return lblCondition->text();
}

void TmainFrm::RerunSearch()
{
    // Runs the stored condition again unchanged, so F5 picks up data changed since the last
    // search.
    ApplyWhere(*m_lastWhere);
}

void TmainFrm::FocusKeyword()
{
    // ShortcutFocusReason and selectAll let Ctrl+F replace the keyword simply by typing.
    cmbPartNo1->setFocus(Qt::ShortcutFocusReason);
    cmbPartNo1->selectAll();
}

// These actions have shortcuts but no menu item. They are added to the window itself so their keys
// work anywhere in it, and like the menu items they are registered by name and stay disabled until
// bound.
void TmainFrm::addKeyActions()
{
    // Keys without a menu item of their own.
    struct Key {
        const char *name;
        const char *caption;
        QKeySequence keys;
    };
    for (const Key &key : {Key{"N_FocusKeyword", "关键字搜索", QKeySequence(Qt::CTRL | Qt::Key_F)},
                           Key{"N_Rerun", "刷新", QKeySequence(Qt::Key_F5)},
                           Key{"N_PrintList", "打印列表", QKeySequence(Qt::CTRL | Qt::Key_P)}}) {
        auto *a = new QAction(QString::fromUtf8(key.caption), this);
        a->setObjectName(QString::fromLatin1(key.name));
        a->setShortcut(key.keys);
        a->setEnabled(false); // until a command is bound to it
        addAction(a);
        m_actions.insert(a->objectName(), a);
    }
    Action(u"ToolButton1"_s)->setToolTip(u"打印 (Ctrl+P)"_s);
    // Delete acts on the list only: in the tree or in an edit box the key keeps its own meaning.
    QAction *del = Action(u"N_DeleteAsset"_s);
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the grid is what makes the WidgetWithChildrenShortcut context refer to
    // the grid.
    DBGrid1->addAction(del);
}

void TmainFrm::OpenFinder()
{
    // The finder gets ApplyWhere as its callback, so each search it runs updates the main list and
    // the last search.
    TFinderFrm dlg([this](const RAssetWhere &where) { return ApplyWhere(where); }, this);
    dlg.exec();
}
