/*
 * Tests start-up in a fresh home directory. It covers creating the embedded database on first run,
 * falling back through the connection dialog when a saved server cannot be reached, and cancelling
 * that dialog. It also checks the dialog's input handling, the splash captions and the main
 * window's menus and exit. ZoEntry::ConnectDatabase shows the connection dialog modally, so tests
 * arm whenDialogShows first and script the dialog from a timer. saveUnreachableServer writes a
 * server configuration for port 1 on the loopback address, so the first connection fails and the
 * dialog appears.
 */
#include "ZkTest.h"
#include "app/Configer.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/RecordSet.h"
#include "ui/Entry.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/Splash.h"
#include "ui/windows/settings/DBConfig.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace ZkTest;

// Runs `step` on the connection dialog as soon as it is shown modally.
static void whenDialogShows(std::function<void(TDBConfigFrm *)> step)
{
    // Unlike onEachShowing, this timer acts only on the first dialog it finds and then deletes
    // itself.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        // activeModalWidget returns the dialog only while its exec() runs, which is why the poll
        // runs from the nested event loop.
        if (auto *dlg = qobject_cast<TDBConfigFrm *>(QApplication::activeModalWidget())) {
            // Stopped before the step runs, so a step that spins the event loop cannot be run
            // twice.
            timer->stop();
            timer->deleteLater();
            step(dlg);
        }
    });
    timer->start();
}

static void saveUnreachableServer()
{
    TConfiger c;
    c.ProviderIdx = piServer;
    c.MssqlServer = QStringLiteral("127.0.0.1");
    c.MssqlPort = 1;
    c.MssqlDb = QStringLiteral("ledger");
    c.MssqlUser = QStringLiteral("kamo");
    // Saving writes the configuration file that ConnectDatabase reads.
    QVERIFY(c.Save());
}

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunCreatesTheEmbeddedDatabase();
    void unreachableServerThenLocalDefault();
    void cancellingTheDialogGivesUp();
    void wrongPortKeepsTheDialogOpen();
    void browsingPicksTheLedgerFile();
    void splashSteps();
    void mainWindowShell();
};

void TestStartup::firstRunCreatesTheEmbeddedDatabase()
{
    TFreshHome home;
    // With no configuration saved, the SQLite file is created in the home path and seeded.
    QVERIFY(ZoEntry::ConnectDatabase());
    QVERIFY(QFile::exists(home.Path() + QStringLiteral("/zokamo.db")));
    QCOMPARE(AppDatabase().ProviderName(), QStringLiteral("SQLite"));
    // The seed gives five methods and the sa operator, and nothing is reported.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from method")).toInt(), 5);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from operator where LoginId='sa'")).toInt(), 1);
    QVERIFY(home.Prompter().Messages.isEmpty());
}

void TestStartup::unreachableServerThenLocalDefault()
{
    TFreshHome home;
    saveUnreachableServer();
    bool dialogSeen = false;
    whenDialogShows([&](TDBConfigFrm *dlg) {
        dialogSeen = true;
        auto *provider = dlg->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        // The dialog opens on the server page, index 0, with the saved port; index 1 is the local
        // file page.
        QCOMPARE(provider->currentIndex(), 0);
        QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("mssqlPortEdit1"))->text(), QStringLiteral("1"));
        QVERIFY(!dlg->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisible());
        provider->setCurrentIndex(1);
        auto *useDefault = dlg->findChild<QCheckBox *>(QStringLiteral("jetDefaultCheckBox1"));
        useDefault->setChecked(true);
        // Choosing the default file disables the path box.
        QVERIFY(!dlg->findChild<QLineEdit *>(QStringLiteral("jetfileEdit1"))->isEnabled());
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QVERIFY(ZoEntry::ConnectDatabase());
    QVERIFY(dialogSeen);
    // The first message is the connection failure, shown before the dialog.
    const QString shown = home.Prompter().Messages.first().text;
    QVERIFY2(shown.startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")), qPrintable(shown));
    QCOMPARE(AppDatabase().DataSourceName(), ZoPaths::DefaultDatabase());
    TConfiger saved;
    QCOMPARE(saved.ProviderIdx, int(piLocalFile));
    QVERIFY(saved.DefaultCon);
    QCOMPARE(saved.MssqlServer, QStringLiteral("127.0.0.1")); // the other page keeps its values
}

void TestStartup::cancellingTheDialogGivesUp()
{
    TFreshHome home;
    saveUnreachableServer();
    // Button2 cancels, so ConnectDatabase fails and no default file is created.
    whenDialogShows([](TDBConfigFrm *dlg) { QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton); });
    QVERIFY(!ZoEntry::ConnectDatabase());
    QVERIFY(!AppDatabase().Connected());
    QVERIFY(!QFile::exists(ZoPaths::DefaultDatabase()));
}

void TestStartup::wrongPortKeepsTheDialogOpen()
{
    TFreshHome home;
    TDBConfigFrm dlg;
    dlg.show();
    auto *port = dlg.findChild<QLineEdit *>(QStringLiteral("mssqlPortEdit1"));
    // OK refuses a non-numeric port: the dialog stays open with result Rejected, the message names
    // the value, and no configuration file is written.
    port->setText(QStringLiteral("54x"));
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(home.Prompter().LastText().contains(QStringLiteral("54x")));
    QVERIFY(!QFile::exists(ZoPaths::ConfigFile()));
    // Enter walks through the inputs instead of closing.
    dlg.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    auto *server = dlg.findChild<QLineEdit *>(QStringLiteral("mssqlServerEdit1"));
    // The dialog must be the active window for the Return key to reach it.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    server->setFocus();
    QTest::keyClick(server, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    // Return in the server box moves the focus on to the port box.
    QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(port));
}

void TestStartup::browsingPicksTheLedgerFile()
{
    TFreshHome home;
    TDBConfigFrm dlg;
    dlg.show();
    auto *own = dlg.findChild<QCheckBox *>(QStringLiteral("jetDefaultCheckBox1"));
    // A click near the left edge, where the check indicator sits, clears the default-file box if
    // it is checked, which enables browsing.
    if (own->isChecked())
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(4, own->height() / 2));
    auto *file = dlg.findChild<QLineEdit *>(QStringLiteral("jetfileEdit1"));
    auto *browse = dlg.findChild<QPushButton *>(QStringLiteral("jetFileButton1"));
    QVERIFY(browse->isEnabled());
    const QString picked = home.Path() + QStringLiteral("/账套/ledger.db");
    // One scripted name answers the first browse; the second browse finds none, acts as a cancel
    // and keeps the path.
    home.Prompter().FileNames = {picked};
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(file->text(), picked);
    QTest::mouseClick(browse, Qt::LeftButton); // nothing scripted: the user cancelled
    QCOMPARE(file->text(), picked);
}

void TestStartup::splashSteps()
{
    TFreshHome home;
    TSplashFrm splash;
    QCOMPARE(splash.Caption(), QStringLiteral("正在创建数据连接..."));
    splash.ShowStep(QStringLiteral("正在连接数据库,请稍候..."));
    // An empty step adds a dot to the last caption instead of replacing it, so "…请稍候..." becomes
    // "…请稍候....".
    splash.ShowStep(QString());
    QCOMPARE(splash.Caption(), QStringLiteral("正在连接数据库,请稍候...."));
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty()) {
        splash.show();
        splash.grab().save(dir + QStringLiteral("/splash.png"));
        TDBConfigFrm dlg;
        dlg.show();
        dlg.grab().save(dir + QStringLiteral("/dbconfig.png"));
    }
}

void TestStartup::mainWindowShell()
{
    TLedger ledger;
    // Created on the heap and deleted only after the exit action has closed it.
    auto *frm = new TmainFrm;
    frm->show();
    // Status panel 0 shows the data source name.
    QCOMPARE(frm->StatusText(0), AppDatabase().DataSourceName());
    QStringList menus;
    const auto actions = frm->menuBar()->actions();
    for (const QAction *a : actions)
        menus.append(a->text());
    QCOMPARE(menus,
             (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("资产(&M)"), QStringLiteral("视图(&V)"), QStringLiteral("输出(&O)"),
                          QStringLiteral("报表(&J)"), QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)")}));
    QVERIFY(frm->Action(QStringLiteral("N_Exit"))->isEnabled());
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty())
        frm->grab().save(dir + QStringLiteral("/main.png"));
    // The exit action hides the window and disconnects the database.
    frm->Action(QStringLiteral("N_Exit"))->trigger();
    QVERIFY(!frm->isVisible());
    QVERIFY(!AppDatabase().Connected());
    delete frm;
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
