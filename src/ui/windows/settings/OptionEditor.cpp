/*
 * Edits three groups of stored settings on pages switched by the tab bar: the custom field labels,
 * the pick lists and the automatic asset code pattern. Pick list texts are copied into m_lists on
 * construction and edited there through one shared memo, with m_current naming the entry the memo
 * belongs to. Nothing reaches storage until OK. Save writes labels and lists through TKeyValue2
 * and the pattern through AssetNumbering, updates CustomLabels in memory, then emits the change
 * signals. Cancel rejects, and the edits are dropped.
 */
#include "ui/windows/settings/OptionEditor.h"
#include "app/AppEvents.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "ledger/AssetNumbering.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

TOptionEditorFrm::TOptionEditorFrm(QWidget *parent) : TaFrm(parent)
{
    setObjectName(QStringLiteral("OptionEditorFrm"));
    setWindowTitle(QStringLiteral("选项"));
    SetPlacement(TPlacement::CentreOnMain);
    auto *root = new QVBoxLayout(this);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addTab(QStringLiteral("标签"));
    TabControl1->addTab(QStringLiteral("选项"));
    TabControl1->addTab(QStringLiteral("资产编号"));
    root->addWidget(TabControl1);
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages, 1);

    auto *Panel1 = new QWidget(m_pages);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(Panel1);
    grid->addWidget(new QLabel(QStringLiteral("资产档案自定义项目"), Panel1), 0, 0, 1, 6);
    const QStringList names = CustomLabels::FieldNames();
    const QStringList defaults = CustomLabels::Defaults();
    // names and defaults are indexed up to Count - 1, so both lists must hold at least Count
    // entries.
    for (int i = 0; i < CustomLabels::Count; ++i) {
        auto *edit = new QLineEdit(CustomLabels::Label(i), Panel1);
        edit->setObjectName(QStringLiteral("edt") + names[i]);
        m_labelEdits.append(edit);
        // As the note below says: the six texts two a row in the first three
        // rows, the three numbers in rows 4 and 5, the three dates in the last row.
        const int first = i < 6 ? 0 : i < 9 ? 6 : 9; // of the kind
        const int perRow = i < 9 ? 2 : 3;
        const int row = (i < 6 ? 1 : i < 9 ? 4 : 6) + (i - first) / perRow;
        const int col = ((i - first) % perRow) * 2;
        grid->addWidget(new QLabel(defaults[i], Panel1), row, col);
        grid->addWidget(edit, row, col + 1);
    }
    auto *note = new QLabel(QStringLiteral("其中:前三行各项为字符型, 第4,5行为数字型,最后一行为日期型"), Panel1);
    // The note takes row 7, just under the last label row, and the stretch in row 8 keeps the rows
    // packed at the top.
    grid->addWidget(note, 7, 0, 1, 6);
    grid->setRowStretch(8, 1);
    m_pages->addWidget(Panel1);

    auto *Panel2 = new QWidget(m_pages);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *listRow = new QHBoxLayout(Panel2);
    ListBox1 = new QListWidget(Panel2);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMaximumWidth(120);
    listRow->addWidget(ListBox1);
    auto *memoColumn = new QVBoxLayout;
    Label4 = new QLabel(Panel2);
    Label4->setObjectName(QStringLiteral("Label4"));
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoColumn->addWidget(Label4);
    memoColumn->addWidget(Memo1, 1);
    listRow->addLayout(memoColumn, 1);
    m_pages->addWidget(Panel2);
    m_pages->addWidget(buildNumberingPage());

    m_lists = {{QStringLiteral("增加方式"), kPickAddKind, {}},   {QStringLiteral("使用情况"), kPickUseState, {}},
               {QStringLiteral("存放地点"), kPickLayPlace, {}},  {QStringLiteral("职员"), kPickStaff, {}},
               {QStringLiteral("减少方式"), kPickReduceWay, {}}, {QStringLiteral("维修类别"), kPickRepairKind, {}},
               {QStringLiteral("维修部门"), kPickRepairDept, {}}};
    for (PickList &list : m_lists) {
        // A list that was never stored reads as empty text.
        list.text = TKeyValue2::ReadStr(list.keyId, QString());
        ListBox1->addItem(list.caption);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel1"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);

    connect(TabControl1, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TOptionEditorFrm::selectList);
    // Edits flow straight back into the entry named by m_current, so switching lists keeps unsaved
    // text in memory until Save or Cancel.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (m_current >= 0)
            m_lists[m_current].text = Memo1->toPlainText();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This is set after the connections and after m_lists is filled, so selectList(0) runs and the
    // memo shows the first list.
    ListBox1->setCurrentRow(0);
    resize(560, 360);
}

void TOptionEditorFrm::selectList(int row)
{
    // setPlainText below emits textChanged. With m_current at -1 the handler ignores it, instead
    // of copying the new list's text into the entry being left. An out-of-range row leaves the
    // memo showing its old text but tied to no entry.
    m_current = -1; // not an edit of the list being left
    if (row < 0 || row >= m_lists.size())
        return;
    Label4->setText(QStringLiteral("%1(%2):").arg(m_lists[row].caption, QStringLiteral("一行一个选项，请不要留空行")));
    Memo1->setPlainText(m_lists[row].text);
    m_current = row;
}

void TOptionEditorFrm::Save()
{
    // Label i is stored under key kFirstLabel + i, so the label keys must be consecutive.
    for (int i = 0; i < CustomLabels::Count; ++i)
        TKeyValue2::WriteValues(kFirstLabel + i, m_labelEdits[i]->text(), false, 0, 0);
    for (const PickList &list : m_lists)
        TKeyValue2::WriteValues(list.keyId, list.text, false, 0, 0);
    AssetNumbering::Write(Numbering());
    // An emptied label falls back to its default now, as it will at the next start.
    const QStringList defaults = CustomLabels::Defaults();
    for (int i = 0; i < CustomLabels::Count; ++i)
        CustomLabels::SetLabel(i, m_labelEdits[i]->text().isEmpty() ? defaults[i] : m_labelEdits[i]->text());
    // The signals go out only after every write and SetLabel, so listeners read the new values.
    Q_EMIT TAppEvents::Instance().labelsChanged();
    Q_EMIT TAppEvents::Instance().pickListsChanged();
}

// The pattern of automatic asset codes, with an example of the codes it makes.
QWidget *TOptionEditorFrm::buildNumberingPage()
{
    // The page is parented to m_pages, which the constructor creates before calling this.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("Panel3"));
    auto *form = new QFormLayout(page);
    chkAutoCode1 = new QCheckBox(QStringLiteral("新增、复制增加和导入的资产没有填写编码时, 自动编号"), page);
    chkAutoCode1->setObjectName(QStringLiteral("chkAutoCode1"));
    form->addRow(chkAutoCode1);
    edtCodePrefix1 = new QLineEdit(page);
    edtCodePrefix1->setObjectName(QStringLiteral("edtCodePrefix1"));
    edtCodePrefix1->setMaxLength(20);
    form->addRow(QStringLiteral("前缀"), edtCodePrefix1);
    cmbCodeScope1 = new QComboBox(page);
    cmbCodeScope1->setObjectName(QStringLiteral("cmbCodeScope1"));
    cmbCodeScope1->addItems({QStringLiteral("全账套统一编号"), QStringLiteral("按资产分类分别编号(编码中含分类编码)")});
    form->addRow(QStringLiteral("编号范围"), cmbCodeScope1);
    cmbCodeDate1 = new QComboBox(page);
    cmbCodeDate1->setObjectName(QStringLiteral("cmbCodeDate1"));
    // Each date choice carries its format string as item data. The first carries an empty string,
    // meaning no date part.
    for (const auto &[caption, format] :
         {std::pair{QStringLiteral("无"), QString()}, std::pair{QStringLiteral("年 (2024)"), QStringLiteral("yyyy")},
          std::pair{QStringLiteral("年月 (202405)"), QStringLiteral("yyyyMM")},
          std::pair{QStringLiteral("年月日 (20240531)"), QStringLiteral("yyyyMMdd")}})
        cmbCodeDate1->addItem(caption, format);
    form->addRow(QStringLiteral("日期部分(取启用日期)"), cmbCodeDate1);
    spnCodeWidth1 = new QSpinBox(page);
    spnCodeWidth1->setObjectName(QStringLiteral("spnCodeWidth1"));
    spnCodeWidth1->setRange(1, 9);
    form->addRow(QStringLiteral("顺序号位数"), spnCodeWidth1);
    lblCodeExample1 = new QLabel(page);
    lblCodeExample1->setObjectName(QStringLiteral("lblCodeExample1"));
    form->addRow(QStringLiteral("示例"), lblCodeExample1);

    const RAssetNumbering stored = AssetNumbering::Read();
    chkAutoCode1->setChecked(stored.Enabled);
    edtCodePrefix1->setText(stored.Prefix);
    cmbCodeScope1->setCurrentIndex(stored.PerClass ? 1 : 0);
    // findData maps the stored format back to its item. A format not in the list gives -1, which
    // max turns into item 0.
    cmbCodeDate1->setCurrentIndex(std::max(0, cmbCodeDate1->findData(stored.DatePart)));
    spnCodeWidth1->setValue(stored.Width);
    const auto showExample = [this] { lblCodeExample1->setText(AssetNumbering::Example(Numbering())); };
    connect(edtCodePrefix1, &QLineEdit::textChanged, this, showExample);
    connect(cmbCodeScope1, &QComboBox::currentIndexChanged, this, showExample);
    connect(cmbCodeDate1, &QComboBox::currentIndexChanged, this, showExample);
    connect(spnCodeWidth1, &QSpinBox::valueChanged, this, showExample);
    // The stored values were set before the connections, so this one call fills the example at the
    // start.
    showExample();
    return page;
}

RAssetNumbering TOptionEditorFrm::Numbering() const
{
    RAssetNumbering p;
    p.Enabled = chkAutoCode1->isChecked();
    // The prefix is trimmed before it is written or shown in the example.
    p.Prefix = edtCodePrefix1->text().trimmed();
    p.PerClass = cmbCodeScope1->currentIndex() == 1;
    p.DatePart = cmbCodeDate1->currentData().toString();
    p.Width = spnCodeWidth1->value();
    return p;
}
