/*
 * Tests of the report layer: storing templates in the report table, filling report variables, the
 * designer's open, save and save-as commands, the print menu's commands, the rights checks on
 * printing and designing, and where the print menu is placed on screen. A recording front end,
 * installed for one test by TFrontEndScope, takes the place of the preview, designer and menu
 * windows. It records what they would have shown and lets a test run code while the designer or
 * menu is open. Prompter answers (file names, typed texts, yes/no) are queued on the ledger
 * fixture before the command that consumes them.
 */
#include "ZkTest.h"
#include "app/Company.h"
#include "app/Operator.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "reportengine/ReportXml.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

namespace {
// Records what would be shown and lets a test act inside the designer.
class TRecordingFrontEnd : public TReportFrontEnd {
public:
    // Each list grows by one entry per call of the matching override, so its size counts how often
    // the preview, designer or menu would have opened.
    QList<TRptDocument> Previews;
    QList<int> Designed;
    QList<bool> MenuCanDesign;
    // Optional hooks run while the designer or menu is open; when left empty, the override only
    // records.
    std::function<void(TRep &)> InDesigner;
    std::function<void(TPrintMenu &)> InMenu;
    void Preview(TRep &, const TRptDocument &document) override { Previews.append(document); }
    void Design(TRep &rep) override
    {
        Designed.append(rep.TemplateId());
        if (InDesigner)
            InDesigner(rep);
    }
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        // CanDesign is captured before InMenu runs, so it reflects the menu as it was first shown.
        MenuCanDesign.append(menu.CanDesign());
        if (InMenu)
            InMenu(menu);
    }
};

// Installs the recording front end for one test. On destruction it puts back the front end it
// replaced and resets the rights checker to grant every right, so a restrictive checker set in
// testRights does not reach later tests.
struct TFrontEndScope {
    // Declared before previous, so it is already set when previous's initializer hands ownership
    // of it to SetReportFrontEnd; the raw pointer stays usable while that front end is installed.
    TRecordingFrontEnd *ui = new TRecordingFrontEnd;
    std::unique_ptr<TReportFrontEnd> previous = SetReportFrontEnd(std::unique_ptr<TReportFrontEnd>(ui));
    ~TFrontEndScope()
    {
        SetReportFrontEnd(std::move(previous));
        Rights::SetChecker([](TRight) { return true; });
    }
};

QByteArray storedTemplate(int id)
{
    QSqlQuery q = AppDatabase().Select(QStringLiteral("select Fr3File from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    // Returns "<no row>" when no row has the Id, so a missing row is told apart from a row whose
    // template is empty (an empty QByteArray).
    return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
}

// The smallest template with visible content: one report-title band holding one text item,
// serialized as ReportXml stores it.
QByteArray oneTextTemplate(const QString &text)
{
    TRptReport r;
    TRptBand b;
    b.Kind = TRptBandKind::ReportTitle;
    TRptItem i;
    i.Text = text;
    b.Items = {i};
    r.Bands = {b};
    return ReportXml::Save(r);
}

QStringList titles(const TPrintMenu &menu)
{
    QStringList t;
    for (const auto &e : menu.Entries())
        t.append(e.Title);
    return t;
}
} // namespace

class TstRep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testNewIdsIgnoreGroups_data() { ZkTest::AddBackendRows(); }
    // After the table is emptied, ids start at 1 and follow one another across groups (7, then 1);
    // an empty title is stored as empty.
    void testNewIdsIgnoreGroups()
    {
        QFETCH(QString, backend);
        ZkTest::TLedger ledger(backend);
        AppDatabase().Execute(QStringLiteral("delete from report"));
        QCOMPARE(TRep::AddReport(QStringLiteral("甲"), 7), 1);
        QCOMPARE(TRep::AddReport(QString(), 1), 2);
        QCOMPARE(ZkTest::Scalar(QStringLiteral("select Title from report where Id=2")).toString(), QString());
        QCOMPARE(ZkTest::Scalar(QStringLiteral("select GrpId from report where Id=1")).toInt(), 7);
    }

    void testVariablesAndEmptyTemplate()
    {
        ZkTest::TLedger ledger;
        TFrontEndScope scope;
        TRep rep;
        // A variable with an empty name is dropped, and an empty value is held as a single space,
        // as VariableValues shows.
        rep.AddVariable(QString(), QStringLiteral("ignored"));
        rep.AddVariable(QStringLiteral("m_Year"), QString());
        QCOMPARE(rep.VariableNames(), QStringList{QStringLiteral("m_Year")});
        QCOMPARE(rep.VariableValues(), QStringList{QStringLiteral(" ")});

        const int empty = TRep::AddReport(QStringLiteral("空"), 1);
        rep.Preview(empty);
        QCOMPARE(rep.TemplateId(), empty);
        QCOMPARE(scope.ui->Previews.size(), 1);
        // A template row with no stored content still previews as one blank page.
        QCOMPARE(scope.ui->Previews[0].PageCount(), 1);
        QVERIFY(scope.ui->Previews[0].Pages[0].Shapes.isEmpty());

        rep.SetTemplateId(empty);
        // The template goes through ReportXml into the row of empty via DesignerSave; the preview
        // is then expected to show [m_Year] replaced by its " " value and the unknown [u.u_Nobody]
        // as u_Nobody.
        rep.Report() = ReportXml::Load(oneTextTemplate(QStringLiteral("<[m_Year]>[u.u_Nobody]")));
        rep.DesignerSave();
        rep.Preview(empty);
        QCOMPARE(scope.ui->Previews[1].Pages[0].Shapes[0].Lines, QStringList{QStringLiteral("< >u_Nobody")});
    }

    void testProjRepCarriesCompany()
    {
        ZkTest::TLedger ledger;
        AppDatabase().Execute(QStringLiteral("update Company set CompanyName='卓科机电有限公司', Tel='010-1234'"));
        CurrentCompany().Load();
        QVERIFY(CurrentOperator().LogIn(QStringLiteral("sa"), QString()));
        TProjRep rep;
        QCOMPARE(rep.VariableNames(), (QStringList{QStringLiteral("u_Company"), QStringLiteral("u_Tel"), QStringLiteral("u_Fax"),
                                                   QStringLiteral("u_Address"), QStringLiteral("u_Zip"), QStringLiteral("u_Operator")}));
        // The update leaves the fax field unset, so its value is the single space an empty value
        // becomes; the last variable carries the logged-in operator's name.
        QCOMPARE(rep.VariableValues().mid(0, 3),
                 (QStringList{QStringLiteral("卓科机电有限公司"), QStringLiteral("010-1234"), QStringLiteral(" ")}));
        QCOMPARE(rep.VariableValues().last(), QStringLiteral("sa"));
    }

    void testDesignerOpenSaveAndSaveAs()
    {
        ZkTest::TLedger ledger;
        TFrontEndScope scope;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("from-disk.zrt"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(oneTextTemplate(QStringLiteral("来自文件")));
        }
        const int id = TRep::AddReport(QStringLiteral("模板"), 3);
        const int other = TRep::AddReport(QStringLiteral("别的"), 3);
        auto &prompter = ledger.Prompter();
        // Consumed in order: the first name answers DesignerOpen, the second DesignerSaveAs, which
        // writes copy.zrt. The later DesignerOpen finds no name left and counts as cancelled.
        prompter.FileNames = {file, dir.filePath(QStringLiteral("copy"))};
        scope.ui->InDesigner = [&](TRep &rep) {
            QVERIFY(rep.DesignerOpen());
            QCOMPARE(rep.TemplateId(), id);
            // Writes the template just read from disk into the row of id; the text changed after
            // this reaches only the save-as copy, as the checks after rep.Design confirm.
            rep.DesignerSave();
            rep.Report().Bands[0].Items[0].Text = QStringLiteral("只在另存的文件里");
            QVERIFY(rep.DesignerSaveAs());
            QVERIFY(!rep.DesignerOpen()); // cancelled: nothing changes
            QCOMPARE(rep.Report().Bands[0].Items[0].Text, QStringLiteral("只在另存的文件里"));
        };
        TKamoRep rep;
        rep.Design(id);
        QCOMPARE(scope.ui->Designed, QList<int>{id});
        QCOMPARE(ReportXml::Load(storedTemplate(id)).Bands[0].Items[0].Text, QStringLiteral("来自文件"));
        // The row of other keeps an empty template, because saving touches only the row of the
        // current template Id.
        QCOMPARE(storedTemplate(other), QByteArray());
        QFile copy(dir.filePath(QStringLiteral("copy.zrt")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(ReportXml::Load(copy.readAll()).Bands[0].Items[0].Text, QStringLiteral("只在另存的文件里"));

        // A template saved under an Id without a row gets a row of its own.
        rep.SetTemplateId(99);
        rep.DesignerSave();
        QCOMPARE(ZkTest::Scalar(QStringLiteral("select count(*) from report where Id=99 and GrpId is null")).toInt(), 1);
    }

    void testBrokenTemplateLeavesRowAlone()
    {
        ZkTest::TLedger ledger;
        const int id = TRep::AddReport(QStringLiteral("坏"), 1);
        // Stores bytes that are not a template as the row's blob.
        AppDatabase().Execute(QStringLiteral("update report set Fr3File=:F where Id=:Id"), {DBParam(QStringLiteral("Id"), id)},
                              {DBBlobParam(QStringLiteral("F"), "PK\x03\x04 not ours")});
        TRep rep;
        // The load fails with EZoError, and the next check shows the failed load leaves the stored
        // bytes as they were.
        QVERIFY_THROWS_EXCEPTION(EZoError, rep.Load(id));
        QCOMPARE(storedTemplate(id), QByteArray("PK\x03\x04 not ours"));
    }

    void testPrintMenuCommands()
    {
        ZkTest::TLedger ledger;
        TFrontEndScope scope;
        auto &prompter = ledger.Prompter();
        TProjRep rep;
        TPrintMenu menu;
        menu.SetReper(&rep);
        // Consumed by the two New calls and the Rename, in that order; the third New finds none
        // left and is cancelled.
        prompter.TypedTexts = {QStringLiteral("乙表"), QStringLiteral("甲表"), QStringLiteral("丙表")};
        // Held as a reference, so it sees every question asked after this line.
        const QStringList &asked = prompter.TextQuestions;
        menu.SetGroupId(42);
        QVERIFY(menu.Entries().isEmpty());
        QCOMPARE(menu.Selected(), -1);
        QVERIFY(!menu.Preview());
        menu.Rename();
        menu.Delete();
        // With group 42 empty nothing is selected, so Preview, Rename and Delete each report the
        // same nothing-selected text and do nothing else.
        QCOMPARE(prompter.Texts(), QStringList(3, TPrintMenu::NothingSelectedText()));

        menu.New();
        menu.New();
        QCOMPARE(titles(menu), (QStringList{QStringLiteral("乙表"), QStringLiteral("甲表")})); // by title
        // After New the first entry is selected, so the Rename below acts on it and offers its
        // title as the default after the last '|'.
        QCOMPARE(menu.Selected(), 0);
        const QString before = titles(menu).first();
        menu.Rename();
        QCOMPARE(asked.last(), QStringLiteral("修改报表标题|请输入新的报表名称:\t\t|") + before);
        QVERIFY(titles(menu).contains(QStringLiteral("丙表")) && !titles(menu).contains(before));
        QCOMPARE(asked.first(), QStringLiteral("添加报表|请输入报表名称:\t\t|"));
        menu.New(); // cancelled
        QCOMPARE(menu.Entries().size(), 2);

        prompter.Messages.clear();
        // One answer per delete confirmation: the first warning is declined and leaves both
        // entries, and the second is accepted and removes one.
        prompter.Answers = {false, true};
        const QString first = titles(menu).first();
        menu.Delete();
        QCOMPARE(prompter.LastText(), QStringLiteral("确定要删除") + first + QStringLiteral("吗?"));
        QCOMPARE(prompter.Messages.last().icon, TPrompter::Icon::Warning);
        QCOMPARE(menu.Entries().size(), 2);
        menu.Delete();
        QCOMPARE(menu.Entries().size(), 1);

        // Once an entry is selected, Preview succeeds and hands one document to the front end.
        QVERIFY(menu.Preview());
        QCOMPARE(scope.ui->Previews.size(), 1);
    }

    void testRights_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("design");
        QTest::newRow("both") << true << true;
        QTest::newRow("print only") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void testRights()
    {
        QFETCH(bool, print);
        QFETCH(bool, design);
        ZkTest::TLedger ledger;
        TFrontEndScope scope;
        // Print and PrintDesign follow the row's flags; every other right is granted.
        Rights::SetChecker([&](TRight r) { return r == TRight::Print ? print : (r == TRight::PrintDesign ? design : true); });
        TKamoRep rep;
        scope.ui->InMenu = [](TPrintMenu &menu) { menu.Preview(); };
        // Runs a command and returns the message of an ERightRefused it throws, or an empty string
        // when none is thrown.
        const auto refusal = [](const std::function<void()> &command) {
            try {
                command();
            } catch (const ERightRefused &e) {
                return e.Message();
            }
            return QString();
        };
        // Without the print right the menu is refused with a message holding (10002) and is never
        // shown. With it, the menu shows, records whether design is offered, and the Preview in
        // InMenu yields one document.
        QCOMPARE(refusal([&] { ShowPrintMenu(rep, 1); }).contains(QStringLiteral("(10002)")), !print);
        QCOMPARE(scope.ui->MenuCanDesign, print ? QList<bool>{design} : QList<bool>{});
        QCOMPARE(scope.ui->Previews.size(), print ? 1 : 0);
        QCOMPARE(refusal([&] { rep.Design(1); }),
                 design ? QString() : QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10003)."));
        QCOMPARE(scope.ui->Designed.size(), design ? 1 : 0);
        QVERIFY(ledger.Prompter().Messages.isEmpty()); // the boundary shows a refusal, not the rights test
    }

    void testPlacement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");
        // The menu is 300 by 200 on a 1000 by 768 area; normally its top-left sits 150 left of and
        // 50 above the pointer.
        QTest::newRow("near the pointer") << QPoint(500, 400) << QPoint(500 - 150, 400 - 50);
        // 900 − 150 = 750, and 750 + 300 passes 1000, so the menu is centred: (1000 − 300) / 2 =
        // 350 and (768 − 200) / 2 = 284.
        QTest::newRow("would cross the right edge: centred") << QPoint(900, 100) << QPoint(350, 284);
        QTest::newRow("would cross the bottom: centred") << QPoint(100, 600) << QPoint(350, 284);
        // 20 − 150 = −130 would be off screen, so left is clamped to 10 while top stays at 400 −
        // 50 = 250.
        QTest::newRow("negative left becomes 10") << QPoint(20, 300) << QPoint(10, 250);
        // 10 − 50 = −40, so top is clamped to 10 while left stays at 400 − 150 = 250.
        QTest::newRow("negative top becomes 10") << QPoint(400, 10) << QPoint(250, 10);
    }
    void testPlacement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);
        QCOMPARE(PrintMenuPosition(QRect(0, 0, 1000, 768), QSize(300, 200), pointer), expected);
    }
};

QTEST_MAIN(TstRep)
#include "tst_rep.moc"
