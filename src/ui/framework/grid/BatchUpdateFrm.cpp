/*
 * Builds a dialog that picks one field from the given list and takes a text value for it. The
 * combo box rows follow the order of that list, so a row index maps straight back to a field.
 * Accepting with no field chosen shows a message and keeps the dialog open. The caller reads
 * Field() and Value() once it closes.
 */
#include "ui/framework/grid/BatchUpdateFrm.h"
#include "app/Prompter.h"
#include "data/Field.h"
#include "ui/framework/editors/ZoComboBox.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBatchUpdateFrm::TBatchUpdateFrm(const QList<TField *> &fields, QWidget *parent)
    : TaFrm(parent), cmbField(new TzoComboBox(this)), edtValue(new QLineEdit(this)), m_fields(fields)
{
    setObjectName(QStringLiteral("BatchUpdateFrm"));
    setWindowTitle(QStringLiteral("修改"));
    cmbField->setObjectName(QStringLiteral("cmbField"));
    edtValue->setObjectName(QStringLiteral("edtValue"));
    for (const TField *f : fields)
        cmbField->addItem(f->DisplayLabel());
    // No row is chosen at first, so the user must pick a field, and Field() returns null until
    // then.
    cmbField->setCurrentIndex(-1);
    auto *group = new QGroupBox(QStringLiteral("批量更新"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("项目"), cmbField);
    form->addRow(QStringLiteral("值为"), edtValue);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

TField *TBatchUpdateFrm::Field() const
{
    const int i = cmbField->currentIndex();
    // Index -1 (nothing chosen) or an index past the list gives null.
    return i >= 0 && i < m_fields.size() ? m_fields[i] : nullptr;
}

QString TBatchUpdateFrm::Value() const { return edtValue->text(); }

void TBatchUpdateFrm::done(int result)
{
    // Only acceptance is checked, so cancel closes the dialog even when no field was picked.
    if (result == Accepted && !Field()) {
        ShowInfo(QStringLiteral("请选择要修改的项目."));
        cmbField->setFocus();
        return;
    }
    TaFrm::done(result);
}
