/*
 * Runs the command-line program as a child process on one ledger of 80 demo assets, built once in
 * initTestCase and kept for every test, to check the report command. The tests cover PDF and PNG
 * output for template groups, vouchers printed only for a closed month, file modes under different
 * umasks, refused arguments, and the manual pages. PDF content is read back by running pdftotext
 * and searching its text. The test that closes a month reopens it, so later tests see the ledger
 * as it was built.
 */
#include "ZkTest.h"
#include <QDir>
#include <QProcess>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace ZkTest;

namespace {
// ExitCode stays -1 unless the child exits normally.
struct TRun {
    int ExitCode = -1;
    QString Out, Errors;
};

// Waits up to five minutes and aborts the whole test run on a timeout. A crash reports -1, so it
// can never pass as exit code 0.
TRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(300000))
        qFatal("%s did not finish", qPrintable(program));
    // stdout and stderr are read separately, once the child has ended.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TRun cli(const QStringList &args) { return run(QStringLiteral(ZK_CLI), args); }

// Splits on spaces, dropping empty parts, so doubled spaces add no empty arguments. No argument
// built this way can contain a space.
QStringList words(const char *text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }
} // namespace

class TestReportCli : public QObject {
    Q_OBJECT
    std::unique_ptr<TFreshHome> m_home;
    // The "--database FILE" pair appended to every command.
    QStringList m_ledger;

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<TFreshHome>();
        m_ledger = QStringList{QStringLiteral("--database"), m_home->Path() + QStringLiteral("/账套.db")};
        QCOMPARE(cli(QStringList{QStringLiteral("init")} + m_ledger).ExitCode, 0);
        QCOMPARE(cli(QStringList{QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("80")} + m_ledger).ExitCode, 0);
    }
    void cleanupTestCase() { m_home.reset(); }

    // A shipped template over the data of its group: every asset the same list
    // command gives is in the PDF's text, and there is one picture per page.
    void printsTheGroupsData_data()
    {
        // report holds the arguments after "report"; list holds the listing command whose rows
        // must all appear in the PDF.
        QTest::addColumn<QStringList>("report");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("asset list, held") << words("--group 1 --id 1 --held") << words("assets --held");
        QTest::newRow("asset list, one class") << words("--group 1 --id 1 --class 03") << words("assets --class 03");
        QTest::newRow("monthly depreciation") << words("--group 2 --id 3 --year 2026 --month 11")
                                              << words("depreciation --year 2026 --month 11");
        QTest::newRow("yearly depreciation of a department")
            << words("--group 10 --id 4 --year 2026 --dept 02") << words("depreciation --year 2026 --dept 02");
    }
    void printsTheGroupsData()
    {
        QFETCH(QStringList, report);
        QFETCH(QStringList, list);
        const TRun listed = cli(list + m_ledger);
        QCOMPARE(listed.ExitCode, 0);
        // The listing is CSV with CRLF line ends; its header row is taken out to find the
        // asset-code column.
        QStringList rows = listed.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const int codeColumn = int(rows.takeFirst().split(u',').indexOf(QStringLiteral("资产编码")));
        // indexOf gives -1 when the header lacks the column. Requiring more than five rows keeps
        // the check from passing on a near-empty list.
        QVERIFY(codeColumn >= 0 && rows.size() > 5);

        // One folder per data row, with spaces turned into underscores, so the rows do not
        // overwrite each other's files.
        const QString folder = m_home->Path() + u'/' + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_');
        const QString pdf = folder + QStringLiteral("/报表.pdf"), pictures = folder + QStringLiteral("/pages");
        QVERIFY(QDir().mkpath(folder));
        const TRun printed = cli(QStringList{QStringLiteral("report")} + report + QStringList{QStringLiteral("--pdf"), pdf} +
                                 QStringList{QStringLiteral("--png"), pictures} + m_ledger);
        QVERIFY2(printed.ExitCode == 0, qPrintable(printed.Errors));
        // The program reports ", N 行" on stdout. N must equal the number of rows the listing gave.
        QVERIFY(printed.Out.contains(QStringLiteral(", %1 行").arg(rows.size())));
        // -layout keeps the page layout, and "-" sends the text to stdout.
        const TRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(text.ExitCode, 0);
        for (const QString &row : std::as_const(rows))
            QVERIFY2(text.Out.contains(row.split(u',').value(codeColumn)), qPrintable(row));
        // pdftotext ends each page with a form feed, so the count of \f is the page count; it must
        // equal the number of page_*.png files.
        QCOMPARE(QDir(pictures).entryList({QStringLiteral("page_*.png")}, QDir::Files).size(), int(text.Out.count(u'\f')));
    }

    // The month's vouchers print once the month is closed; an open month is refused.
    void printsTheVouchersOfAClosedMonth()
    {
        // Month 11 is closed first because vouchers print only for a closed month; it is reopened
        // at the end of this test.
        QCOMPARE(cli(words("close --year 2026 --month 11") + m_ledger).ExitCode, 0);
        const QString pdf = m_home->Path() + QStringLiteral("/凭证.pdf");
        const TRun printed = cli(words("report --group 20 --id 20 --year 2026 --month 11 --pdf") + QStringList{pdf} + m_ledger);
        QVERIFY2(printed.ExitCode == 0, qPrintable(printed.Errors));
        const TRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.Out.contains(QStringLiteral("累计折旧")) && text.Out.contains(QStringLiteral("合计")),
                 qPrintable(text.Out.left(600)));
        // Month 12 was never closed, so the program must exit 1 with the not-yet-closed message.
        const TRun open = cli(words("report --group 20 --id 20 --year 2026 --month 12 --pdf") + QStringList{pdf} + m_ledger);
        QCOMPARE(open.ExitCode, 1);
        QVERIFY2(open.Errors.contains(QStringLiteral("尚未结账")), qPrintable(open.Errors));
        QCOMPARE(cli(words("reopen --year 2026 --month 11") + m_ledger).ExitCode, 0);
    }

    // Printed files hold the register: they are made as private as the ledger, or more
    // private when the user's umask says so.
    void outputsAreOwnerOnly_data()
    {
        // mask is the umask given to the child; mode is the expected permission bits.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("usual umask") << 0022 << 0600;
        // A loose umask such as 0022 still yields 0600. A stricter 0277 yields 0600 & ~0277 =
        // 0400, which takes away owner write.
        QTest::newRow("stricter umask") << 0277 << 0400;
    }
    void outputsAreOwnerOnly()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        // The folder is named by the mask in octal, for example modes-22 and modes-277.
        const QString folder = m_home->Path() + QStringLiteral("/modes-") + QString::number(mask, 8);
        QVERIFY(QDir().mkpath(folder));
        // Set in this process just before the child starts, and restored right after it ends so
        // later tests keep the usual mask.
        const mode_t saved = ::umask(mode_t(mask)); // the child inherits it
        const TRun printed =
            cli(words("report --group 1 --id 1 --held --pdf") +
                QStringList{folder + QStringLiteral("/a.pdf"), QStringLiteral("--png"), folder + QStringLiteral("/png")} + m_ledger);
        ::umask(saved);
        QVERIFY2(printed.ExitCode == 0, qPrintable(printed.Errors));
        QStringList files = {folder + QStringLiteral("/a.pdf")};
        for (const QString &png : QDir(folder + QStringLiteral("/png")).entryList({QStringLiteral("*.png")}, QDir::Files))
            files.append(folder + QStringLiteral("/png/") + png);
        // At least one PNG must exist besides the PDF, or the mode check would cover the PDF
        // alone.
        QVERIFY(files.size() > 1);
        for (const QString &file : std::as_const(files)) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            // Only the nine permission bits are compared.
            QCOMPARE(int(st.st_mode & 0777), mode);
        }
    }

    // A message, a non-zero exit and no file.
    void refusesWrongGroupsAndTemplates_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // Status 2 is expected for argument errors and 1 for a template id the group lacks.
        QTest::newRow("group no window prints here") << words("--group 5 --id 7") << 2 << QStringLiteral("可打印的报表组");
        QTest::newRow("no such template") << words("--group 1 --id 99") << 1 << QStringLiteral("没有编号为 99");
        QTest::newRow("template of another group") << words("--group 1 --id 3") << 1 << QStringLiteral("第 1 组没有编号为 3");
        QTest::newRow("group not a number") << words("--group x --id 1") << 2 << QStringLiteral("--group");
        QTest::newRow("no group") << words("--id 1") << 2 << QStringLiteral("--group");
        QTest::newRow("no output") << words("--group 1 --id 1 --no-output") << 2 << QStringLiteral("--pdf");
        QTest::newRow("period for the asset list") << words("--group 1 --id 1 --year 2026") << 2 << QStringLiteral("不用选项 --year");
        QTest::newRow("monthly table without month") << words("--group 2 --id 3 --year 2026") << 2 << QStringLiteral("需要 --month");
        QTest::newRow("month out of range") << words("--group 2 --id 3 --year 2026 --month 13") << 2 << QStringLiteral("--month");
    }
    void refusesWrongGroupsAndTemplates()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString out = m_home->Path() + QStringLiteral("/wrong.pdf");
        // "--no-output" is only a marker for this test: it is removed, and when it was absent
        // "--pdf out" is appended. The program therefore never sees the marker.
        if (args.removeAll(QStringLiteral("--no-output")) == 0)
            args << QStringLiteral("--pdf") << out;
        const TRun r = cli(QStringList{QStringLiteral("report")} + args + m_ledger);
        QCOMPARE(r.ExitCode, exitCode);
        QVERIFY2(r.Errors.contains(says), qPrintable(r.Errors));
        // A refused run prints nothing on stdout and creates no PDF.
        QVERIFY(r.Out.isEmpty());
        QVERIFY(!QFile::exists(out));
    }

    void manualPageAndUsageListTheCommand()
    {
        // In man page source a hyphen is written as \-, so the literal doubles the backslash.
        QVERIFY(cli({QStringLiteral("help"), QStringLiteral("--man")}).Out.contains(QStringLiteral("zokamo\\-cli report")));
        QVERIFY(cli({QStringLiteral("help")}).Out.contains(QStringLiteral("report [--group G] [--id N] [--pdf FILE] [--png DIR]")));
    }

    // The two manual pages name each other; the window program's says where its files are.
    void manualPagesOfBothPrograms()
    {
        // \fB and \fR switch to bold and back to roman in man page markup.
        QVERIFY(cli({QStringLiteral("help"), QStringLiteral("--man")}).Out.contains(QStringLiteral(".SH SEE ALSO\n\\fBzokamo\\fR(1)")));
        // ZK_PACKAGING is a string macro naming the packaging folder, joined to the file name by
        // literal concatenation.
        QFile page(QStringLiteral(ZK_PACKAGING "/zokamo.1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        QVERIFY(text.startsWith(QStringLiteral(".TH ZOKAMO 1 ")));
        for (const QString &part : {QStringLiteral(".SH OPTIONS"), QStringLiteral(".SH FILES"), QStringLiteral(".SH ENVIRONMENT"),
                                    QStringLiteral("\\fBZOKAMO_HOME\\fR"), QStringLiteral("\\fIcfg.ini\\fR"),
                                    QStringLiteral(".SH SEE ALSO\n\\fBzokamo\\-cli\\fR(1)")})
            QVERIFY2(text.contains(part), qPrintable(part));
        QFile install(QStringLiteral(ZK_PACKAGING "/CMakeLists.txt"));
        QVERIFY(install.open(QIODevice::ReadOnly));
        // The packaging CMake file must install the window program's page into section 1.
        QVERIFY(install.readAll().contains("zokamo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1"));
    }
};

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
