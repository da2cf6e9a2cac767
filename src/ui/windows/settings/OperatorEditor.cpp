/*
 * Provides a form for one operator that callers fill and read through setters and getters.
 * AddRight builds the checkable rights list and stores each right's code in its item. SetRights
 * and Rights convert between those check marks and the rights string through OperatorRights, and
 * CheckInput decides whether OK is accepted. Rights must be added before SetRights is called,
 * because it only marks items that already exist. Reset clears everything so that one dialog can
 * serve several operators.
 */
#include "ui/windows/settings/OperatorEditor.h"
#include "app/Operator.h"
#include "app/Prompter.h"
#include "ui/framework/forms/FormRows.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TOperatorEditorFrm::TOperatorEditorFrm(QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(QStringLiteral("OperatorEditorFrm"));
    setWindowTitle(QStringLiteral("操作员属性"));
    auto *row = new QHBoxLayout(Body());
    auto *form = new QFormLayout;
    row->addLayout(form, 1);
    auto edit = [form](const char *name, const QString &caption, bool masked) { return AddFormEdit(form, name, caption, masked); };
    edtUserId1 = edit("edtUserId1", QStringLiteral("登陆名"), false);
    edtName1 = edit("edtName1", QStringLiteral("姓名"), false);
    edtContact1 = edit("edtContact1", QStringLiteral("联系方式"), false);
    edtNote1 = edit("edtNote1", QStringLiteral("备注"), false);
    edtPassword1 = edit("edtPassword1", QStringLiteral("密码"), true);
    edtPassword2 = edit("edtPassword2", QStringLiteral("验证密码"), true);
    auto *hint = new QLabel(QStringLiteral("修改时密码留空则保持原密码"), Body());
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    form->addRow(QString(), hint);
    auto *rights = new QVBoxLayout;
    rights->addWidget(new QLabel(QStringLiteral("权限"), Body()));
    CheckListBox1 = new QListWidget(Body());
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    rights->addWidget(CheckListBox1, 1);
    row->addLayout(rights, 1);
    // Double-clicking anywhere on an item toggles its check, as well as clicking the checkbox
    // itself.
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem *item) { item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); });
    resize(560, 380);
}

void TOperatorEditorFrm::AddRight(const QString &caption, int code)
{
    auto *item = new QListWidgetItem(caption, CheckListBox1);
    // The stored code, not the item's position or caption, identifies the right when rights are
    // read or set.
    item->setData(Qt::UserRole, code);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

int TOperatorEditorFrm::RightCount() const { return CheckListBox1->count(); }

QStringList TOperatorEditorFrm::RightCaptions() const
{
    QStringList list;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        list.append(CheckListBox1->item(i)->text());
    return list;
}

void TOperatorEditorFrm::Reset()
{
    for (QLineEdit *e : {edtUserId1, edtName1, edtContact1, edtNote1, edtPassword1, edtPassword2})
        e->clear();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    // Re-enables the login name, which SetUserId may have locked for an existing operator.
    edtUserId1->setEnabled(true);
}

QString TOperatorEditorFrm::UserId() const { return edtUserId1->text(); }

void TOperatorEditorFrm::SetUserId(const QString &id)
{
    // An empty id leaves the box's enabled state as it is, so after Reset a new operator can type
    // a name.
    edtUserId1->setText(id);
    // An existing operator keeps its login name.
    if (!id.isEmpty())
        edtUserId1->setEnabled(false);
}

QString TOperatorEditorFrm::Passwd() const { return edtPassword1->text(); }

void TOperatorEditorFrm::SetPasswd(const QString &password)
{
    // Both boxes get the same text, so CheckInput's match test passes without retyping.
    edtPassword1->setText(password);
    edtPassword2->setText(password);
}

QString TOperatorEditorFrm::Rights() const
{
    QList<int> codes;
    // Only checked items contribute, in list order; with none checked, Format receives an empty
    // list.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            codes.append(CheckListBox1->item(i)->data(Qt::UserRole).toInt());
    return OperatorRights::Format(codes);
}

void TOperatorEditorFrm::SetRights(const QString &rights)
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        // Every item is set, so rights missing from the string become unchecked instead of keeping
        // an earlier mark.
        item->setCheckState(OperatorRights::Contains(rights, item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

QString TOperatorEditorFrm::EmpName() const { return edtName1->text(); }
void TOperatorEditorFrm::SetEmpName(const QString &v) { edtName1->setText(v); }
QString TOperatorEditorFrm::EmpTel() const { return edtContact1->text(); }
void TOperatorEditorFrm::SetEmpTel(const QString &v) { edtContact1->setText(v); }
QString TOperatorEditorFrm::EmpNote() const { return edtNote1->text(); }
void TOperatorEditorFrm::SetEmpNote(const QString &v) { edtNote1->setText(v); }

bool TOperatorEditorFrm::CheckInput()
{
    // Only a wholly empty name is refused; the text is not trimmed here.
    if (edtUserId1->text().isEmpty()) {
        ShowInfo(QStringLiteral("必须填写登陆名."));
        edtUserId1->setFocus();
        return false;
    }
    // Two empty boxes count as matching and pass. On a mismatch both boxes are cleared so the pair
    // is entered again from scratch.
    if (edtPassword1->text() != edtPassword2->text()) {
        ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
        edtPassword1->clear();
        edtPassword2->clear();
        edtPassword1->setFocus();
        return false;
    }
    return true;
}
