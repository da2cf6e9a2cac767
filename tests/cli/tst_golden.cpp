#include "CliRun.h"
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "ledger/Asset.h"
#include "ledger/Modification.h"
#include <QDir>
#include <QFile>

using namespace ZkTest;
using namespace LedgerFixture;

// The command line's tables of a small fixed ledger, compared byte for byte
// with the files in tests/cli/golden/. The ledger holds 12 assets of three
// classes and three departments, all dates fixed and every asset fully
// depreciated (or not depreciated) before the test runs, so that composition,
// which values the assets at the current month, gives the same figures every
// day. With ZK_REGEN_GOLDEN=1 the test writes the files instead
// (scripts/regen-golden.sh), for a change that is meant.

namespace {

const QString goldenDir = QStringLiteral(ZK_GOLDEN);

using Run = ZkTest::RCliRun;
const auto runCli = ZkTest::RunCli;

// The options that name the test's ledger: the child finds the SQLite file in
// the data home it inherits; a server ledger is named by its connection keywords.
QStringList ledgerOptions(const TLedger &ledger)
{
    if (ledger.Backend() != QStringLiteral("postgresql"))
        return {};
    const QStringList server = qEnvironmentVariable("ZOKAMO_TEST_PG").split(u':');
    const QString database = Scalar(QStringLiteral("select current_database()")).toString();
    return {QStringLiteral("--pg"),
            QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(server.value(0), server.value(1), database, server.value(2))};
}

int assetId(const QString &code) { return Scalar(QStringLiteral("select Id from assets where Code='%1'").arg(code)).toInt(); }

// Classes and departments, the assets through the real import, then a
// confirmed rise of one asset's value and the sale of another.
void buildLedger(const TLedger &ledger)
{
    const QStringList names[] = {{QStringLiteral("电子设备"), QStringLiteral("办公家具"), QStringLiteral("运输工具")},
                                 {QStringLiteral("财务部"), QStringLiteral("行政部"), QStringLiteral("技术部")}};
    for (int i = 0; i < 3; ++i) {
        Node(QStringLiteral("catalog"), i + 1, QStringLiteral("0%1").arg(i + 1), names[0][i]);
        Node(QStringLiteral("department"), i + 1, QStringLiteral("0%1").arg(i + 1), names[1][i]);
    }
    const Run import =
        runCli(QStringList{QStringLiteral("import"), QStringLiteral("--assets"), goldenDir + QStringLiteral("/input/assets.csv")} +
               ledgerOptions(ledger));
    if (import.exitCode != 0 || !import.errors.isEmpty())
        qFatal("import failed: %s", qPrintable(import.errors));

    RAsset raised;
    raised.Id = assetId(QStringLiteral("Z011"));
    if (!TAssetsSet::FetchAsset(raised, 1))
        qFatal("Z011 was not imported");
    RModification change;
    change.AssetId = raised.Id;
    change.ModifyDate = QDateTime(QDate(2023, 3, 10), QTime(9, 0));
    change.ModifyReason = QStringLiteral("加装电池");
    raised.OriginValue = Yuan(6000);
    if (!TModificationSet::ConfirmChange(raised, change))
        qFatal("the change of Z011 was not confirmed");

    RAsset sold;
    sold.Id = assetId(QStringLiteral("Z010"));
    if (!TAssetsSet::FetchAsset(sold, 1))
        qFatal("Z010 was not imported");
    sold.ReduceDate = QDateTime(QDate(2023, 9, 15), QTime(10, 0));
    sold.ReduceWay = QStringLiteral("出售");
    sold.ReduceHandman = QStringLiteral("孙七");
    if (!TAssetsSet::SaveReduce(std::as_const(sold)))
        qFatal("the sale of Z010 was not stored");
}

// "line N: expected ... / got ..." for the first line that differs.
QString firstDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QList<QByteArray> a = expected.split('\n'), b = actual.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  expected %2\n  got      %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(a.value(i)).trimmed(), QString::fromUtf8(b.value(i)).trimmed());
    return QString();
}

} // namespace

class TestGolden : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesAsCheckedIn_data() { AddBackendRows(); }
    void tablesAsCheckedIn();
};

void TestGolden::tablesAsCheckedIn()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    buildLedger(ledger);
    const bool regenerate = qEnvironmentVariableIntValue("ZK_REGEN_GOLDEN") == 1 && backend == QStringLiteral("sqlite");

    const QString counts = goldenDir + QStringLiteral("/input/counts.txt");
    const struct {
        const char *file;
        QStringList args;
        int exitCode;
    } tables[] = {
        {"assets.csv", {QStringLiteral("assets")}, 0},
        {"depreciation-2023-06.csv",
         {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2023"), QStringLiteral("--month"), QStringLiteral("6")},
         0},
        {"depreciation-2023.csv", {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2023")}, 0},
        {"depreciation-summary-2023-06.csv",
         {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2023"), QStringLiteral("--month"), QStringLiteral("6"),
          QStringLiteral("--summary")},
         0},
        {"composition-class.csv", {QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("class")}, 0},
        {"composition-dept-held.csv",
         {QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("dept"), QStringLiteral("--held")},
         0},
        {"stocktake.csv", {QStringLiteral("stocktake"), QStringLiteral("--file"), counts}, 3}, // differences found
    };
    for (const auto &t : tables) {
        const Run r = runCli(t.args + ledgerOptions(ledger));
        QVERIFY2(r.exitCode == t.exitCode,
                 qPrintable(QStringLiteral("%1: exit %2\n%3").arg(QLatin1String(t.file)).arg(r.exitCode).arg(r.errors)));
        QFile golden(goldenDir + u'/' + QLatin1String(t.file));
        if (regenerate) {
            QVERIFY(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(golden.write(r.bytes), r.bytes.size());
            continue;
        }
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        const QByteArray expected = golden.readAll();
        QVERIFY2(r.bytes == expected,
                 qPrintable(QStringLiteral("%1 differs, %2").arg(QLatin1String(t.file), firstDifference(expected, r.bytes))));
    }
}

QTEST_GUILESS_MAIN(TestGolden)
#include "tst_golden.moc"
