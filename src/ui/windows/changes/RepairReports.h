#pragma once
#include "ui/windows/changes/LedgerReport.h"
#include <memory>

class TComboBox;
class TRepairSet;

// The repair report (资产维修报表): the repairs that match the search panel;
// a row opens in the repair editor, whose saves and deletes the list follows.
class TRepairReportsFrm : public TLedgerReportFrm {
    Q_OBJECT
public:
    explicit TRepairReportsFrm(QWidget *parent = nullptr);
    ~TRepairReportsFrm() override;

    void SearchClick() override;
    void ResetClick() override;
    void OpenClick();
    TRepairSet &Repairs() const { return *m_set; }

    TzoDateTimePicker *dtpSendDate1, *dtpSendDate2, *dtpRepairDate1, *dtpRepairDate2;
    TEdit *edtFund1, *edtFund2, *edtKeywords1;
    TComboBox *edtHandman1, *edtSanctionman1;

private:
    std::unique_ptr<TRepairSet> m_set;
};
