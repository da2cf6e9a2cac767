#pragma once
#include "data/DataSet.h"

// The visible fields of a data set as CSV (RFC 4180, UTF-8): the labels as
// header, money with two decimals, dates as yyyy-mm-dd.
namespace Csv {
QString FromDataSet(const TDataSet &dataSet);
// The two halves, for a table written a page at a time: the header line once,
// then the rows of each page.
QString Header(const TDataSet &dataSet);
QString Rows(const TDataSet &dataSet);
} // namespace Csv
