/*
 * Builds the main window and runs its shutdown. The constructor creates the menus, toolbar, status
 * bar and work area, attaches the asset set to the grid with footer sums for original and residual
 * value, and recounts whenever the shown rows change. It binds its own commands, then lets a
 * binder registered through SetCommandBinder add the rest. showEvent restores the saved parts on
 * the first show only. closeEvent first closes every other window, then, once, saves the geometry,
 * hides, runs the close steps and disconnects the database.
 */
#include "ui/windows/main/MainFrm.h"
#include "app/AppEvents.h"
#include "app/Identity.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ui/framework/application/WindowMemory.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Null until SetCommandBinder is called; the constructor reads it, so it must be set before the
// main window is built.
TmainFrm::CommandBinder g_commandBinder = nullptr;
}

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
    // The asset set is created after the work area, which builds the grid that takes its data set.
    m_assets = std::make_unique<TAssetsSet>();
    DBGrid1->SetDataSet(m_assets->DataSet());
    DBGrid1->SetLayoutId(1);
    DBGrid1->SetFooterSum(m_assets->OriginValueFld);
    DBGrid1->SetFooterSum(m_assets->EndValueFld);
    DBGrid1->SetFooterVisible(true);
    // Every change of the shown rows (search, delete, add, quick filter) recounts.
    QAbstractItemModel *shown = DBGrid1->ShownModel();
    // Both row signals go to the same count update.
    for (auto rowsMoved : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, rowsMoved, this, &TmainFrm::updateCount);
    connect(shown, &QAbstractItemModel::modelReset, this, &TmainFrm::updateCount);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &TmainFrm::updateCount);
    // Starts the remembered conditions as a cleared record.
    m_lastWhere = std::make_unique<RAssetWhere>();
    ClearWhere(*m_lastWhere);
    buildListMenu();
    addKeyActions();
    connect(&TAppEvents::Instance(), &TAppEvents::labelsChanged, this, [this] {
        m_assets->ApplyLabels();
        DBGrid1->RefreshTitles();
    });
    connect(&TAppEvents::Instance(), &TAppEvents::classesChanged, this, &TmainFrm::onClassesChanged);
    // Called once directly so the starting state matches before any change signal.
    onClassesChanged();

    Bind(QStringLiteral("N_Exit"), [this] { close(); });
    Bind(QStringLiteral("ToolButton9"), [this] { close(); });
    Bind(QStringLiteral("N_ViewStatusBar"), [this] { statusBar()->setVisible(Action(QStringLiteral("N_ViewStatusBar"))->isChecked()); });
    Bind(QStringLiteral("N_ViewToolBar"), [this] { ToolBar1->setVisible(Action(QStringLiteral("N_ViewToolBar"))->isChecked()); });
    Bind(QStringLiteral("N_FocusKeyword"), [this] { FocusKeyword(); });
    Bind(QStringLiteral("N_Rerun"), [this] { RerunSearch(); });
    if (g_commandBinder)
        g_commandBinder(*this);
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0)); // lists every class
}

TmainFrm::~TmainFrm() = default;

void TmainFrm::SetCommandBinder(CommandBinder binder) { g_commandBinder = binder; }

// The title gains the edition on every show.
void TmainFrm::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(ZoIdentity::AppTitle(), ZoIdentity::AppEdition()));
    if (!m_shownBefore) {
        m_shownBefore = true; // shown after the login: the operator is known
        WindowMemory::RestoreParts(this);
    }
    QMainWindow::showEvent(event);
}

// Restores the saved geometry; with none saved, the window opens maximized.
void TmainFrm::ShowAsLastTime()
{
    if (WindowMemory::RestoreGeometry(this))
        show();
    else
        showMaximized();
}

// The other windows (help, reports, editors, its own or not) close with the
// main window; one that stays open (its question answered 取消) keeps it open too.
static bool closeOtherWindows(const QWidget *main)
{
    // Stops at the first visible window or dialog that refuses to close, so the rest stay open.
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
    // After the first accepted close, m_closed skips all of this and any further close event is
    // simply accepted.
    if (!m_closed && !closeOtherWindows(this)) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        // The geometry is saved only while the window is still visible, before it is hidden.
        if (isVisible())
            WindowMemory::Save(this);
        hide();
        for (const auto &step : m_closeSteps)
            step();
        // The database is disconnected after the close steps, so they can still use it.
        AppDatabase().SetConnected(false);
    }
    event->accept();
}
