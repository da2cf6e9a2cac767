#pragma once
#include "data/RecordSet.h"
#include <QHash>
#include <functional>
#include <vector>

class TDepreciation;

// The month-end entry per cost centre: the monthly depreciation table summed
// by using department and class, with a subtotal for every department level
// (a department's subtotal includes its sub-departments) and a grand total;
// the grand total equals the monthly table's footer. 数量 counts units.
class TDepreciationSummary : public TZoClientDataSet {
    Q_OBJECT
public:
    enum TRowKind { Detail = 0, Subtotal = 1, Total = 2 };

    explicit TDepreciationSummary(QObject *parent = nullptr);

    TField *DepartmentFld, *CatalogFld, *AmountFld, *OriginValueFld, *DepreciatedFld, *TotalDepreciationFld, *NetValueFld;
    TField *DepartmentCodeFld, *RowKindFld; // hidden: the department's code, and a TRowKind

    // Rebuilds the rows from a built monthly table: the departments in the
    // order of their tree, each with its own classes in pinyin order, then its
    // sub-departments, then its subtotal; the names indented two blanks per
    // level below the first. Assets without a department or class are grouped
    // under "(无)" (first) and "(未分类)".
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
    // The sums of one department and class, or of a department's subtree.
    struct RGroup {
        QString DepartmentCode, Department, Catalog;
        qint64 Units = 0;
        TMoney Origin, Depreciated, Total, Net;
        void Add(const RGroup &other);
    };
    // One asset row of the monthly table into its group.
    void add(const QString &departmentCode, const QString &department, const QString &catalog, const QVariant &quantity, TMoney origin,
             TMoney depreciated, TMoney total, TMoney net);
    // The groups as rows, with the subtotals and the total.
    void loadGroups();

    std::vector<RGroup> m_groups;
    QHash<QString, size_t> m_index;
};
