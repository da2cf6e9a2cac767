#pragma once
#include "reportengine/ReportDocument.h"
#include <QImage>
#include <QStringList>

class QPainter;

// Draws the laid-out document on any paint device: the preview, a printer,
// a PDF writer or a picture. `dpi` is the device's resolution; positions in
// millimetres become device units with it.
namespace ReportPainter {
void PaintPage(QPainter &painter, const TRptDocPage &page, double dpi);
// One page as a picture on white paper.
QImage PageImage(const TRptDocPage &page, double dpi);
// Writes the document as PDF (fonts embedded). Raises EZoError when the file cannot be written.
void SavePdf(const TRptDocument &document, const QString &path);
// Writes every page as a picture (format from the suffix: png, jpg). With
// several pages, or always with `numbered`, the files are numbered: "list.png"
// gives list_1.png, list_2.png.
// Returns the files written; raises EZoError when one cannot be written.
QStringList SaveImages(const TRptDocument &document, const QString &path, double dpi = 150, bool numbered = false);
} // namespace ReportPainter
