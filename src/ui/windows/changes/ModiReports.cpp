/*
 * The change report window. It adds a date range, reason, staff and remark fields to the shared
 * search panel and binds the grid to its modification set. Each search turns the panel into an
 * RModificationWhere.
 */
#include "ui/windows/changes/ModiReports.h"
#include "app/KeyValue.h"
#include "ledger/Modification.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/FormFields.h"

using namespace Qt::StringLiterals;

namespace {
// The report group passed to the base for printing; the layout key below is for the grid.
constexpr int ChangeReportGroup = 9;
constexpr int ChangeReportLayout = 10;
} // namespace

TModiReportsFrm::TModiReportsFrm(QWidget *parent) : TLedgerReportFrm(ChangeReportGroup, parent), m_set(std::make_unique<TModificationSet>())
{
    setObjectName(u"ModiReportsFrm"_s);
    QGridLayout *g = SearchGrid();
    dtpModiDate1 = AddDateField(0, 3, "dtpModiDate1", u"变更日期"_s);
    dtpModiDate2 = AddDateField(0, 5, "dtpModiDate2", u"至"_s);
    edtModiReason1 = AddGridField<TEdit>(g, 1, 0, "edtModiReason1", u"变更原因"_s);
    edtHandman1 = AddGridField<TComboBox>(g, 1, 3, "edtHandman1", u"申请人"_s);
    edtSanctionman1 = AddGridField<TComboBox>(g, 1, 5, "edtSanctionman1", u"批准人"_s);
    edtNote1 = AddGridField<TEdit>(g, 2, 0, "edtNote1", u"备注"_s);
    for (TComboBox *staff : {edtHandman1, edtSanctionman1}) {
        staff->setEditable(true);
        staff->LoadPickList(kPickStaff);
    }
    // The list is attached before ResetClick clears the panel; no search runs at construction.
    AttachList(*m_set, ChangeReportLayout);
    ResetClick();
}

TModiReportsFrm::~TModiReportsFrm() = default;

void TModiReportsFrm::SearchClick()
{
    RModificationWhere w;
    w.Code = edtAssetCode1->text();
    // Both the typed code and the picked asset's id go into the condition; the id is 0 once the
    // code no longer matches.
    w.AssetId = PickedAssetId();
    // An unchecked picker gives nullopt, leaving that end of the date range open.
    w.ModifyDateFrom = CheckedDate(dtpModiDate1);
    w.ModifyDateTo = CheckedDate(dtpModiDate2);
    w.ModifyReason = edtModiReason1->text();
    w.Handman = edtHandman1->currentText();
    w.Sanctionman = edtSanctionman1->currentText();
    w.Remark = edtNote1->text();
    m_set->Search(w);
}

void TModiReportsFrm::ResetClick()
{
    for (TzoDateTimePicker *p : {dtpModiDate1, dtpModiDate2})
        p->SetChecked(false);
    edtModiReason1->clear();
    edtHandman1->setCurrentText(QString());
    edtSanctionman1->setCurrentText(QString());
    edtNote1->clear();
    edtAssetCode1->Clear();
}
