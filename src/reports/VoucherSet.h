#pragma once
#include "data/RecordSet.h"
#include "ledger/Voucher.h"

// The lines of a month's vouchers as a table: the voucher window's grid, its
// printed template (data set "d") and the CSV of zokamo-cli voucher. The side a
// line does not use stays empty.
class TVoucherSet : public TZoClientDataSet {
    Q_OBJECT
public:
    static constexpr int ReportGroup = Voucher::ReportGroup;

    explicit TVoucherSet(QObject *parent = nullptr);
    TField *VoucherNoFld, *SummaryFld, *AccountCodeFld, *AccountNameFld, *DepartmentFld, *CatalogFld, *DebitFld, *CreditFld;

    // Replaces the rows with the month's vouchers of `kinds` (Voucher::Lines, which raises).
    void Build(RPeriod month, const QList<TVoucherKind> &kinds);
    void SetLines(const std::vector<RVoucherLine> &lines);
    TMoney TotalDebit() const { return m_debit; }
    TMoney TotalCredit() const { return m_credit; }

private:
    TMoney m_debit, m_credit;
};
