#pragma once
#include "ledger/Voucher.h"
#include "ui/framework/forms/WinFrm.h"
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TKamoDBGrid;
class TTitle1Fra;
class TVoucherSet;

// 记账凭证: the journal lines of a month's vouchers (one kind or all), in a
// grid with the 合计 of both sides and the amount in capitals; printed
// through the voucher's report group and exported as the grid exports.
class TVoucherFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 20;

    explicit TVoucherFrm(QWidget *parent = nullptr);
    ~TVoucherFrm() override;

    RPeriod Month() const;
    void SetMonth(RPeriod month);
    // The kinds chosen: one, or all four.
    QList<TVoucherKind> Kinds() const;
    // 生成: reads the lines of the month and kinds chosen (raises, keeping the rows shown, when refused).
    void Build();
    void Print();

    TVoucherSet &Lines() const { return *m_lines; }

    TTitle1Fra *Title1;
    QSpinBox *spnYear1, *spnMonth1;
    QComboBox *cmbKind1;
    QPushButton *btnBuild1, *btnPrint1, *btnExport1;
    QLabel *lblTotal1;
    TKamoDBGrid *DBGrid1;

private:
    std::unique_ptr<TVoucherSet> m_lines;
    RPeriod m_built;
};
