/*
 * Shows a composition report: assets within a range are summed per value of a chosen dimension.
 * The result appears either as a grid with footer totals or as a pie of net values. The range is
 * an RAssetWhere set through the finder and is only described until 确定 runs the summary with the
 * selected dimension's field name. The pie is then rebuilt from the summed rows. The display type
 * box switches the stacked page, and the chart can be saved as PNG or PDF through
 * OutputFile::Place.
 */
#include "ui/windows/analysis/AssetsSum.h"
#include "app/Prompter.h"
#include "data/OutputFile.h"
#include "ledger/Asset.h"
#include "reports/AssetSum.h"
#include "reports/PrintMenu.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/main/Finder.h"
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAssetsSumFrm::TAssetsSumFrm(QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), edtRange1(new QLineEdit(this)), btnRange1(new QPushButton(u"..."_s, this)),
      cmbItem1(new QComboBox(this)), cmbShowType1(new QComboBox(this)), btnOk1(new QPushButton(u"确定"_s, this)),
      Button2(new QPushButton(u"功能 ▼"_s, this)), btnSaveChart1(new QPushButton(u"保存图表..."_s, this)), Pages1(new QStackedWidget(this)),
      DBGrid1(new TKamoDBGrid(this)), Chart1(new QChartView(this)), m_sum(std::make_unique<TCustomAssetSumset>())
{
    setObjectName(u"AssetsSumFrm"_s);
    setWindowTitle(u"报表"_s);
    resize(900, 600);
    Title1->LblTitle1->setText(u"资产构成分析"_s);
    for (auto [w, name] : {std::pair<QWidget *, const char *>{edtRange1, "edtRange1"},
                           {btnRange1, "btnRange1"},
                           {cmbItem1, "cmbItem1"},
                           {cmbShowType1, "cmbShowType1"},
                           {btnOk1, "btnOk1"},
                           {Button2, "Button2"},
                           {btnSaveChart1, "btnSaveChart1"},
                           {DBGrid1, "DBGrid1"},
                           {Chart1, "Chart1"}})
        w->setObjectName(QLatin1StringView(name));
    edtRange1->setReadOnly(true);
    edtRange1->setMinimumWidth(220);
    btnRange1->setFixedWidth(28);
    // Each dimension's label is shown and its field name kept as item data; Summarize passes that
    // name to the summed set.
    for (const RSumDimension &d : TCustomAssetSumset::Dimensions())
        cmbItem1->addItem(d.Label, d.FieldName);
    cmbShowType1->addItems({u"表格式"_s, u"图例示"_s});

    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(new QLabel(u"统计范围"_s, this));
    band->addWidget(edtRange1);
    band->addWidget(btnRange1);
    band->addWidget(new QLabel(u"统计项目"_s, this));
    band->addWidget(cmbItem1);
    band->addWidget(new QLabel(u"显示类型"_s, this));
    band->addWidget(cmbShowType1);
    band->addWidget(btnOk1);
    band->addWidget(Button2);
    band->addWidget(btnSaveChart1);
    band->addStretch(1);
    Pages1->addWidget(DBGrid1);
    Pages1->addWidget(Chart1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(Pages1, 1);

    DBGrid1->SetDataSet(m_sum->DataSet());
    DBGrid1->SetLayoutId(LayoutKey);
    // Footer totals cover the amount, the three value columns and both percentage columns.
    for (TField *f : {m_sum->AmountFld, m_sum->OriginValueFld, m_sum->EndValueFld, m_sum->NetValueFld, m_sum->OriginValuePercentFld,
                      m_sum->NetValuePercentFld})
        DBGrid1->SetFooterSum(f);
    DBGrid1->SetFooterVisible(true);
    DBGrid1->PopupMenuZo()->AddItem(u"-"_s, false, {});
    // 打印 in the grid's popup menu prints the summed data set.
    DBGrid1->PopupMenuZo()->AddItem(u"打印..."_s, false, [this] { Print(); });

    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The series belongs to the chart, which the view takes over; fillChart refills this one
    // series.
    m_series = new QPieSeries(chart);
    chart->addSeries(m_series);
    Chart1->setChart(chart);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setInteractive(false);

    ClearWhere(m_where);
    m_where.Reduced = false; // the assets still held
    // The range box starts with the description of the default range.
    edtRange1->setText(DescribeWhere(m_where));

    connect(btnRange1, &QPushButton::clicked, this, &TAssetsSumFrm::openFinder);
    Boundary::Connect(btnOk1, &QPushButton::clicked, this, [this] { Summarize(); });
    // Index 1 (图例示) shows the chart page and index 0 shows the grid.
    connect(cmbShowType1, &QComboBox::currentIndexChanged, this, [this](int index) { ShowChart(index == 1); });
    connect(Button2, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button2); });
    Boundary::Connect(btnSaveChart1, &QPushButton::clicked, this, [this] { saveChartAs(); });
}

// The grid is a child widget and outlives this body, while m_sum is destroyed just after it. The
// grid is therefore detached from the summed data set first.
TAssetsSumFrm::~TAssetsSumFrm() { DBGrid1->SetDataSet(nullptr); }

bool TAssetsSumFrm::SetWhere(const RAssetWhere &where)
{
    // Only stores and describes the range; nothing is summed until 确定. Returns true so it can
    // serve as the finder's callback.
    m_where = where;
    edtRange1->setText(DescribeWhere(m_where));
    return true;
}

void TAssetsSumFrm::openFinder()
{
    TFinderFrm finder([this](const RAssetWhere &where) { return SetWhere(where); }, this);
    finder.exec();
}

void TAssetsSumFrm::Summarize()
{
    setCursor(Qt::WaitCursor);
    // The guard restores the cursor even if Summarize throws.
    const auto restore = qScopeGuard([this] { unsetCursor(); });
    m_sum->Summarize(m_where, cmbItem1->currentData().toString());
    fillChart(cmbItem1->currentText());
}

void TAssetsSumFrm::fillChart(const QString &title)
{
    // Old slices are removed first, so each run shows only the current rows.
    m_series->clear();
    const TDataSet *ds = m_sum->DataSet();
    QStringList leftOut;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const TMoney net = TMoney::FromCached(ds->ValueAt(r, m_sum->NetValueFld->Index()));
        const QString name = ds->ValueAt(r, m_sum->ItemNameFld->Index()).toString().trimmed();
        // Rows with a net value of zero or less get no slice. With nets of 300, 0 and -50, only
        // the 300 row is drawn and the other two are named in the note.
        if (net <= TMoney()) {
            leftOut.append(name + u' ' + net.Format()); // a pie shows shares of a positive whole
            continue;
        }
        QPieSlice *slice = m_series->append(name + u' ' + net.Format(), net.ToDouble()); // the slice's size, no sum
        slice->setLabelVisible(true);
    }
    // The legend says what the pie leaves out, and why: a slice of nothing draws no sector.
    if (!leftOut.isEmpty()) {
        // A slice of zero shows in the legend only; its label is hidden, so nothing appears on the
        // pie.
        QPieSlice *note = m_series->append(u"未计入(净值为零或负数): "_s + leftOut.join(u"、"_s), 0);
        note->setObjectName(u"LeftOutNote"_s);
        note->setLabelVisible(false);
    }
    Chart1->chart()->setTitle(title);
}

void TAssetsSumFrm::ShowChart(bool chart)
{
    Pages1->setCurrentWidget(chart ? static_cast<QWidget *>(Chart1) : DBGrid1);
    // Keeps the box in step when ShowChart is called directly. The resulting currentIndexChanged
    // calls ShowChart once more, which then finds the box already matching.
    if (cmbShowType1->currentIndex() != int(chart))
        cmbShowType1->setCurrentIndex(int(chart));
}

void TAssetsSumFrm::Print() { PrintDataSets({m_sum->DataSet()}, ReportGroup); }

void TAssetsSumFrm::saveChartAs()
{
    const QString path = Prompter().FileName(true, u"保存图表"_s, u"PNG 图片(*.png);;PDF 文件(*.pdf)"_s, u"资产构成分析.png"_s);
    // Nothing is saved when no path is returned.
    if (!path.isEmpty())
        SaveChart(path);
}

void TAssetsSumFrm::SaveChart(const QString &path)
{
    // A hidden chart view may have no usable size, so it is given 900 by 600 before rendering.
    const QSize size = Chart1->isVisible() ? Chart1->size() : QSize(900, 600);
    if (!Chart1->isVisible())
        Chart1->resize(size);
    // Place hands the callback a partial file name to write. A failed write throws EZoError naming
    // the final path.
    OutputFile::Place(path, [this, &path](const QString &partial) {
        bool ok = false;
        // The format follows the final path's extension; .pdf in any case gives a landscape PDF
        // page titled after the chart.
        if (path.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
            QPdfWriter pdf(partial);
            pdf.setPageOrientation(QPageLayout::Landscape);
            pdf.setTitle(Chart1->chart()->title());
            QPainter painter;
            ok = painter.begin(&pdf);
            if (ok) // scaled onto the page, keeping the proportions
                static_cast<QGraphicsView *>(Chart1)->render(&painter, QRectF(0, 0, pdf.width(), pdf.height()), QRect(),
                                                             Qt::KeepAspectRatio);
            // A failed end counts as a failed write too.
            ok = ok && painter.end();
        } else {
            // The image format is taken from the final path's suffix and passed explicitly,
            // because the file written is the partial one. With no suffix, Qt decides from the
            // file name.
            const QByteArray format = QFileInfo(path).suffix().toLatin1();
            ok = Chart1->grab().save(partial, format.isEmpty() ? nullptr : format.constData());
        }
        if (!ok)
            throw EZoError(u"无法写入文件,"_s + path);
    });
}

void TAssetsSumFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    // Maximized again on every show.
    setWindowState(windowState() | Qt::WindowMaximized);
}
