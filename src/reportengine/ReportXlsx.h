#pragma once
#include "reportengine/ReportDocument.h"

// Writes the report's rows to one worksheet: its title, the first data
// header (frozen), every data band copy and the summary (合计). Printed
// numbers, percentages and dates become typed cells in the format they were
// printed in; the columns are as wide as their texts. Raises EZoError when
// the file cannot be written.
namespace ReportXlsx {
void Save(const TRptDocument &document, const QString &path);
} // namespace ReportXlsx
