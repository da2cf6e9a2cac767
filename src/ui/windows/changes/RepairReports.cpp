/*
 * Searches repair records and lists them in the base report's grid, with a footer sum of the
 * repair costs. The constructor adds date, cost and staff criteria to the base search grid,
 * attaches the owned TRepairSet and calls ResetClick last. SearchClick copies the criteria,
 * together with the base report's asset code and picked asset, into an RRepairWhere for the set.
 * OpenClick opens the current row in a TRepairEditFrm whose handlers work through the same set.
 */
#include "ui/windows/changes/RepairReports.h"
#include "app/KeyValue.h"
#include "ledger/Repair.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/changes/RepairEdit.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int RepairReportGroup = 8;
constexpr int RepairReportLayout = 9;

std::optional<TMoney> amount(const TEdit *edit) { return TMoney::FromNullable(edit->AsVariant()); }
} // namespace

TRepairReportsFrm::TRepairReportsFrm(QWidget *parent) : TLedgerReportFrm(RepairReportGroup, parent), m_set(std::make_unique<TRepairSet>())
{
    setObjectName(u"RepairReportsFrm"_s);
    QGridLayout *g = SearchGrid();
    // Each criterion is a pair of fields in one row, from and "至".
    dtpSendDate1 = AddDateField(0, 3, "dtpSendDate1", u"报修日期"_s);
    dtpSendDate2 = AddDateField(0, 5, "dtpSendDate2", u"至"_s);
    dtpRepairDate1 = AddDateField(1, 3, "dtpRepairDate1", u"修复日期"_s);
    dtpRepairDate2 = AddDateField(1, 5, "dtpRepairDate2", u"至"_s);
    edtKeywords1 = AddGridField<TEdit>(g, 1, 0, "edtKeywords1", u"关键字"_s);
    edtFund1 = AddGridField<TEdit>(g, 2, 3, "edtFund1", u"维修费用"_s);
    edtFund2 = AddGridField<TEdit>(g, 2, 5, "edtFund2", u"至"_s);
    edtHandman1 = AddGridField<TComboBox>(g, 2, 0, "edtHandman1", u"申请人"_s);
    edtSanctionman1 = AddGridField<TComboBox>(g, 3, 0, "edtSanctionman1", u"批准人"_s);
    // Number edits, so the cost bounds can be read through TMoney::FromNullable.
    for (TEdit *fund : {edtFund1, edtFund2})
        fund->SetEditType(TzoEdit::etNumber);
    for (TComboBox *staff : {edtHandman1, edtSanctionman1}) {
        staff->setEditable(true);
        staff->LoadPickList(kPickStaff);
    }
    AttachList(*m_set, RepairReportLayout);
    DBGrid1->SetFooterSum(m_set->FieldByName(u"Fund"_s));
    DBGrid1->SetFooterVisible(true); // 合计 of the repair costs
    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    menu->AddSeparator(0);
    menu->AddItem(u"打开"_s, true, [this] { OpenClick(); })->setObjectName(u"OpenItem1"_s);
    Boundary::Connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { OpenClick(); });
    // Called last, once every field it clears exists.
    ResetClick();
}

TRepairReportsFrm::~TRepairReportsFrm() = default;

void TRepairReportsFrm::SearchClick()
{
    RRepairWhere w;
    w.Code = edtAssetCode1->text();
    // The typed asset code and the picked asset are both passed on to the search.
    w.AssetId = PickedAssetId();
    w.SendDateFrom = CheckedDate(dtpSendDate1);
    w.SendDateTo = CheckedDate(dtpSendDate2);
    w.RepairDateFrom = CheckedDate(dtpRepairDate1);
    w.RepairDateTo = CheckedDate(dtpRepairDate2);
    w.FundFrom = amount(edtFund1);
    w.FundTo = amount(edtFund2);
    w.Keywords = edtKeywords1->text();
    w.Handman = edtHandman1->currentText();
    w.Sanctionman = edtSanctionman1->currentText();
    m_set->Search(w);
}

void TRepairReportsFrm::ResetClick()
{
    for (TzoDateTimePicker *p : {dtpSendDate1, dtpSendDate2, dtpRepairDate1, dtpRepairDate2})
        p->SetChecked(false);
    for (TEdit *e : {edtKeywords1, edtFund1, edtFund2, edtAssetCode1})
        e->Clear();
    edtHandman1->setCurrentText(QString());
    edtSanctionman1->setCurrentText(QString());
}

void TRepairReportsFrm::OpenClick()
{
    // Nothing opens while the set is inactive, empty or has no current row.
    if (!m_set->Active() || m_set->DataSet()->IsEmpty() || m_set->DataSet()->RecNo() < 0)
        return;
    RRepair current;
    m_set->ReadCurrent(current);
    // With this window as parent, the editor's FindClick raises this window instead of opening
    // another.
    auto *editor = new TRepairEditFrm(this);
    TRepairSet *set = m_set.get();
    // Every handler goes through this window's set, so the editor's save, step and delete act on
    // the rows this grid lists.
    editor->OnSave = [set](RRepair &r) { return set->SaveAndRefresh(r); };
    editor->OnPrior = [set](RRepair &r) { return set->PriorOf(r); };
    editor->OnNext = [set](RRepair &r) { return set->NextOf(r); };
    editor->OnDelete = [set](RRepair &r) { return set->DeleteAndRefresh(r); };
    // Browse comes before show, so the window first appears in browse mode.
    editor->Browse(current);
    editor->show();
}
