#pragma once
#include "data/RecordSet.h"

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
};
