#pragma once
#include "ui/framework/grid/TblFrm.h"
#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class TCollectedData;

// Stocktaking (固定资产盘点): the register's quantities beside the counts of
// collector files, the bar codes that match no asset (盘盈) and the held
// assets never counted (盘亏), each in its own tab.
class TRegulaterFrm : public TTblFrm {
    Q_OBJECT
public:
    // The list previews and designs the template with this Id (the grid's tag).
    static constexpr int ListReportId = 5, ListLayoutKey = 5;
    static constexpr int SurplusReportGroup = 12, MissingReportGroup = 13, SurplusLayoutKey = 15, MissingLayoutKey = 16;

    explicit TRegulaterFrm(QWidget *parent = nullptr);
    ~TRegulaterFrm() override;

    // 读入...: a file from the prompter, then its counts.
    void ReadClick();
    void ReadFile(const QString &path);
    // 更新: asks, then writes the counts.
    void UpdateClick();
    void Reset();

    TCollectedData &Data() const { return *m_data; }

    QPushButton *btnRead1, *btnUpdate1, *Button2;
    QCheckBox *cbDiscrepancy1;
    QTabWidget *Tabs1;
    TzoDBGrid *SurplusGrid1, *MissingGrid1;

private:
    void showCounts();
    // The list, the tabs' counts and the status after a reading (`lines` < 0: it stopped early).
    void showRead(int lines);
    void previewList(bool design);

    std::unique_ptr<TCollectedData> m_data;
};
