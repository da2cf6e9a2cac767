/*
 * Builds the shared report window: a search grid with the asset code, its picker button and three
 * buttons, over a TKamoDBGrid. Subclasses add their fields through SearchGrid and call AttachList
 * with their query. They also implement SearchClick and ResetClick, which the buttons reach
 * through Boundary::Connect. The picker stores the chosen asset on the code edit, and
 * PickedAssetId trusts it only while the code text still matches.
 */
#include "ui/windows/changes/LedgerReport.h"
#include "app/Prompter.h"
#include "data/RecordSet.h"
#include "reports/PrintMenu.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/changes/AssetPick.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TLedgerReportFrm::TLedgerReportFrm(int reportGroup, QWidget *parent) : TWinFrm(parent), m_group(reportGroup)
{
    setWindowTitle(u"报表"_s);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlSearch1"_s);
    m_search = new QGridLayout(panel);
    edtAssetCode1 = AddGridField<TEdit>(m_search, 0, 0, "edtAssetCode1", u"资产编号"_s);
    btnWareClass1 = new QToolButton(panel);
    btnWareClass1->setObjectName(u"btnWareClass1"_s);
    btnWareClass1->setText(u"..."_s);
    m_search->addWidget(btnWareClass1, 0, 2);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton(u"查找"_s, panel);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    Button7 = new QPushButton(u"重置"_s, panel);
    Button7->setObjectName(u"Button7"_s);
    Button1 = new QPushButton(u"功能 ▼"_s, panel);
    Button1->setObjectName(u"Button1"_s);
    for (QPushButton *b : {SpeedButton1, Button7, Button1})
        buttons->addWidget(b);
    buttons->addStretch();
    // Row 10 leaves the rows above free for the fields subclasses add, and the span of 8 covers
    // their columns.
    m_search->addLayout(buttons, 10, 0, 1, 8);
    layout->addWidget(panel);
    DBGrid1 = new TKamoDBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);

    Boundary::Connect(btnWareClass1, &QToolButton::clicked, this, [this] {
        // The choice always returns true, so picking any asset closes the picker.
        TAssetPickFrm picker(
            [this](const RAsset &asset) {
                edtAssetCode1->setText(asset.Code);
                edtAssetCode1->SetAsset(asset);
                return true;
            },
            this);
        picker.exec();
    });
    Boundary::Connect(SpeedButton1, &QPushButton::clicked, this, [this] { SearchClick(); });
    Boundary::Connect(Button7, &QPushButton::clicked, this, [this] { ResetClick(); });
    // "功能 ▼" opens the grid's popup menu from the button.
    connect(Button1, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button1); });
    resize(960, 600);
    setWindowState(Qt::WindowMaximized);
}

void TLedgerReportFrm::AttachList(TCachedQuery &list, int layoutKey)
{
    m_list = &list;
    DBGrid1->SetDataSet(list.DataSet());
    DBGrid1->SetLayoutId(layoutKey);
    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    menu->AddSeparator(0);
    menu->AddItem(u"打印..."_s, true, [this] { PrintClick(); })->setObjectName(u"PrintItem1"_s);
}

TzoDateTimePicker *TLedgerReportFrm::AddDateField(int row, int column, const char *name, const QString &caption)
{
    auto *picker = AddGridField<TzoDateTimePicker>(m_search, row, column, name, caption);
    // Dates start unchecked, so CheckedDate yields nullopt and that end of the range stays open
    // until the box is ticked.
    picker->SetShowCheckbox(true);
    picker->SetChecked(false);
    return picker;
}

std::optional<QDate> TLedgerReportFrm::CheckedDate(const TzoDateTimePicker *picker)
{
    return picker->Checked() ? std::optional<QDate>(picker->DateTime().date()) : std::nullopt;
}

int TLedgerReportFrm::PickedAssetId() const
{
    const auto &picked = edtAssetCode1->Asset();
    // If the code was picked as "A001" and then retyped as "A002", the text no longer matches and
    // the result is 0.
    return picked && picked->Code == edtAssetCode1->text() ? picked->Id : 0;
}

void TLedgerReportFrm::PrintClick()
{
    // With no list attached, or one not open, a message is shown instead of printing.
    if (!m_list || !m_list->Active()) {
        ShowInfo(u"系统提示: 请先打开数据再操作!"_s);
        return;
    }
    PrintDataSets({m_list->DataSet()}, m_group);
}
