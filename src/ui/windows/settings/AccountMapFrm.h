#pragma once
#include "ledger/AccountMap.h"
#include "ui/framework/forms/ADlgFrm.h"

class QTabWidget;
class QTableWidget;

// 会计科目对照: the accounts the vouchers use, a grid per mapping: each
// department's depreciation expense account (the first row is the default for
// departments without one), and the account of each 增加方式 and 减少方式 (the
// pick lists' values, the ways mapped before, and 其他 for the rest). A row left
// without an account falls back as the vouchers say. OK saves all three in one
// transaction and stays open, with the message, when the ledger refuses them.
class TAccountMapFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TAccountMapFrm(QWidget *parent = nullptr);
    // The mappings as entered.
    RAccountMap Map() const;

    QTabWidget *PageControl1;
    QTableWidget *grdDepartments1, *grdAddKinds1, *grdReduceWays1;

protected:
    bool CheckInput() override;

private:
    void fillDepartments(const RAccountMap &map);
    void fillWays(QTableWidget *grid, TWayKind kind, const RAccountMap &map);
    QList<int> m_deptIds; // the department of each row of grdDepartments1
};
