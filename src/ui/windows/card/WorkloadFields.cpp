/*
 * Lays out the units-of-production inputs, shows the total and unit stored in the asset's book
 * row, and enables them only for that method. total parses the typed text; Check passes it to
 * Workload::RequireTotal. Store reads the row, replaces the two workload columns and writes it
 * back, so the row's other columns keep their stored values.
 */
#include "ui/windows/card/WorkloadFields.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/AssetBook.h"
#include "ledger/DepreciationCalc.h"
#include "ledger/Workload.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

TWorkloadFields::TWorkloadFields(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"WorkloadFields1"_s);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    edtWorkTotal1 = new TEdit(this);
    edtWorkTotal1->setObjectName(u"edtWorkTotal1"_s);
    edtWorkTotal1->SetEditType(TzoEdit::etNumber);
    edtWorkTotal1->setAlignment(Qt::AlignRight);
    edtWorkTotal1->setToolTip(u"工作量法: 预计总工作量"_s);
    cmbWorkUnit1 = new TComboBox(this);
    cmbWorkUnit1->setObjectName(u"cmbWorkUnit1"_s);
    // Editable, so a unit outside the list can be typed.
    cmbWorkUnit1->setEditable(true);
    cmbWorkUnit1->addItems({u"公里"_s, u"台时"_s, u"小时"_s, u"件"_s, u"吨"_s});
    cmbWorkUnit1->setToolTip(u"工作量的单位"_s);
    h->addWidget(edtWorkTotal1, 2);
    h->addWidget(cmbWorkUnit1, 1);
    // Starts in the state for method id 0 until ShowAsset or the card calls FollowMethod.
    FollowMethod(0);
}

void TWorkloadFields::ShowAsset(int assetId, int methodId)
{
    const RAssetBook book = assetId > 0 ? AssetBook::Read(AppDatabase(), assetId) : RAssetBook();
    // A zero total shows an empty field rather than a 0.
    edtWorkTotal1->setText(book.WorkTotal.Units() != 0 ? book.WorkTotal.ToText() : QString());
    cmbWorkUnit1->setCurrentText(book.WorkUnit);
    FollowMethod(methodId);
}

void TWorkloadFields::FollowMethod(int methodId)
{
    const bool open = methodId == Depreciation::UnitsOfProduction;
    edtWorkTotal1->setEnabled(open);
    cmbWorkUnit1->setEnabled(open);
}

TMoney TWorkloadFields::total() const
{
    // Spaces and thousands separators are dropped before parsing, so " 12,500 " becomes "12500";
    // an empty field yields a default TMoney and no error.
    const QString text = edtWorkTotal1->text().trimmed().remove(u',');
    if (text.isEmpty())
        return {};
    const std::optional<TMoney> value = TMoney::Parse(text);
    if (!value)
        throw EZoError(u"总工作量“%1”不是有效的数字."_s.arg(text));
    return *value;
}

void TWorkloadFields::Check(int methodId) const { Workload::RequireTotal(methodId, total()); }

void TWorkloadFields::Store(int assetId) const
{
    // The row is read first so that writing it back keeps the columns this widget does not own.
    RAssetBook book = AssetBook::Read(AppDatabase(), assetId);
    book.WorkTotal = total();
    book.WorkUnit = cmbWorkUnit1->currentText().trimmed();
    AssetBook::Write(AppDatabase(), book);
}
