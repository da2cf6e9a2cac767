/*
 * Shows a prepared report one page at a time, as an image in a scroll area, with a toolbar for
 * paging, zoom, text search, printing and export. The dialog keeps its own copy of the document,
 * the current page index, the zoom and the place of the last search hit. Every page change, zoom
 * change or hit ends in render(), which redraws the image and brings the page box and label into
 * line. Print and PrintTo both draw through paintPages, and the three exports share exportTo,
 * which settles the file name before it calls the writer.
 */
#include "ui/reportdesigner/ReportPreview.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportPaper.h"
#include "reportengine/ReportXlsx.h"
#include "reports/ExportFolder.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/AFrm.h"
#include "ui/framework/forms/ScreenFit.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Pixels per inch of the on-screen page at zoom 1. Page sizes and shape rectangles are in
// millimetres, so one millimetre shows as 96 / 25.4, about 3.78 px.
constexpr double ScreenDpi = 96;
}

TReportPreview::TReportPreview(const TRptDocument &document, QWidget *parent) : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("预览"));
    resize(1000, 760);
    ScreenFit::Fit(this);
    // An empty document gets one blank page, so page index 0 is always valid and the page box's
    // range never becomes 1..0.
    if (m_document.Pages.isEmpty())
        m_document.Pages.append(TRptDocPage());
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    // The preview's commands end at the application's one boundary for errors.
    auto add = [&](const QString &name, const QString &text, std::function<void()> slot) {
        QAction *a = bar->addAction(text, this, Boundary::Guarded(slot));
        a->setObjectName(name);
        return a;
    };
    add(QStringLiteral("actPrint"), QStringLiteral("打印"), [this] { Print(); });
    add(QStringLiteral("actPdf"), QStringLiteral("导出PDF"), [this] { ExportPdf(); });
    add(QStringLiteral("actImage"), QStringLiteral("导出图片"), [this] { ExportImages(); });
    add(QStringLiteral("actXlsx"), QStringLiteral("导出Excel"), [this] { ExportXlsx(); });
    bar->addSeparator();
    // Each step multiplies or divides the zoom by 1.25, so from 1 two steps in give 1.5625;
    // SetZoom keeps the result between 0.25 and 4.
    add(QStringLiteral("actZoomIn"), QStringLiteral("放大"), [this] { SetZoom(m_zoom * 1.25); });
    add(QStringLiteral("actZoomOut"), QStringLiteral("缩小"), [this] { SetZoom(m_zoom / 1.25); });
    bar->addSeparator();
    add(QStringLiteral("actFirst"), QStringLiteral("首页"), [this] { ShowPage(0); });
    add(QStringLiteral("actPrior"), QStringLiteral("上页"), [this] { ShowPage(m_page - 1); });
    add(QStringLiteral("actNext"), QStringLiteral("下页"), [this] { ShowPage(m_page + 1); });
    add(QStringLiteral("actLast"), QStringLiteral("末页"), [this] { ShowPage(m_document.PageCount() - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("spnPage"));
    m_pageBox->setRange(1, m_document.PageCount());
    m_pageBox->setKeyboardTracking(false); // typing "12" does not stop at page 1
    // The box counts from 1 and pages from 0. render() sets the box back with its signals blocked,
    // so this lambda runs only for the user's own changes.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page - 1); });
    bar->addWidget(m_pageBox);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add(QStringLiteral("actFitWidth"), QStringLiteral("页宽"), [this] { FitWidth(); });
    add(QStringLiteral("actFitPage"), QStringLiteral("整页"), [this] { FitPage(); });
    bar->addSeparator();
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("edFind"));
    m_findBox->setPlaceholderText(QStringLiteral("查找文字"));
    m_findBox->setMaximumWidth(160);
    bar->addWidget(m_findBox);
    QAction *find = add(QStringLiteral("actFind"), QStringLiteral("查找下一个"), [this] {
        // The trimmed text is searched. An empty box does nothing, and a search with no hit
        // reports that nothing was found.
        if (!m_findBox->text().trimmed().isEmpty() && !FindNext(m_findBox->text().trimmed()))
            ShowInfo(QStringLiteral("没有找到\"%1\"。").arg(m_findBox->text().trimmed()));
    });
    find->setShortcuts({QKeySequence::FindNext, QKeySequence(Qt::Key_F3)});
    connect(m_findBox, &QLineEdit::returnPressed, find, &QAction::trigger);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showHelp(); });
    add(QStringLiteral("actClose"), QStringLiteral("关闭"), [this] { accept(); });

    // The label is created without a parent; the scroll area takes it over in setWidget below.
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
    // render() uses the page label, the page box and the view, so it can only run once all of them
    // exist.
    render();
}

void TReportPreview::ShowPage(int index)
{
    // With 5 pages, index -1 becomes 0 and index 7 becomes 4, so the prior and next actions are
    // harmless at either end.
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
    // The page is rendered at 96 dpi times the zoom, so at zoom 1.25 a 210 mm page is about 992 px
    // wide.
    QImage image = ReportPainter::PageImage(m_document.Pages[m_page], ScreenDpi * m_zoom);
    if (m_foundPage == m_page) { // the text found last, framed
        // Pixels per millimetre at this zoom. The hit's millimetre rectangle is scaled and grown
        // by 2 px on each side, so the frame does not cover the text.
        const double scale = ScreenDpi * m_zoom / 25.4;
        const QRectF r = m_document.Pages[m_page].Shapes[m_foundShape].Rect;
        QPainter p(&image);
        p.setPen(QPen(QColor(0xe0, 0x30, 0x30), 2));
        p.drawRect(QRectF(r.topLeft() * scale, r.size() * scale).adjusted(-2, -2, 2, 2));
    }
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->resize(image.size());
    m_pageLabel->setText(QStringLiteral(" 共%1页 ").arg(m_document.PageCount()));
    // Without the blocker, setValue would fire valueChanged and call ShowPage and render again.
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(m_page + 1);
}

bool TReportPreview::FindNext(const QString &text)
{
    // From the shape after the last one found, through the last page and round again from the first.
    const int pages = m_document.PageCount();
    // The first search starts at the first shape of the shown page. Later searches continue after
    // the last hit, even when another page is shown now.
    int page = m_foundPage >= 0 ? m_foundPage : m_page;
    int shape = m_foundPage >= 0 ? m_foundShape + 1 : 0;
    // There are pages + 1 passes, and the last one comes back to the starting page, so the shapes
    // before the start point are searched too. With 3 pages and a start on page 1, the passes
    // visit 1, 2, 0 and 1 again.
    for (int visited = 0; visited <= pages; ++visited) {
        const QList<TRptShape> &shapes = m_document.Pages[page].Shapes;
        for (; shape < shapes.size(); ++shape)
            if (shapes[shape].ShapeKind == TRptShape::Text && shapes[shape].Lines.join(u' ').contains(text, Qt::CaseInsensitive)) {
                m_foundPage = page;
                m_foundShape = shape;
                ShowPage(page);
                return true;
            }
        page = (page + 1) % pages;
        shape = 0;
    }
    return false;
}

void TReportPreview::FitWidth()
{
    const TRptDocPage &page = m_document.Pages[m_page];
    // The room is the viewport's width less the frame on both sides. A 900 px room and a 210 mm
    // page (about 794 px at zoom 1) give a zoom of about 1.13.
    const int room = m_scroll->viewport()->width() - 2 * m_scroll->frameWidth();
    SetZoom(room / (page.Width * ScreenDpi / 25.4));
}

void TReportPreview::FitPage()
{
    const TRptDocPage &page = m_document.Pages[m_page];
    const QSize room = m_scroll->maximumViewportSize();
    // The smaller ratio wins, so both sides fit. A 900×700 room and a 210×297 mm page give 1.13
    // and 0.62, so the zoom becomes 0.62.
    SetZoom(qMin(room.width() / (page.Width * ScreenDpi / 25.4), room.height() / (page.Height * ScreenDpi / 25.4)));
}

void TReportPreview::showHelp() { TaFrm::OpenTopicPage(TaFrm::TopicPage(QStringLiteral("ReportPreview"))); }

void TReportPreview::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TRptDocPage &first = m_document.Pages.first();
    // The paper is chosen after the printer is picked, from the first page's size and the sizes
    // that printer supports, and every page uses it.
    const TRptPaperChoice paper = ReportPaper::Choose(first.Width, first.Height, QPrinterInfo(printer).supportedPageSizes());
    printer.setPageSize(paper.Size);
    printer.setPageOrientation(paper.Orientation);
    // Full-page mode puts the painter's origin at the paper's corner instead of the printable
    // area's.
    printer.setFullPage(true);
    QPainter painter(&printer);
    paintPages(printer, painter, paper.Scale);
    // The painter is ended, which finishes the job, before any note from the paper choice is
    // shown.
    painter.end();
    if (!paper.Note.isEmpty())
        ShowInfo(paper.Note);
}

void TReportPreview::PrintTo(QPrinter &printer)
{
    QPainter painter;
    // The printer is used with the settings the caller gave it, at scale 1.
    if (!painter.begin(&printer))
        throw EZoError(QStringLiteral("无法开始打印。"));
    paintPages(printer, painter, 1.0);
}

void TReportPreview::paintPages(QPrinter &printer, QPainter &painter, qreal scale)
{
    // Page numbers in the printer's range start at 1, and 0 means no range. With 4 pages and a
    // range of 3 to 9, from is 2 and to is 4, so pages 3 and 4 print.
    const int from = printer.fromPage() > 0 ? qMin(printer.fromPage(), m_document.PageCount()) - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), m_document.PageCount()) : m_document.PageCount();
    // When the driver makes copies itself, the pages are painted once. Otherwise the whole range
    // is repeated copyCount times, and at least once.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    bool first = true;
    for (int copy = 0; copy < copies; ++copy)
        for (int i = from; i < to; ++i) {
            // A new sheet starts before every page except the very first, and this holds across
            // copies as well.
            if (!first)
                printer.newPage();
            first = false;
            painter.save();
            painter.scale(scale, scale);
            ReportPainter::PaintPage(painter, m_document.Pages[i], printer.resolution());
            painter.restore();
        }
}

// Asks for the file when `path` is empty, offering the report's name in the
// folder chosen last (which it remembers); false when the user cancelled.
bool TReportPreview::exportTo(QString path, const QString &title, const QString &filter, const QString &suffix,
                              const std::function<void(const QString &)> &write)
{
    if (path.isEmpty()) {
        // The first non-blank first cell of a report-title row names the suggested file; without
        // such a row the window title does.
        QString title = windowTitle(); // the report's own title when it prints one
        for (const TRptDataRow &row : m_document.DataRows)
            if (row.Kind == TRptBandKind::ReportTitle && !row.Cells.value(0).trimmed().isEmpty()) {
                title = row.Cells.first().trimmed();
                break;
            }
        const QString name = ExportFolder::FileNameOf(title) + u'.' + suffix;
        path = Prompter().FileName(true, title, filter, ExportFolder::SuggestedPath(name));
        if (path.isEmpty())
            return false;
        // A name typed without an extension gets the format's own, so "sales" becomes "sales.pdf".
        if (QFileInfo(path).suffix().isEmpty())
            path += u'.' + suffix;
        // Only a folder the user chose is remembered. A path passed in by the caller is written
        // without asking and without remembering it.
        ExportFolder::RememberChosen(path);
    }
    // Any exception from write passes to the caller unchanged.
    write(path);
    return true;
}

bool TReportPreview::ExportPdf(QString path)
{
    return exportTo(path, QStringLiteral("导出PDF"), QStringLiteral("PDF文件 (*.pdf)"), QStringLiteral("pdf"),
                    [this](const QString &file) { ReportPainter::SavePdf(m_document, file); });
}

bool TReportPreview::ExportImages(QString path)
{
    return exportTo(path, QStringLiteral("导出图片"), QStringLiteral("PNG图片 (*.png);;JPEG图片 (*.jpg)"), QStringLiteral("png"),
                    [this](const QString &file) { ReportPainter::SaveImages(m_document, file, 150); });
}

bool TReportPreview::ExportXlsx(QString path)
{
    return exportTo(path, QStringLiteral("导出Excel"), QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"),
                    [this](const QString &file) { ReportXlsx::Save(m_document, file); });
}
