/*
 * Builds the main window's menu bar, tool bar, shortcut-only actions and status bar, and lets
 * commands attach to them afterwards. Every item or button is registered in m_actions under its
 * object name and starts disabled, so it does nothing until Bind connects a command to that name
 * and enables it. Menus are kept in m_menus the same way and are fetched with Menu. addKeyActions
 * reads DBGrid1 and looks up actions made by buildMenus and buildToolBar, so it has to run after
 * the work area, the menus and the tool bar exist. layoutStatusPanels indexes the four panels that
 * buildStatusBar creates just before calling it.
 */
#include "app/AppEvents.h"
#include "data/Database.h"
#include "ledger/Periods.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The menus, the tool bar, the keys without a menu item and the status bar;
// commands are bound to their actions by name.

QAction *TmainFrm::addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    // A caption of "-" makes a separator instead of an item. The separator still gets the name and
    // goes into m_actions, which is how buildMenus can later find "N_sep23" as an insertion point.
    QAction *a = caption == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // Only real items wait for Bind; separators keep their default state.
    if (!a->isSeparator())
        a->setEnabled(false); // until a command is bound to it
    // QHash::insert replaces an existing entry, so a name reused by the tool bar or key actions
    // would hide the earlier action from Action and Bind. Names must stay unique across all three
    // sources.
    m_actions.insert(name, a);
    return a;
}

// Names go through fromLatin1 and captions through fromUtf8, so names must stay plain ASCII while
// captions may be Chinese. Items are added in the order listed.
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
        {"N_File",
         "文件(&F)",
         {{"N_Company", "公司信息", {}},
          {"N_Operators", "操作员及权限", {}},
          {"N_sep11", "-", {}},
          {"N_Catalog", "资产分类编制", {}},
          {"N_Department", "资产使用部门设置", {}},
          {"N_Options", "选项...", {}},
          {"N_AccountMap", "会计科目对照...", {}},
          {"N_sep12", "-", {}},
          {"N_ClearData", "初始化数据...", {}},
          {"N_Backup", "自动备份与恢复", {}},
          {"N_Upgrade", "从旧版本升级...", {}},
          {"N_sep13", "-", {}},
          {"N_Relogin", "重新登陆", {}},
          {"N_ChangePassword", "更改我的密码", {}},
          {"N_sep14", "-", {}},
          {"N_Exit", "退出系统", {}}}},
        {"N_Asset",
         "资产(&M)",
         {{"N_AddAsset", "增加", QKeySequence(Qt::Key_Insert)},
          {"N_CopyAddAsset", "复制增加", {}},
          {"N_ImportAssets", "从 Excel 批量导入", {}},
          {"N_ImportRepairs", "从 Excel 导入维修记录", {}},
          {"N_sep21", "-", {}},
          {"N_OpenAsset", "详细情况", QKeySequence(Qt::CTRL | Qt::Key_E)},
          {"N_DeleteAsset", "删除", {}},
          {"N_sep22", "-", {}},
          {"N_ChangeAsset", "变更", {}},
          {"N_RepairAsset", "维修", {}},
          {"N_ReduceAsset", "减少", {}},
          {"N_ImpairAsset", "减值", {}},
          {"N_sep23", "-", {}},
          {"N_Depreciation", "折旧表", {}},
          {"N_RollForward", "固定资产增减变动表", {}},
          {"N_TaxDifference", "资产折旧纳税调整明细表", {}},
          {"N_Workload", "工作量录入...", {}},
          {"N_MonthClose", "结账与反结账...", {}},
          {"N_Find", "查找...", {}}}},
        {"N_View",
         "视图(&V)",
         {{"N_ViewTree", "分类列表", {}},
          {"N_ViewStatusBar", "状态栏", {}},
          {"N_ViewToolBar", "工具栏", {}},
          {"N_sep31", "-", {}},
          {"N_Sort", "排序", {}},
          {"N_ChooseColumns", "栏目选择", {}},
          {"N_SaveListStyle", "保存当前列表样式", {}}}},
        {"N_Output", "输出(&O)", {{"N_Export", "导出", {}}, {"N_ReportDesign", "报表设计...", {}}, {"N_sep41", "-", {}}}},
        {"N_Reports",
         "报表(&J)",
         {{"N_Composition", "资产构成分析表", {}},
          {"N_RepairReport", "资产维修报表", {}},
          {"N_ChangeReport", "资产变更报表", {}},
          {"N_Voucher", "记账凭证", {}}}},
        {"N_Tools",
         "工具(&T)",
         {{"N_Notepad", "记事本", {}},
          {"N_Calculator", "计算器", {}},
          {"N_sep61", "-", {}},
          {"N_ToolLinks", "配置工具...", {}},
          {"N_sep62", "-", {}}}},
        {"N_Help",
         "帮助(&H)",
         {{"N_HelpFile", "帮助文件", QKeySequence(Qt::CTRL | Qt::Key_F1)},
          {"N_Tips", "每日一贴", {}},
          {"N_Faq", "常见问题", {}},
          {"N_sep71", "-", {}},
          {"N_Readme", "自述文件", {}},
          {"N_WhatsNew", "最新功能", {}},
          {"N_sep72", "-", {}},
          {"N_WebSite", "浏览作者的网站", {}},
          {"N_Mail", "给作者发电子邮件", {}},
          {"N_Feedback", "在线反馈...", {}},
          {"N_sep73", "-", {}},
          {"N_About", "关于...", {}}}},
    };
    for (const MenuDef &def : menus) {
        // Each menu is registered under its object name, which lets Menu("N_Asset") succeed a few
        // lines below.
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(def.caption));
        menu->setObjectName(QString::fromLatin1(def.name));
        m_menus.insert(menu->objectName(), menu);
        for (const Item &item : def.items)
            addItem(menu, QString::fromLatin1(item.name), QString::fromUtf8(item.caption), item.shortcut);
    }
    // The stocktaking sub-menu sits after "减少".
    QMenu *stock = new QMenu(QStringLiteral("盘点"), this);
    stock->setObjectName(QStringLiteral("N_Stocktaking"));
    // insertMenu puts the sub-menu before the given action, so 盘点 lands at the end of the 变更…减值
    // group, just ahead of the N_sep23 separator.
    Menu(QStringLiteral("N_Asset"))->insertMenu(Action(QStringLiteral("N_sep23")), stock);
    // The sub-menu's item joins m_actions like any other and stays disabled until bound. The
    // sub-menu itself is not put into m_menus.
    addItem(stock, QStringLiteral("N_StockByCollector"), QStringLiteral("通过数据采集器盘点..."));
    // The three view toggles become checkable and start in the checked state. Like the other
    // items, they stay disabled until a command is bound to them.
    for (const char *checked : {"N_ViewTree", "N_ViewStatusBar", "N_ViewToolBar"}) {
        QAction *a = Action(QString::fromLatin1(checked));
        a->setCheckable(true);
        a->setChecked(true);
    }
    // The tool bar toggle remains in m_actions and can still be bound, but it is not shown in the
    // 视图 menu.
    Action(QStringLiteral("N_ViewToolBar"))->setVisible(false);
}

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
    // An entry with a null name stands for a separator between button groups.
    const std::vector<Button> buttons = {{"btnAdd1", "增加", QStyle::SP_FileIcon},
                                         {nullptr, nullptr, {}},
                                         {"ToolButton4", "打开", QStyle::SP_DialogOpenButton},
                                         {"btnModify1", "变更", QStyle::SP_BrowserReload},
                                         {"tbRepair1", "维修", QStyle::SP_DialogResetButton},
                                         {"btnReduce1", "减少", QStyle::SP_TrashIcon},
                                         {nullptr, nullptr, {}},
                                         {"ToolButton1", "打印", QStyle::SP_FileDialogDetailedView},
                                         {"btnExport1", "导出", QStyle::SP_DialogSaveButton},
                                         {nullptr, nullptr, {}},
                                         {"ToolButton9", "退出系统", QStyle::SP_DialogCloseButton}};
    for (const Button &b : buttons) {
        if (!b.name) {
            ToolBar1->addSeparator();
            continue;
        }
        // Buttons take a standard style icon. Like menu items, they start disabled and are
        // registered by name, so the same Bind call enables a button.
        QAction *a = ToolBar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setEnabled(false);
        m_actions.insert(a->objectName(), a);
        // widgetForAction gives the QToolButton that Qt made for the action. It carries the
        // action's object name, and the 55×51 minimum keeps short-captioned buttons as large as
        // the others.
        if (QWidget *w = ToolBar1->widgetForAction(a)) {
            w->setObjectName(QString::fromLatin1(b.name));
            w->setMinimumSize(55, 51);
        }
    }
    // "打印" drops down the report list.
    auto *print = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(Action(QStringLiteral("ToolButton1"))));
    // The drop-down menu is created empty and put into m_menus even when the button lookup below
    // fails, so Menu("PopupMenu2") always finds it.
    auto *PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_menus.insert(PopupMenu2->objectName(), PopupMenu2);
    if (print) {
        print->setMenu(PopupMenu2);
        // With InstantPopup, a press opens the drop-down at once instead of triggering the
        // ToolButton1 action.
        print->setPopupMode(QToolButton::InstantPopup);
    }
}

// Panel 0 gets stretch factor 1 and takes the spare width. Panels 1–3 get fixed widths, and panel
// 2 is centred because updateCount writes the row count there. The period label is added as a
// permanent widget, so it sits at the right end and temporary status messages do not cover it.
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
    m_periodPanel = new QLabel(this);
    m_periodPanel->setObjectName(QStringLiteral("PeriodPanel"));
    statusBar()->addPermanentWidget(m_periodPanel);
    showPeriods();
    // The period text is rewritten whenever TAppEvents emits periodsChanged. Passing this as
    // context ends the connection with the window.
    connect(&TAppEvents::Instance(), &TAppEvents::periodsChanged, this, &TmainFrm::showPeriods);
}

void TmainFrm::showPeriods()
{
    TDatabase &db = AppDatabase();
    // The date passed to Periods::StateText comes from the database server (ServerNow), not from
    // the local clock.
    m_periodPanel->setText(Periods::StateText(Periods::Closed(db), db.ServerNow().date()));
}

void TmainFrm::layoutStatusPanels()
{
    // The fixed widths are 100, 160 and 200 pixels. Indexes 1–3 assume buildStatusBar has already
    // appended four panels.
    m_panels[1]->setFixedWidth(50 * 2);
    m_panels[2]->setFixedWidth(80 * 2);
    m_panels[3]->setFixedWidth(200);
}

// Binding again replaces the earlier command: every receiver of triggered is disconnected first,
// so one click never runs two commands. An unknown name is ignored and enables nothing.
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
    // An out-of-range panel index is ignored here. In that case StatusText returns an empty
    // string.
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString TmainFrm::StatusText(int panel) const { return (panel >= 0 && panel < m_panels.size()) ? m_panels[panel]->text() : QString(); }

// These actions are added to the window itself, so under the default window shortcut context their
// keys work anywhere in the main window without a menu entry.
void TmainFrm::addKeyActions()
{
    // Keys without a menu item of their own.
    struct Key {
        const char *name;
        const char *caption;
        QKeySequence keys;
    };
    for (const Key &key :
         {Key{"N_FocusKeyword", "关键字搜索", QKeySequence(Qt::CTRL | Qt::Key_F)}, Key{"N_Rerun", "刷新", QKeySequence(Qt::Key_F5)},
          Key{"N_PrintList", "打印列表", QKeySequence(Qt::CTRL | Qt::Key_P)}}) {
        auto *a = new QAction(QString::fromUtf8(key.caption), this);
        a->setObjectName(QString::fromLatin1(key.name));
        a->setShortcut(key.keys);
        a->setEnabled(false); // until a command is bound to it
        addAction(a);
        m_actions.insert(a->objectName(), a);
    }
    // This assumes buildToolBar has already registered ToolButton1; the tooltip advertises the
    // Ctrl+P key of N_PrintList.
    Action(u"ToolButton1"_s)->setToolTip(u"打印 (Ctrl+P)"_s);
    // Delete acts on the list only: in the tree or in an edit box the key keeps its own meaning.
    QAction *del = Action(u"N_DeleteAsset"_s);
    // WidgetWithChildrenShortcut, together with adding the action to DBGrid1, means Delete fires
    // only while focus is inside the grid. The 删除 menu item itself works from anywhere.
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(del);
}
