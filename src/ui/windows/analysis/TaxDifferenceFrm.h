#pragma once
#include "ledger/TaxBook.h"
#include "ui/framework/forms/WinFrm.h"
#include <memory>

class QPushButton;
class QSpinBox;
class TTaxDifference;
class TTitle1Fra;
class TzoDBGrid;

// 资产折旧、摊销及纳税调整明细表 of a year: the accounting and the tax book side
// by side by tax category; printed through its report group, exported to a
// workbook from the grid's menu.
class TTaxDifferenceFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 22, ReportGroup = TaxBook::DifferenceReportGroup;

    explicit TTaxDifferenceFrm(QWidget *parent = nullptr);
    ~TTaxDifferenceFrm() override;

    // Builds the table of the chosen year (打开).
    void Open();
    void Print();
    TTaxDifference &Table() const { return *m_table; }

    TTitle1Fra *Title1;
    QSpinBox *edtYear1;
    QPushButton *btnOpen1, *Button2;
    TzoDBGrid *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TTaxDifference> m_table;
};
