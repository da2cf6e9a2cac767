#include "ZkTest.h"
#include <QDir>
#include <QProcess>
#include <QTest>

using namespace ZkTest;

namespace {
struct TRun {
    int ExitCode = -1;
    QString Out, Errors;
};

TRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(300000))
        qFatal("%s did not finish", qPrintable(program));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TRun cli(const QStringList &args) { return run(QStringLiteral(ZK_CLI), args); }
} // namespace

class TestReportCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The shipped asset list over a demo ledger: every listed asset is in the PDF's text, one picture per page.
    void assetListToPdfAndPictures()
    {
        TFreshHome home;
        const QStringList ledger{QStringLiteral("--database"), home.Path() + QStringLiteral("/账套.db")};
        QCOMPARE(cli(QStringList{QStringLiteral("init")} + ledger).ExitCode, 0);
        QCOMPARE(cli(QStringList{QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("80")} + ledger).ExitCode, 0);
        const TRun list = cli(QStringList{QStringLiteral("assets"), QStringLiteral("--held")} + ledger);
        QCOMPARE(list.ExitCode, 0);
        QStringList rows = list.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const int codeColumn = int(rows.takeFirst().split(u',').indexOf(QStringLiteral("资产编码")));
        QVERIFY(codeColumn >= 0 && rows.size() > 40);

        const QString pdf = home.Path() + QStringLiteral("/清单.pdf"), pictures = home.Path() + QStringLiteral("/pages");
        const TRun report = cli(QStringList{QStringLiteral("report"), QStringLiteral("--group"), QStringLiteral("1"), QStringLiteral("--id"),
                                            QStringLiteral("1"), QStringLiteral("--held"), QStringLiteral("--pdf"), pdf,
                                            QStringLiteral("--png"), pictures}
                                + ledger);
        QVERIFY2(report.ExitCode == 0, qPrintable(report.Errors));
        const TRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(text.ExitCode, 0);
        QVERIFY(text.Out.contains(QStringLiteral("资产清单")));
        for (const QString &row : std::as_const(rows))
            QVERIFY2(text.Out.contains(row.split(u',').value(codeColumn)), qPrintable(row));
        const int pages = int(text.Out.count(u'\f'));
        QVERIFY(pages > 1);
        QCOMPARE(QDir(pictures).entryList({QStringLiteral("page_*.png")}, QDir::Files).size(), pages);
        QVERIFY(report.Out.contains(QStringLiteral("%1 项资产").arg(rows.size())));

        // Wrong groups and templates: a message, a non-zero exit, no file.
        struct TWrong {
            QStringList Args;
            int ExitCode;
            const char16_t *Says;
        };
        const QString out = home.Path() + QStringLiteral("/wrong.pdf");
        const QList<TWrong> wrong = {
            {{QStringLiteral("--group"), QStringLiteral("5"), QStringLiteral("--id"), QStringLiteral("7")}, 2, u"第 1 组"},
            {{QStringLiteral("--group"), QStringLiteral("1"), QStringLiteral("--id"), QStringLiteral("99")}, 1, u"没有编号为 99"},
            {{QStringLiteral("--group"), QStringLiteral("1"), QStringLiteral("--id"), QStringLiteral("3")}, 1, u"没有编号为 3"},
            {{QStringLiteral("--group"), QStringLiteral("x"), QStringLiteral("--id"), QStringLiteral("1")}, 2, u"--group"},
            {{QStringLiteral("--id"), QStringLiteral("1")}, 2, u"--group"},
        };
        for (const TWrong &w : wrong) {
            const TRun r = cli(QStringList{QStringLiteral("report")} + w.Args + QStringList{QStringLiteral("--pdf"), out} + ledger);
            QVERIFY2(r.ExitCode == w.ExitCode && r.Errors.contains(QString::fromUtf16(w.Says)), qPrintable(w.Args.join(u' ') + r.Errors));
            QVERIFY(!QFile::exists(out));
        }
        const TRun noOutput = cli(QStringList{QStringLiteral("report"), QStringLiteral("--group"), QStringLiteral("1"),
                                              QStringLiteral("--id"), QStringLiteral("1")} + ledger);
        QCOMPARE(noOutput.ExitCode, 2);
        QVERIFY(noOutput.Errors.contains(QStringLiteral("--pdf")));

        // The manual page and the usage list the command.
        QVERIFY(cli({QStringLiteral("help"), QStringLiteral("--man")}).Out.contains(QStringLiteral("zokamo\\-cli report")));
        QVERIFY(cli({QStringLiteral("help")}).Out.contains(QStringLiteral("report [--group G] [--id N] [--pdf FILE] [--png DIR]")));
    }
};

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
