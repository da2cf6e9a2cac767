#include "ui/reportdesigner/ReportPreview.h"
#include "app/Prompter.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportPaper.h"
#include "reportengine/ReportXlsx.h"
#include "ui/framework/application/ZoApplication.h"
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr double ScreenDpi = 96;
}

TReportPreview::TReportPreview(const TRptDocument &document, QWidget *parent)
    : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("预览"));
    resize(1000, 760);
    if (m_document.Pages.isEmpty())
        m_document.Pages.append(TRptDocPage());
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    // The preview's commands end at the application's one boundary for errors.
    auto add = [&](const QString &name, const QString &text, std::function<void()> slot) {
        QAction *a = bar->addAction(text, this, [slot] { TZoApplication::Guard(slot); });
        a->setObjectName(name);
        return a;
    };
    add(QStringLiteral("actPrint"), QStringLiteral("打印"), [this] { Print(); });
    add(QStringLiteral("actPdf"), QStringLiteral("导出PDF"), [this] { ExportPdf(); });
    add(QStringLiteral("actImage"), QStringLiteral("导出图片"), [this] { ExportImages(); });
    add(QStringLiteral("actXlsx"), QStringLiteral("导出Excel"), [this] { ExportXlsx(); });
    bar->addSeparator();
    add(QStringLiteral("actZoomIn"), QStringLiteral("放大"), [this] { SetZoom(m_zoom * 1.25); });
    add(QStringLiteral("actZoomOut"), QStringLiteral("缩小"), [this] { SetZoom(m_zoom / 1.25); });
    bar->addSeparator();
    add(QStringLiteral("actFirst"), QStringLiteral("首页"), [this] { ShowPage(0); });
    add(QStringLiteral("actPrior"), QStringLiteral("上页"), [this] { ShowPage(m_page - 1); });
    add(QStringLiteral("actNext"), QStringLiteral("下页"), [this] { ShowPage(m_page + 1); });
    add(QStringLiteral("actLast"), QStringLiteral("末页"), [this] { ShowPage(m_document.PageCount() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("actClose"), QStringLiteral("关闭"), [this] { accept(); });

    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("PageView"));
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageView);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    render();
}

void TReportPreview::ShowPage(int index)
{
    m_page = qBound(0, index, m_document.PageCount() - 1);
    render();
}

void TReportPreview::SetZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    render();
}

void TReportPreview::render()
{
    const QImage image = ReportPainter::PageImage(m_document.Pages[m_page], ScreenDpi * m_zoom);
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->resize(image.size());
    m_pageLabel->setText(QStringLiteral(" 第%1页 共%2页 ").arg(m_page + 1).arg(m_document.PageCount()));
}

void TReportPreview::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TRptDocPage &first = m_document.Pages.first();
    const TRptPaperChoice paper = ReportPaper::Choose(first.Width, first.Height, QPrinterInfo(printer).supportedPageSizes());
    printer.setPageSize(paper.Size);
    printer.setPageOrientation(paper.Orientation);
    printer.setFullPage(true);
    QPainter painter(&printer);
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), m_document.PageCount()) : m_document.PageCount();
    for (int i = from; i < to; ++i) {
        if (i > from)
            printer.newPage();
        painter.save();
        painter.scale(paper.Scale, paper.Scale);
        ReportPainter::PaintPage(painter, m_document.Pages[i], printer.resolution());
        painter.restore();
    }
    painter.end();
    if (!paper.Note.isEmpty())
        ShowInfo(paper.Note);
}

// Asks for the file when `path` is empty; false when the user cancelled.
static bool exportTo(QString path, const QString &title, const QString &filter, const std::function<void(const QString &)> &write)
{
    if (path.isEmpty())
        path = Prompter().FileName(true, title, filter, QString());
    if (path.isEmpty())
        return false;
    write(path);
    return true;
}

bool TReportPreview::ExportPdf(QString path)
{
    return exportTo(path, QStringLiteral("导出PDF"), QStringLiteral("PDF文件 (*.pdf)"),
                    [this](const QString &file) { ReportPainter::SavePdf(m_document, file); });
}

bool TReportPreview::ExportImages(QString path)
{
    return exportTo(path, QStringLiteral("导出图片"), QStringLiteral("PNG图片 (*.png);;JPEG图片 (*.jpg)"),
                    [this](const QString &file) { ReportPainter::SaveImages(m_document, file, 150); });
}

bool TReportPreview::ExportXlsx(QString path)
{
    return exportTo(path, QStringLiteral("导出Excel"), QStringLiteral("Excel文件 (*.xlsx)"),
                    [this](const QString &file) { ReportXlsx::Save(m_document, file); });
}
