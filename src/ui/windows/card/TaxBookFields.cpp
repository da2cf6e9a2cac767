/*
 * Builds the tax-book box, fills its method list from TaxBook::Methods, loads an asset's stored
 * book row and hands back the edited choices. Load keeps the whole row in m_loaded, so Choices
 * returns it with only the three tax columns replaced and the other books' columns as read. Call
 * Load before Choices, or those other columns stay at the RAssetBook defaults.
 */
#include "ui/windows/card/TaxBookFields.h"
#include "data/Database.h"
#include "ledger/DepreciationCalc.h"
#include "ledger/TaxBook.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TTaxBookFields::TTaxBookFields(QWidget *parent)
    : QGroupBox(u"税法折旧"_s, parent), cmbTaxMethod1(new QComboBox(this)), edtTaxUseYears1(new QSpinBox(this)),
      chkTaxOneTime1(new QCheckBox(u"一次性税前扣除"_s, this))
{
    setObjectName(u"grpTaxBook1"_s);
    cmbTaxMethod1->setObjectName(u"cmbTaxMethod1"_s);
    edtTaxUseYears1->setObjectName(u"edtTaxUseYears1"_s);
    chkTaxOneTime1->setObjectName(u"chkTaxOneTime1"_s);
    // Each item carries the method's Id as its data, which Load looks up and Choices reads back.
    for (const TaxBook::RTaxMethod &m : TaxBook::Methods())
        cmbTaxMethod1->addItem(m.Name, m.Id);
    // At 0 the spin box shows the special text instead of "0 年".
    edtTaxUseYears1->setRange(0, 100);
    edtTaxUseYears1->setSuffix(u" 年"_s);
    edtTaxUseYears1->setSpecialValueText(u"按最低年限或更长的会计年限"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(new QLabel(u"税法折旧方法"_s, this));
    row->addWidget(cmbTaxMethod1);
    row->addSpacing(12);
    row->addWidget(new QLabel(u"税法折旧年限"_s, this));
    row->addWidget(edtTaxUseYears1);
    row->addSpacing(12);
    row->addWidget(chkTaxOneTime1);
    row->addStretch(1);
    // A one-time deduction has neither method nor life.
    connect(chkTaxOneTime1, &QCheckBox::toggled, this, [this](bool once) {
        cmbTaxMethod1->setEnabled(!once);
        edtTaxUseYears1->setEnabled(!once);
    });
}

void TTaxBookFields::Load(int assetId)
{
    RAssetBook defaults;
    defaults.AssetId = assetId;
    m_loaded = assetId > 0 ? AssetBook::Read(AppDatabase(), assetId) : defaults;
    // A stored straight-line method is looked up as data 0 rather than by its own id.
    const int method = m_loaded.TaxMethodId == Depreciation::StraightLine ? 0 : m_loaded.TaxMethodId;
    // findData gives -1 when no item carries the value; max turns that into the first entry.
    cmbTaxMethod1->setCurrentIndex(std::max(0, cmbTaxMethod1->findData(method)));
    edtTaxUseYears1->setValue(m_loaded.TaxUseYears);
    chkTaxOneTime1->setChecked(m_loaded.TaxOneTime);
}

RAssetBook TTaxBookFields::Choices(int assetId) const
{
    RAssetBook book = m_loaded;
    book.AssetId = assetId;
    book.TaxOneTime = chkTaxOneTime1->isChecked();
    // With the one-time deduction checked, method and life are saved as 0, whatever the disabled
    // controls still show.
    book.TaxMethodId = book.TaxOneTime ? 0 : cmbTaxMethod1->currentData().toInt();
    book.TaxUseYears = book.TaxOneTime ? 0 : edtTaxUseYears1->value();
    return book;
}
