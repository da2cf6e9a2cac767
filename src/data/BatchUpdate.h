#pragma once
#include <QList>
#include <QString>
#include <functional>

class TDataSet;
class TField;

namespace BatchUpdate {
// Gives `field` the value `text` (converted by the field's kind, with the
// entry fields' messages, and refused outside the field's rule) in each of the data set's `rows` and calls
// `afterEach` with that record current. One unit of work: when a value does
// not convert or `afterEach` fails, the database rolls back, every record
// gets its old value again, and the error goes on to the caller.
void Apply(TDataSet &dataSet, TField *field, const QString &text, const QList<int> &rows, const std::function<void()> &afterEach);
} // namespace BatchUpdate
