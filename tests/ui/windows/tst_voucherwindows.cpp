/*
 * Tests the account map window and the voucher window through the keyboard and buttons, checking
 * what they store and what they pass to printing. TRecordingFrontEnd replaces the report front end
 * so a print request appends its group id and variables to lists owned by the test instead of
 * opening a menu. typeCell edits grid cells the way a user does, and rowOf finds a row by its text
 * so tests do not depend on row order. Each test starts from a fresh TLedger and builds the
 * departments, catalog and month data it needs.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/ReportFrontEnd.h"
#include "ledger/AccountMap.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/VoucherSet.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/analysis/VoucherFrm.h"
#include "ui/windows/settings/AccountMapFrm.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// Records the print menus that windows open instead of showing them.
class TRecordingFrontEnd : public TReportFrontEnd {
public:
    // Both fields point at lists owned by the test; they must outlive the front end, which keeps
    // only the pointers.
    QList<int> *Groups;
    QStringList *Variables;
    explicit TRecordingFrontEnd(QList<int> *groups, QStringList *variables) : Groups(groups), Variables(variables) {}
    void Preview(TRep &, const TRptDocument &) override {}
    void Design(TRep &) override {}
    // VariableValues is read by the same index as VariableNames, so it is expected to have at
    // least as many entries.
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        Groups->append(menu.GroupId());
        for (int i = 0; i < menu.Reper()->VariableNames().size(); ++i)
            Variables->append(menu.Reper()->VariableNames()[i] + u'=' + menu.Reper()->VariableValues()[i]);
    }
};

// Edits a cell the way a user does: F2, the text, Enter.
void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    // After F2 the cell editor has focus, so the focus widget is the editor; if it is still the
    // grid, no editor opened and the check fails.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    // Ctrl+A selects any text already in the cell so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

int rowOf(const QTableWidget *grid, int column, const QString &text)
{
    // Cell text is trimmed before comparing; rows without an item in that column are skipped, and
    // -1 means no match.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text().trimmed() == text)
            return r;
    return -1;
}
} // namespace

class TestVoucherWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accountMapSavesWholeOrStaysOpen();
    void voucherWindowBuildsAndPrints();
};

// The first window, scoped so it is destroyed before reading back, edits one department row and
// one addition way and saves; the second types an invalid account and must stay open with nothing
// stored.
void TestVoucherWindows::accountMapSavesWholeOrStaysOpen()
{
    TLedger ledger;
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 2, u"02"_s, u"生产部"_s);
    {
        TAccountMapFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // The default row first, then the departments in code order; every pick-list way, 其他 last.
        QCOMPARE(frm.grdDepartments1->rowCount(), 3);
        // Row 0 is the default row, whose account 6602 is expected under key 0 of the stored map.
        QCOMPARE(frm.grdDepartments1->item(0, 3)->text(), u"管理费用—折旧费"_s);
        QCOMPARE(frm.grdAddKinds1->item(frm.grdAddKinds1->rowCount() - 1, 0)->text(), u"其他"_s);
        QCOMPARE(frm.grdAddKinds1->item(rowOf(frm.grdAddKinds1, 0, u"购入"_s), 1)->text(), u"1002"_s);
        const int production = rowOf(frm.grdDepartments1, 1, u"生产部"_s);
        typeCell(frm.grdDepartments1, production, 2, u"5101"_s);
        typeCell(frm.grdDepartments1, production, 3, u"制造费用—折旧费"_s);
        frm.PageControl1->setCurrentWidget(frm.grdAddKinds1);
        typeCell(frm.grdAddKinds1, rowOf(frm.grdAddKinds1, 0, u"调入"_s), 1, u"4002"_s);
        typeCell(frm.grdAddKinds1, rowOf(frm.grdAddKinds1, 0, u"调入"_s), 2, u"资本公积"_s);
        PressButton(&frm, "OkBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
    }
    RAccountMap map = AccountMap::Read(AppDatabase());
    QCOMPARE(map.Departments.value(2), (RAccount{u"5101"_s, u"制造费用—折旧费"_s}));
    QCOMPARE(map.Departments.value(0), (RAccount{u"6602"_s, u"管理费用—折旧费"_s}));
    // 财务部, Id 1, was left on the default, and the map gets no entry of its own for it.
    QVERIFY(!map.Departments.contains(1));
    for (const RWayAccount &w : map.Additions)
        if (w.Way == u"调入"_s)
            QCOMPARE(w.Account, (RAccount{u"4002"_s, u"资本公积"_s}));

    TAccountMapFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    // 66O2 has the letter O in place of a zero, so the account is rejected.
    typeCell(frm.grdDepartments1, rowOf(frm.grdDepartments1, 1, u"财务部"_s), 2, u"66O2"_s);
    typeCell(frm.grdDepartments1, rowOf(frm.grdDepartments1, 1, u"财务部"_s), 3, u"管理费用"_s);
    PressButton(&frm, "OkBtn1");
    QVERIFY(frm.isVisible()); // stays open with what was typed
    QVERIFY2(ledger.Prompter().LastText().contains(u"「66O2」无效"_s), qPrintable(ledger.Prompter().LastText()));
    QVERIFY(!AccountMap::Read(AppDatabase()).Departments.contains(1));
}

// Closes March 2026 with one posted depreciation of 1004.05, builds its voucher, prints it through
// the recording front end, then tries April, which is not closed.
void TestVoucherWindows::voucherWindowBuildsAndPrints()
{
    TLedger ledger;
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"catalog"_s, 1, u"01"_s, u"设备"_s);
    // The monthclose row makes 202603 the last closed month, which the window picks on opening.
    AppDatabase().Execute(u"insert into monthclose (Period, Operator, Time) values (202603, 'sa', '2026-03-31 18:00:00')"_s);
    AppDatabase().Execute(
        u"insert into depreposted (Period, AssetId, Amount, Accumulated, NetValue, OriginValue, EndValue, UseDeptId, CataId) "
        "values (202603, 1, 1004.05, 1004.05, 0, 0, 0, 1, 1)"_s);
    QList<int> groups;
    QStringList variables;
    // From here on print menus are recorded into groups and variables instead of being shown.
    SetReportFrontEnd(std::make_unique<TRecordingFrontEnd>(&groups, &variables));

    TVoucherFrm frm;
    frm.show();
    QCOMPARE(frm.Month(), (RPeriod{2026, 3})); // the last closed month
    frm.cmbKind1->setCurrentIndex(frm.cmbKind1->findText(u"计提折旧"_s));
    PressButton(&frm, "btnBuild1");
    // One posted amount gives two voucher lines, one on each side, so debit and credit totals
    // agree.
    QCOMPARE(frm.Lines().DataSet()->RecordCount(), 2);
    const auto footer = [&frm](TField *f) { return frm.DBGrid1->FooterText(frm.DBGrid1->FindColumn(f)); };
    // Footers show the amount with a thousands separator: 1004.05 becomes 1,004.05.
    QCOMPARE(footer(frm.Lines().DebitFld), u"1,004.05"_s);
    QCOMPARE(footer(frm.Lines().CreditFld), u"1,004.05"_s);
    QVERIFY2(frm.lblTotal1->text().contains(u"壹仟零肆元零伍分"_s), qPrintable(frm.lblTotal1->text()));

    PressButton(&frm, "btnPrint1");
    QCOMPARE(groups, QList<int>{TVoucherSet::ReportGroup});
    // The period variable carries the chosen month as text, 2026年3月.
    QVERIFY(variables.contains(u"m_Period=2026年3月"_s));

    // An open month is refused with the message, and the lines shown stay.
    frm.spnMonth1->setValue(4);
    // April has no monthclose row, so building is refused and the March lines stay in the grid.
    PressButton(&frm, "btnBuild1");
    QVERIFY2(ledger.Prompter().LastText().contains(u"2026年4月尚未结账"_s), qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(frm.Lines().DataSet()->RecordCount(), 2);
}

QTEST_MAIN(TestVoucherWindows)
#include "tst_voucherwindows.moc"
