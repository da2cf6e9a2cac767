/*
 * Runs a four-page import wizard over a TImporter. The file page opens a workbook, the sheet page
 * shows the chosen sheet read-only, the mapping page pairs each target field with a source column,
 * and the last page shows the prepared rows for correction before saving. Data flows from m_book
 * into m_sheet, which the form owns and TSheetModel only points at, and then into the importer
 * through Prepare. TImportRowsModel reads and edits the importer's rows directly. Each step needs
 * the one before it: ShowMapping uses m_sheet's columns, and PrepareRows uses the mapping page's
 * combos.
 */
#include "ui/windows/maintenance/DataImport.h"
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "data/Money.h"
#include "data/SqlDialect.h"
#include "maintenance/Importer.h"
#include "ui/framework/application/Boundary.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The chosen sheet as the source grid shows it, read-only.
class TSheetModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The model keeps only the pointer, so the sheet must stay alive while it is set. The reset
    // makes attached views drop their cached rows and columns.
    void SetSheet(const TSheetTable *sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    // A null sheet gives 0 rows and 0 columns, so views never ask data() for a cell without one.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() || !m_sheet ? 0 : int(m_sheet->Rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_sheet ? 0 : int(m_sheet->Columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // value() returns an empty QVariant past the end of a short row, which shows as a blank
        // cell.
        const QVariant v = m_sheet->Rows[index.row()].value(index.column());
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(ZoDate::DateFormat());
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || !m_sheet)
            return {};
        // Vertical headers take RowNumbers, not the row's position in the model.
        return o == Qt::Horizontal ? QVariant(m_sheet->Columns.value(section)) : QVariant(m_sheet->RowNumbers.value(section));
    }

private:
    const TSheetTable *m_sheet = nullptr;
};

// The prepared rows: a first column with the notes, then every target field; editable.
class TImportRowsModel : public QAbstractTableModel {
public:
    TImportRowsModel(TImporter &importer, QObject *parent)
        : QAbstractTableModel(parent), m_importer(importer), m_fields(importer.ListFields())
    {
    }
    // The rows live in the importer, so a reset is how views are made to read them again after
    // Prepare, Clear or RemoveRows.
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_importer.Count(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_fields.size()) + 1; }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Column 0, the notes, is read-only; every field column is editable.
        return QAbstractTableModel::flags(index) | (index.column() > 0 ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (index.column() == 0)
            return m_importer.Notes(index.row()).join(u"; "_s);
        const QVariant v = m_importer.Value(index.row(), m_fields[index.column() - 1].Name);
        // A QDateTime value is shown through ZoDate::Text; other types reach the view as they are.
        if (v.typeId() == QMetaType::QDateTime)
            return ZoDate::Text(v.toDateTime());
        return v;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() == 0)
            return false;
        // Guard returns false when AssignValue fails, and the edit is refused.
        const bool done = TZoApplication::Guard([&] { m_importer.AssignValue(index.row(), m_fields[index.column() - 1].Name, value); });
        // The whole row is reported changed because the assignment can change its notes in column
        // 0. The dataChanged connection in buildDonePage then refreshes the summary.
        if (done)
            Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return done;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Row headers ask the importer for the sheet row behind each prepared row.
        if (o == Qt::Vertical)
            return m_importer.SheetRow(section);
        return section == 0 ? u"提示"_s : m_fields.value(section - 1).Label;
    }

private:
    TImporter &m_importer;
    QList<TImportField> m_fields;
};

TDataImportFrm::TDataImportFrm(TImporter &importer, const QString &templatePath, QWidget *parent)
    : TaFrm(parent), m_importer(importer), m_templatePath(templatePath)
{
    setObjectName(u"DataImportFrm"_s);
    setWindowTitle(u"导入"_s);
    resize(760, 540);
    m_sheetModel = new TSheetModel(this);
    m_rowsModel = new TImportRowsModel(importer, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages);
    // Insertion order fixes the indexes that showPage and Page use: 0 file, 1 sheet, 2 mapping, 3
    // done.
    Pages->addWidget(pnlExcel1 = buildFilePage());
    Pages->addWidget(pnlTable1 = buildSheetPage());
    Pages->addWidget(pnlFields1 = buildMappingPage());
    Pages->addWidget(pnlDone1 = buildDonePage());
    showPage(0);
}

TDataImportFrm::~TDataImportFrm() = default;

QPushButton *TDataImportFrm::button(QWidget *page, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, page);
    b->setObjectName(name);
    // Without auto-default, Enter does not press whichever button has focus; only the first page's
    // next button is made default.
    b->setAutoDefault(false);
    return b;
}

static QHBoxLayout *buttonRow(QVBoxLayout *page, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    page->addLayout(row);
    return row;
}

QWidget *TDataImportFrm::buildFilePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlExcel1"_s);
    auto *v = new QVBoxLayout(page);
    auto *welcome = new QLabel(u"欢迎使用数据导入向导。"_s, page);
    QFont f = welcome->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    welcome->setFont(f);
    v->addWidget(welcome);
    v->addSpacing(16);
    v->addWidget(new QLabel(u"请选择将要导入的 Excel 文件"_s, page));
    auto *fileRow = new QHBoxLayout;
    edtExcelFile1 = new QLineEdit(page);
    edtExcelFile1->setObjectName(u"edtExcelFile1"_s);
    QPushButton *browseBtn = button(page, u"btnBrowse1"_s, u"..."_s);
    browseBtn->setFixedWidth(32);
    fileRow->addWidget(edtExcelFile1);
    fileRow->addWidget(browseBtn);
    v->addLayout(fileRow);
    v->addSpacing(16);
    v->addWidget(new QLabel(u"您可以参照此 Excel 模版来制作源文件"_s, page));
    auto *exampleRow = new QHBoxLayout;
    edtExample1 = new QLineEdit(m_templatePath, page);
    edtExample1->setObjectName(u"edtExample1"_s);
    edtExample1->setReadOnly(true);
    QPushButton *openBtn = button(page, u"btnOpenExample1"_s, u"打开"_s);
    exampleRow->addWidget(edtExample1);
    exampleRow->addWidget(openBtn);
    v->addLayout(exampleRow);
    v->addStretch();
    QPushButton *next = button(page, u"btnNext1"_s, u"下一步"_s), *cancel = button(page, u"btnCancel1"_s, u"取消"_s);
    next->setDefault(true);
    buttonRow(v, {next, cancel});
    connect(browseBtn, &QPushButton::clicked, this, [this] { browse(); });
    connect(openBtn, &QPushButton::clicked, this, [this] { openExample(); });
    // The steps that read the workbook or the importer are connected through Boundary::Connect,
    // while the plain page moves use connect.
    Boundary::Connect(next, &QPushButton::clicked, this, [this] { OpenWorkbook(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *TDataImportFrm::buildSheetPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlTable1"_s);
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"请选择一个表名："_s, page));
    cmbTables1 = new QComboBox(page);
    cmbTables1->setObjectName(u"cmbTables1"_s);
    cmbTables1->setMinimumWidth(200);
    row->addWidget(cmbTables1);
    row->addStretch();
    v->addLayout(row);
    SourceDBGrid1 = new QTableView(page);
    SourceDBGrid1->setObjectName(u"SourceDBGrid1"_s);
    SourceDBGrid1->setModel(m_sheetModel);
    SourceDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(SourceDBGrid1);
    v->addWidget(new QLabel(u"提示：以上是将要导入的数据，请检查是否有误。"_s, page));
    QPushButton *next = button(page, u"btnNext2"_s, u"下一步(&N)"_s), *prev = button(page, u"btnPrev2"_s, u"上一步(&P)"_s),
                *cancel = button(page, u"btnCancel2"_s, u"取消"_s);
    buttonRow(v, {next, prev, cancel});
    Boundary::Connect(cmbTables1, &QComboBox::activated, this, [this](int i) { ChooseSheet(i); });
    connect(next, &QPushButton::clicked, this, [this] { ShowMapping(); });
    connect(prev, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *TDataImportFrm::buildMappingPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlFields1"_s);
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(u"指定对应关系"_s, page));
    auto *row = new QHBoxLayout;
    ValueListEditor1 = new QTableWidget(0, 2, page);
    ValueListEditor1->setObjectName(u"ValueListEditor1"_s);
    ValueListEditor1->setHorizontalHeaderLabels({u"目标字段"_s, u"源字段"_s});
    ValueListEditor1->setColumnWidth(0, 150);
    ValueListEditor1->setColumnWidth(1, 165);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setMinimumWidth(340);
    row->addWidget(ValueListEditor1);
    auto *help = new QLabel(u"目标字段\n    是指本系统中该资料的项目名称(中文)\n\n源字段\n    是指源文件中各列的标题名称\n\n"
                            "请从源字段列表中选择相应的项目来匹配目标字段\n但是有些目标字段是必须的\n"
                            "若没有对应的源字段,则将该源字段设为空白即可"_s,
                            page);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->addWidget(help, 1);
    v->addLayout(row);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    v->addWidget(ProgressBar1);
    QPushButton *prev = button(page, u"btnPrev3"_s, u"上一步"_s), *next = button(page, u"btnNext3"_s, u"下一步"_s),
                *cancel = button(page, u"btnCancel3"_s, u"取消"_s);
    buttonRow(v, {prev, next, cancel});
    connect(prev, &QPushButton::clicked, this, [this] { showPage(1); });
    Boundary::Connect(next, &QPushButton::clicked, this, [this] { PrepareRows(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *TDataImportFrm::buildDonePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlDone1"_s);
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(u"确认导入以下数据:"_s, page));
    DBGrid1 = new QTableView(page);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_rowsModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A corrected cell may settle a row's note: the summary below follows.
    connect(m_rowsModel, &QAbstractItemModel::dataChanged, this, [this] { showNotes(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(DBGrid1);
    lblNotes1 = new QLabel(page);
    lblNotes1->setObjectName(u"lblNotes1"_s);
    lblNotes1->setWordWrap(true);
    v->addWidget(lblNotes1);
    chkSkipNoted1 = new QCheckBox(u"名称没有找到的行不导入(否则导入这些行, 但不带该项)"_s, page);
    chkSkipNoted1->setObjectName(u"chkSkipNoted1"_s);
    v->addWidget(chkSkipNoted1);
    ProgressBar2 = new QProgressBar(page);
    ProgressBar2->setObjectName(u"ProgressBar2"_s);
    ProgressBar2->hide();
    v->addWidget(ProgressBar2);
    QPushButton *ok = button(page, u"btnOk4"_s, u"确定"_s), *cancel = button(page, u"btnCancel4"_s, u"取消"_s),
                *prev = button(page, u"btnPrev4"_s, u"上一步"_s);
    buttonRow(v, {ok, cancel, prev});
    auto *menu = new QMenu(DBGrid1);
    QAction *batch = menu->addAction(u"批量修改选中行的该栏值"_s);
    batch->setEnabled(false);
    QAction *remove = menu->addAction(u"删除"_s);
    remove->setObjectName(u"N_DeleteRows"_s);
    connect(remove, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &p) { menu->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    Boundary::Connect(ok, &QPushButton::clicked, this, [this] { SaveRows(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(prev, &QPushButton::clicked, this, [this] {
        // Going back discards the prepared rows. The mapping combos keep their choices, so the
        // next press of 下一步 prepares again from them.
        m_importer.Clear();
        m_rowsModel->Reload();
        ProgressBar1->setValue(0);
        showPage(2);
    });
    return page;
}

int TDataImportFrm::Page() const { return Pages->currentIndex(); }

void TDataImportFrm::showPage(int page) { Pages->setCurrentIndex(page); }

void TDataImportFrm::browse()
{
    const QString file =
        Prompter().FileName(false, u"选择 Excel 文件"_s, u"Excel文件(*.xlsx *.xls);;CSV文件(*.csv);;所有文件(*)"_s, edtExcelFile1->text());
    if (!file.isEmpty())
        edtExcelFile1->setText(file);
}

void TDataImportFrm::openExample() { Launcher::OpenFile(m_templatePath); }

bool TDataImportFrm::OpenWorkbook()
{
    const QString path = edtExcelFile1->text().trimmed();
    // isFile() also rejects a directory or an empty path.
    if (!QFileInfo(path).isFile()) {
        Prompter().Message(TPrompter::Icon::Warning, u"\r\n源文件%1不存在,请检查."_s.arg(path));
        edtExcelFile1->setFocus();
        return false;
    }
    // Keeps the grid empty until a sheet of the new workbook has been read.
    m_sheetModel->SetSheet(nullptr);
    m_book = TWorkbook::Open(path);
    cmbTables1->clear();
    cmbTables1->addItems(m_book->SheetNames());
    cmbTables1->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated, which follows only the
    // user's choice.
    ChooseSheet(0);
    showPage(1);
    return true;
}

void TDataImportFrm::ChooseSheet(int index)
{
    // Detaches the model first, so the view never reads m_sheet while it is being replaced. If
    // ReadSheet throws, the grid stays empty and the guard still restores the cursor.
    m_sheetModel->SetSheet(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_sheet = m_book->ReadSheet(index);
    m_sheetModel->SetSheet(&m_sheet);
}

void TDataImportFrm::ShowMapping()
{
    const QList<TImportField> fields = m_importer.ListFields();
    // Rebuilt on every visit, so choices made earlier on this page are replaced by the presets.
    const QStringList preset = m_importer.AutoMap(m_sheet.Columns);
    ValueListEditor1->setRowCount(int(fields.size()));
    for (int r = 0; r < fields.size(); ++r) {
        auto *key = new QTableWidgetItem(fields[r].Label);
        key->setFlags(Qt::ItemIsEnabled);
        ValueListEditor1->setItem(r, 0, key);
        auto *pick = new QComboBox(ValueListEditor1);
        pick->setObjectName(u"cmbSource_"_s + fields[r].Name);
        // The blank first entry means no source column; an empty preset selects it.
        pick->addItem(QString());
        pick->addItems(m_sheet.Columns);
        pick->setCurrentText(preset[r]);
        ValueListEditor1->setCellWidget(r, 1, pick);
    }
    ProgressBar1->setValue(0);
    showPage(2);
}

QStringList TDataImportFrm::mapping() const
{
    QStringList columns;
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        const auto *pick = qobject_cast<QComboBox *>(ValueListEditor1->cellWidget(r, 1));
        // One entry per field row, blank when unmapped, in the order ListFields gave.
        columns.append(pick ? pick->currentText() : QString());
    }
    return columns;
}

bool TDataImportFrm::PrepareRows()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The reload also runs when Prepare throws, so the grid shows whatever rows the importer
    // holds.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_rowsModel->Reload();
    });
    // The maximum is at least 1, because a sheet with no rows would otherwise give a range of 0 to
    // 0, which QProgressBar shows as busy.
    ProgressBar1->setMaximum(std::max<int>(1, int(m_sheet.Rows.size())));
    m_importer.Prepare(m_sheet, mapping(), [this](int done, int) {
        ProgressBar1->setValue(done);
        // Lets the bar repaint during Prepare while clicks and keys wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    showNotes();
    ProgressBar2->hide();
    showPage(3);
    return true;
}

void TDataImportFrm::showNotes()
{
    const QStringList noted = m_importer.NotedRows();
    // At most three noted rows are listed: with four entries a, b, c and d, the text gives the
    // count 4 and then "a; b; c ...".
    lblNotes1->setText(noted.isEmpty() ? QString()
                                       : u"有 %1 行中的名称没有找到: %2%3"_s.arg(noted.size())
                                             .arg(QStringList(noted.mid(0, 3)).join(u"; "_s), noted.size() > 3 ? u" ..."_s : QString()));
    chkSkipNoted1->setVisible(!noted.isEmpty());
}

void TDataImportFrm::DeleteSelectedRows()
{
    QList<int> rows;
    // With whole-row selection, selectedRows() reports each selected row once; the rows reach the
    // importer in the order the selection model gives them.
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
        rows.append(i.row());
    if (rows.isEmpty() || !Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"确定要删除所选中的行吗?"_s))
        return;
    m_importer.RemoveRows(rows);
    m_rowsModel->Reload();
    showNotes();
}

bool TDataImportFrm::SaveRows()
{
    ProgressBar2->show();
    // A range of 0 to 0 turns the bar into a busy indicator, since SaveAll reports no progress.
    ProgressBar2->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        ProgressBar2->hide();
    });
    // If SaveAll throws, the guard restores the cursor and hides the bar, and the wizard stays on
    // this page.
    m_importer.SaveAll(chkSkipNoted1->isChecked());
    // On success the bar stays visible until the dialog closes, and only the cursor is restored,
    // before the message box appears.
    restore.dismiss();
    QApplication::restoreOverrideCursor();
    Prompter().Message(TPrompter::Icon::Information, u"\r\n恭喜,数据导入成功.\t\t"_s);
    accept();
    return true;
}
