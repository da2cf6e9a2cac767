#pragma once
#include "reportengine/ReportDocument.h"

// Writes the report's data rows (first data header and every data band copy)
// to one worksheet; cells that read as numbers are stored as numbers. Raises
// EZoError when the file cannot be written.
namespace ReportXlsx {
void Save(const TRptDocument &document, const QString &path);
} // namespace ReportXlsx
