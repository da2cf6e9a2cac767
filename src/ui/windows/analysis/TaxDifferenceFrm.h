#pragma once
#include "ledger/TaxBook.h"
#include "ui/windows/analysis/BookTableFrm.h"
#include <memory>

class QSpinBox;
class TTaxDifference;

// 资产折旧、摊销及纳税调整明细表 of a year: the accounting and the tax book side
// by side by tax category; printed through its report group, exported to a
// workbook from the grid's menu.
class TTaxDifferenceFrm : public TBookTableFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 22, ReportGroup = TaxBook::DifferenceReportGroup;

    explicit TTaxDifferenceFrm(QWidget *parent = nullptr);
    ~TTaxDifferenceFrm() override;

    void Print() override;
    TTaxDifference &Table() const { return *m_table; }

    QSpinBox *edtYear1;

protected:
    QString build() override; // the table of the chosen year

private:
    std::unique_ptr<TTaxDifference> m_table;
};
