#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include <vector>

// 资产折旧、摊销及纳税调整明细表 for a year: the accounting book beside the tax
// book, by the tax categories of the minimum lives (and 其他 for the assets of
// classes without one), then the assets whose tax depreciation is accelerated
// (a shortened life or a faster method) and those deducted at once, each of
// those two rows a part of the category rows above it, and the 合计 of the
// category rows.
//
// Per asset held in the year: the year's depreciation is the accumulated
// depreciation at December's end less that at the end of the year before, as
// the books hold it (posted rows for closed months, continued from them
// after); 原值, 计税基础 (= 原值) and the accumulated figures are those at the
// year's end, empty for an asset disposed of during it. For accelerated and
// one-time assets, the general rule (straight line over the category's
// minimum life, the same residual value) gives 按一般规定计算的折旧额, and
// 加速折旧统计额 = 享受加速政策计算的折旧额 − that. 纳税调整金额 = 本年账载折旧 −
// 本年税收折旧 (positive: added to taxable income).
class TTaxDifference : public TZoClientDataSet {
    Q_OBJECT
public:
    struct RAmounts {
        TMoney Origin, BookYear, BookAccumulated;
        TMoney TaxBasis, TaxYear, AcceleratedTax, GeneralTax, TaxAccumulated;
        TMoney AcceleratedExcess() const { return AcceleratedTax - GeneralTax; }
        TMoney Adjustment() const { return BookYear - TaxYear; }
        void Add(const RAmounts &other);
    };
    struct RLine {
        QString Name;
        RAmounts Amounts;
    };

    explicit TTaxDifference(QObject *parent = nullptr);
    // Rebuilds the table of `year`; raises EZoError for a year out of range
    // and for an asset whose depreciation cannot be computed.
    void Build(int year);
    // The rows as shown: the categories, the accelerated and one-time rows, the 合计.
    const std::vector<RLine> &Lines() const { return m_lines; }
    const RLine &Total() const { return m_lines.back(); }
    // "2026年度" for titles.
    QString Caption() const { return m_caption; }

private:
    std::vector<RLine> m_lines;
    QString m_caption;
};
