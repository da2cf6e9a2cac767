/*
 * Declares the change report window, which owns its modification set and exposes it through
 * Changes.
 */
#pragma once
#include "ui/windows/changes/LedgerReport.h"
#include <memory>

class TComboBox;
class TModificationSet;

// The change report (资产变更报表): the changes that match the search panel.
class TModiReportsFrm : public TLedgerReportFrm {
    Q_OBJECT
public:
    explicit TModiReportsFrm(QWidget *parent = nullptr);
    ~TModiReportsFrm() override;

    void SearchClick() override;
    void ResetClick() override;
    TModificationSet &Changes() const { return *m_set; }

    TzoDateTimePicker *dtpModiDate1, *dtpModiDate2;
    TEdit *edtModiReason1, *edtNote1;
    TComboBox *edtHandman1, *edtSanctionman1;

private:
    // Owned here; the base keeps only the pointer given to AttachList.
    std::unique_ptr<TModificationSet> m_set;
};
