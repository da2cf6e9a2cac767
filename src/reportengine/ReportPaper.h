#pragma once
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

// Which of a printer's papers a report's page goes on. The report's own size
// when the printer has it (or takes any size, as a PDF printer does); else
// the printer's nearest size, with the page scaled down to fit when it is
// smaller, and a note for the user saying so.
struct TRptPaperChoice {
    QPageSize Size;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double Scale = 1;
    QString Note; // empty when the report's own paper is used
};

namespace ReportPaper {
// `widthMm` x `heightMm`: the report's sheet as laid out (wider than tall when landscape).
TRptPaperChoice Choose(double widthMm, double heightMm, const QList<QPageSize> &supported);
} // namespace ReportPaper
