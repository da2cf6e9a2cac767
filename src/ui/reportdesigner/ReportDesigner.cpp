/*
 * Builds the report designer dialog: two tool bars, the page canvas in a scroll area framed by
 * rulers, a structure tree and a field tree on the left, and a property table on the right. The
 * dialog keeps the working template in m_report; edits become commands built from m_report with
 * the applier() callback and go through push onto m_undo. Canvas signals carry selection, moves,
 * nudges, band resizes, field drops and in-place text back to designer methods, and tool bar and
 * menu actions are wrapped by Boundary::Guarded. The constructor creates the canvas before the
 * bars and panes that use it, and wires signals only once the panes exist.
 */
#include "ui/reportdesigner/ReportDesigner.h"
#include "data/DataSet.h"
#include "reportengine/ReportProps.h"
#include "reports/Rep.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/AFrm.h"
#include "ui/framework/forms/ScreenFit.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportPropertyTable.h"
#include "ui/reportdesigner/ReportRuler.h"
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
// Field rows drag their expression as plain text.
class TFieldTree : public QTreeWidget {
protected:
    // Returns a new QMimeData that Qt's drag takes over; only the first selected row's UserRole
    // string becomes the text, and an empty selection gives data with no text.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        auto *data = new QMimeData;
        if (!items.isEmpty())
            data->setText(items.first()->data(0, Qt::UserRole).toString());
        return data;
    }
};

// A new template starts with the bands nearly every list needs.
TRptReport starterReport()
{
    // The MasterData band gets the same DataSet string that TAddBandCommand gives new data bands,
    // and each name is its kind name plus "1".
    TRptReport r;
    for (auto [kind, height] : {std::pair{TRptBandKind::ReportTitle, 15.0},
                                {TRptBandKind::DataHeader, 7.0},
                                {TRptBandKind::MasterData, 6.0},
                                {TRptBandKind::PageFooter, 8.0}}) {
        TRptBand b;
        b.Kind = kind;
        b.Name = BandKindName(kind) + u'1';
        b.Height = height;
        if (kind == TRptBandKind::MasterData)
            b.DataSet = QStringLiteral("d");
        r.Bands.append(b);
    }
    return r;
}

} // namespace

TReportDesigner::TReportDesigner(TRep &rep, QWidget *parent)
    : QDialog(parent), m_rep(rep), m_report(rep.Report().IsEmpty() ? starterReport() : rep.Report()), m_undo(new QUndoStack(this))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计"));
    resize(1280, 820);
    ScreenFit::Fit(this);
    // Made first because buildLayoutBar and buildPanes connect to and embed m_canvas.
    m_canvas = new TReportCanvas;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Kept because buildContextMenu looks up the Cut, Copy, Paste and Delete actions in this bar
    // by object name.
    QToolBar *fileBar = buildFileBar();
    layout->addWidget(fileBar);
    layout->addWidget(buildLayoutBar());
    // Stretch 1 gives the panes all the height the tool bars leave.
    layout->addWidget(buildPanes(), 1);
    // F1 opens the designer's help page, as on every other window.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [] { TaFrm::OpenTopicPage(TaFrm::TopicPage(QStringLiteral("ReportDesigner"))); });
    buildContextMenu(fileBar);

    // Connected here because m_props and m_structure exist only once buildPanes has run.
    connect(m_canvas, &TReportCanvas::selectionChanged, this, [this] { refreshProperties(); });
    connect(m_canvas, &TReportCanvas::moveRequested, this, &TReportDesigner::MoveSelection);
    connect(m_canvas, &TReportCanvas::bandResizeRequested, this, &TReportDesigner::ResizeBand);
    connect(m_canvas, &TReportCanvas::fieldDropped, this, &TReportDesigner::AddFieldText);
    connect(m_props, &TReportPropertyTable::edited, this, &TReportDesigner::propertiesEdited);
    Boundary::Connect(m_props, &TReportPropertyTable::pictureRequested, this, [this] { LoadPicture(); });
    // Pushed with nudge set, so successive arrow steps on the same selection merge into one undo
    // step.
    connect(m_canvas, &TReportCanvas::nudgeRequested, this, [this](double dx, double dy, double dw, double dh) {
        push(new TMoveItemsCommand(m_report, m_canvas->Selection(), dx, dy, dw, dh, applier(), true));
    });
    connect(m_canvas, &TReportCanvas::moveToBandRequested, this, &TReportDesigner::MoveSelectionToBand);
    connect(m_canvas, &TReportCanvas::textEdited, this,
            [this](const TRptRef &ref, const QString &text) { SetProperty(ref, QStringLiteral("Text"), text); });
    connect(m_canvas, &TReportCanvas::contextMenuRequested, this, [this](const QPoint &at) { m_contextMenu->popup(at); });
    connect(m_structure, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Each structure row keeps a (band, item) pair as a QPoint; a negative x clears the
        // selection, and y goes unchanged into Item.
        const QPoint ref = item->data(0, Qt::UserRole).toPoint();
        m_canvas->SetSelection(ref.x() >= 0 ? QList<TRptRef>{{ref.x(), ref.y()}} : QList<TRptRef>{});
    });
    fillDataTree();
    apply(m_report);
    // Focus goes to the canvas so arrow keys and Ctrl+wheel reach it at once.
    m_canvas->setFocus();
}

QAction *TReportDesigner::toolAction(QToolBar *bar, const QString &name, const QString &text, std::function<void()> slot,
                                     const QKeySequence &key)
{
    // The designer's commands end at the application's one boundary for errors.
    QAction *a = bar->addAction(text, this, Boundary::Guarded(std::move(slot)));
    a->setObjectName(name);
    a->setShortcut(key);
    return a;
}

QToolButton *TReportDesigner::addMenuButton(QToolBar *bar, const QString &name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setMenu(new QMenu(button));
    // InstantPopup opens the menu on a click instead of needing the arrow; the menu is parented to
    // the button, which owns it.
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}

QToolBar *TReportDesigner::buildFileBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbDesigner"));
    toolAction(
        bar, QStringLiteral("actOpen"), QStringLiteral("打开"), [this] { OpenFile(); }, QKeySequence::Open);
    toolAction(
        bar, QStringLiteral("actSave"), QStringLiteral("保存"), [this] { Save(); }, QKeySequence::Save);
    toolAction(bar, QStringLiteral("actSaveAs"), QStringLiteral("另存为"), [this] { SaveAs(); });
    bar->addSeparator();
    // Fixed captions keep the tool bar still; what would be undone shows as the tip.
    QAction *undo = toolAction(
        bar, QStringLiteral("actUndo"), QStringLiteral("撤消"), [this] { m_undo->undo(); }, QKeySequence::Undo);
    QAction *redo = toolAction(
        bar, QStringLiteral("actRedo"), QStringLiteral("重做"), [this] { m_undo->redo(); }, QKeySequence::Redo);
    // Disabled at first because canUndoChanged and canRedoChanged only fire on a change, and a new
    // stack can do neither.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The tip adds the command's text, which for a property edit is the caption
    // TSetPropertyCommand sets.
    connect(m_undo, &QUndoStack::undoTextChanged, undo, [undo](const QString &t) { undo->setToolTip(QStringLiteral("撤消 ") + t); });
    connect(m_undo, &QUndoStack::redoTextChanged, redo, [redo](const QString &t) { redo->setToolTip(QStringLiteral("重做 ") + t); });
    toolAction(
        bar, QStringLiteral("actCut"), QStringLiteral("剪切"), [this] { CutSelection(); }, QKeySequence::Cut);
    toolAction(
        bar, QStringLiteral("actCopy"), QStringLiteral("复制"), [this] { CopySelection(); }, QKeySequence::Copy);
    toolAction(
        bar, QStringLiteral("actPaste"), QStringLiteral("粘贴"), [this] { Paste(); }, QKeySequence::Paste);
    toolAction(
        bar, QStringLiteral("actDelete"), QStringLiteral("删除"), [this] { DeleteSelection(); }, QKeySequence::Delete);
    bar->addSeparator();
    toolAction(bar, QStringLiteral("actPreview"), QStringLiteral("预览"), [this] { Preview(); });
    return bar;
}

QToolBar *TReportDesigner::buildLayoutBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbLayout"));
    QMenu *bands = addMenuButton(bar, QStringLiteral("btnAddBand"), QStringLiteral("添加带区"))->menu();
    for (TRptBandKind k : {TRptBandKind::ReportTitle, TRptBandKind::PageHeader, TRptBandKind::DataHeader, TRptBandKind::GroupHeader,
                           TRptBandKind::MasterData, TRptBandKind::DetailData, TRptBandKind::GroupFooter, TRptBandKind::Summary,
                           TRptBandKind::PageFooter, TRptBandKind::Overlay, TRptBandKind::CarryForward, TRptBandKind::BroughtForward})
        bands->addAction(BandKindCaption(k), this, [this, k] { AddBand(k); })->setObjectName(QStringLiteral("actBand") + BandKindName(k));
    toolAction(bar, QStringLiteral("actDeleteBand"), QStringLiteral("删除带区"), [this] { DeleteBands(); });
    toolAction(bar, QStringLiteral("actBandUp"), QStringLiteral("上移带区"), [this] { MoveBand(-1); });
    toolAction(bar, QStringLiteral("actBandDown"), QStringLiteral("下移带区"), [this] { MoveBand(1); });
    bar->addSeparator();
    for (TRptItemKind k :
         {TRptItemKind::Text, TRptItemKind::Line, TRptItemKind::Rect, TRptItemKind::Image, TRptItemKind::Barcode, TRptItemKind::CheckBox})
        toolAction(bar, QStringLiteral("actItem") + ItemKindName(k), ItemKindCaption(k), [this, k] { AddItem(k); });
    bar->addSeparator();
    QMenu *align = addMenuButton(bar, QStringLiteral("btnAlign"), QStringLiteral("对齐"))->menu();
    const QList<std::tuple<const char *, TAlignCommand::Mode, QString>> modes{
        {"actAlignLeft", TAlignCommand::Left, QStringLiteral("左对齐")},
        {"actAlignHCentre", TAlignCommand::HCentre, QStringLiteral("水平居中")},
        {"actAlignRight", TAlignCommand::Right, QStringLiteral("右对齐")},
        {"actAlignTop", TAlignCommand::Top, QStringLiteral("顶端对齐")},
        {"actAlignVCentre", TAlignCommand::VCentre, QStringLiteral("垂直居中")},
        {"actAlignBottom", TAlignCommand::Bottom, QStringLiteral("底端对齐")}};
    for (const auto &[name, mode, text] : modes)
        align->addAction(text, this, [this, m = mode] { Align(m); })->setObjectName(QString::fromLatin1(name));
    align->addSeparator();
    align->addAction(QStringLiteral("水平等距分布"), this, [this] { Distribute(Qt::Horizontal); })
        ->setObjectName(QStringLiteral("actDistributeH"));
    align->addAction(QStringLiteral("垂直等距分布"), this, [this] { Distribute(Qt::Vertical); })
        ->setObjectName(QStringLiteral("actDistributeV"));
    QMenu *totals = addMenuButton(bar, QStringLiteral("btnAggregate"), QStringLiteral("汇总"))->menu();
    const QList<std::pair<QString, QString>> functions{{QStringLiteral("Sum"), QStringLiteral("合计")},
                                                       {QStringLiteral("Count"), QStringLiteral("计数")},
                                                       {QStringLiteral("Avg"), QStringLiteral("平均值")},
                                                       {QStringLiteral("Min"), QStringLiteral("最小值")},
                                                       {QStringLiteral("Max"), QStringLiteral("最大值")}};
    for (const auto &[function, text] : functions)
        totals->addAction(QStringLiteral("%1 (%2)").arg(text, function), this, [this, f = function] { WrapInAggregate(f); })
            ->setObjectName(QStringLiteral("act") + function);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" 网格(mm) "), bar));
    auto *grid = new QDoubleSpinBox(bar);
    grid->setObjectName(QStringLiteral("spnGrid"));
    // The spin box starts at 1 mm, the same as the canvas's default grid, so the two agree before
    // any change.
    grid->setRange(0, 10);
    grid->setSingleStep(0.5);
    grid->setValue(1);
    connect(grid, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_canvas->SetGrid(v); });
    bar->addWidget(grid);
    bar->addSeparator();
    QToolButton *zoom = addMenuButton(bar, QStringLiteral("btnZoom"), QStringLiteral("100%"));
    zoom->setToolTip(QStringLiteral("缩放(Ctrl+滚轮)"));
    // Zoom in and out use 1.25 and 0.8, whose product is 1, so one step in and one out return to
    // the same zoom.
    QAction *in = zoom->menu()->addAction(QStringLiteral("放大"), this, [this] { m_canvas->SetZoom(m_canvas->Zoom() * 1.25); });
    in->setObjectName(QStringLiteral("actZoomIn"));
    in->setShortcut(QKeySequence::ZoomIn);
    QAction *out = zoom->menu()->addAction(QStringLiteral("缩小"), this, [this] { m_canvas->SetZoom(m_canvas->Zoom() * 0.8); });
    out->setObjectName(QStringLiteral("actZoomOut"));
    out->setShortcut(QKeySequence::ZoomOut);
    addActions({in, out}); // shortcuts work while the menu is closed
    zoom->menu()->addSeparator();
    for (int percent : {50, 75, 100, 150, 200})
        zoom->menu()->addAction(QStringLiteral("%1%").arg(percent), this, [this, percent] { m_canvas->SetZoom(percent / 100.0); });
    // The button shows the zoom as a rounded percent, whichever way it changed. Example: two
    // zoom-in steps from 1 give 1.5625, shown as 156%.
    connect(m_canvas, &TReportCanvas::zoomChanged, zoom, [zoom](double z) { zoom->setText(QStringLiteral("%1%").arg(qRound(z * 100))); });
    return bar;
}

QWidget *TReportDesigner::buildPanes()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sbPage"));
    scroll->setWidget(m_canvas);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto *corner = new QWidget(page);
    // The corner cell is the rulers' thickness, so the horizontal ruler starts over the scroll
    // area's left edge and the vertical ruler over its top.
    corner->setFixedSize(TReportRuler::Thickness, TReportRuler::Thickness);
    grid->addWidget(corner, 0, 0);
    // Both rulers take the canvas so they can follow its scale and band places.
    grid->addWidget(new TReportRuler(Qt::Horizontal, m_canvas, page), 0, 1);
    grid->addWidget(new TReportRuler(Qt::Vertical, m_canvas, page), 1, 0);
    grid->addWidget(scroll, 1, 1);

    m_structure = new QTreeWidget;
    m_structure->setObjectName(QStringLiteral("tvStructure"));
    m_structure->setHeaderLabel(QStringLiteral("报表结构"));
    m_data = new TFieldTree;
    m_data->setObjectName(QStringLiteral("tvData"));
    m_data->setHeaderLabel(QStringLiteral("数据与变量(拖到带区上)"));
    // Dragging a row hands TFieldTree's text to the canvas, which reports it as fieldDropped.
    m_data->setDragEnabled(true);
    m_props = new TReportPropertyTable;
    auto *left = new QSplitter(Qt::Vertical);
    left->addWidget(m_structure);
    left->addWidget(m_data);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(page);
    split->addWidget(m_props);
    // Only the page column takes extra width when the splitter grows; 240, 760 and 280 are the
    // starting widths.
    split->setStretchFactor(1, 1);
    split->setSizes({240, 760, 280});
    return split;
}

TReportDesigner::~TReportDesigner() = default;

void TReportDesigner::buildContextMenu(QToolBar *fileBar)
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("mnuCanvas"));
    // The menu reuses the file bar's QAction objects, so it shares their shortcuts and guarded
    // slots; the names must match those set in buildFileBar.
    for (const char *name : {"actCut", "actCopy", "actPaste", "actDelete"})
        m_contextMenu->addAction(fileBar->findChild<QAction *>(QString::fromLatin1(name)));
    m_contextMenu->addSeparator();
    // Wraps each slot in Boundary::Guarded as toolAction does, so errors from the menu end at the
    // same boundary as those from the tool bars.
    auto add = [this](const char *name, const QString &text, std::function<void()> slot) {
        m_contextMenu->addAction(text, this, Boundary::Guarded(std::move(slot)))->setObjectName(QString::fromLatin1(name));
    };
    add("actBringToFront", QStringLiteral("置于顶层"), [this] { BringToFront(); });
    add("actSendToBack", QStringLiteral("置于底层"), [this] { SendToBack(); });
    m_contextMenu->addSeparator();
    add("actLoadPicture", QStringLiteral("载入图片..."), [this] { LoadPicture(); });
    add("actProperties", QStringLiteral("属性"), [this] { ShowProperties(); });
}
