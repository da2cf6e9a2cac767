/*
 * Adds the welcome commands to the File menu and switches the main window between the user's
 * ledger and the demonstration ledger. Bind creates the two class-list commands, the demo open and
 * close commands, the demo bar and the welcome panel once, hiding those not yet needed.
 * OpenDemoLedger and CloseDemoLedger change ledgers and then call showLedger. showLedger reloads
 * the startup settings, emits the change signals and rebuilds the Tools and report menus. It then
 * sets the title, the bar and the two demo commands from DemoLedger::IsOpen.
 */
#include "ui/commands/WelcomeCommands.h"
#include "app/AppEvents.h"
#include "app/Identity.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "app/Startup.h"
#include "data/Database.h"
#include "ledger/DemoLedger.h"
#include "ledger/LedgerInUse.h"
#include "ledger/StandardClasses.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/commands/OutputCommands.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/WelcomePanel.h"
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WelcomeCommands {

namespace {

// Creates an action owned by the main window and inserts it into the File menu before `before`.
// Its triggered signal is connected through the error boundary, and the action is returned so the
// caller can hide it.
QAction *addCommand(TmainFrm &frm, QAction *before, const QString &name, const QString &caption, const std::function<void()> &command)
{
    auto *a = new QAction(caption, &frm);
    a->setObjectName(name);
    frm.Menu(u"N_File"_s)->insertAction(before, a);
    Boundary::Connect(a, &QAction::triggered, &frm, command);
    return a;
}

// The bar above the list while the demonstration is open.
QWidget *makeDemoBar(TmainFrm &frm)
{
    auto *bar = new QFrame(frm.WorkArea());
    bar->setObjectName(u"DemoBar"_s);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc2));
    bar->setPalette(pal);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(new QLabel(u"您正在查看演示账套: 其中的公司、部门和资产都是虚构的, 在这里的修改不影响您自己的账套."_s, bar), 1);
    auto *back = new QPushButton(u"返回我的账套"_s, bar);
    back->setObjectName(u"btnCloseDemo"_s);
    row->addWidget(back);
    Boundary::Connect(back, &QPushButton::clicked, &frm, [&frm] { CloseDemoLedger(frm); });
    // The bar goes at index 0 of the work area's layout, above the list. showLedger later finds it
    // by the object name DemoBar.
    static_cast<QVBoxLayout *>(frm.WorkArea()->layout())->insertWidget(0, bar);
    return bar;
}

// Everything the window shows of the ledger, read again after the switch.
void showLedger(TmainFrm &frm)
{
    const bool demo = DemoLedger::IsOpen();
    ZoStartup::LoadStartupSettings();
    Q_EMIT TAppEvents::Instance().labelsChanged();
    Q_EMIT TAppEvents::Instance().pickListsChanged();
    Q_EMIT TAppEvents::Instance().classesChanged();
    frm.SetStatusText(0, AppDatabase().DataSourceName());
    frm.setWindowTitle(demo ? ZoIdentity::AppTitle() + u" - 演示账套"_s : ZoIdentity::AppTitle());
    ExtrasCommands::BuildToolsMenu(frm);
    OutputCommands::BuildReportMenus(frm);
    frm.ShowAll();
    if (QWidget *bar = frm.findChild<QWidget *>(u"DemoBar"_s))
        bar->setVisible(demo);
    // Exactly one of the two commands is visible. With demo true, N_CloseDemo gives true == true
    // and shows, while N_OpenDemo gives false == true and hides.
    for (auto *a : {frm.findChild<QAction *>(u"N_OpenDemo"_s), frm.findChild<QAction *>(u"N_CloseDemo"_s)})
        if (a)
            a->setVisible((a->objectName() == u"N_CloseDemo"_s) == demo);
    if (auto *welcome = frm.findChild<TWelcomePanel *>())
        welcome->Refresh();
}

// Either shipped class list, on a ledger that has no classes yet; or none:
// the user builds the tree in the class window.
void loadClassList(TmainFrm &frm, StandardClasses::TList list)
{
    // The right is checked before any question is asked.
    Rights::Require(TRight::CatalogEdit);
    const QString question =
        list == StandardClasses::TList::National
            ? u"\r\n要把国家标准《固定资产分类与代码》(GB/T 14885-2010) 的门类和大类装入为资产分类吗?\r\n"
              "每个分类的说明中记有它的国家标准代码; 装入后仍可在“资产分类编制”中修改、增加或删除.\t"_s
            : u"\r\n要装入企业常用的资产分类吗?\r\n房屋及建筑物、机器设备、运输设备、电子设备、办公设备、工具器具、其他, "
              "及其下的小类; 每个分类带有新增资产的折旧年限(按企业所得税法规定的最低年限)、净残值率、折旧方法和计量单位, "
              "装入后仍可在“资产分类编制”中修改、增加或删除.\t"_s;
    if (!Prompter().YesNo(TPrompter::Icon::Question, question))
        return;
    // Load returns the number of classes added, and the closing message reports that count.
    const int count = StandardClasses::Load(list);
    Q_EMIT TAppEvents::Instance().classesChanged();
    frm.ShowAll();
    ShowInfo(u"已装入 %1 个资产分类."_s.arg(count));
}

} // namespace

void OpenDemoLedger(TmainFrm &frm)
{
    // Opening again while the demo is showing does nothing.
    if (DemoLedger::IsOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DemoLedger::Open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        showLedger(frm); // whichever ledger the connection holds now
        throw;
    }
    QApplication::restoreOverrideCursor();
    showLedger(frm);
}

void CloseDemoLedger(TmainFrm &frm)
{
    if (!DemoLedger::IsOpen())
        return;
    DemoLedger::Close();
    showLedger(frm);
}

void OfferDemoOnFirstRun(TmainFrm &frm)
{
    if (!DemoLedger::OfferDue())
        return;
    // The offer is marked before the checks below. It therefore comes at most once, even when the
    // ledger holds assets or the user answers no.
    DemoLedger::MarkOffered();
    if (!LedgerInUse::HoldsNoAssets())
        return; // a ledger in use needs no demonstration
    // This call is not reached through a connected signal, so the open runs under Guard here and a
    // failure is shown rather than thrown out to the caller.
    if (Prompter().YesNo(TPrompter::Icon::Question,
                         u"\r\n欢迎使用%1!\r\n\r\n要先打开演示账套看看吗? 它是一家虚构公司录入好的固定资产账, 保存在单独的文件中, "
                         "您自己的账套仍然是空的.\r\n\r\n看完后点窗口上方的“返回我的账套”(或“文件”菜单中的同名命令)即可回来.\t"_s.arg(
                             ZoIdentity::AppTitle())))
        TZoApplication::Guard([&frm] { OpenDemoLedger(frm); });
}

void Bind(TmainFrm &frm)
{
    addCommand(frm, frm.Action(u"N_Options"_s), u"N_StandardClasses"_s, u"装入国家标准分类..."_s,
               [&frm] { loadClassList(frm, StandardClasses::TList::National); });
    addCommand(frm, frm.Action(u"N_Options"_s), u"N_EnterpriseClasses"_s, u"装入企业常用分类..."_s,
               [&frm] { loadClassList(frm, StandardClasses::TList::Enterprise); });
    QAction *relogin = frm.Action(u"N_sep13"_s);
    addCommand(frm, relogin, u"N_OpenDemo"_s, u"打开演示账套"_s, [&frm] { OpenDemoLedger(frm); });
    // The close command and the bar start hidden; showLedger shows them once the demo is open.
    addCommand(frm, relogin, u"N_CloseDemo"_s, u"返回我的账套"_s, [&frm] { CloseDemoLedger(frm); })->setVisible(false);
    makeDemoBar(frm)->setVisible(false);
    new TWelcomePanel(frm);
}

} // namespace WelcomeCommands
