#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QDate>
#include <memory>
#include <vector>

// 固定资产增减变动表: for a period, by class or by using department, how 原值 and
// 累计折旧 went from the register at the end of the day before the period to
// the register at its last day (RegisterAsOf), and the net value at the end.
//
// Per group, in each block: 期初 + 本期增加 − 本期减少 + 变动增加 − 变动减少 = 期末.
// - 原值: 本期增加 the assets put into use (启用日期) in the period, at their
//   value of that day; 本期减少 those disposed of, at their value of that day;
//   变动 the confirmed changes of 原值 (up and down apart) and, by department,
//   the 原值 of assets moved in (增加) and out (减少).
// - 累计折旧 as the books hold it (TDepreciationBook): 本期增加 the depreciation
//   of the months ending in the period; 本期减少 the accumulated depreciation of
//   the assets disposed of (up to the month of the disposal, which is still
//   depreciated); 变动 what moves with an asset to another department: its
//   accumulated depreciation at the end of the month before the move, so the
//   month of a move is depreciated in the new department as it is posted.
//   A change of 原值 is prospective and moves no accumulated depreciation.
// - 减值准备 the same way: 本期增加 the impairments recorded in the period (and
//   the opening impairment of an asset taken over in it), 本期减少 the impairment
//   of the assets disposed of, 变动 what moves with an asset to another department
//   (its impairment of the day before the move). 期末账面价值 = 期末净值 − 期末减值准备.
// A change of class is not dated, so by class nothing moves between groups.
class TRollForward : public TZoClientDataSet {
    Q_OBJECT
public:
    enum class TBy { Class, Department };

    struct RBlock {
        TMoney Opening, Additions, Disposals, ChangesUp, ChangesDown, Closing;
        bool Reconciles() const;
        void Add(const RBlock &other);
    };
    struct RLine {
        QString Code, Name; // of the class or department; empty code: assets of none
        RBlock Value, Depreciation;
        RBlock Impairment{}; // 减值准备, moving as 累计折旧 does
        TMoney Net() const { return Value.Closing - Depreciation.Closing; }
        TMoney Carrying() const { return Net() - Impairment.Closing; } // 期末账面价值
    };

    explicit TRollForward(QObject *parent = nullptr);
    ~TRollForward() override;

    // Rebuilds the table for the days from `from` to `to`; raises EZoError for
    // an invalid or reversed range and for an asset whose depreciation cannot be computed.
    void Build(QDate from, QDate to, TBy by);
    // The groups in the order of their codes (assets of none last), and their sum.
    const std::vector<RLine> &Lines() const { return m_lines; }
    const RLine &Total() const { return m_total; }
    // The rows of the groups without the 合计 row that ends DataSet(): a printed
    // table sums them itself and carries the sums from page to page.
    TDataSet *GroupRows() const { return m_groupRows->DataSet(); }
    // "2026年1月1日至2026年3月31日, 按类别" for titles.
    QString Caption() const { return m_caption; }

    // The first and last day of the month, quarter (1-4) or year of `year`.
    static std::pair<QDate, QDate> Month(int year, int month);
    static std::pair<QDate, QDate> Quarter(int year, int quarter);
    static std::pair<QDate, QDate> Year(int year);

private:
    void load();

    std::vector<RLine> m_lines;
    RLine m_total;
    QString m_caption;
    std::unique_ptr<TZoClientDataSet> m_groupRows;
};
