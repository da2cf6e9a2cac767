#pragma once
#include "data/RecordSet.h"
#include <functional>

class TDepreciation;

// The month-end entry per cost centre: the monthly depreciation table summed
// by using department and class. Its totals are the monthly table's footer.
class TDepreciationSummary : public TZoClientDataSet {
    Q_OBJECT
public:
    explicit TDepreciationSummary(QObject *parent = nullptr);

    TField *DepartmentFld, *CatalogFld, *AmountFld, *OriginValueFld, *DepreciatedFld, *TotalDepreciationFld,
        *NetValueFld;

    // Rebuilds the rows from a built monthly table, ordered by department and class;
    // assets without a department or class are grouped under "(无)" and "(未分类)".
    void Summarize(const TDepreciation &monthly);
    // The same for the monthly table of a class and department built for the
    // summary alone: its rows are summed as they are read, in one forward pass,
    // and not kept. `monthly` holds the build's failures afterwards.
    void Summarize(TDepreciation &monthly, int year, int month, const QString &catalogCode, const QString &departmentCode);

private:
    // A value of the current row of the monthly table, by column.
    using TValueAt = std::function<QVariant(int column)>;
    // `readRows` hands every row of the monthly table to the function it is given.
    void summarize(const TDepreciation &monthly, const std::function<void(const std::function<void(const TValueAt &)> &)> &readRows);
};
