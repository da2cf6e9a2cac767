/*
 * Writes one converted value into one field across chosen rows as a single step. The text is
 * converted and checked once, then each row is made current, set and posted in turn, with
 * afterEach run on it. The loop runs inside a transaction whenever the application connection is
 * open. On any exception the old values are written back and the cursor restored before the error
 * is rethrown. asInput turns a cached money value back into the text form that SetValueAt takes.
 */
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ValueText.h"
#include <optional>

namespace BatchUpdate {

namespace {
// A cached value in the form SetValueAt takes (money is cached scaled by 10000).
QVariant asInput(const TField *field, const QVariant &cached)
{
    // Only non-null Currency values need converting; every other value, and an empty or null one,
    // is passed back as it is.
    if (field->Kind() != TFieldKind::Currency || !cached.isValid() || cached.isNull())
        return cached;
    return TMoney::FromCached(cached).ToText();
}
} // namespace

void Apply(TDataSet &dataSet, TField *field, const QString &text, const QList<int> &rows, const std::function<void()> &afterEach)
{
    // Conversion and the rule check happen before any row or transaction is touched, so a refused
    // text leaves everything as it was.
    const QVariant value = ValueText::ToFieldValue(field->Kind(), text);
    FieldRules::Require(field->FieldName(), value, field->DisplayLabel());
    const int remembered = dataSet.RecNo();
    // Holds only the rows already reached, so the restore after a failure rewrites exactly the
    // values that were overwritten.
    QList<QPair<int, QVariant>> before;
    // The batch procedure writes through the application's connection, when there is one.
    std::optional<TTransaction> transaction;
    // With no open connection the batch changes only the data set, and there is no transaction to
    // commit.
    if (AppDatabase().Connected())
        transaction.emplace(AppDatabase());
    try {
        for (int row : rows) {
            // The old value is taken before the cursor moves and the value is set, so a failure in
            // SetValue, Post or afterEach still finds it listed.
            before.append({row, dataSet.ValueAt(row, field->Index())});
            dataSet.SetRecNo(row);
            field->SetValue(value);
            dataSet.Post();
            if (afterEach)
                afterEach();
        }
        if (transaction)
            transaction->Commit();
    } catch (...) {
        // The transaction is left uncommitted on this path; the values are restored in the order
        // they were changed.
        for (const auto &[row, old] : before)
            dataSet.SetValueAt(row, field->Index(), asInput(field, old));
        // The cursor goes back to the remembered record on both the failure path and the success
        // path.
        dataSet.SetRecNo(remembered);
        throw;
    }
    dataSet.SetRecNo(remembered);
}

} // namespace BatchUpdate
