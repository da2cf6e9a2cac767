#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAssetsSet;
class TComboBox;
class TKamoDBGrid;
class TzoEdit;
struct RAssetWhere;
struct RCatalog;

// The main window: menus, tool bar, the asset list with the class tree and
// its filters, and the status bar. Commands are bound to actions found by
// their object names.
class TmainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TmainFrm(QWidget *parent = nullptr);
    ~TmainFrm() override;

    // Runs the list's search and shows the row count; the finder's choice function too.
    bool ApplyWhere(const RAssetWhere &where);
    // The class tree from the class table; the root lists every class.
    void BuildTree();
    // The list under the two filters, for every class or for one class and its sub-classes.
    void ShowAll();
    void ShowCatalog(const RCatalog &catalog);
    // 查找: the keyword in every class, under the 范围 and 使用情况 the filters show.
    void KeywordSearch();
    // The search window, feeding the list.
    void OpenFinder();
    // F5: the last search again, e.g. after others changed the ledger.
    void RerunSearch();
    // Ctrl+F: the cursor into the keyword box.
    void FocusKeyword();
    // The line under the filters that says what the list holds.
    QString ConditionText() const;
    // Shows the window as the operator left it last time; maximised the first time.
    void ShowAsLastTime();

    TAssetsSet &Assets() const { return *m_assets; }
    TKamoDBGrid *Grid() const { return DBGrid1; }
    QTreeWidget *Tree() const { return TreeView1; }

    // The action of a menu item or tool button by its object name (nullptr when unknown).
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QMenu *Menu(const QString &name) const { return m_menus.value(name); }
    // Binds a command to an action and enables it.
    void Bind(const QString &actionName, const std::function<void()> &command);
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    QWidget *WorkArea() const { return m_workArea; }

    // Binds the menu commands to a main window as it is made. The commands
    // sit above the windows, so they install it themselves when the program
    // starts (src/ui/commands/MainCommands.cpp).
    using CommandBinder = void (*)(TmainFrm &);
    static void SetCommandBinder(CommandBinder binder);

    // The close step runs once: hide, the registered steps, disconnect.
    void AddCloseStep(std::function<void()> step) { m_closeSteps.push_back(std::move(step)); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {});
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void layoutStatusPanels();
    void showPeriods(); // the ledger's periods in the status bar
    void buildWorkArea();
    void buildListMenu();
    void runNodeHandler(QTreeWidgetItem *item);
    void onClassesChanged();
    void addKeyActions();
    void showConditions(const RAssetWhere &where);
    // The 范围 and 使用情况 the two filter boxes show, into `where`.
    void applyFilters(RAssetWhere &where) const;
    void updateCount();
    QTreeWidgetItem *nodeOfClass(const QString &code) const;

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QLabel *> m_panels;
    QLabel *m_periodPanel = nullptr;
    QWidget *m_workArea = nullptr;
    QToolBar *ToolBar1 = nullptr;
    std::unique_ptr<TAssetsSet> m_assets;
    TComboBox *cmbState1 = nullptr;
    TComboBox *cmbUseState1 = nullptr;
    TzoEdit *cmbPartNo1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    TKamoDBGrid *DBGrid1 = nullptr;
    QLabel *lblCondition = nullptr;
    std::unique_ptr<RAssetWhere> m_lastWhere;
    std::vector<std::function<void()>> m_closeSteps;
    bool m_closed = false;
    bool m_shownBefore = false;
    bool m_runningNode = false;  // the tree or a filter is building the list
    bool m_listFromTree = false; // the selected node describes the list
};
