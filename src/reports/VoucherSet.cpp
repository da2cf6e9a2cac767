/*
 * Fills the voucher table. The constructor declares eight display fields and creates the empty
 * data set. Build fetches a month's voucher lines for the given kinds and hands them to SetLines,
 * which rebuilds every row and both totals in one pass. SetLines relies on the fields already
 * existing, since it places each value by its field's index.
 */
#include "reports/VoucherSet.h"
#include "data/Database.h"

using namespace Qt::StringLiterals;

TVoucherSet::TVoucherSet(QObject *parent) : TZoClientDataSet(parent)
{
    VoucherNoFld = AddFieldDef(TFieldKind::WideString, u"VoucherNo"_s, 20, true, u"凭证号"_s);
    SummaryFld = AddFieldDef(TFieldKind::WideString, u"Summary"_s, 100, true, u"摘要"_s);
    AccountCodeFld = AddFieldDef(TFieldKind::WideString, u"AccountCode"_s, 20, true, u"科目编码"_s);
    AccountNameFld = AddFieldDef(TFieldKind::WideString, u"AccountName"_s, 50, true, u"科目名称"_s);
    DepartmentFld = AddFieldDef(TFieldKind::WideString, u"Department"_s, 50, true, u"部门"_s);
    CatalogFld = AddFieldDef(TFieldKind::WideString, u"Catalog"_s, 250, true, u"类别"_s);
    DebitFld = AddFieldDef(TFieldKind::Currency, u"Debit"_s, 0, true, u"借方金额"_s);
    CreditFld = AddFieldDef(TFieldKind::Currency, u"Credit"_s, 0, true, u"贷方金额"_s);
    SummaryFld->SetDisplayWidth(170);
    AccountNameFld->SetDisplayWidth(130);
    CatalogFld->SetDisplayWidth(100);
    for (TField *f : {DebitFld, CreditFld}) {
        f->SetDisplayWidth(110);
        f->SetDisplayFormat(u",0.00"_s);
    }
    CreateDataSet();
}

void TVoucherSet::Build(RPeriod month, const QList<TVoucherKind> &kinds) { SetLines(Voucher::Lines(AppDatabase(), month, kinds)); }

void TVoucherSet::SetLines(const std::vector<RVoucherLine> &lines)
{
    // The totals restart from zero, so a second Build does not add to the first.
    m_debit = m_credit = {};
    std::vector<TDataSet::Row> rows;
    rows.reserve(lines.size());
    // Rows are positional vectors sized to the field count, so each value goes to its own field's
    // index rather than to a fixed slot.
    const auto at = [](TField *f) { return size_t(f->Index()); };
    for (const RVoucherLine &l : lines) {
        TDataSet::Row row(size_t(DataSet()->FieldCount()));
        row[at(VoucherNoFld)] = l.VoucherNo;
        row[at(SummaryFld)] = l.Summary;
        row[at(AccountCodeFld)] = l.AccountCode;
        row[at(AccountNameFld)] = l.AccountName;
        row[at(DepartmentFld)] = l.Department;
        row[at(CatalogFld)] = l.Catalog;
        // A zero side stays unset, so the grid shows an empty cell for it; adding it to the totals
        // changes nothing.
        if (!l.Debit.IsZero())
            row[at(DebitFld)] = l.Debit.ToCached();
        if (!l.Credit.IsZero())
            row[at(CreditFld)] = l.Credit.ToCached();
        m_debit += l.Debit;
        m_credit += l.Credit;
        rows.push_back(std::move(row));
    }
    DataSet()->LoadRows(std::move(rows));
    // An empty table has no first record to move to.
    if (!DataSet()->IsEmpty())
        DataSet()->First();
}
