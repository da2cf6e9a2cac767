/*
 * Exercises the program's extra windows: the link editor and tools window, daily tips, the about
 * box, the error report and feedback forms, and the help viewer. Each test builds a TLedger and
 * drives controls found by object name through child, click and tick. Results are read from the
 * ledger's prompter, from the database, or from a recording opener installed with
 * Launcher::SetOpener, so no outside program is started. Modal windows are handled by a WhenModal
 * callback registered before the action that opens them. The report tests point
 * Reports::SetEndpoint at an empty address, a closed port or a local test server.
 */
#include "LedgerUi.h"
#include "LocalHttpServer.h"
#include "ZkTest.h"
#include "app/Gbk.h"
#include "app/KeyValue.h"
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "extras/Httper.h"
#include "extras/Link.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/About.h"
#include "ui/windows/main/Bugger.h"
#include "ui/windows/main/Feedback.h"
#include "ui/windows/main/HelpViewer.h"
#include "ui/windows/main/KamoTips.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/ToolEditor.h"
#include "ui/windows/main/Tools.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace ZkTest;
using namespace Qt::StringLiterals;

template <typename W>
static W *child(QWidget *w, const char *name)
{
    // Finds the control by object name among all descendants. A missing name stops the whole run
    // with qFatal rather than failing one check, because callers dereference the result straight
    // away.
    W *c = w->findChild<W *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

static void click(QWidget *w, const char *name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

// Clicks a check box or radio button on its indicator.
static void tick(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// Inserts the link through TLink and reads back max(Id), which is the new row's id as long as ids
// grow with each insert.
static int storeLink(const QString &title, const QString &file, const QString &parameters)
{
    TLink link;
    link.Title = title;
    link.lpFile = file;
    link.lpParameters = parameters;
    link.Insert();
    return Scalar(u"select max(Id) from link"_s).toInt();
}

class TestExtrasWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorRefusesWithMessagesInOrder_data();
    void editorRefusesWithMessagesInOrder();
    void editorSavesNewAndStoredLinks();
    void toolsWindowAndMenu();
    void tipsShowEveryTipAndStoreTheSwitch();
    void aboutOpensTheInstallDirectory();
    void errorReportStaysOpenWhenSendingFails();
    void errorReportSentAndFeedbackPosted();
    void exceptionInCommandReachesTheErrorReport();
    void helpOpensInTheProgramsOwnWindow();
};

void TestExtrasWindows::editorRefusesWithMessagesInOrder_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    // The standard messages are shared by the rows, so each row lists, in order, which ones the
    // editor must give.
    const QString title = u"\"标题\" 不能为空"_s, address = u"\"网址\" 不能为空且应以 \"http://\" 开头"_s,
                  noFile = u"\"文件地址\" 不能为空"_s;
    QTest::newRow("empty title, no scheme") << QString() << true << u"www.example.com"_s << QString() << QStringList{title, address};
    QTest::newRow("empty address") << u"网站"_s << true << QString() << QString() << QStringList{address};
    // In file mode the address is not checked, so only the title and file messages appear.
    QTest::newRow("empty title and file") << QString() << false << u"http://"_s << QString() << QStringList{title, noFile};
    // A path that does not exist on disk is refused with its own message naming that path.
    QTest::newRow("missing file") << u"文档"_s << false << u"http://"_s << u"/nonexistent/说明.pdf"_s
                                  << QStringList{u"文件 /nonexistent/说明.pdf 不存在"_s};
}

void TestExtrasWindows::editorRefusesWithMessagesInOrder()
{
    QFETCH(QString, title);
    QFETCH(bool, web);
    QFETCH(QString, url);
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    TLedger ledger;
    // -1 opens the editor for a new link.
    TToolEditorFrm editor(-1);
    editor.show();
    // Choosing the mode first enables its field; only that field is then filled.
    tick(child<QRadioButton>(&editor, web ? "rbWeb1" : "rbFile1"));
    child<QLineEdit>(&editor, "edtTitle1")->setText(title);
    if (web)
        child<QLineEdit>(&editor, "edtUrl1")->setText(url);
    else
        child<QLineEdit>(&editor, "edtFile1")->setText(file);
    click(&editor, "OkBtn1");
    QVERIFY(editor.isVisible());
    // All the problems are shown together in a single prompt.
    QCOMPARE(ledger.Prompter().Messages.size(), 1);
    // The prompt is a header, an empty line, then one problem per \r-separated line, with a full
    // stop after the last one.
    QCOMPARE(ledger.Prompter().LastText(), u"请按以下提示完成各项内容:\t\r"_s + u"\r"_s + messages.join(u"\r"_s) + u"."_s);
    // Shown one problem a line.
    const QStringList lines = PlainMessageText(ledger.Prompter().LastText()).split(u'\n');
    // The two extra lines are the header and the blank line, so two messages give four lines.
    QCOMPARE(lines.size(), messages.size() + 2);
    QCOMPARE(lines.mid(2).join(u'|'), messages.join(u'|') + u"."_s);
    // A refused save writes no link row.
    QCOMPARE(Scalar(u"select count(*) from link"_s).toInt(), 0);
}

void TestExtrasWindows::editorSavesNewAndStoredLinks()
{
    TLedger ledger;
    {
        // A new web link saved with the untouched address is accepted.
        TToolEditorFrm editor(-1);
        editor.show();
        // A new editor starts in web mode with the file field disabled.
        QVERIFY(child<QRadioButton>(&editor, "rbWeb1")->isChecked());
        QVERIFY(!child<QLineEdit>(&editor, "edtFile1")->isEnabled());
        LedgerUi::TypeText(child<QLineEdit>(&editor, "edtTitle1"), u"网站"_s);
        click(&editor, "OkBtn1");
        QVERIFY(!editor.isVisible());
        QCOMPARE(Scalar(u"select lpFile || '|' || lpParameters from link"_s).toString(), u"IEXPLORE.EXE|http://"_s);
    }
    QTemporaryDir dir;
    const QString document = dir.filePath(u"清单.txt"_s);
    // An empty file is enough to pass the editor's existence check.
    QFile(document).open(QIODevice::WriteOnly);
    {
        // A document link keeps the greyed address as its parameters.
        TToolEditorFrm editor(-1);
        editor.show();
        child<QLineEdit>(&editor, "edtTitle1")->setText(u"清单"_s);
        tick(child<QRadioButton>(&editor, "rbFile1"));
        QVERIFY(!child<QLineEdit>(&editor, "edtUrl1")->isEnabled());
        // The prompter hands back this queued name when Browse asks for a file.
        ledger.Prompter().FileNames << document;
        click(&editor, "btnBrowse1");
        QCOMPARE(child<QLineEdit>(&editor, "edtFile1")->text(), document);
        click(&editor, "OkBtn1");
        QVERIFY(!editor.isVisible());
        // The disabled address field still supplies the parameters of a document link.
        QCOMPARE(Scalar(u"select lpParameters from link where Title='清单'"_s).toString(), u"http://"_s);
    }
    // Only the browser name in its own case makes a stored link a web link.
    const int lower = storeLink(u"小写"_s, u"iexplore.exe"_s, u"http://a"_s);
    TToolEditorFrm editor(lower);
    QVERIFY(child<QRadioButton>(&editor, "rbFile1")->isChecked());
    QCOMPARE(child<QLineEdit>(&editor, "edtFile1")->text(), u"iexplore.exe"_s);
    QCOMPARE(child<QLineEdit>(&editor, "edtUrl1")->text(), u"http://a"_s);
}

void TestExtrasWindows::toolsWindowAndMenu()
{
    TLedger ledger;
    LedgerUi::Seed();
    QTemporaryDir dir;
    const QString document = dir.filePath(u"制度.txt"_s);
    QFile(document).open(QIODevice::WriteOnly);
    const int web = storeLink(u"网站"_s, u"IEXPLORE.EXE"_s, u"http://www.example.com"_s);
    const int doc = storeLink(u"制度"_s, document, u"http://"_s);
    QStringList opened;
    // Records each path instead of launching it, and reports success.
    Launcher::SetOpener([&](const QString &p) {
        opened << p;
        return true;
    });

    TmainFrm frm;
    QMenu *tools = frm.Menu(u"N_Tools"_s);
    // Seven entries: the menu's own items followed by one entry per stored link, two here.
    QCOMPARE(tools->actions().size(), 7);
    // Triggering the two link entries opens the web address and then the document path, in link
    // order.
    tools->actions().at(5)->trigger();
    tools->actions().at(6)->trigger();
    QCOMPARE(opened, QStringList({u"http://www.example.com"_s, document}));

    // Deleting in the setup window: nothing selected first, then the web link.
    LedgerUi::WhenModal("TToolsFrm", [&](QWidget *w) {
        auto *list = child<QListWidget>(w, "lstLinks1");
        QCOMPARE(list->count(), 2);
        // Delete with no row selected only prompts and removes nothing.
        click(w, "btnDelete1");
        QCOMPARE(ledger.Prompter().LastText(), u"请先从列表中选中一个项目再操作."_s);
        list->setCurrentRow(0);
        click(w, "btnDelete1");
        QCOMPARE(list->count(), 1);
        click(w, "CloseBtn1");
    });
    frm.Action(u"N_ToolLinks"_s)->trigger();
    QCOMPARE(Scalar(u"select count(*) from link where Id=%1"_s.arg(web)).toInt(), 0);
    // The menu is rebuilt once the window closes: one link entry is left, and its data is the
    // document link's id.
    QCOMPARE(tools->actions().size(), 6);
    QCOMPARE(tools->actions().at(5)->data().toInt(), doc);
}

void TestExtrasWindows::tipsShowEveryTipAndStoreTheSwitch()
{
    TLedger ledger;
    TKamoTipsFrm tips;
    // Constructing the window already fills in a tip, before any Next is pressed.
    QVERIFY(!tips.TipText().trimmed().isEmpty()); // the first tip is shown at once
    QSet<QString> seen;
    // Presses Next up to 200 times to meet all seven distinct tips; the bound ends the loop even
    // if a tip never comes up.
    for (int i = 0; i < 200 && seen.size() < 7; ++i) {
        click(&tips, "btnNext1");
        seen.insert(tips.TipText().trimmed());
    }
    QCOMPARE(seen.size(), 7);
    QVERIFY(seen.contains(u"在所有窗体上按F1键可打开相应的帮助"_s));
    auto *box = child<QCheckBox>(&tips, "chkShowTips1");
    QVERIFY(!box->isChecked());
    tips.show();
    // Ticking the box writes the setting at once, without closing the window.
    tick(box);
    QVERIFY(TKeyValue2::ReadBool(kDailyTipPrompt));

    // The switch opens the tips after login; cleared, it does not.
    TmainFrm frm;
    // Closes the tips window that AfterLogin opens while the switch is set.
    LedgerUi::WhenModal("TKamoTipsFrm", [](QWidget *w) { click(w, "btnClose1"); });
    ExtrasCommands::AfterLogin(frm);
    KeyValues().SetDailyTipPrompt(false);
    ExtrasCommands::AfterLogin(frm); // would wait for a window nobody closes
}

void TestExtrasWindows::aboutOpensTheInstallDirectory()
{
    TLedger ledger;
    QStringList opened;
    Launcher::SetOpener([&](const QString &p) {
        opened << p;
        return true;
    });
    TaboutFrm about;
    QCOMPARE(child<QLabel>(&about, "lblDataSource1")->text(), AppDatabase().DataSourceName());
    QVERIFY(child<QLabel>(&about, "lblVersion1")->text().contains(u" Build"_s));
    // Emitting the signal directly runs the label's link handler without finding the link on
    // screen; the opener must receive the program's own directory.
    emit child<QLabel>(&about, "lblInstallDir1")->linkActivated(u"dir"_s);
    QCOMPARE(opened, QStringList{QCoreApplication::applicationDirPath()});
}

void TestExtrasWindows::errorReportStaysOpenWhenSendingFails()
{
    TLedger ledger;
    QTcpServer probe;
    // Listening and then closing gives a local port that nothing serves, so a post to it fails.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString unreachable = u"http://127.0.0.1:%1/back.asp"_s.arg(probe.serverPort());
    probe.close();
    // Both an empty endpoint and an unreachable one must leave the report window open.
    for (const QString &address : {QString(), unreachable}) {
        Reports::SetEndpoint(address);
        // Messages are cleared so that each pass checks only its own prompt.
        ledger.Prompter().Messages.clear();
        TBuggerFrm report(u"磁盘已满"_s, u"QPushButton"_s);
        report.show();
        click(&report, "OkBtn1");
        QVERIFY2(report.isVisible(), qPrintable(address));
        // Without an address the user learns that nothing went out and where to set one.
        QVERIFY(ledger.Prompter().LastText().contains(address.isEmpty() ? u"没有设置接收报告的网址, 报告没有发送."_s
                                                                        : u"对不起,发送失败,请检查网络后重试"_s));
        click(&report, "CancelBtn1");
        QVERIFY(!report.isVisible());
        // Cancel closes the report as rejected.
        QCOMPARE(report.result(), int(QDialog::Rejected));
    }
}

void TestExtrasWindows::errorReportSentAndFeedbackPosted()
{
    TLedger ledger;
    // The local server answers "ok" to the post and keeps the last body it was sent.
    TLocalHttpServer server("ok");
    Reports::SetEndpoint(server.Url());
    TBuggerFrm report(u"磁盘已满"_s, u"QPushButton"_s);
    report.show();
    child<QPlainTextEdit>(&report, "Memo1")->appendPlainText(u"电话：12345"_s);
    click(&report, "OkBtn1");
    QVERIFY(!report.isVisible());
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n报告成功！我们会尽快处理并与您联系，谢谢！\t"_s);
    // The body past its first five bytes is percent-decoded and then read as GBK text.
    const QString posted = Gbk::Decode(QByteArray::fromPercentEncoding(server.LastBody.mid(5)));
    QVERIFY(posted.contains(u"\r\nExceptionDescribe：磁盘已满\r\n"_s));
    // The note the user appended ends the posted report.
    QVERIFY(posted.endsWith(u"电话：12345"_s));

    TFeedbackFrm feedback;
    feedback.show();
    QCOMPARE(child<QPushButton>(&feedback, "OkBtn1")->text(), u"提交(&S)"_s);
    child<QPlainTextEdit>(&feedback, "Memo1")->setPlainText(u"希望增加条码"_s);
    // Ticking the box stores kFeedbackPrompt immediately, before the form is submitted.
    tick(child<QCheckBox>(&feedback, "chkFeedback1"));
    QVERIFY(TKeyValue2::ReadBool(kFeedbackPrompt));
    click(&feedback, "OkBtn1");
    QCOMPARE(ledger.Prompter().LastText(), u":) 反馈成功！谢谢您的支持！"_s);
    QVERIFY(!feedback.isVisible());
    QVERIFY(Gbk::Decode(QByteArray::fromPercentEncoding(server.LastBody.mid(5))).contains(u"\r\n希望增加条码\r\n"_s));
}

void TestExtrasWindows::exceptionInCommandReachesTheErrorReport()
{
    TLedger ledger;
    LedgerUi::Seed();
    // Installs the handler that turns an exception thrown by a command into a prompt and the error
    // report.
    ExtrasCommands::InstallErrorReporter();
    TmainFrm frm;
    frm.show();
    frm.activateWindow();
    // The main window must be active with its grid focused, because the report records the active
    // form and control.
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    frm.Grid()->setFocus();
    // Rebinds the readme action to a command that throws.
    frm.Bind(u"N_Readme"_s, [] { throw std::runtime_error("索引超出范围"); });
    QString memo;
    LedgerUi::WhenModal("TBuggerFrm", [&memo](QWidget *w) {
        memo = child<QPlainTextEdit>(w, "Memo1")->toPlainText();
        click(w, "CancelBtn1");
    });
    frm.Action(u"N_Readme"_s)->trigger();
    QVERIFY(ledger.Prompter().LastText().contains(u"非常抱歉,系统遇到如下异常:\r\n\r\n索引超出范围\r\n"_s));
    QVERIFY(memo.contains(u"ExceptionDescribe：索引超出范围\n"_s));
    // Where the user was when it happened.
    QVERIFY2(memo.contains(u"ActiveForm：       mainFrm\n"_s), qPrintable(memo));
    QVERIFY2(memo.contains(u"ActiveControl：    DBGrid1\n"_s), qPrintable(memo));
    // Answering No shows no report.
    ledger.Prompter().Answers << false;
    frm.Action(u"N_Readme"_s)->trigger();
    QCOMPARE(ledger.Prompter().Messages.size(), 2);
}

void TestExtrasWindows::helpOpensInTheProgramsOwnWindow()
{
    TLedger ledger;
    QStringList opened;
    Launcher::SetOpener([&](const QString &p) {
        opened << p;
        return true;
    });
    ExtrasCommands::InstallHelpViewer();
    // The scope guard clears the help viewer on exit, so later tests are not left with it
    // installed.
    auto restore = qScopeGuard([] { TaFrm::SetHelpViewer({}); });
    TToolsFrm tools;
    tools.show();
    tools.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&tools));
    // F1 on a form opens the shared help window at that form's page.
    QTest::keyClick(&tools, Qt::Key_F1);
    THelpFrm *help = THelpFrm::Instance();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->CurrentPage().endsWith(u"/help/Tools.htm"_s));
    // In front, also of the windows that stay on top, and within the screen.
    QVERIFY(help->windowFlags() & Qt::WindowStaysOnTopHint);
    // QTRY_COMPARE keeps polling, because activation arrives through the event loop.
    QTRY_COMPARE(QApplication::activeWindow(), help);
    QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry().topLeft()));
    // A second request reuses the single help instance.
    click(&tools, "HelpBtn1"); // the same window, the same page
    QCOMPARE(THelpFrm::Instance(), help);

    // Contents, back and forward.
    auto *topics = child<QListWidget>(help, "lstTopics1");
    QVERIFY(topics->count() >= 3);
    QVERIFY(topics->item(0)->data(Qt::UserRole).toString().endsWith(u"/index.htm"_s));
    // Selecting a topic navigates to it and adds a history step that back and forward move
    // through.
    topics->setCurrentRow(0);
    QVERIFY(help->CurrentPage().endsWith(u"/index.htm"_s));
    click(help, "btnBack1");
    QVERIFY(help->CurrentPage().endsWith(u"/Tools.htm"_s));
    click(help, "btnForward1");
    QVERIFY(help->CurrentPage().endsWith(u"/index.htm"_s));

    // Search lists the pages holding every word.
    LedgerUi::TypeText(child<QLineEdit>(help, "edtSearch1"), u"链接 网址"_s);
    click(help, "btnSearch1");
    QCOMPARE(topics->count(), 2);
    child<QLineEdit>(help, "edtSearch1")->setText(u"没有这样的词"_s);
    click(help, "btnSearch1");
    QCOMPARE(topics->count(), 1);
    // Two checks follow: no match yields a lone row with no page data, and the recording opener
    // stayed empty.
    QVERIFY(topics->item(0)->data(Qt::UserRole).toString().isEmpty()); // only the note that nothing was found
    QVERIFY(opened.isEmpty());                                         // no outside program was asked
    help->close();
}

QTEST_MAIN(TestExtrasWindows)
#include "tst_extraswindows.moc"
