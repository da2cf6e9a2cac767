#pragma once
#include "reportengine/ReportDocument.h"
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QSpinBox;
class QScrollArea;

// The prepared pages of a report: page through, zoom, print, export to PDF, pictures and Excel.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(const TRptDocument &document, QWidget *parent = nullptr);
    int PageIndex() const { return m_page; }
    void ShowPage(int index);
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    void Print();
    // Prints the pages the printer's range names (all when it names none), as many copies as it asks
    // for when its driver does not make the copies itself.
    void PrintTo(QPrinter &printer);
    // Shows the next page text holding `text` (case ignored), after the one found last; false when none.
    bool FindNext(const QString &text);
    // Zooms so that a page fills the view's width, or so that a whole page shows.
    void FitWidth();
    void FitPage();
    // Exports; an empty path asks for one. Each returns false when the user
    // cancelled and raises EZoError when the file cannot be written.
    bool ExportPdf(QString path = QString());
    bool ExportImages(QString path = QString());
    bool ExportXlsx(QString path = QString());

private:
    void render();
    void showHelp();
    void paintPages(QPrinter &printer, QPainter &painter, qreal scale);
    bool exportTo(QString path, const QString &title, const QString &filter, const QString &suffix,
                  const std::function<void(const QString &)> &write);
    TRptDocument m_document;
    QLabel *m_pageView;
    QLabel *m_pageLabel;
    QScrollArea *m_scroll;
    QSpinBox *m_pageBox;
    QLineEdit *m_findBox;
    int m_foundPage = -1, m_foundShape = -1;
    int m_page = 0;
    double m_zoom = 1.0;
};
