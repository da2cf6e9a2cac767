#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Gbk.h"
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/RecordSetModel.h"
#include "ledger/AssetWhere.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>

using namespace ZkTest;
using namespace LedgerFixture;

namespace {

// Lists longer than `rows` keep only their keys while the guard lives.
class TLargeFrom {
public:
    explicit TLargeFrom(int rows) : m_saved(TDataSet::LargeListRows()) { TDataSet::SetLargeListRows(rows); }
    ~TLargeFrom() { TDataSet::SetLargeListRows(m_saved); }

private:
    int m_saved;
};

// Thirty assets: names that repeat, amounts with cents, an empty amount and an empty
// quantity, and one disposed asset that the held list leaves out.
void buildFixture()
{
    static const QStringList names = {QStringLiteral("车床"), QStringLiteral("电脑"), QStringLiteral("打印机")};
    for (int i = 1; i <= 30; ++i) {
        RAsset a = Asset(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), 1, QDate(2020, 1 + i % 12, 1), 5,
                         1000 + (i * 37 % 11) * 100.01, 5);
        a.Name = names[i % 3] + QString::number(i % 4);
        a.Qty = i % 5 == 0 ? std::optional<int>() : std::optional<int>(i % 4);
        a.Price = Yuan(i * 12.25);
        if (i == 7)
            a.OriginValue.reset();
        a.Id = Save(a);
        if (i == 30) {
            a.ReduceDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
            a.ReduceWay = QStringLiteral("报废");
            QVERIFY(TAssetsSet::SaveReduce(std::as_const(a)));
        }
    }
}

RAssetWhere held()
{
    RAssetWhere w;
    ClearWhere(w);
    w.Reduced = false;
    return w;
}

// Every value of every row of two lists, the calculated ones included. A row the list
// added itself may hold empty texts where the database has NULLs; they show the same.
void compareRows(const TDataSet &large, const TDataSet &whole)
{
    QCOMPARE(large.RecordCount(), whole.RecordCount());
    auto same = [](const TField *field, const QVariant &a, const QVariant &b) {
        return a == b || (field->IsText() && a.toString().isEmpty() && b.toString().isEmpty());
    };
    for (int r = 0; r < whole.RecordCount(); ++r)
        for (int f = 0; f < whole.FieldCount(); ++f)
            QVERIFY2(same(whole.Field(f), large.ValueAt(r, f), whole.ValueAt(r, f)),
                     qPrintable(QStringLiteral("row %1, %2: %3 / %4")
                                    .arg(r)
                                    .arg(whole.Field(f)->FieldName(), QDebug::toString(large.ValueAt(r, f)),
                                         QDebug::toString(whole.ValueAt(r, f)))));
}

void clickTitle(TzoDBGrid &grid, int modelColumn)
{
    QHeaderView *h = grid.horizontalHeader();
    const int x = h->sectionViewportPosition(modelColumn) + h->sectionSize(modelColumn) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() - 4));
}

} // namespace

class TestLargeList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSortsAddsUpAndFindsAsTheWholeList_data() { AddBackendRows(); }
    void readsSortsAddsUpAndFindsAsTheWholeList();
    void gridFeaturesOnALargeList();
    void navigationKeysOnAPagedList();
};

void TestLargeList::readsSortsAddsUpAndFindsAsTheWholeList()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    buildFixture();
    TAssetsSet whole, large;
    {
        TLargeFrom never(1000);
        QCOMPARE(whole.Search(held()), 29);
    }
    TLargeFrom five(5);
    // Two totals are read with the keys; the others are asked for afterwards.
    large.DataSet()->AddSummedField(large.OriginValueFld);
    large.DataSet()->AddSummedField(large.PriceFld);
    QCOMPARE(large.Search(held()), 29);
    QVERIFY(large.DataSet()->Paged());
    QVERIFY(!whole.DataSet()->Paged());
    compareRows(*large.DataSet(), *whole.DataSet());

    // The database orders as the rows held whole sort, empty values included.
    for (const QString &order :
         {QStringLiteral("OriginValue DESC"), QStringLiteral("OriginValue"), QStringLiteral("Qty, Code DESC"), QStringLiteral("Code")}) {
        whole.DataSet()->Sort(order);
        large.DataSet()->Sort(order);
        QCOMPARE(large.DataSet()->SortText(), order);
        compareRows(*large.DataSet(), *whole.DataSet());
    }

    for (TField *f : {large.OriginValueFld, large.PriceFld, large.QtyFld, large.EndValueFld})
        QCOMPARE(large.DataSet()->Sum(*f), whole.DataSet()->Sum(*whole.DataSet()->Field(f->Index())));
    QCOMPARE(large.DataSet()->Sum(*large.OriginValueFld).toLongLong(), whole.DataSet()->SumRows(*whole.OriginValueFld).toLongLong());

    // Look-ups by key, by a text column, by an amount (read row by row) and of nothing.
    const int id = whole.DataSet()->ValueAt(11, whole.IdFld->Index()).toInt();
    const QVariant amount = whole.DataSet()->ValueAt(3, whole.OriginValueFld->Index());
    for (const auto &[field, value] : {std::pair{QStringLiteral("Id"), QVariant(id)},
                                       {QStringLiteral("Code"), QVariant(QStringLiteral("A07"))},
                                       {QStringLiteral("Name"), QVariant(QStringLiteral("电脑1"))},
                                       {QStringLiteral("OriginValue"), amount},
                                       {QStringLiteral("Code"), QVariant(QStringLiteral("A30"))},
                                       {QStringLiteral("Id"), QVariant(-5)}})
        QCOMPARE(large.DataSet()->IndexOf(field, value), whole.DataSet()->IndexOf(field, value));
    QVERIFY(large.DataSet()->Locate(QStringLiteral("Id"), id));
    QCOMPARE(large.AsData(), whole.DataSet()->Locate(QStringLiteral("Id"), id) ? whole.AsData() : RAsset());

    // The list's own operations: an asset added, changed and deleted shows as a fresh search does.
    RAsset added = Asset(QStringLiteral("B01"), 1, QDate(2021, 5, 1), 8, 77.77, 0);
    QVERIFY(large.Save(added));
    QVERIFY(large.DataSet()->Locate(QStringLiteral("Id"), id));
    RAsset changed = large.AsData();
    changed.Name = QStringLiteral("改过的名称");
    QVERIFY(large.Save(changed));
    QVERIFY(large.DataSet()->Locate(QStringLiteral("Code"), QStringLiteral("A02")));
    RAsset gone = large.AsData();
    QVERIFY(large.Delete(gone));
    QCOMPARE(large.DataSet()->RecordCount(), 29);
    QCOMPARE(large.DataSet()->IndexOf(QStringLiteral("Code"), QStringLiteral("A02")), -1);
    TAssetsSet fresh;
    {
        TLargeFrom never(1000);
        fresh.Search(held());
    }
    compareRows(*large.DataSet(), *fresh.DataSet());
    QCOMPARE(large.DataSet()->Sum(*large.OriginValueFld), fresh.DataSet()->SumRows(*fresh.OriginValueFld));

    // A keyword search reads every row anyway and adds the totals up as it goes.
    RAssetWhere keyword = held();
    keyword.Keyword = QStringLiteral("车床");
    const int found = large.Search(keyword);
    QVERIFY(found > 5);
    QVERIFY(large.DataSet()->Paged());
    {
        TLargeFrom never(1000);
        QCOMPARE(fresh.Search(keyword), found);
    }
    compareRows(*large.DataSet(), *fresh.DataSet());
    for (TField *f : {large.OriginValueFld, large.PriceFld, large.QtyFld})
        QCOMPARE(large.DataSet()->Sum(*f), fresh.DataSet()->SumRows(*fresh.DataSet()->Field(f->Index())));
}

void TestLargeList::gridFeaturesOnALargeList()
{
    TLedger ledger;
    buildFixture();
    TLargeFrom five(5);
    TAssetsSet large;
    large.Search(held());
    TDataSet *ds = large.DataSet();
    TzoDBGrid grid;
    grid.SetDataSet(ds);
    grid.SetFooterSum(large.OriginValueFld);
    QAbstractItemModelTester source(grid.RecordModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester shown(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.resize(900, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int origin = large.OriginValueFld->Index();
    auto wholeSum = [&](const QList<int> &rows) { return large.OriginValueFld->FormatValue(ds->SumRows(*large.OriginValueFld, &rows)); };

    QCOMPARE(grid.FooterText(origin), wholeSum(grid.ShownRows()));

    // A click on 原值's title sorts the list in the database: largest last, then first.
    clickTitle(grid, origin);
    QCOMPARE(ds->SortText().trimmed(), QStringLiteral("OriginValue"));
    clickTitle(grid, origin);
    QCOMPARE(ds->SortText().trimmed(), QStringLiteral("OriginValue DESC"));
    for (int r = 1; r < ds->RecordCount(); ++r)
        QVERIFY(ds->ValueAt(r - 1, origin).toLongLong() >= ds->ValueAt(r, origin).toLongLong());

    // The end of the list, reached by the scroll bar, shows its rows.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.viewport()->repaint();
    QVERIFY(!ds->ValueAt(ds->RecordCount() - 1, large.CodeFld->Index()).toString().isEmpty());

    // The quick filter on a text column asks the database; on an amount it reads the rows.
    grid.SetQuickFilter(QStringLiteral("Name"), QStringLiteral("车床"));
    const QList<int> lathes = grid.ShownRows();
    QCOMPARE(lathes.size(), 9); // the tenth is disposed
    for (int r : lathes)
        QVERIFY(ds->ValueAt(r, large.NameFld->Index()).toString().startsWith(QStringLiteral("车床")));
    QCOMPARE(grid.FooterText(origin), wholeSum(lathes));
    grid.SetQuickFilter(QStringLiteral("OriginValue"), QStringLiteral(".01"));
    QVERIFY(!grid.ShownRows().isEmpty());
    grid.SetQuickFilter(QStringLiteral("Name"), QString());
    QCOMPARE(grid.model()->rowCount(), 29);

    // Export writes every row, read a page at a time.
    const QString path = ledger.Path() + QStringLiteral("/large.html");
    ledger.Prompter().FileNames = {path};
    ledger.Prompter().Answers = {false};
    grid.SaveToHtmlClick();
    QFile html(path);
    QVERIFY(html.open(QIODevice::ReadOnly));
    QCOMPARE(Gbk::Decode(html.readAll()).count(QStringLiteral("<tr>")), 30);

    // A batch update of selected rows writes those rows and the list shows it after a re-read.
    QList<int> written;
    grid.BatchProc = [&] {
        RAsset a = large.AsData();
        a.Stamp.clear(); // a batch writes over what is stored, as an import does: its row was changed in the list
        QVERIFY(TAssetsSet::SaveAsset(a));
        written.append(ds->RecNo());
    };
    BatchUpdate::Apply(*ds, large.LayPlaceFld, QStringLiteral("三楼"), {0, 28}, grid.BatchProc);
    QCOMPARE(written, (QList<int>{0, 28}));
    ds->Sort(QStringLiteral("Code"));
    int moved = 0;
    for (int r = 0; r < ds->RecordCount(); ++r)
        moved += ds->ValueAt(r, large.LayPlaceFld->Index()).toString() == QStringLiteral("三楼");
    QCOMPARE(moved, 2);
}

// Home/End, Ctrl+Home/Ctrl+End and PageUp/PageDown pressed on a list read a
// page at a time; the NO column shows the largest row number whole.
void TestLargeList::navigationKeysOnAPagedList()
{
    TLedger ledger;
    AppDatabase().Execute(QStringLiteral("insert into assets (Code, Name, Qty) with recursive n(x) as (select 1 union all "
                                         "select x+1 from n where x<1000) select 'B'||substr('000'||x, -4), 'N'||x, 1 from n"));
    TLargeFrom hundred(100);
    TAssetsSet large;
    RAssetWhere all;
    ClearWhere(all);
    QCOMPARE(large.Search(all), 1000);
    TDataSet *ds = large.DataSet();
    QVERIFY(ds->Paged());
    TzoDBGrid grid;
    grid.SetDataSet(ds);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QList<int> columns;
    for (int v = 0; v < grid.horizontalHeader()->count(); ++v)
        if (const int logical = grid.horizontalHeader()->logicalIndex(v); !grid.horizontalHeader()->isSectionHidden(logical))
            columns.append(logical);
    grid.setCurrentIndex(grid.model()->index(0, columns[1]));
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&grid, Qt::Key(key), modifiers);
        return std::pair(grid.currentIndex().row(), grid.currentIndex().column());
    };
    const int last = columns.last(), first = columns.first();
    QCOMPARE(press(Qt::Key_End), std::pair(0, last));
    QCOMPARE(press(Qt::Key_Home), std::pair(0, first));
    QCOMPARE(press(Qt::Key_End, Qt::ControlModifier), std::pair(999, last));
    QCOMPARE(ds->RecNo(), 999);
    QCOMPARE(large.CodeFld->AsString(), QStringLiteral("B1000"));
    const int page = grid.viewport()->height() / grid.rowHeight(0);
    const int up = press(Qt::Key_PageUp).first;
    QVERIFY2(999 - up >= page - 1 && 999 - up <= page, qPrintable(QString::number(up)));
    QCOMPARE(ds->RecNo(), up);
    QCOMPARE(press(Qt::Key_Home, Qt::ControlModifier), std::pair(0, first));
    const int down = press(Qt::Key_PageDown).first;
    QVERIFY2(down >= page - 1 && down <= page, qPrintable(QString::number(down)));
    QCOMPARE(large.CodeFld->AsString(), QStringLiteral("B%1").arg(down + 1, 4, 10, QLatin1Char('0')));

    // Six digits of row numbers fit the NO column; a short list keeps it narrow.
    TZoClientDataSet numbers;
    numbers.AddFieldDef(TFieldKind::Integer, QStringLiteral("N"), 0, true, QStringLiteral("N"));
    numbers.CreateDataSet();
    std::vector<TDataSet::Row> rows(123456, TDataSet::Row{QVariant(1)});
    numbers.DataSet()->LoadRows(std::move(rows));
    grid.SetDataSet(numbers.DataSet());
    QFont bold = grid.verticalHeader()->font();
    bold.setBold(true);
    QVERIFY(grid.verticalHeader()->width() > QFontMetrics(bold).horizontalAdvance(QStringLiteral("123456")) + 6);
    numbers.DataSet()->LoadRows({{QVariant(1)}});
    QCOMPARE(grid.verticalHeader()->width(), 30);
    grid.SetDataSet(nullptr);
}

QTEST_MAIN(TestLargeList)
#include "tst_largelist.moc"
