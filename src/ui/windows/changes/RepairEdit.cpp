/*
 * Shows repair records in a non-modal window where they are entered, edited, stepped through,
 * deleted and printed. The constructor builds the actions first and the bill panel second, then
 * opens in the closed mode. display fills the inputs while m_loading is set and then calls
 * setMode, which enables actions and inputs by mode; any repair input edited in browse mode
 * switches to modify through inputChanged. Save, delete and stepping use the OnSave, OnPrior,
 * OnNext and OnDelete handlers when they are set, else the TRepairSet statics. m_current is the
 * last browsed stored record that cancel, delete, stepping and print start from, and closeEvent
 * asks to save while save is enabled.
 */
#include "ui/windows/changes/RepairEdit.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "ledger/AssetFields.h"
#include "reports/PrintMenu.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/editors/ZoMemo.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/framework/forms/PeriodState.h"
#include "ui/windows/changes/AssetGroup.h"
#include "ui/windows/changes/AssetPick.h"
#include "ui/windows/changes/RepairReports.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int RepairBillGroup = 4;
const QColor Cream(0xFF, 0xFB, 0xF0); // $F0FBFF
} // namespace

TRepairEditFrm::TRepairEditFrm(QWidget *parent) : TWinFrm(parent)
{
    setObjectName(u"RepairEditFrm"_s);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(bar);
    // The actions must exist first: buildBill connects the bill buttons to actSave1 and
    // actCancel1.
    buildActions(bar);
    buildBill();
    layout->addWidget(pnlBill1, 1);
    layout->addWidget(new TPeriodState(this));
    resize(640, 520);
    // Starting closed disables the bill panel until NewFor or Browse opens a record.
    display(RRepair(), mdClosed);
}

void TRepairEditFrm::buildActions(QToolBar *bar)
{
    // Each action is added to the window as well, and its trigger calls the given member through
    // the pointer.
    const auto action = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon, void (TRepairEditFrm::*click)()) {
        auto *a = new QAction(style()->standardIcon(icon), caption, this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        Boundary::Connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return a;
    };
    actAdd1 = action("actAdd1", u"添加"_s, QStyle::SP_FileIcon, &TRepairEditFrm::AddClick);
    actDelete1 = action("actDelete1", u"删除"_s, QStyle::SP_TrashIcon, &TRepairEditFrm::DeleteClick);
    actSave1 = action("actSave1", u"保存"_s, QStyle::SP_DialogSaveButton, &TRepairEditFrm::SaveClick);
    actCancel1 = action("actCancel1", u"取消"_s, QStyle::SP_DialogCancelButton, &TRepairEditFrm::CancelClick);
    actPrior1 = action("actPrior1", u"前一张"_s, QStyle::SP_ArrowBack, &TRepairEditFrm::PriorClick);
    actNext1 = action("actNext1", u"后一张"_s, QStyle::SP_ArrowForward, &TRepairEditFrm::NextClick);
    actPrint1 = action("actPrint1", u"打印"_s, QStyle::SP_FileDialogDetailedView, &TRepairEditFrm::PrintClick);
    actFind1 = action("actFind1", u"查找"_s, QStyle::SP_FileDialogContentsView, &TRepairEditFrm::FindClick);
    // Exit closes the window directly, so closing goes through closeEvent's save question.
    actExit1 = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), u"退出"_s, this);
    actExit1->setObjectName(u"actExit1"_s);
    connect(actExit1, &QAction::triggered, this, &QWidget::close);
    // A null entry becomes a separator, giving 6 buttons and 3 separators; save, cancel and find
    // are left off the bar.
    for (QAction *a :
         {actAdd1, actDelete1, (QAction *)nullptr, actPrior1, actNext1, (QAction *)nullptr, actPrint1, (QAction *)nullptr, actExit1}) {
        if (a)
            bar->addAction(a);
        else
            bar->addSeparator();
    }
}

void TRepairEditFrm::buildBill()
{
    pnlBill1 = new QWidget(this);
    pnlBill1->setObjectName(u"pnlBill1"_s);
    auto *layout = new QVBoxLayout(pnlBill1);
    auto *assetBox = new TAssetGroup({{&edtCode1, "edtCode1", u"资产编码"_s},
                                      {&edtName1, "edtName1", u"资产名称"_s},
                                      {&edtPartNo1, "edtPartNo1", u"规格型号"_s},
                                      {&edtGBCode1, "edtGBCode1", u"国标编号"_s},
                                      {&edtFactory1, "edtFactory1", u"生产厂家"_s},
                                      {&edtBuildDate1, "edtBuildDate1", u"出厂日期"_s},
                                      {&edtAddKind1, "edtAddKind1", u"增加方式"_s},
                                      {&edtUseState1, "edtUseState1", u"使用情况"_s},
                                      {&edtUseDept1, "edtUseDept1", u"使用部门"_s},
                                      {&edtDepositary1, "edtDepositary1", u"保管人员"_s},
                                      {&edtConfig1, "edtConfig1", u"详细配置"_s, 3}},
                                     pnlBill1);
    layout->addWidget(assetBox);

    auto *box = new QGroupBox(u"维修"_s, pnlBill1);
    auto *r = new QGridLayout(box);
    dtpSendDate1 = AddGridField<TzoDateTimePicker>(r, 0, 0, "dtpSendDate1", u"报修日期"_s);
    edtRepairKind1 = AddGridField<TComboBox>(r, 0, 2, "edtRepairKind1", u"维修类别"_s);
    memMalfunction1 = AddGridField<TzoMemo>(r, 1, 0, "memMalfunction1", u"故障情况"_s, 3);
    edtHandman1 = AddGridField<TComboBox>(r, 2, 0, "edtHandman1", u"申请人"_s);
    edtSanctionman1 = AddGridField<TComboBox>(r, 2, 2, "edtSanctionman1", u"批准人"_s);
    dtpRepairDate1 = AddGridField<TzoDateTimePicker>(r, 3, 0, "dtpRepairDate1", u"修复日期"_s);
    edtRepairDept1 = AddGridField<TComboBox>(r, 3, 2, "edtRepairDept1", u"维修部门"_s);
    MemDetails1 = AddGridField<TzoMemo>(r, 4, 0, "MemDetails1", u"修复情况"_s, 3);
    edtFund1 = AddGridField<TEdit>(r, 5, 0, "edtFund1", u"维修费用"_s);
    edtNote1 = AddGridField<TEdit>(r, 5, 2, "edtNote1", u"备注"_s);
    layout->addWidget(box);
    // The checkbox lets the repair date stay unset.
    dtpRepairDate1->SetShowCheckbox(true);
    edtFund1->SetEditType(TzoEdit::etNumber);
    memMalfunction1->setFixedHeight(54);
    MemDetails1->setFixedHeight(54);
    // Both staff combos share the staff list; all four also accept typed text.
    const QList<QPair<TComboBox *, int>> lists = {
        {edtRepairKind1, kPickRepairKind}, {edtRepairDept1, kPickRepairDept}, {edtHandman1, kPickStaff}, {edtSanctionman1, kPickStaff}};
    for (const auto &[combo, list] : lists) {
        combo->setEditable(true);
        combo->LoadPickList(list);
        // Only the repair inputs are connected; the asset fields never turn browse into modify.
        connect(combo, &QComboBox::currentTextChanged, this, &TRepairEditFrm::inputChanged);
    }
    for (TzoDateTimePicker *p : {dtpSendDate1, dtpRepairDate1})
        connect(p, &TzoDateTimePicker::changed, this, &TRepairEditFrm::inputChanged);
    for (TzoMemo *m : {memMalfunction1, MemDetails1})
        connect(m, &QPlainTextEdit::textChanged, this, &TRepairEditFrm::inputChanged);
    for (TEdit *e : {edtFund1, edtNote1})
        connect(e, &QLineEdit::textChanged, this, &TRepairEditFrm::inputChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave1 = new QPushButton(u"保存"_s, pnlBill1);
    btnSave1->setObjectName(u"btnSave1"_s);
    btnCancel1 = new QPushButton(u"取消"_s, pnlBill1);
    btnCancel1->setObjectName(u"btnCancel1"_s);
    buttons->addWidget(btnSave1);
    buttons->addWidget(btnCancel1);
    layout->addLayout(buttons);
    // The buttons trigger the actions so the save and cancel logic lives in one place, though
    // setMode enables the buttons separately.
    connect(btnSave1, &QPushButton::clicked, actSave1, &QAction::trigger);
    connect(btnCancel1, &QPushButton::clicked, actCancel1, &QAction::trigger);
}

void TRepairEditFrm::display(const RRepair &repair, TMode mode)
{
    // Set so that filling the inputs does not reach inputChanged and turn browse into modify.
    m_loading = true;
    // No input shows these values, so Record takes them from here.
    m_shownId = repair.Id;
    m_shownAssetId = repair.AssetId;
    m_shownSendDate = repair.SendDate;
    const QList<QPair<TEdit *, QString>> shown = {{edtCode1, repair.Code},
                                                  {edtName1, repair.Name},
                                                  {edtPartNo1, repair.PartNo},
                                                  {edtGBCode1, repair.GBCode},
                                                  {edtFactory1, repair.Factory},
                                                  {edtBuildDate1, repair.BuildDate},
                                                  {edtAddKind1, repair.AddKind},
                                                  {edtConfig1, repair.Config},
                                                  {edtUseState1, repair.UseState},
                                                  {edtUseDept1, repair.UseDept},
                                                  {edtDepositary1, repair.Depositary},
                                                  {edtNote1, repair.Note}};
    for (const auto &[edit, text] : shown)
        edit->setText(text);
    // A null send date, as in a new record, shows the current time.
    dtpSendDate1->SetDateTime(repair.SendDate.isNull() ? QDateTime::currentDateTime() : repair.SendDate.toDateTime());
    dtpRepairDate1->SetAsDate(repair.RepairDate);
    edtRepairKind1->setCurrentText(repair.RepairKind);
    memMalfunction1->setPlainText(repair.Malfunction);
    edtHandman1->setCurrentText(repair.Handman);
    edtSanctionman1->setCurrentText(repair.Sanctionman);
    MemDetails1->setPlainText(repair.RepairDetails);
    edtFund1->SetAsVariant(AssetValue::ToVariant(repair.Fund));
    edtRepairDept1->setCurrentText(repair.RepairDept);
    m_loading = false;
    // m_loading is already cleared, but setMode fires no input signals.
    setMode(mode);
}

void TRepairEditFrm::setMode(TMode mode)
{
    // Indexed by mode, so the order must follow TMode: 0 new, 1 modify, 2 browse, 3 closed.
    static const QString words[] = {u"新建"_s, u"修改"_s, u"浏览"_s, u"关闭"_s};
    m_mode = mode;
    // New and modify enable save and cancel; browse enables delete, print, add, stepping and find;
    // closed enables add, stepping and find.
    for (QAction *a : {actSave1, actCancel1})
        a->setEnabled(mode < mdBrowse);
    btnSave1->setEnabled(mode < mdBrowse);
    btnCancel1->setEnabled(mode < mdBrowse);
    actDelete1->setEnabled(mode == mdBrowse);
    for (QAction *a : {actAdd1, actPrior1, actNext1, actFind1})
        a->setEnabled(mode >= mdBrowse);
    actPrint1->setEnabled(mode == mdBrowse);
    setWindowTitle(u"固定资产维修 - %1"_s.arg(words[mode]));
    // Browse is still open, so its inputs can be edited, which is what switches it to modify; only
    // closed disables the panel and paints the inputs cream.
    const bool open = mode < mdClosed;
    pnlBill1->setEnabled(open);
    const QList<QWidget *> inputs = {dtpSendDate1,   edtRepairKind1, memMalfunction1, edtHandman1, edtSanctionman1,
                                     dtpRepairDate1, MemDetails1,    edtFund1,        edtNote1};
    for (QWidget *w : inputs) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, open ? QApplication::palette().color(QPalette::Base) : Cream);
        w->setPalette(p);
    }
}

void TRepairEditFrm::inputChanged()
{
    // Only browse switches: a new record stays new and a closed panel takes no input.
    if (!m_loading && m_mode == mdBrowse)
        setMode(mdModify);
}

// m_current is not touched, so cancelling a new repair returns to the last browsed one.
void TRepairEditFrm::NewFor(const RAsset &asset) { display(RRepair::ForAsset(asset), mdNew); }

void TRepairEditFrm::Browse(const RRepair &repair)
{
    // m_current changes only here, so it always holds a record that was browsed.
    m_current = repair;
    display(repair, mdBrowse);
}

RRepair TRepairEditFrm::Record() const
{
    // Built from the inputs and the kept ids, not from m_current.
    RRepair r;
    r.Id = m_shownId;
    r.AssetId = m_shownAssetId;
    r.Code = edtCode1->text();
    r.Name = edtName1->text();
    r.PartNo = edtPartNo1->text();
    r.GBCode = edtGBCode1->text();
    r.Factory = edtFactory1->text();
    r.BuildDate = edtBuildDate1->text();
    r.AddKind = edtAddKind1->text();
    r.Config = edtConfig1->text();
    r.UseState = edtUseState1->text();
    r.UseDept = edtUseDept1->text();
    r.Depositary = edtDepositary1->text();
    const QDate sent = dtpSendDate1->DateTime().date();
    const QDateTime shown = m_shownSendDate.toDateTime();
    // A stored send date is kept while its day stays picked; a null stored date, or another day,
    // gives midnight of the picked day.
    r.SendDate = shown.isValid() && shown.date() == sent ? m_shownSendDate : QVariant(QDateTime(sent, QTime(0, 0)));
    r.RepairDate = dtpRepairDate1->AsDate();
    r.RepairKind = edtRepairKind1->currentText();
    r.Malfunction = memMalfunction1->toPlainText();
    r.Handman = edtHandman1->currentText();
    r.Sanctionman = edtSanctionman1->currentText();
    r.RepairDetails = MemDetails1->toPlainText();
    r.Fund = TMoney::FromNullable(edtFund1->AsVariant());
    r.RepairDept = edtRepairDept1->currentText();
    r.Note = edtNote1->text();
    return r;
}

void TRepairEditFrm::AddClick()
{
    Rights::Require(TRight::RepairManage);
    // A fixed asset with an Id skips the picker.
    if (m_fixedAsset.Id > 0) {
        NewFor(m_fixedAsset);
        return;
    }
    // The picker's callback opens a new repair for the chosen asset; the picker deletes itself on
    // close.
    auto *picker = new TAssetPickFrm(
        [this](const RAsset &asset) {
            NewFor(asset);
            return true;
        },
        this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->exec();
}

void TRepairEditFrm::SaveClick()
{
    RRepair r = Record();
    // The handler gets r by reference, so what it writes into r, such as an Id, is what Browse
    // shows; on failure the mode stays as it was.
    if (!(OnSave ? OnSave(r) : TRepairSet::SaveRepair(r)))
        return;
    Browse(r);
}

void TRepairEditFrm::CancelClick()
{
    if (!Prompter().OkCancel(TPrompter::Icon::Question, u"\r\n确定要取消所做的操作吗?\t\t"_s))
        return;
    // An Id above 0 means a stored record was browsed before, and cancel returns to it; otherwise
    // the window closes.
    if (m_current.Id > 0) {
        display(m_current, mdBrowse);
        return;
    }
    // Closing the mode first disables save, so closeEvent does not ask again.
    display(RRepair(), mdClosed);
    close();
}

void TRepairEditFrm::DeleteClick()
{
    Rights::Require(TRight::RepairManage);
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Question, u"\r\n您确定要删除该记录吗?\t\t"_s))
        return;
    // A separate copy is kept because the handler may change r; the neighbours are searched from
    // the deleted record.
    const RRepair gone = m_current;
    RRepair r = m_current;
    if (!(OnDelete ? OnDelete(r) : TRepairSet::DeleteRepair(r.Id)))
        return;
    // The neighbour that takes its place: the next one, else the previous one.
    for (const auto &[handler, direction] : {std::pair{OnNext, 2}, std::pair{OnPrior, 0}}) {
        RRepair other = gone;
        const bool found = handler ? handler(other) : TRepairSet::FetchRepair(other, direction);
        if (found && other.Id > 0 && other.Id != gone.Id) {
            Browse(other);
            return;
        }
    }
    // Clearing m_current and closing the mode disables save, so close asks nothing.
    m_current = RRepair();
    display(RRepair(), mdClosed);
    close();
}

void TRepairEditFrm::step(const THandler &handler, int direction)
{
    // Working on a copy leaves m_current untouched when no record is fetched.
    RRepair r = m_current;
    if (handler ? handler(r) : TRepairSet::FetchRepair(r, direction))
        Browse(r);
}

void TRepairEditFrm::PriorClick() { step(OnPrior, 0); }
// Next passes 2 and prior passes 0 as the direction, as DeleteClick does.
void TRepairEditFrm::NextClick() { step(OnNext, 2); }

void TRepairEditFrm::FindClick()
{
    // An editor opened from a reports window raises that window instead of creating another one.
    if (auto *reports = qobject_cast<TRepairReportsFrm *>(parentWidget())) {
        reports->raise();
        reports->activateWindow();
        return;
    }
    auto *reports = new TRepairReportsFrm(nullptr);
    reports->show();
}

void TRepairEditFrm::PrintClick()
{
    // Searching by the current Id prints only the shown record; print is enabled only in browse.
    TRepairSet set;
    RRepairWhere where;
    where.Id = m_current.Id;
    set.Search(where);
    PrintDataSets({set.DataSet()}, RepairBillGroup);
}

void TRepairEditFrm::closeEvent(QCloseEvent *event)
{
    // Save is enabled only in new or modify mode, that is, while input may be unsaved.
    if (actSave1->isEnabled()) {
        switch (Prompter().YesNoCancel(TPrompter::Icon::Question, u"\r\n数据已修改,是否保存?\t\t"_s)) {
        case TPrompter::Answer::Cancel:
            event->ignore();
            return;
        case TPrompter::Answer::Yes:
            TZoApplication::Guard([this] { SaveClick(); }); // closes whether or not it was stored
            break;
        case TPrompter::Answer::No:
            break;
        }
        // With save disabled, a later close does not ask again.
        setMode(mdClosed);
    }
    event->accept(); // a non-modal window has no result to reject with
}

void TRepairEditFrm::reject()
{
    close(); // Esc closes through the same question
}
