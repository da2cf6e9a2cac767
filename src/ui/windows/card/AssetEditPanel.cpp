/*
 * Builds the asset card's edit form: a title, a three-column grid of captioned editors and custom
 * fields, tax book fields, and OK/Cancel buttons. EditAsset fills the editors from an RAsset and
 * remembers its Id and loaded dates; Record reads the editors back into a new RAsset, and
 * CheckRecord validates one. While the user types, textEdited handlers keep quantity, price, cost,
 * residual and residual rate in step, and focus or double-click events fill in suggested values.
 * Choosing a class on a new card copies the class's defaults, and custom-field captions come from
 * CustomLabels, which also decides which custom fields are shown.
 */
#include "ui/windows/card/AssetEditPanel.h"
#include "app/CustomLabels.h"
#include "data/Exceptions.h"
#include "data/FieldRules.h"
#include "data/Money.h"
#include "ledger/AssetFields.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/windows/card/TaxBookFields.h"
#include "ui/windows/card/WorkloadFields.h"
#include "ui/windows/settings/Catalog.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Pick lists of the choice boxes (key-value keys).
constexpr int DepositaryList = 16, AddKindList = 17, LayPlaceList = 18, UseStateList = 19;

// An empty optional becomes an invalid QVariant, which SetAsVariant is given for a missing number.
template <typename T>
QVariant variantOf(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant dateOf(const std::optional<QDateTime> &v) { return v ? QVariant(*v) : QVariant(); }

// A stored date shows ticked, a missing one unticked.
void showDate(TzoDateTimePicker *picker, const std::optional<QDateTime> &v)
{
    picker->SetAsDate(dateOf(v));
    picker->SetChecked(v.has_value());
}

// Both an invalid and a null variant count as no date, which is how an unticked picker is read
// back.
std::optional<QDateTime> dateFrom(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDateTime();
}

// The picker shows days: a stored value whose day was left alone keeps its time of day.
std::optional<QDateTime> dateFrom(const QVariant &v, const std::optional<QDateTime> &loaded)
{
    // Example: a date loaded as day D at 14:30 and read back as day D keeps 14:30; if the user
    // picked another day, the picked value is used.
    const std::optional<QDateTime> picked = dateFrom(v);
    return picked && loaded && loaded->date() == picked->date() ? loaded : picked;
}

std::optional<int> intFrom(const TEdit *e)
{
    const QVariant v = e->AsVariant();
    // An invalid variant means the edit was left empty; otherwise the value is converted with
    // toInt.
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

std::optional<double> doubleFrom(const TEdit *e)
{
    const QVariant v = e->AsVariant();
    return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

QString moneyText(const std::optional<TMoney> &c) { return c ? c->ToText() : QString(); }

// The number in an edit while it is being typed, exactly to four decimals (an
// amount, a rate in percent); nothing for an empty or unfinished text.
std::optional<TMoney> typedAmount(const TEdit *edit)
{
    const QString text = edit->text().trimmed();
    // Empty text gives nothing without calling Parse; otherwise the result is whatever
    // TMoney::Parse returns.
    return text.isEmpty() ? std::nullopt : TMoney::Parse(text);
}

// The quantity being typed, when it is a whole number.
std::optional<qint64> typedCount(const TEdit *edit)
{
    bool ok = false;
    // Thousands commas are removed first, so "1,200" gives 1200; "1.5" or any other text that
    // toLongLong rejects gives nothing.
    const qint64 n = edit->text().trimmed().remove(u',').toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The residual of `cost` at `rate` percent (a rate read like an amount, to four decimals), to the cent.
TMoney residualAt(TMoney cost, TMoney rate) { return cost.MulDiv(rate.Units(), 100 * TMoney::Scale, TRounding::CentsHalfAway); }

// The residual as a whole percentage of the cost (cost > 0), cut towards zero.
int residualRate(TMoney cost, TMoney residual) { return int(Money::TWide(residual.Units()) * 100 / cost.Units()); }
} // namespace

TAssetEditPanel::TAssetEditPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnlEdit1"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Title1Fra1 = new TTitle1Fra(this);
    Title1Fra1->setObjectName(u"Title1Fra1"_s);
    outer->addWidget(Title1Fra1);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    outer->addLayout(grid, 1);

    int row = 0, col = 0;
    QLabel *lastLabel = nullptr;
    // Puts a caption in column col*2 and the widget in col*2+1, three pairs to a row, and records
    // the label in lastLabel for the custom-field loops below.
    auto place = [&](const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, this);
        lastLabel = label;
        label->setBuddy(w);
        grid->addWidget(label, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
        return label;
    };
    // Typed editors (numbers, integers) are right-aligned and coloured on entry; free text is left
    // as it is.
    auto edit = [&](const char *name, const QString &caption, TzoEdit::TEditType type = TzoEdit::etFree) {
        auto *e = new TEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditType(type);
        if (type != TzoEdit::etFree) {
            e->setAlignment(Qt::AlignRight);
            e->SetColorOnEnter(ZoColors::Aqua());
        }
        place(caption, e);
        return e;
    };
    // A list-only box is not editable, so only its list entries can be chosen.
    auto combo = [&](const char *name, const QString &caption, bool listOnly) {
        auto *c = new TComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(!listOnly);
        place(caption, c);
        return c;
    };
    auto picker = [&](const char *name, const QString &caption) {
        auto *p = new TzoDateTimePicker(this);
        p->setObjectName(QString::fromLatin1(name));
        // The checkbox lets a date stay empty: showDate unticks it for a missing date, and an
        // unticked picker reads back as no date.
        p->SetShowCheckbox(true);
        place(caption, p);
        return p;
    };

    edtCode1 = edit("edtCode1", u"资产编码"_s);
    edtBarCode1 = edit("edtBarCode1", u"条形码"_s);
    cmbName1 = combo("cmbName1", u"资产名称"_s, false);
    // The class box and its tree button share one cell.
    {
        edtClass1 = new TComboBox(this);
        edtClass1->setObjectName(u"edtClass1"_s);
        Button1 = new QPushButton(u"..."_s, this);
        Button1->setObjectName(u"Button1"_s);
        Button1->setFixedWidth(28);
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(edtClass1, 1);
        h->addWidget(Button1);
        place(u"资产类别"_s, box);
        // The button opens the class tree in pickClass.
        Boundary::Connect(Button1, &QPushButton::clicked, this, [this] { pickClass(); });
    }
    edtPartNo1 = edit("edtPartNo1", u"规格型号"_s);
    edtGBCode1 = edit("edtGBCode1", u"国标编号"_s);
    edtConfig1 = edit("edtConfig1", u"详细配置"_s);
    edtFactory1 = edit("edtFactory1", u"生产厂家"_s);
    edtBuildDate1 = edit("edtBuildDate1", u"出厂日期"_s);
    edtQty1 = edit("edtQty1", u"数量"_s, TzoEdit::etInteger);
    edtPrice1 = edit("edtPrice1", u"单价"_s, TzoEdit::etNumber);
    cmbUnit1 = combo("cmbUnit1", u"单位"_s, false);
    cmbAddKind1 = combo("cmbAddKind1", u"增加方式"_s, false);
    cmbUseDept1 = combo("cmbUseDept1", u"使用部门"_s, true);
    cmbUseDept1->setMaxVisibleItems(12);
    cmbUseState1 = combo("cmbUseState1", u"使用情况"_s, false);
    cmbLayPlace1 = combo("cmbLayPlace1", u"存放地点"_s, false);
    cmbDepositary1 = combo("cmbDepositary1", u"保管人员"_s, false);
    edtAccountDate1 = picker("edtAccountDate1", u"启用日期"_s);
    edtOriginValue1 = edit("edtOriginValue1", u"原值"_s, TzoEdit::etNumber);
    edtEndValue1 = edit("edtEndValue1", u"净残值"_s, TzoEdit::etNumber);
    edtEndValueRate1 = edit("edtEndValueRate1", u"净残率(%)"_s, TzoEdit::etInteger);
    edtUseYears1 = edit("edtUseYears1", u"折旧年限"_s, TzoEdit::etInteger);
    cmbMethodName1 = combo("cmbMethodName1", u"折旧方法"_s, true);
    place(u"总工作量"_s, Workload1 = new TWorkloadFields(this));
    // Whenever the method changes, Workload1 is told the newly selected method's Id.
    connect(cmbMethodName1, &QComboBox::currentIndexChanged, this, [this] {
        RMethod m;
        cmbMethodName1->GetMethod(m);
        Workload1->FollowMethod(m.Id);
    });
    edtAssetNote1 = edit("edtAssetNote1", u"备注"_s);
    // k runs over m_customLabels in the order six strings, three numbers, three dates (12 in all);
    // ApplyLabels relies on that same order.
    int k = 0;
    for (int i = 0; i < 6; ++i) {
        edtStr[i] = edit(qPrintable(u"edtStr%1"_s.arg(i + 1)), QString());
        m_customLabels[k++] = lastLabel;
    }
    for (int i = 0; i < 3; ++i) {
        edtFloat[i] = edit(qPrintable(u"edtFloat%1"_s.arg(i + 1)), QString(), TzoEdit::etNumber);
        m_customLabels[k++] = lastLabel;
    }
    for (int i = 0; i < 3; ++i) {
        edtDate[i] = picker(qPrintable(u"edtDate%1"_s.arg(i + 1)), QString());
        m_customLabels[k++] = lastLabel;
    }
    // Only the editor columns (1, 3, 5) stretch; the caption columns keep their width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);

    TaxBookFields1 = new TTaxBookFields(this);
    outer->addWidget(TaxBookFields1);
    auto *band = new QHBoxLayout;
    band->setContentsMargins(12, 4, 12, 10);
    band->addStretch();
    OkBtn1 = new QPushButton(u"确定"_s, this);
    OkBtn1->setObjectName(u"OkBtn1"_s);
    CancelBtn1 = new QPushButton(u"取消"_s, this);
    CancelBtn1->setObjectName(u"CancelBtn1"_s);
    // Esc is the card's: it closes an open drop-down first and asks before typed entries go.
    for (QPushButton *b : {OkBtn1, CancelBtn1}) {
        b->setFixedSize(75, 25);
        // Not auto-default, so Enter in an editor does not press OK or Cancel.
        b->setAutoDefault(false);
        band->addWidget(b);
    }
    outer->addLayout(band);
    connect(OkBtn1, &QPushButton::clicked, this, &TAssetEditPanel::okClicked);
    connect(CancelBtn1, &QPushButton::clicked, this, &TAssetEditPanel::cancelClicked);

    // The filters drive the suggestions in eventFilter: focus on 净残值 or 净残率, double-click on 原值.
    edtEndValue1->installEventFilter(this);
    edtEndValueRate1->installEventFilter(this);
    edtOriginValue1->installEventFilter(this);
    // The typing handlers are connected before the lists are loaded.
    followTypedValues();
    ApplyLabels();
    LoadLists();
}

void TAssetEditPanel::LoadLists()
{
    cmbMethodName1->LoadMethods();
    cmbName1->LoadAssetNames();
    cmbUnit1->LoadAssetUnits();
    cmbDepositary1->LoadPickList(DepositaryList);
    cmbUseState1->LoadPickList(UseStateList);
    cmbLayPlace1->LoadPickList(LayPlaceList);
    cmbAddKind1->LoadPickList(AddKindList);
    edtClass1->LoadCatalogs();
    cmbUseDept1->LoadDepartments();
}

void TAssetEditPanel::ApplyLabels()
{
    // A custom field still called by its default label (字符型1 ...) is not in
    // use: hidden, as in the list, until the options window names it.
    const QStringList names = CustomLabels::FieldNames(), defaults = CustomLabels::Defaults();
    // Same order as m_customLabels and the custom field names: strings, numbers, dates.
    QWidget *const entries[12] = {edtStr[0],   edtStr[1],   edtStr[2],   edtStr[3],  edtStr[4],  edtStr[5],
                                  edtFloat[0], edtFloat[1], edtFloat[2], edtDate[0], edtDate[1], edtDate[2]};
    // Runs only over the names that exist, up to 12, and skips a slot with no label.
    for (int i = 0; i < 12 && i < names.size(); ++i)
        if (m_customLabels[i]) {
            const QString label = CustomLabels::LabelOf(names[i]);
            m_customLabels[i]->setText(label);
            // The caption and its editor are shown or hidden together, by comparing the label with
            // the default at the same index.
            m_customLabels[i]->setVisible(label != defaults.value(i));
            entries[i]->setVisible(label != defaults.value(i));
        }
}

void TAssetEditPanel::EditAsset(const RAsset &a)
{
    // m_id decides the title and whether class defaults are taken; m_loadedDates holds AccountDate
    // at 0 and Date1 to Date3 at 1 to 3, the indices Record uses.
    m_id = a.Id;
    m_loadedDates = {a.AccountDate, a.Date1, a.Date2, a.Date3};
    edtCode1->setText(a.Code);
    edtBarCode1->setText(a.BarCode);
    cmbName1->setCurrentText(a.Name);
    edtClass1->SelectCatalogById(a.CataId);
    edtPartNo1->setText(a.PartNo);
    edtGBCode1->setText(a.GBCode);
    edtConfig1->setText(a.Config);
    edtFactory1->setText(a.Factory);
    edtBuildDate1->setText(a.BuildDate);
    edtQty1->SetAsVariant(variantOf(a.Qty));
    edtPrice1->setText(moneyText(a.Price));
    cmbUnit1->setCurrentText(a.Unit);
    cmbAddKind1->setCurrentText(a.AddKind);
    cmbUseDept1->SelectDepartment(a.UseDeptId);
    cmbUseState1->setCurrentText(a.UseState);
    cmbLayPlace1->setCurrentText(a.LayPlace);
    cmbDepositary1->setCurrentText(a.Depositary);
    showDate(edtAccountDate1, a.AccountDate);
    edtOriginValue1->setText(moneyText(a.OriginValue));
    edtEndValue1->setText(moneyText(a.EndValue));
    edtEndValueRate1->SetAsVariant(variantOf(a.EndValueRate));
    edtUseYears1->SetAsVariant(variantOf(a.UseYears));
    cmbMethodName1->SelectMethod(a.MethodId);
    Workload1->ShowAsset(a.Id, a.MethodId);
    edtAssetNote1->setText(a.AssetNote);
    TaxBookFields1->Load(a.Id);
    const QString strs[6] = {a.Str1, a.Str2, a.Str3, a.Str4, a.Str5, a.Str6};
    for (int i = 0; i < 6; ++i)
        edtStr[i]->setText(strs[i]);
    const std::optional<double> floats[3] = {a.Float1, a.Float2, a.Float3};
    for (int i = 0; i < 3; ++i)
        edtFloat[i]->SetAsVariant(variantOf(floats[i]));
    const std::optional<QDateTime> dates[3] = {a.Date1, a.Date2, a.Date3};
    for (int i = 0; i < 3; ++i)
        showDate(edtDate[i], dates[i]);
    // An Id ≤ 0 means a new record.
    Title1Fra1->LblTitle1->setText(a.Id <= 0 ? u"添加新的固定资产记录"_s : u"修改固定资产信息"_s);
}

RAsset TAssetEditPanel::Record() const
{
    RAsset a;
    // The Id is not editable: it comes back from EditAsset unchanged.
    a.Id = m_id;
    a.Code = edtCode1->text();
    a.BarCode = edtBarCode1->text();
    a.Name = cmbName1->currentText();
    RCatalog c;
    edtClass1->GetCatalog(c);
    a.CataId = c.Id;
    a.CataName = c.Name;
    a.PartNo = edtPartNo1->text();
    a.GBCode = edtGBCode1->text();
    a.Config = edtConfig1->text();
    a.Factory = edtFactory1->text();
    a.BuildDate = edtBuildDate1->text();
    a.Qty = intFrom(edtQty1);
    a.Price = edtPrice1->AsMoney();
    a.Unit = cmbUnit1->currentText();
    a.AddKind = cmbAddKind1->currentText();
    RDepartment d;
    cmbUseDept1->GetDepartment(d);
    a.UseDeptId = d.Id;
    a.UseDeptName = d.Name;
    a.UseState = cmbUseState1->currentText();
    a.LayPlace = cmbLayPlace1->currentText();
    a.Depositary = cmbDepositary1->currentText();
    // Passing the loaded date keeps its time of day when the user left the day alone.
    a.AccountDate = dateFrom(edtAccountDate1->AsDate(), m_loadedDates[0]);
    a.OriginValue = edtOriginValue1->AsMoney();
    a.EndValue = edtEndValue1->AsMoney().value_or(TMoney()); // an empty residual value is 0
    a.EndValueRate = intFrom(edtEndValueRate1);
    a.UseYears = intFrom(edtUseYears1);
    a.AssetNote = edtAssetNote1->text();
    RMethod m;
    cmbMethodName1->GetMethod(m);
    // A record without a method gets MethodId -1 and an empty name.
    a.MethodId = m.Id > 0 ? m.Id : -1;
    a.MethodName = m.Id > 0 ? m.Name : QString();
    QString *strs[6] = {&a.Str1, &a.Str2, &a.Str3, &a.Str4, &a.Str5, &a.Str6};
    for (int i = 0; i < 6; ++i)
        *strs[i] = edtStr[i]->text();
    std::optional<double> *floats[3] = {&a.Float1, &a.Float2, &a.Float3};
    for (int i = 0; i < 3; ++i)
        *floats[i] = doubleFrom(edtFloat[i]);
    std::optional<QDateTime> *dates[3] = {&a.Date1, &a.Date2, &a.Date3};
    for (int i = 0; i < 3; ++i)
        *dates[i] = dateFrom(edtDate[i]->AsDate(), m_loadedDates[i + 1]);
    return a;
}

QString TAssetEditPanel::CheckRecord(const RAsset &a)
{
    // The name is checked before any column rules.
    if (a.Name.isEmpty())
        return u"资产名称必须填写."_s;
    const FieldRules::TValueOf columns = AssetValue::Columns(a);
    if (a.MethodId > 0) // no depreciation, no terms to check
        if (const QString missing = FieldRules::MissingDepreciationTerms(columns); !missing.isEmpty())
            return missing;
    // The first rule breach's message, or an empty string when every rule is met.
    const std::optional<FieldRules::RBreach> breach = FieldRules::FirstBreach(columns);
    return breach ? breach->Message : QString();
}

void TAssetEditPanel::SuggestEndValue()
{
    if (edtOriginValue1->text().isEmpty() || edtEndValueRate1->text().isEmpty())
        return;
    // The rate is read as a whole number of percent. Example: 原值 1234.56 at 5 gives 1234.56 × 5 /
    // 100 = 61.728, rounded half away from zero to 61.73.
    edtEndValue1->setText(residualAt(edtOriginValue1->AsMoney().value_or(TMoney()), TMoney::Yuan(edtEndValueRate1->AsInteger())).ToText());
}

void TAssetEditPanel::SuggestEndValueRate()
{
    if (edtOriginValue1->text().isEmpty() || edtEndValue1->text().isEmpty())
        return;
    const TMoney cost = edtOriginValue1->AsMoney().value_or(TMoney());
    if (cost.IsZero())
        return; // no rate of nothing
    // Example: 原值 1000.00 and 净残值 55.00 give 55 × 100 / 1000 = 5.5, cut to 5.
    edtEndValueRate1->SetAsInteger(residualRate(cost, edtEndValue1->AsMoney().value_or(TMoney())));
}

void TAssetEditPanel::SuggestOriginValue()
{
    // An empty price or quantity counts as zero; a zero cost clears 原值 instead of showing 0.
    const TMoney cost = edtPrice1->AsMoney().value_or(TMoney()) * edtQty1->AsInteger();
    edtOriginValue1->setText(cost.IsZero() ? QString() : cost.ToText());
}

bool TAssetEditPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Each suggestion runs inside TZoApplication::Guard.
    if (event->type() == QEvent::FocusIn && watched == edtEndValue1)
        TZoApplication::Guard([this] { SuggestEndValue(); });
    else if (event->type() == QEvent::FocusIn && watched == edtEndValueRate1)
        TZoApplication::Guard([this] { SuggestEndValueRate(); });
    else if (event->type() == QEvent::MouseButtonDblClick && watched == edtOriginValue1)
        TZoApplication::Guard([this] { SuggestOriginValue(); });
    // Always hands the event on, so the watched edits still get focus and clicks as usual.
    return QWidget::eventFilter(watched, event);
}

void TAssetEditPanel::pickClass()
{
    TCatalogFrm dlg(this);
    RCatalog current;
    edtClass1->GetCatalog(current);
    // A chosen class with Id ≤ 0 clears the selection; either way class defaults are then taken,
    // which applies only on a new card.
    dlg.SetChoice(current.Code, [this](const RCatalog &chosen) {
        if (chosen.Id > 0)
            edtClass1->SelectCatalog(chosen);
        else
            edtClass1->setCurrentIndex(-1);
        takeClassDefaults();
        return true;
    });
    dlg.exec();
}

// The amounts follow each other as they are typed: 原值 = 数量 × 单价, a typed
// 原值 is kept and 单价 follows it, 净残值 = 原值 × 净残值率 and a typed 净残值
// sets the rate. Only the user's edits start this (textEdited), so the
// values set here do not start it again.
void TAssetEditPanel::followTypedValues()
{
    // Wraps a member handler so that each signal runs it through Boundary::Guarded.
    const auto guarded = [this](void (TAssetEditPanel::*follow)()) { return Boundary::Guarded([this, follow] { (this->*follow)(); }); };
    connect(edtQty1, &QLineEdit::textEdited, this, guarded(&TAssetEditPanel::followQuantityAndPrice));
    connect(edtPrice1, &QLineEdit::textEdited, this, guarded(&TAssetEditPanel::followQuantityAndPrice));
    connect(edtOriginValue1, &QLineEdit::textEdited, this, guarded(&TAssetEditPanel::followOriginValue));
    connect(edtEndValueRate1, &QLineEdit::textEdited, this, guarded(&TAssetEditPanel::followResidual));
    connect(edtEndValue1, &QLineEdit::textEdited, this, guarded(&TAssetEditPanel::followResidualRate));
    // activated fires on the user's choice in the box, so a class chosen there also brings its
    // defaults.
    connect(edtClass1, &QComboBox::activated, this, guarded(&TAssetEditPanel::takeClassDefaults));
}

void TAssetEditPanel::followQuantityAndPrice()
{
    const auto qty = typedCount(edtQty1);
    const auto price = typedAmount(edtPrice1);
    if (!qty || !price)
        return;
    // Example: quantity 3 at price 10.005 gives 30.015, rounded half away from zero to 30.02; the
    // residual then follows the new cost.
    edtOriginValue1->setText((*price * *qty).Rounded(TRounding::CentsHalfAway).ToText());
    followCost();
}

void TAssetEditPanel::followOriginValue()
{
    const auto cost = typedAmount(edtOriginValue1);
    const auto qty = typedCount(edtQty1);
    // A quantity of 0 or less leaves the price alone, avoiding a division by zero; the residual
    // follows the cost either way.
    if (cost && qty && *qty > 0)
        edtPrice1->setText(cost->Divide(*qty, TRounding::UnitHalfEven).ToText());
    followCost();
}

// A new cost: the residual follows the rate, or without a rate the rate follows the residual.
void TAssetEditPanel::followCost()
{
    // Any rate that parses, including 0, makes the residual follow; only an empty or unparsable
    // rate lets the residual set the rate.
    if (typedAmount(edtEndValueRate1))
        followResidual();
    else
        followResidualRate();
}

// Never writes into the edit being typed: the rate sets the residual, the residual the rate.
void TAssetEditPanel::followResidual()
{
    const auto cost = typedAmount(edtOriginValue1), rate = typedAmount(edtEndValueRate1);
    if (cost && rate)
        edtEndValue1->setText(residualAt(*cost, *rate).ToText());
}

void TAssetEditPanel::followResidualRate()
{
    const auto cost = typedAmount(edtOriginValue1), residual = typedAmount(edtEndValue1);
    // The cost must be above zero because residualRate divides by it.
    if (cost && residual && *cost > TMoney())
        edtEndValueRate1->SetAsInteger(residualRate(*cost, *residual));
}

// A new card takes the chosen class's 折旧年限, 净残值率, 折旧方法 and 计量单位
// (those the class has); the user may change them afterwards.
void TAssetEditPanel::takeClassDefaults()
{
    // A stored card keeps its own values; defaults apply only to new records.
    if (m_id > 0)
        return;
    RCatalog cls;
    edtClass1->GetCatalog(cls);
    if (cls.Id <= 0)
        return;
    if (cls.UseYears)
        edtUseYears1->SetAsInteger(*cls.UseYears);
    if (cls.EndValueRate) {
        edtEndValueRate1->SetAsInteger(*cls.EndValueRate);
        // The residual is recomputed from the new rate and the cost already typed.
        followResidual();
    }
    if (cls.MethodId > 0)
        cmbMethodName1->SelectMethod(cls.MethodId);
    if (!cls.Unit.isEmpty())
        cmbUnit1->setCurrentText(cls.Unit);
}
