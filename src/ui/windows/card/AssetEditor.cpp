/*
 * Builds and drives the asset card: a stacked widget whose first face is the read-only view (tool
 * bar, shown fields, impairment box, tab bar and lazily built tab pages) and whose second is
 * TAssetEditPanel with its own impairment box inserted. ViewAsset keeps the shown asset in m_asset
 * and refreshes the view and the open tab, while EditAsset fills the edit face and then lets the
 * escape guard take its snapshot. The tool bar commands and OK call the opener's THandler
 * callbacks; when a stepping or refresh handler is unset, the card falls back to TAssetsSet.
 * OkClick checks the record, and store then writes the asset and its book rows in one transaction,
 * passing an edit conflict to resolveConflict.
 */
#include "ui/windows/card/AssetEditor.h"
#include "app/CustomLabels.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include "data/Field.h"
#include "ledger/AssetCardData.h"
#include "ledger/EditConflict.h"
#include "ledger/TaxBook.h"
#include "reports/PrintMenu.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/forms/PeriodState.h"
#include "ui/framework/forms/TypedInput.h"
#include "ui/framework/photos/ImageBox.h"
#include "ui/windows/card/AssetAccessoriesPanel.h"
#include "ui/windows/card/AssetChangesPanel.h"
#include "ui/windows/card/AssetDisposalPanel.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetHistoryPanel.h"
#include "ui/windows/card/AssetRepairsPanel.h"
#include "ui/windows/card/ImpairmentFields.h"
#include "ui/windows/card/TaxBookFields.h"
#include "ui/windows/card/WorkloadFields.h"
#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Only the date part is shown, as yyyy-MM-dd; an absent date gives an empty text, so the edit is
// cleared rather than left with the previous asset's value.
QString dateText(const std::optional<QDateTime> &d) { return d ? d->date().toString(u"yyyy-MM-dd"_s) : QString(); }
QString moneyText(const std::optional<TMoney> &c) { return c ? c->Format() : QString(); }
// Uses fifteen significant digits in 'g' form, so 0.1 shows as 0.1 and 12.50 as 12.5, with no
// trailing zeros; an absent value gives an empty text.
template <typename T>
QString numberText(const std::optional<T> &v)
{
    return v ? QString::number(*v, 'g', 15) : QString();
}
// This non-template overload is preferred for std::optional<int>, so an int is printed as a plain
// integer.
QString numberText(const std::optional<int> &v) { return v ? QString::number(*v) : QString(); }

// One shown field: the object name of its edit, its caption, and how its text is taken from an
// asset; `custom` names the configured field whose label replaces the caption.
struct TShownField {
    const char *name;
    QString caption; // empty: the configured label of `custom`
    std::function<QString(const RAsset &)> text;
    const char *custom = nullptr;
};

// Holds the fields of the view face above the tabs, built once. Edit42 has no text function, so
// ViewAsset skips it in its loop and fills it with the barcode itself.
const QList<TShownField> &viewFields()
{
    static const QList<TShownField> fields = {
        {"Edit16", u"资产类别"_s, [](const RAsset &a) { return a.CataName; }},
        {"Edit1", u"资产编码"_s, [](const RAsset &a) { return a.Code; }},
        {"Edit2", u"资产名称"_s, [](const RAsset &a) { return a.Name; }},
        {"Edit3", u"规格型号"_s, [](const RAsset &a) { return a.PartNo; }},
        {"Edit4", u"国标编号"_s, [](const RAsset &a) { return a.GBCode; }},
        {"Edit5", u"生产厂家"_s, [](const RAsset &a) { return a.Factory; }},
        {"Edit6", u"出厂日期"_s, [](const RAsset &a) { return a.BuildDate; }},
        {"Edit7", u"单位"_s, [](const RAsset &a) { return a.Unit; }},
        {"Edit8", u"详细配置"_s, [](const RAsset &a) { return a.Config; }},
        {"Edit9", u"存放地点"_s, [](const RAsset &a) { return a.LayPlace; }},
        {"Edit10", u"使用情况"_s, [](const RAsset &a) { return a.UseState; }},
        {"Edit11", u"保管人员"_s, [](const RAsset &a) { return a.Depositary; }},
        {"Edit12", u"使用部门"_s, [](const RAsset &a) { return a.UseDeptName; }},
        {"Edit13", u"增加方式"_s, [](const RAsset &a) { return a.AddKind; }},
        {"Edit14", u"启用日期"_s, [](const RAsset &a) { return dateText(a.AccountDate); }},
        {"Edit15", u"原值"_s, [](const RAsset &a) { return moneyText(a.OriginValue); }},
        {"Edit42", u"条形码"_s, nullptr}, // filled by the "其他" tab
    };
    return fields;
}

// Holds the fields of the "其他" tab. Every entry has a text function, which fillOther calls without
// a null check. Entries with a `custom` name take their caption from the configured labels.
const QList<TShownField> &otherFields()
{
    static const QList<TShownField> fields = {
        {"Edit17", u"原值"_s, [](const RAsset &a) { return moneyText(a.OriginValue); }},
        {"Edit18", u"数量"_s, [](const RAsset &a) { return numberText(a.Qty); }},
        {"Edit19", u"单价"_s, [](const RAsset &a) { return a.Price ? a.Price->ToText() : QString(); }},
        {"Edit20", u"折旧年限"_s, [](const RAsset &a) { return numberText(a.UseYears); }},
        {"Edit21", u"折旧方法"_s, [](const RAsset &a) { return a.MethodName; }},
        {"Edit22", u"净残率(%)"_s, [](const RAsset &a) { return numberText(a.EndValueRate); }},
        {"Edit23", u"净残值"_s, [](const RAsset &a) { return moneyText(a.EndValue); }},
        {"Edit24", {}, [](const RAsset &a) { return a.Str1; }, "Str1"},
        {"Edit25", {}, [](const RAsset &a) { return a.Str2; }, "Str2"},
        {"Edit26", {}, [](const RAsset &a) { return a.Str3; }, "Str3"},
        {"Edit27", {}, [](const RAsset &a) { return a.Str4; }, "Str4"},
        {"Edit28", {}, [](const RAsset &a) { return a.Str5; }, "Str5"},
        {"Edit29", {}, [](const RAsset &a) { return a.Str6; }, "Str6"},
        {"Edit30", {}, [](const RAsset &a) { return numberText(a.Float1); }, "Float1"},
        {"Edit31", {}, [](const RAsset &a) { return numberText(a.Float2); }, "Float2"},
        {"Edit32", {}, [](const RAsset &a) { return numberText(a.Float3); }, "Float3"},
        {"Edit33", {}, [](const RAsset &a) { return dateText(a.Date1); }, "Date1"},
        {"Edit34", {}, [](const RAsset &a) { return dateText(a.Date2); }, "Date2"},
        {"Edit35", {}, [](const RAsset &a) { return dateText(a.Date3); }, "Date3"},
        {"Edit36", u"备注"_s, [](const RAsset &a) { return a.AssetNote; }},
    };
    return fields;
}

// Read-only edits with their labels, three pairs to a row.
void addShownFields(QWidget *page, const QList<TShownField> &fields, QHash<QString, TEdit *> &edits)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // i counts only the fields that are placed, so a hidden custom field leaves no gap. For
    // example, the fifth placed field (i = 4) goes to row 1, with its label in column 2 and its
    // edit in column 3.
    int i = 0;
    for (const TShownField &f : fields) {
        const QString caption = f.custom ? CustomLabels::LabelOf(QString::fromLatin1(f.custom)) : f.caption;
        auto *edit = new TEdit(page);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setReadOnly(true);
        edit->SetColorOnReadOnly(ZoColors::Yellow());
        // Every edit is registered by name, hidden or not, so fillOther and ViewAsset can set text
        // on a hidden one and still find it in the map.
        edits.insert(edit->objectName(), edit);
        // An unnamed custom field (字符型1 ...) is not shown, as in the list.
        if (f.custom && caption == CustomLabels::Defaults().value(CustomLabels::FieldNames().indexOf(QString::fromLatin1(f.custom)))) {
            edit->hide();
            continue;
        }
        grid->addWidget(new QLabel(caption, page), i / 3, (i % 3) * 2);
        grid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // Only the edit columns 1, 3 and 5 stretch, so the labels keep their natural width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    // An empty stretching row below the last one keeps the fields packed at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
}
} // namespace

// The edit face's entries as they were filled.
static TEscapeGuard *escapeGuardOf(QWidget *card, QWidget *edit)
{
    // Only a direct child counts. The card creates one guard on first use and reuses it for every
    // later fill, cancel and Esc.
    auto *guard = card->findChild<TEscapeGuard *>(QString(), Qt::FindDirectChildrenOnly);
    return guard ? guard : new TEscapeGuard(card, edit);
}

TAssetEditorFrm::TAssetEditorFrm(QWidget *parent) : TWinFrm(parent)
{
    setObjectName(u"AssetEditorFrm"_s);
    setWindowTitle(u"资产"_s);
    SetPlacement(TPlacement::CentreOnMain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Because of the order of addWidget, the view face is index 0, which ViewAsset selects with
    // setCurrentIndex(0), and the edit face is index 1.
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    layout->addWidget(new TPeriodState(this));

    auto *viewPage = new QWidget(m_faces);
    viewPage->setObjectName(u"pnlViewPage1"_s);
    buildView(viewPage);
    m_faces->addWidget(viewPage);
    m_edit = new TAssetEditPanel(m_faces);
    m_faces->addWidget(m_edit);
    // This box is inserted into the edit panel's own layout. m_bookView and m_bookEdit are two
    // separate boxes, one for each face.
    m_bookEdit = TImpairmentFields::AddToEditFace(m_edit);
    Boundary::Connect(m_edit, &TAssetEditPanel::okClicked, this, [this] { OkClick(); });
    // The edit panel's cancel button leaves the edit face only when the guard allows the typed
    // entries to be discarded.
    Boundary::Connect(m_edit, &TAssetEditPanel::cancelClicked, this, [this] {
        if (escapeGuardOf(this, m_edit)->MayDiscard())
            CancelClick();
    });
    resize(780, 560);
}

TAssetEditorFrm::~TAssetEditorFrm() = default;

void TAssetEditorFrm::buildToolBar(QWidget *page)
{
    ToolBar1 = new QToolBar(page);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An entry with a null name becomes a separator; an entry with a null command closes the card.
    struct TButton {
        const char *name;
        const char *caption;
        QStyle::StandardPixmap icon;
        void (TAssetEditorFrm::*command)();
    };
    const TButton buttons[] = {
        {"NewAction1", "添加", QStyle::SP_FileIcon, &TAssetEditorFrm::NewClick},
        {"EditAction1", "修改", QStyle::SP_FileDialogDetailedView, &TAssetEditorFrm::EditClick},
        {"DeleteAction1", "删除", QStyle::SP_TrashIcon, &TAssetEditorFrm::DeleteClick},
        {nullptr, nullptr, {}, nullptr},
        {"PrevAction1", "前一个", QStyle::SP_ArrowBack, &TAssetEditorFrm::PrevClick},
        {"NextAction1", "后一个", QStyle::SP_ArrowForward, &TAssetEditorFrm::NextClick},
        {"RefreshAction1", "刷新", QStyle::SP_BrowserReload, &TAssetEditorFrm::RefreshClick},
        {"PrintAction1", "打印", QStyle::SP_FileDialogContentsView, &TAssetEditorFrm::PrintClick},
        {nullptr, nullptr, {}, nullptr},
        {"ToolButton4", "  退出  ", QStyle::SP_DialogCloseButton, nullptr},
    };
    for (const TButton &b : buttons) {
        if (!b.name) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction *a = ToolBar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.name));
        // The member pointer is copied into the lambda because b refers to an element of the local
        // array.
        const auto command = b.command;
        if (command)
            Boundary::Connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        else
            connect(a, &QAction::triggered, this, &QWidget::close);
        // The tool button gets the action's object name as well, so either one can be found under
        // the same name.
        if (QWidget *w = ToolBar1->widgetForAction(a))
            w->setObjectName(QString::fromLatin1(b.name));
    }
}

void TAssetEditorFrm::buildView(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    buildToolBar(page);
    layout->addWidget(ToolBar1);
    pnlView1 = new QWidget(page);
    pnlView1->setObjectName(u"pnlView1"_s);
    addShownFields(pnlView1, viewFields(), m_viewEdits);
    layout->addWidget(pnlView1);
    // The view's box is built with editing false; it shows the computed current figures as well as
    // the opening ones.
    m_bookView = new TImpairmentFields(page, false);
    layout->addWidget(m_bookView);
    TabControl1 = new QTabBar(page);
    TabControl1->setObjectName(u"TabControl1"_s);
    for (const QString &caption : {u"其他"_s, u"附件"_s, u"图片"_s, u"变更"_s, u"维修"_s, u"减少"_s, u"历史"_s})
        TabControl1->addTab(caption);
    layout->addWidget(TabControl1);
    m_tabStack = new QStackedWidget(page);
    m_tabStack->setObjectName(u"TabPages1"_s);
    layout->addWidget(m_tabStack, 1);
    // This is connected after the tabs are added, so the first page is built by the first
    // ViewAsset's showTab call and not by addTab.
    Boundary::Connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) { showTab(index); });
}

QWidget *TAssetEditorFrm::buildOtherPage()
{
    auto *page = new QWidget(m_tabStack);
    page->setObjectName(u"pnlOther1"_s);
    // These edits join the same m_viewEdits map as the view's, so fillOther can only work once
    // this page exists, which showTab ensures by building it first.
    addShownFields(page, otherFields(), m_viewEdits);
    return page;
}

QWidget *TAssetEditorFrm::buildImagePage()
{
    auto *page = new QWidget(m_tabStack);
    page->setObjectName(u"pnlImage1"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *add = new QPushButton(u"添加"_s, page);
    add->setObjectName(u"ImageAddAction1"_s);
    add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *box = new TImageBox(page);
    layout->addWidget(add);
    layout->addWidget(box, 1);
    Boundary::Connect(add, &QPushButton::clicked, box, [box] { box->AddClick(); });
    return page;
}

TAssetAccessoriesPanel *TAssetEditorFrm::AccessoriesPanel() const
{
    return qobject_cast<TAssetAccessoriesPanel *>(m_pages[tabAccessories]);
}
// Returns nullptr until the images tab has been shown once.
TImageBox *TAssetEditorFrm::ImageBox() const { return m_pages[tabImages] ? m_pages[tabImages]->findChild<TImageBox *>() : nullptr; }
TAssetHistoryPanel *TAssetEditorFrm::HistoryPanel() const { return qobject_cast<TAssetHistoryPanel *>(m_pages[tabHistory]); }

void TAssetEditorFrm::showTab(int index)
{
    // There are seven tabs, matching TTab and m_pages; any index outside 0..6, such as -1 for no
    // tab, is ignored.
    if (index < 0 || index >= 7)
        return;
    // This is a reference into m_pages, so a page built here is cached and each page is built at
    // most once per card.
    QWidget *&page = m_pages[index];
    if (!page) {
        switch (index) {
        case tabOther:
            page = buildOtherPage();
            break;
        case tabAccessories:
            page = new TAssetAccessoriesPanel(m_tabStack);
            break;
        case tabImages:
            page = buildImagePage();
            break;
        case tabModify:
            page = buildChangesPage();
            break;
        case tabRepair:
            page = new TAssetRepairsPanel(m_tabStack);
            break;
        case tabReduce:
            page = buildDisposalPage();
            break;
        case tabHistory:
            page = new TAssetHistoryPanel(m_tabStack);
            break;
        default:
            break;
        }
        m_tabStack->addWidget(page);
    }
    m_tabStack->setCurrentWidget(page);
    // Each showing refreshes the page from m_asset, so a tab shows the current asset whichever
    // asset was current when the page was built.
    switch (index) {
    case tabOther:
        fillOther();
        break;
    case tabAccessories:
        AccessoriesPanel()->ShowAsset(m_asset);
        break;
    case tabImages:
        // The image box is pointed at the asset again when it holds another asset, and also
        // whenever its asset id is 0.
        if (TImageBox *box = ImageBox(); box->AssetId() != m_asset.Id || box->AssetId() == 0)
            box->SetAssetId(m_asset.Id);
        break;
    case tabModify:
        qobject_cast<TAssetChangesPanel *>(page)->ShowAsset(m_asset);
        break;
    case tabRepair:
        qobject_cast<TAssetRepairsPanel *>(page)->ShowAsset(m_asset);
        break;
    case tabReduce:
        qobject_cast<TAssetDisposalPanel *>(page)->ShowAsset(m_asset);
        break;
    case tabHistory:
        HistoryPanel()->ShowAsset(m_asset.Id);
        break;
    default:
        break;
    }
}

// A confirmed change reloads the asset through the opener's reload.
QWidget *TAssetEditorFrm::buildChangesPage()
{
    auto *panel = new TAssetChangesPanel(m_tabStack);
    // RefreshClick steps through OnRefresh, or rereads through TAssetsSet when the opener gave no
    // OnRefresh.
    Boundary::Connect(panel, &TAssetChangesPanel::AssetChanged, this, [this] { RefreshClick(); });
    return panel;
}

// Disposal, its change and its undo store through the opener's OnReduce and
// then show the stored asset.
QWidget *TAssetEditorFrm::buildDisposalPage()
{
    auto *panel = new TAssetDisposalPanel(m_tabStack);
    // When the opener gave no OnReduce, the panel's OnReduce returns false.
    panel->OnReduce = [this](RAsset &asset) { return OnReduce && OnReduce(asset); };
    connect(panel, &TAssetDisposalPanel::AssetStored, this, [this](const RAsset &asset) { ViewAsset(asset); });
    return panel;
}

void TAssetEditorFrm::fillOther()
{
    // Edit42 is not in otherFields; it is set here too, so the barcode is current whenever this
    // tab is refreshed.
    for (const TShownField &f : otherFields())
        m_viewEdits.value(QString::fromLatin1(f.name))->setText(f.text(m_asset));
    m_viewEdits.value(u"Edit42"_s)->setText(m_asset.BarCode);
}

bool TAssetEditorFrm::Editing() const { return m_faces->currentWidget() == m_edit; }

void TAssetEditorFrm::ViewAsset(const RAsset &asset)
{
    // m_asset is set first because showTab below and every tab page read it.
    m_asset = asset;
    for (const TShownField &f : viewFields())
        if (f.text)
            m_viewEdits.value(QString::fromLatin1(f.name))->setText(f.text(asset));
    // The barcode is the "其他" tab's, but it is shown beside the other fields whatever tab is open.
    m_viewEdits.value(u"Edit42"_s)->setText(asset.BarCode);
    m_bookView->ShowAsset(asset);
    m_faces->setCurrentIndex(0);
    // Only the open tab is refreshed here; the other tabs refresh from m_asset when they are
    // selected.
    showTab(TabControl1->currentIndex());
}

void TAssetEditorFrm::EditAsset(const RAsset &asset)
{
    m_edit->EditAsset(asset);
    m_bookEdit->ShowAsset(asset);
    m_faces->setCurrentWidget(m_edit);
    m_edit->edtCode1->setFocus();
    // Fill comes last, after both the panel and the impairment box are filled, so the guard
    // records the loaded values and not those of the previous asset.
    escapeGuardOf(this, m_edit)->Fill();
}

void TAssetEditorFrm::NewClick() { EditAsset(RAsset()); }
void TAssetEditorFrm::EditClick() { EditAsset(m_asset); }

bool TAssetEditorFrm::callOr(const THandler &handler, RAsset &asset, int fetchDirection)
{
    // An opener's handler takes precedence; otherwise the direction value is passed unchanged to
    // TAssetsSet::FetchAsset.
    return handler ? handler(asset) : TAssetsSet::FetchAsset(asset, fetchDirection);
}

void TAssetEditorFrm::step(const THandler &handler, int direction)
{
    // The step works on a copy, so a failed step leaves m_asset and the view unchanged.
    RAsset asset = m_asset;
    if (callOr(handler, asset, direction))
        ViewAsset(asset);
}

// Prev passes 0, Refresh 1 and Next 2; these values reach FetchAsset only when the matching
// handler is unset.
void TAssetEditorFrm::PrevClick() { step(OnPrev, 0); }
void TAssetEditorFrm::NextClick() { step(OnNext, 2); }
void TAssetEditorFrm::RefreshClick() { step(OnRefresh, 1); }

void TAssetEditorFrm::DeleteClick()
{
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n确定要删除固定资产 %1 吗\t\t"_s.arg(m_asset.Code)))
        return;
    // The drop gets a copy, so m_asset still holds the deleted asset for the neighbour searches
    // below.
    RAsset gone = m_asset;
    const bool dropped = OnDrop ? OnDrop(gone) : TAssetsSet::PurgeAsset(gone.Id);
    if (!dropped)
        return;
    RAsset other = m_asset;
    // A neighbour counts only if it is a stored asset other than the deleted one. If the previous
    // step fails, the next one is tried, and if neither yields another asset the card closes.
    if (callOr(OnPrev, other, 0) && other.Id != m_asset.Id && other.Id > 0) {
        ViewAsset(other);
        return;
    }
    other = m_asset;
    if (callOr(OnNext, other, 2) && other.Id != m_asset.Id && other.Id > 0) {
        ViewAsset(other);
        return;
    }
    close();
}

void TAssetEditorFrm::PrintClick()
{
    TAssetCardData data;
    // The card is printed from the stored data by Id, not from anything typed on the edit face.
    data.Open(m_asset.Id);
    PrintDataSets(data.DataSets(), AssetCardReportGroup);
}

void TAssetEditorFrm::OkClick()
{
    // Record may raise the conversion message of a number edit, which happens before any check or
    // write.
    RAsset asset = m_edit->Record();
    if (const QString refusal = TAssetEditPanel::CheckRecord(asset); !refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    // The workload fields are checked against the chosen method before anything is stored.
    m_edit->Workload1->Check(asset.MethodId);
    // The stamp is carried over only when the edited asset is the one this card read; a new asset
    // keeps the stamp from Record.
    if (asset.Id > 0 && asset.Id == m_asset.Id)
        asset.Stamp = m_asset.Stamp; // the row as this card read it
    try {
        if (store(asset))
            ViewAsset(asset);
    } catch (const EEditConflict &) {
        resolveConflict(asset);
    }
}

// The asset and its rows of the other books (tax choices, 工作量法's total,
// opening balances) in one transaction; the choices are checked first, so a
// refusal stores nothing.
bool TAssetEditorFrm::store(RAsset &asset)
{
    // Without OnDone nothing is written, and OkClick leaves the edit face open.
    if (!OnDone)
        return false;
    TDatabase &db = AppDatabase();
    // The tax choices are read and checked with the Id the record has now. AssetId is set again
    // after OnDone, because OnDone receives the asset by reference and may change its Id.
    RAssetBook tax = m_edit->TaxBookFields1->Choices(asset.Id);
    TaxBook::Check(tax, TaxBook::CategoryOfClass(db, asset.CataId), asset.OriginValue.value_or(TMoney()),
                   asset.AccountDate ? asset.AccountDate->date() : QDate());
    // Everything from here to Commit runs in one transaction; a return or a throw before Commit
    // means Commit is never reached.
    TTransaction work(db);
    // The opening balances are required before OnDone, so a refusal comes before the asset is
    // written.
    m_bookEdit->Require(asset);
    if (!OnDone(asset))
        return false;
    tax.AssetId = asset.Id;
    TaxBook::Save(db, tax);
    m_edit->Workload1->Store(asset.Id);
    // Writes the opening figures only when they differ from the stored row.
    m_bookEdit->Store(asset.Id);
    work.Commit();
    return true;
}

// Another operator saved the asset after this card read it: nothing is
// overwritten until the user has chosen.
void TAssetEditorFrm::resolveConflict(RAsset asset)
{
    const QString question = u"\r\n该资产已被其他操作员修改, 您正在编辑的是修改之前的内容.\r\n\r\n"
                             "是: 重新读取对方保存的内容, 放弃您的修改;\r\n"
                             "否: 用您的修改覆盖对方的修改;\r\n"
                             "取消: 继续编辑.\t"_s;
    // Yes rereads the other operator's row through RefreshClick and drops the edits; Cancel leaves
    // the edit face and its entries as they are.
    switch (Prompter().YesNoCancel(TPrompter::Icon::Warning, question)) {
    case TPrompter::Answer::Yes:
        RefreshClick();
        break;
    case TPrompter::Answer::No:
        asset.Stamp.clear(); // the user has seen the conflict and chosen to save over it
        // The store runs again with the cleared stamp; if it succeeds, the card shows the stored
        // asset.
        if (store(asset))
            ViewAsset(asset);
        break;
    case TPrompter::Answer::Cancel:
        break;
    }
}

void TAssetEditorFrm::CancelClick()
{
    // An asset with Id 0 or less has no stored view to return to, so the card closes; otherwise
    // the unchanged m_asset is shown again.
    if (m_asset.Id <= 0)
        close();
    else
        ViewAsset(m_asset);
}

void TAssetEditorFrm::keyPressEvent(QKeyEvent *event)
{
    // Esc closes an open drop-down first; what was typed goes only after a question.
    if (event->key() == Qt::Key_Escape && Editing()) {
        // Esc on the edit face is always consumed here; only a Discard outcome cancels, and it
        // runs through TZoApplication::Guard.
        if (escapeGuardOf(this, m_edit)->Escape() == TEscapeGuard::TOutcome::Discard)
            TZoApplication::Guard([this] { CancelClick(); });
        return;
    }
    // Elsewhere, Esc first closes an open typed-input popup; only when there is none does the base
    // class handle the key.
    if (event->key() == Qt::Key_Escape && TypedInput::ClosePopup())
        return;
    TWinFrm::keyPressEvent(event);
}
