/*
 * Wires the extra commands of the main window. The Tools menu is rebuilt from the stored links
 * after its fixed items. The tips, about and feedback dialogs open modally, and a close step may
 * prompt for feedback. InstallErrorReporter sends application errors to a yes/no prompt that can
 * open the bug report window. InstallHelpViewer sends help pages to the program's help window.
 */
#include "ui/commands/ExtrasCommands.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "extras/Link.h"
#include "extras/ReportText.h"
#include "ui/commands/WelcomeCommands.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/AFrm.h"
#include "ui/windows/main/About.h"
#include "ui/windows/main/Bugger.h"
#include "ui/windows/main/Feedback.h"
#include "ui/windows/main/HelpViewer.h"
#include "ui/windows/main/KamoTips.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/Tools.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace ExtrasCommands {

namespace {
constexpr int kFixedToolsItems = 5; // 记事本, 计算器, a line, 配置工具..., a line

void runLink(int id)
{
    TLink link;
    if (link.Load(id)) // a link deleted meanwhile does nothing
        link.Run();
}

QString contactLine()
{
    QStringList parts;
    // Each contact part is added only when it is set. With neither set the line is empty, and
    // reportError adds nothing.
    if (const QString qq = Reports::MakerQQ(); !qq.isEmpty())
        parts << u"QQ:"_s + qq;
    if (const QString mail = Reports::MakerMail(); !mail.isEmpty())
        parts << u"E-mail:"_s + mail;
    return parts.join(u"  "_s);
}

void reportError(const QString &message)
{
    // The class reported as the error's source comes from the widget with focus, or else from the
    // active window, or else is QApplication.
    const QWidget *focus = QApplication::focusWidget();
    const QWidget *active = QApplication::activeWindow();
    const TBuggerFrm::RPlace place = TBuggerFrm::CurrentPlace(); // before the question takes the focus
    const QString senderClass = QString::fromLatin1(focus    ? focus->metaObject()->className()
                                                    : active ? active->metaObject()->className()
                                                             : "QApplication");
    QString text = u"\r\n非常抱歉,系统遇到如下异常:\r\n\r\n"_s + message + u"\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!"_s;
    if (const QString contact = contactLine(); !contact.isEmpty())
        text += u"\r\n"_s + contact;
    // If the prompt is declined, the function ends here and no report is made.
    if (!Prompter().YesNo(TPrompter::Icon::Error, text))
        return;
    TBuggerFrm report(message, senderClass, place, QApplication::activeWindow());
    report.exec();
}

template <typename Window>
void showModal(QWidget *owner)
{
    Window window(owner);
    window.exec();
}
} // namespace

void BuildToolsMenu(TmainFrm &frm)
{
    QMenu *menu = frm.Menu(u"N_Tools"_s);
    const QList<QAction *> items = menu->actions();
    // Everything after the fixed items is removed and deleted, so calling this again does not
    // duplicate the links.
    for (qsizetype i = kFixedToolsItems; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        delete items[i];
    }
    TLinkSet links;
    TDataSet *ds = links.DataSet();
    // Each link becomes an action whose object name and data hold its id. The id is captured by
    // value, so triggering the action loads the link afresh.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int id = links.IdFld->AsInteger();
        QAction *a = menu->addAction(links.TitleFld->AsString());
        a->setObjectName(u"N_Link%1"_s.arg(id));
        a->setData(id);
        a->setStatusTip(links.NoteFld->AsString());
        a->setToolTip(links.NoteFld->AsString());
        Boundary::Connect(a, &QAction::triggered, a, [id] { runLink(id); });
    }
}

void AfterLogin(TmainFrm &frm)
{
    if (KeyValues().DailyTipPrompt())
        frm.Action(u"N_Tips"_s)->trigger();
}

void InstallErrorReporter() { TZoApplication::SetErrorHandler(reportError); }

void InstallHelpViewer()
{
    TaFrm::SetHelpViewer([](const QString &page) { THelpFrm::ShowPage(page); });
}

void Bind(TmainFrm &frm)
{
    frm.Bind(u"N_ToolLinks"_s, [&frm] {
        Rights::Require(TRight::ToolsSettings);
        showModal<TToolsFrm>(&frm);
        // The menu is rebuilt after the links dialog closes, whether or not anything changed in
        // it.
        BuildToolsMenu(frm);
    });
    frm.Bind(u"N_Tips"_s, [&frm] { showModal<TKamoTipsFrm>(&frm); });
    frm.Bind(u"N_About"_s, [&frm] { showModal<TaboutFrm>(&frm); });
    frm.Bind(u"N_Feedback"_s, [&frm] { showModal<TFeedbackFrm>(&frm); });
    // Before the automatic backup, which is registered after this.
    frm.AddCloseStep([] {
        if (KeyValues().FeedbackPrompt())
            showModal<TFeedbackFrm>(nullptr);
    });
    // F1 on the main window opens its own topic, as on every other window.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), &frm), &QShortcut::activated, &frm,
                     [] { TaFrm::OpenTopicPage(TaFrm::TopicPage(u"main"_s)); });
    // The links are added to the menu once when the commands are bound.
    BuildToolsMenu(frm);
    WelcomeCommands::Bind(frm);
}

} // namespace ExtrasCommands
