/*
 * Builds a two-page export dialog over a TDataSet. The first page moves fields between an
 * available list and a chosen list and sets the order of the chosen ones; the second page picks
 * one of four formats and a file. Each list item carries its field's index under FieldRole, and
 * writeFile turns those indexes into export columns in the chosen order. Next walks through the
 * pages and, on the last one, runs Export inside TZoApplication::Guard. Callers may preset the
 * choices with SetSelectedFields and SetFormat, and may limit the export to given rows with
 * SetRows.
 */
#include "ui/framework/export/DataExporterFrm.h"
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "data/DataSet.h"
#include "data/FieldFormats.h"
#include "reports/ExportWriters.h"
#include "ui/framework/application/MessageBoxPrompter.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/editors/ZoEdit.h"
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Holds, for each format, the radio caption, the file dialog filter and the file suffix.
struct RFormatInfo {
    const char16_t *caption;
    const char16_t *filter;
    const char16_t *suffix;
};

// The table is indexed by the checked button id, which writeFile also compares with fmtExcel,
// fmtHtml and fmtCsv, so the order of the rows and those ids go together.
const RFormatInfo Formats[] = {
    {u"文本文件 (*.txt)", u"文本文件(*.txt)", u"txt"},
    {u"Microsoft Excel电子表格 (*.xlsx)", u"Microsoft Excel 电子表格 (*.xlsx)", u"xlsx"},
    {u"网页 (*.html)", u"网页文件(*.htm *.html)", u"html"},
    {u"CSV文件 (*.csv)", u"CSV文件(*.csv)", u"csv"},
};

const int FieldRole = Qt::UserRole;
const QString NextCaption = QStringLiteral("下一步(&N)");
// This caption is shown on the last page, where Next exports instead of turning the page.
const QString FinishCaption = QStringLiteral("确定(&N)");

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Replaces the extension of the file name part (or adds one).
QString withSuffix(const QString &path, const QString &suffix)
{
    // A dot counts only after the last slash: "dir.v2/report" becomes "dir.v2/report.csv", and
    // "a/out.txt" becomes "a/out.csv".
    const int slash = int(path.lastIndexOf(u'/'));
    const int dot = int(path.lastIndexOf(u'.'));
    return (dot > slash ? path.left(dot) : path) + u'.' + suffix;
}

} // namespace

TDataExporterFrm::TDataExporterFrm(TDataSet *dataSet, QWidget *parent)
    : TaFrm(parent), PageControl1(new QTabWidget(this)), lstAvailable(new QListWidget(this)), lstChosen(new QListWidget(this)),
      rgFormat(new QButtonGroup(this)), edtFile(new TzoEdit(this)), m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("DataExporterFrm"));
    setWindowTitle(QStringLiteral("导出..."));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildColumnsPage(), QStringLiteral("选择数据列"));
    PageControl1->addTab(buildOutputPage(), QStringLiteral("输出"));

    btnPrev = makeButton(QStringLiteral("btnPrev"), QStringLiteral("上一步(&P)"), this);
    btnNext = makeButton(QStringLiteral("btnNext"), NextCaption, this);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), this);
    btnHelp = makeButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton *b : {btnPrev, btnNext, btnCancel, btnHelp})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(520, 400);

    // Every field users know by its label, hidden ones too, starts available;
    // each item remembers its field's position.
    for (const TField *f : dataSet->Fields()) {
        if (FieldFormats::IsInternal(*f))
            continue;
        auto *item = new QListWidgetItem(f->DisplayLabel(), lstAvailable);
        // The field is identified by its Index, not by its list row, so moving and reordering the
        // items never loses which field they export.
        item->setData(FieldRole, f->Index());
    }

    connect(btnPrev, &QPushButton::clicked, this, [this] { showPage(PageControl1->currentIndex() - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        // Guard catches what Export throws, and the dialog is accepted only when Guard returned
        // true and Export set done. A refused or failed export therefore keeps the dialog open.
        if (PageControl1->currentIndex() < PageControl1->count() - 1)
            showPage(PageControl1->currentIndex() + 1);
        else if (bool done = false; TZoApplication::Guard([&] { done = Export(); }) && done)
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    // Page 0 hides the other tab and sets the state of the Prev, Next and list buttons.
    showPage(0);
}

QWidget *TDataExporterFrm::buildColumnsPage()
{
    auto *page = new QWidget(this);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    lstChosen->setObjectName(QStringLiteral("lstChosen"));
    btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral(" >"), page);
    btnRemove = makeButton(QStringLiteral("btnRemove"), QStringLiteral("< "), page);
    btnUp = makeButton(QStringLiteral("btnUp"), QStringLiteral("上移"), page);
    btnDown = makeButton(QStringLiteral("btnDown"), QStringLiteral("下移"), page);
    btnAddAll = makeButton(QStringLiteral("btnAddAll"), QStringLiteral("全选"), page);
    btnRemoveAll = makeButton(QStringLiteral("btnRemoveAll"), QStringLiteral("全不选"), page);
    // Several columns move at once; the chosen ones are put in order by dragging too.
    for (QListWidget *list : {lstAvailable, lstChosen})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drag and drop reorders the chosen columns, and the order of lstChosen is the column order
    // that writeFile exports.
    lstChosen->setDragDropMode(QAbstractItemView::InternalMove);
    lstChosen->setDefaultDropAction(Qt::MoveAction);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("可选项"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已选项"), page), 0, 2);
    grid->addWidget(lstAvailable, 1, 0, 8, 1);
    grid->addWidget(lstChosen, 1, 2, 8, 1);
    grid->setRowStretch(1, 1);
    // The six buttons fill rows 2 to 7 between the stretched rows 1 and 8, so they stay centred
    // beside the lists spanning rows 1 to 8.
    int row = 2;
    for (QPushButton *b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll, btnUp, btnDown})
        grid->addWidget(b, row++, 1);
    grid->setRowStretch(row, 1);
    auto *note =
        new QLabel(QStringLiteral("请从左边列表框中双击或点击\">\"按纽选择您将要导出的列,上下移动按纽可以调整列的前后位置."), page);
    note->setWordWrap(true);
    grid->addWidget(note, 9, 0, 1, 3);

    connect(btnAdd, &QPushButton::clicked, this, [this] { move(lstAvailable, lstChosen, true); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { move(lstChosen, lstAvailable, true); });
    // A double-click moves the item without handing the focus back to the source list, as the
    // buttons do.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { move(lstAvailable, lstChosen, false); });
    connect(lstChosen, &QListWidget::itemDoubleClicked, this, [this] { move(lstChosen, lstAvailable, false); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { moveAll(lstAvailable, lstChosen); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { moveAll(lstChosen, lstAvailable); });
    connect(btnUp, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { moveChosen(1); });
    for (QListWidget *list : {lstAvailable, lstChosen}) {
        // Current-row changes matter too, because selectedRows falls back to the current row.
        connect(list, &QListWidget::currentRowChanged, this, &TDataExporterFrm::updateButtons);
        connect(list, &QListWidget::itemSelectionChanged, this, &TDataExporterFrm::updateButtons);
    }
    return page;
}

QWidget *TDataExporterFrm::buildOutputPage()
{
    auto *page = new QWidget(this);
    auto *formats = new QGroupBox(QStringLiteral("输出格式"), page);
    formats->setObjectName(QStringLiteral("RadioGroup1"));
    auto *formatLayout = new QVBoxLayout(formats);
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(Formats[i].caption), formats);
        radio->setObjectName(QStringLiteral("rbFormat%1").arg(i));
        rgFormat->addButton(radio, i);
        formatLayout->addWidget(radio);
    }
    auto *where = new QGroupBox(QStringLiteral("输出位置"), page);
    auto *whereLayout = new QHBoxLayout(where);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    btnBrowse = makeButton(QStringLiteral("btnBrowse"), QStringLiteral("浏览..."), where);
    whereLayout->addWidget(new QLabel(QStringLiteral("文件"), where));
    whereLayout->addWidget(edtFile, 1);
    whereLayout->addWidget(btnBrowse);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(formats);
    layout->addWidget(where);
    layout->addStretch(1);
    connect(rgFormat, &QButtonGroup::idClicked, this, &TDataExporterFrm::SetFormat);
    connect(btnBrowse, &QPushButton::clicked, this, &TDataExporterFrm::browse);
    return page;
}

// ---- columns ----

// The rows of the list's selected items, in list order; the current row when none is selected.
static QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (const QListWidgetItem *item : list->selectedItems())
        rows.append(list->row(item));
    if (rows.isEmpty() && list->currentRow() >= 0)
        rows.append(list->currentRow());
    // selectedItems comes in selection order, and moveRows relies on ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Moves the items at `rows` to the end of `to`, in their order; `from`
// keeps a selection at the place of the first one.
void TDataExporterFrm::moveRows(QListWidget *from, QListWidget *to, const QList<int> &rows, bool byButton)
{
    if (rows.isEmpty())
        return;
    QList<QListWidgetItem *> items;
    // Items are taken from the highest row down so the lower rows keep their numbers. Prepending
    // keeps the list order: rows 1 and 3 of a,b,c,d take d, then b, giving b,d.
    for (int r = int(rows.size()) - 1; r >= 0; --r)
        items.prepend(from->takeItem(rows[r]));
    to->clearSelection();
    for (QListWidgetItem *item : std::as_const(items))
        to->addItem(item);
    from->clearSelection();
    // The source list keeps the row of the first moved item, capped at its last row; an emptied
    // list gets -1.
    from->setCurrentRow(qMin(rows.first(), from->count() - 1));
    // A clicked button has taken the focus, so it is handed back to the list the items left.
    if (byButton)
        from->setFocus();
    updateButtons();
}

void TDataExporterFrm::move(QListWidget *from, QListWidget *to, bool byButton) { moveRows(from, to, selectedRows(from), byButton); }

void TDataExporterFrm::moveAll(QListWidget *from, QListWidget *to)
{
    QList<int> rows;
    for (int r = 0; r < from->count(); ++r)
        rows.append(r);
    moveRows(from, to, rows, true);
}

// Moves the selected chosen items one place up or down together; nothing when one is at the end already.
void TDataExporterFrm::moveChosen(int delta)
{
    const QList<int> rows = selectedRows(lstChosen);
    // The block moves only when every selected row has room: rows 0 and 2 cannot move up, because
    // row 0 would go to -1.
    if (rows.isEmpty() || rows.first() + delta < 0 || rows.last() + delta >= lstChosen->count())
        return;
    const int current = lstChosen->currentRow();
    QList<QListWidgetItem *> moved;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are taken from the side they move toward. Moving rows 1 and 2 of a,b,c,d,e down
        // takes row 2, then row 1, giving a,d,b,c,e.
        const int r = delta < 0 ? rows[i] : rows[rows.size() - 1 - i];
        QListWidgetItem *item = lstChosen->takeItem(r);
        lstChosen->insertItem(r + delta, item);
        moved.append(item);
    }
    // With NoUpdate the current row follows the block without touching the selection, which is
    // then reset to exactly the moved items.
    lstChosen->setCurrentRow(current + delta, QItemSelectionModel::NoUpdate);
    lstChosen->clearSelection();
    for (QListWidgetItem *item : std::as_const(moved))
        item->setSelected(true);
}

void TDataExporterFrm::updateButtons()
{
    // Because selectedRows falls back to the current row, a current row alone enables the add and
    // remove buttons.
    btnAdd->setEnabled(!selectedRows(lstAvailable).isEmpty());
    btnAddAll->setEnabled(lstAvailable->count() > 0);
    btnRemoveAll->setEnabled(lstChosen->count() > 0);
    const bool chosen = !selectedRows(lstChosen).isEmpty();
    for (QPushButton *b : {btnRemove, btnUp, btnDown})
        b->setEnabled(chosen);
}

QString TDataExporterFrm::SelectedFields() const
{
    QString text;
    // Each label ends with CRLF, the form that SetSelectedFields splits back into labels.
    for (int i = 0; i < lstChosen->count(); ++i)
        text += lstChosen->item(i)->text() + QStringLiteral("\r\n");
    return text;
}

void TDataExporterFrm::SetSelectedFields(const QString &text)
{
    // Each label is matched exactly against the available list and moved on its own, so the stored
    // order becomes the chosen order. Labels that are unknown or already chosen are skipped.
    for (const QString &label : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
        const QList<QListWidgetItem *> found = lstAvailable->findItems(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found.isEmpty())
            continue;
        moveRows(lstAvailable, lstChosen, {lstAvailable->row(found.first())}, false);
    }
}

// ---- pages ----

void TDataExporterFrm::showPage(int page)
{
    // The page is clamped to the existing pages, and only the current tab is shown, so the pages
    // change only through Prev and Next.
    page = qBound(0, page, PageControl1->count() - 1);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == page);
    PageControl1->setCurrentIndex(page);
    btnPrev->setEnabled(page > 0);
    btnNext->setText(page == PageControl1->count() - 1 ? FinishCaption : NextCaption);
    updateButtons();
}

// ---- output ----

int TDataExporterFrm::Format() const { return rgFormat->checkedId(); }

void TDataExporterFrm::SetFormat(int format)
{
    // Ids outside the table are ignored. A file name already typed takes the new suffix: "out.txt"
    // becomes "out.xlsx" for format 1.
    if (format < 0 || format > fmtCsv)
        return;
    rgFormat->button(format)->setChecked(true);
    if (!edtFile->text().isEmpty())
        edtFile->setText(withSuffix(edtFile->text(), defaultSuffix()));
}

void TDataExporterFrm::SetRows(const QList<int> &rows) { m_rows = rows; }

// The suffix is empty while no button is checked, since checkedId then returns -1.
QString TDataExporterFrm::defaultSuffix() const { return Format() < 0 ? QString() : QString::fromUtf16(Formats[Format()].suffix); }

QString TDataExporterFrm::FileName() const { return edtFile->text().trimmed(); }

void TDataExporterFrm::browse()
{
    // Without a checked format the file dialog gets no filter.
    const QString filter = Format() < 0 ? QString() : QString::fromUtf16(Formats[Format()].filter);
    // Closing with OK asks before an existing file is replaced.
    const TMessageBoxPrompter::TCallerAsksBeforeReplacing askedOnClose;
    QString path = Prompter().FileName(true, QStringLiteral("导出"), filter, edtFile->text());
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets the format's suffix; a suffix the user typed is kept even
    // when it differs from the format.
    if (QFileInfo(path).suffix().isEmpty() && Format() >= 0)
        path = withSuffix(path, defaultSuffix());
    edtFile->setText(path);
}

void TDataExporterFrm::writeFile(const QString &path) const
{
    // A workbook sums the money columns, as the lists do.
    RExportColumns columns;
    for (int i = 0; i < lstChosen->count(); ++i) {
        const int field = lstChosen->item(i)->data(FieldRole).toInt();
        // The stored field index selects the data set field, whose ShowsAmounts result becomes the
        // column's third value.
        columns.append({lstChosen->item(i)->text(), field, FieldFormats::ShowsAmounts(*m_dataSet->Field(field))});
    }
    // Only the rows given through SetRows are exported; without them, the whole data set is.
    TExportTable table = m_rows ? TExportTable(m_dataSet, columns, *m_rows) : TExportTable(m_dataSet, columns);
    // An explicit caption wins; otherwise the title of the parent's window names the table.
    if (!m_caption.isEmpty())
        table.SetCaption(m_caption);
    else if (parentWidget())
        table.SetCaption(parentWidget()->window()->windowTitle());
    switch (Format()) {
    case fmtExcel:
        ExportWriters::WriteXlsx(table, path);
        break;
    case fmtHtml:
        ExportWriters::WriteHtml(table, path);
        break;
    case fmtCsv:
        ExportWriters::WriteCsv(table, path);
        break;
    default:
        // Format 0, and any id not matched above, writes tab-separated text.
        ExportWriters::WriteDelimited(table, path, u'\t');
        break;
    }
}

bool TDataExporterFrm::Export()
{
    // The checks run in order: columns, format, file, then overwrite. Each failure returns false,
    // so the dialog stays open.
    if (lstChosen->count() == 0) {
        Prompter().Message(TPrompter::Icon::Information, QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
        return false;
    }
    if (Format() < 0) {
        ShowInfo(QStringLiteral("必须指定要导出的格式."));
        return false;
    }
    const QString path = FileName();
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("必须指定要导出的文件位置."));
        edtFile->setFocus();
        return false;
    }
    // An existing file is replaced only after the user answers Yes.
    if (QFileInfo::exists(path) &&
        !Prompter().YesNo(TPrompter::Icon::Warning, QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?")))
        return false;
    writeFile(path);
    // The count is 0 for an inactive data set, the number of given rows after SetRows, and
    // otherwise the data set's record count.
    const QString question = QStringLiteral("\r\n数据导出成功,共 %1条记录,是否现在就打开?    ")
                                 .arg(!m_dataSet->Active() ? 0
                                      : m_rows             ? int(m_rows->size())
                                                           : m_dataSet->RecordCount());
    if (Prompter().OkCancel(TPrompter::Icon::Question, question))
        Launcher::OpenFile(path);
    // True is returned whether or not the user opens the file, so the dialog closes after every
    // written export.
    return true;
}
