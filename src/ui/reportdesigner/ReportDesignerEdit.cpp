/*
 * Carries out the designer's edits on its working copy of the template. Most edits build a command
 * from that copy and the canvas selection, then push it on the undo stack. Each command is given
 * applier(), which puts the resulting template in place, points the canvas at it, and refreshes
 * the structure tree and the property table. After pushing, most edits select the bands or items
 * they created or moved, using their indices in the new template. Copy and paste move items
 * through the clipboard as XML under a private MIME type.
 */
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "reportengine/ReportProps.h"
#include "reportengine/ReportXml.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPropertyTable.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QUndoStack>

// Editing the template: every change is an undoable command on the designer's copy.

namespace {
// Clipboard format for copied items. Paste ignores clipboard contents without it, so text from
// other programs never becomes items.
const QString ItemsMime = QStringLiteral("application/x-zokamo-report-items");
} // namespace

// The callback each command receives to install a template. It captures this, so it is only valid
// while the designer exists.
TReportDesignCommand::TApply TReportDesigner::applier()
{
    return [this](const TRptReport &r) { apply(r); };
}

// The canvas gets a pointer to m_report, so it also sees every later replacement. Properties are
// refreshed last because they index the new template with the canvas selection.
void TReportDesigner::apply(const TRptReport &report)
{
    m_report = report;
    m_canvas->SetReport(&m_report);
    refreshTree();
    refreshProperties();
}

// QUndoStack::push runs the command's redo at once, so the template has already changed when this
// returns.
void TReportDesigner::push(QUndoCommand *command) { m_undo->push(command); }

// Picks the band for new or pasted items: the band of the first selected entry, else the first
// data band, else band 0. It gives -1 only when there are no bands. For example, a page header and
// a detail data band with nothing selected give 1.
int TReportDesigner::targetBand() const
{
    // The loop returns on its first pass, so only the first selection entry counts.
    for (const TRptRef &r : m_canvas->Selection())
        return r.Band;
    for (int b = 0; b < m_report.Bands.size(); ++b)
        if (IsDataBand(m_report.Bands[b].Kind))
            return b;
    return m_report.Bands.isEmpty() ? -1 : 0;
}

int TReportDesigner::selectedBand() const { return m_canvas->Selection().isEmpty() ? -1 : m_canvas->Selection().first().Band; }

void TReportDesigner::AddBand(TRptBandKind kind)
{
    auto *command = new TAddBandCommand(m_report, kind, selectedBand(), applier());
    // At() is read before the push, because a pushed command belongs to the undo stack.
    const int at = command->At();
    push(command);
    // Selects the new band as a whole; item -1 means the band itself.
    m_canvas->SetSelection({{at, -1}});
}

void TReportDesigner::pushSelectingMoved(TReportDesignCommand *command, QList<TRptRef> moved)
{
    push(command);
    m_canvas->SetSelection(moved);
}

void TReportDesigner::MoveSelectionToBand(int band, double dx, double dy)
{
    auto *command = new TMoveToBandCommand(m_report, m_canvas->Selection(), band, dx, dy, applier());
    // Moved() is evaluated as an argument before the push, while the command is still held here.
    pushSelectingMoved(command, command->Moved());
}

void TReportDesigner::BringToFront()
{
    auto *command = new TOrderCommand(m_report, m_canvas->Selection(), true, applier());
    pushSelectingMoved(command, command->Moved());
}

void TReportDesigner::SendToBack()
{
    auto *command = new TOrderCommand(m_report, m_canvas->Selection(), false, applier());
    pushSelectingMoved(command, command->Moved());
}

void TReportDesigner::MoveBand(int step)
{
    const int band = selectedBand();
    if (band < 0) {
        ShowInfo(QStringLiteral("请先选中要移动的带区。"));
        return;
    }
    auto *command = new TMoveBandCommand(m_report, band, step, applier());
    const int at = command->At();
    // A target equal to the current place would change nothing. The command is deleted here rather
    // than pushed as an empty undo step.
    if (at == band) {
        delete command;
        return;
    }
    // Clearing first means no selection refers to the band's old index while the template is
    // replaced. Afterwards the band is selected at its new place.
    m_canvas->SetSelection({});
    push(command);
    m_canvas->SetSelection({{at, -1}});
}

void TReportDesigner::LoadPicture(QString path)
{
    const QList<TRptRef> sel = m_canvas->Selection();
    // Requires exactly one selected entry that is an Image item. A band (Item -1) or several
    // entries get a message instead.
    if (sel.size() != 1 || sel[0].Item < 0 || m_report.Bands[sel[0].Band].Items[sel[0].Item].Kind != TRptItemKind::Image) {
        ShowInfo(QStringLiteral("请先选中一个图片项目。"));
        return;
    }
    if (path.isEmpty())
        path = Prompter().FileName(false, QStringLiteral("载入图片"),
                                   QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.svg);;所有文件 (*)"), {});
    // An empty path after the file dialog means the user cancelled.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EZoError(QStringLiteral("无法读取文件 %1").arg(path));
    const QByteArray bytes = file.readAll();
    // The picture is kept as the file held it (an SVG stays a drawing) once it is known to be readable.
    if (QImage::fromData(bytes).isNull())
        throw EZoError(QStringLiteral("%1 不是可以识别的图片(PNG、JPEG、BMP或SVG)。").arg(path));
    // Going through SetProperty makes loading a picture one undoable step.
    SetProperty(sel[0], QStringLiteral("Picture"), bytes);
}

void TReportDesigner::ShowProperties()
{
    m_props->setFocus();
    // Column 1 holds the values. An empty table only receives the focus.
    if (m_props->rowCount() > 0)
        m_props->setCurrentCell(0, 1);
}

void TReportDesigner::AddItem(TRptItemKind kind)
{
    const int band = targetBand();
    if (band < 0) {
        ShowInfo(QStringLiteral("请先添加一个带区。"));
        return;
    }
    // Starts from TRptItem's defaults at (2, 1). A line gets zero height, a barcode 50 by 15 with
    // a field placeholder, and a check box 4 by 4.
    TRptItem item;
    item.Kind = kind;
    item.X = 2;
    item.Y = 1;
    if (kind == TRptItemKind::Line)
        item.H = 0;
    if (kind == TRptItemKind::Barcode) {
        item.W = 50;
        item.H = 15;
        item.Text = QStringLiteral("[d.BarCode]");
    }
    if (kind == TRptItemKind::CheckBox)
        item.W = item.H = 4;
    push(new TAddItemsCommand(QStringLiteral("添加") + ItemKindCaption(kind), m_report, band, {item}, applier()));
    // The new item is appended, so after the push it is the band's last item.
    m_canvas->SetSelection({{band, int(m_report.Bands[band].Items.size()) - 1}});
}

void TReportDesigner::AddFieldText(int band, double x, double y, const QString &text)
{
    TRptItem item;
    // A field dropped near the band's foot still lies inside the band.
    item.X = qMin(x, qMax(0.0, m_canvas->BandWidth() - item.W));
    // For example, in a band 190 wide, an item 30 wide dropped at x 175 is placed at min(175, 160)
    // = 160. An item wider than the band goes to 0.
    item.Y = qMin(y, qMax(0.0, m_report.Bands[band].Height - item.H));
    item.Text = text;
    push(new TAddItemsCommand(QStringLiteral("添加字段"), m_report, band, {item}, applier()));
    m_canvas->SetSelection({{band, int(m_report.Bands[band].Items.size()) - 1}});
}

void TReportDesigner::DeleteSelection()
{
    if (m_canvas->Selection().isEmpty())
        return;
    // The selection is copied, then cleared before the push, so deleted entries do not stay
    // selected by index.
    const QList<TRptRef> refs = m_canvas->Selection();
    m_canvas->SetSelection({});
    push(new TDeleteCommand(m_report, refs, applier()));
}

void TReportDesigner::CopySelection()
{
    // Only items are copied and selected bands are skipped. Nothing reaches the clipboard when no
    // item is selected.
    QList<TRptItem> items;
    for (const TRptRef &r : m_canvas->Selection())
        if (r.Item >= 0)
            items.append(m_report.Bands[r.Band].Items[r.Item]);
    if (items.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(ItemsMime, ReportXml::SaveItems(items));
    // The clipboard takes ownership of the QMimeData.
    QApplication::clipboard()->setMimeData(data);
}

void TReportDesigner::CutSelection()
{
    // The copy records no undo step; the delete that follows is one undoable command.
    CopySelection();
    DeleteSelection();
}

void TReportDesigner::Paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const int band = targetBand();
    if (!data || !data->hasFormat(ItemsMime) || band < 0)
        return;
    QList<TRptItem> items = ReportXml::LoadItems(data->data(ItemsMime));
    for (TRptItem &i : items) { // offset so the copy does not hide the original
        i.X += 2;
        i.Y += 2;
    }
    // Read before the push, while the band still has its old count. For example, a band with 3
    // items that receives 2 gets indices 3 and 4 selected.
    const int first = int(m_report.Bands[band].Items.size());
    push(new TAddItemsCommand(QStringLiteral("粘贴"), m_report, band, items, applier()));
    QList<TRptRef> selection;
    for (int k = 0; k < items.size(); ++k)
        selection.append({band, first + k});
    m_canvas->SetSelection(selection);
}

void TReportDesigner::MoveSelection(double dx, double dy, double dw, double dh)
{
    // No undo step is recorded without a selection.
    if (!m_canvas->Selection().isEmpty())
        push(new TMoveItemsCommand(m_report, m_canvas->Selection(), dx, dy, dw, dh, applier()));
}

void TReportDesigner::Align(TAlignCommand::Mode mode) { push(new TAlignCommand(m_report, m_canvas->Selection(), mode, applier())); }

void TReportDesigner::Distribute(Qt::Orientation orientation)
{
    push(new TDistributeCommand(m_report, m_canvas->Selection(), orientation, applier()));
}

void TReportDesigner::ResizeBand(int band, double height) { push(new TResizeBandCommand(m_report, band, height, applier())); }

void TReportDesigner::DeleteBands()
{
    // Collects each distinct band once as a whole-band reference, whether the band or an item in
    // it was selected. For example, (2,0), (2,3) and (4,-1) give bands 2 and 4.
    QList<TRptRef> bands;
    for (const TRptRef &r : m_canvas->Selection())
        if (r.Band >= 0 && !bands.contains(TRptRef{r.Band, -1}))
            bands.append({r.Band, -1});
    if (bands.isEmpty()) {
        ShowInfo(QStringLiteral("请先选中要删除的带区。"));
        return;
    }
    m_canvas->SetSelection({});
    push(new TDeleteCommand(m_report, bands, applier()));
}

void TReportDesigner::WrapInAggregate(const QString &function)
{
    // Every plain field reference [d.X] of the selected texts becomes [Function(d.X)].
    static const QRegularExpression field(QStringLiteral("\\[\\s*([A-Za-z_]\\w*\\.[A-Za-z_]\\w*)\\s*\\]"));
    QList<std::pair<TRptRef, QString>> changes;
    for (const TRptRef &r : m_canvas->Selection()) {
        // Only Text items are changed, and only those whose text actually changes are collected.
        if (r.Item < 0 || m_report.Bands[r.Band].Items[r.Item].Kind != TRptItemKind::Text)
            continue;
        QString text = m_report.Bands[r.Band].Items[r.Item].Text;
        // \1 restores the captured name, so "[ d.Qty ]" becomes "[Sum(d.Qty)]" without the spaces.
        // An already wrapped "[Sum(d.Qty)]" does not match the pattern and stays as it is.
        text.replace(field, u'[' + function + QStringLiteral("(\\1)]"));
        if (text != m_report.Bands[r.Band].Items[r.Item].Text)
            changes.append({r, text});
    }
    if (changes.isEmpty()) {
        ShowInfo(QStringLiteral("请先选中含有数据字段的文本。"));
        return;
    }
    // The macro, named after the function, groups the per-text commands so one undo reverts the
    // whole wrap.
    m_undo->beginMacro(function);
    for (const auto &[ref, text] : changes)
        SetProperty(ref, QStringLiteral("Text"), text);
    m_undo->endMacro();
}

void TReportDesigner::SetProperty(const TRptRef &ref, const QString &property, const QVariant &value)
{
    // Every property change goes through here as one command: from the table, picture loading and
    // aggregate wrapping.
    push(new TSetPropertyCommand(m_report, ref, property, value, applier()));
}
