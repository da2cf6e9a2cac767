/*
 * Lays a panel of first-step buttons over the main grid's viewport and shows it only while the
 * ledger holds no asset. Each button mirrors one of the main window's actions and triggers it.
 * Refresh decides visibility: it first follows the grid's current model through watchModel,
 * answers from the model's row count when rows are shown, and asks LedgerInUse only when the list
 * is empty. An event filter on the viewport keeps the panel covering it whenever the viewport is
 * resized.
 */
#include "ui/windows/main/WelcomePanel.h"
#include "data/DataContext.h"
#include "data/Database.h"
#include "ledger/LedgerInUse.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TWelcomePanel::TWelcomePanel(TmainFrm &frm) : QFrame(frm.Grid()->viewport()), m_frm(frm)
{
    setObjectName(u"WelcomePanel"_s);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);

    auto *title = new QLabel(u"欢迎使用! 这是一个新账套, 还没有登记任何资产."_s, this);
    QFont big = title->font();
    // Scales the inherited size rather than setting a fixed one; for example, 9pt becomes 12.6pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    auto *lead = new QLabel(u"建议按下面的顺序开始:"_s, this);

    auto *steps = new QGridLayout;
    steps->setHorizontalSpacing(12);
    int row = 0;
    // row is captured by reference, so each call puts its label and buttons on the next grid row,
    // with the buttons in columns 1 to 3.
    const auto step = [&](const QString &text, QPushButton *first, QPushButton *second = nullptr, QPushButton *third = nullptr) {
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        steps->addWidget(label, row, 0);
        steps->addWidget(first, row, 1);
        if (second)
            steps->addWidget(second, row, 2);
        if (third)
            steps->addWidget(third, row, 3);
        ++row;
    };
    step(u"1. 建立资产分类: 自己编制, 或装入企业常用分类(带折旧年限等默认值), 或装入国家标准 GB/T 14885-2010 的分类"_s,
         commandButton(u"btnWelcomeCatalog"_s, u"建立资产分类"_s, u"N_Catalog"_s),
         commandButton(u"btnWelcomeEnterprise"_s, u"装入企业常用分类"_s, u"N_EnterpriseClasses"_s),
         commandButton(u"btnWelcomeStandard"_s, u"装入国家标准分类"_s, u"N_StandardClasses"_s));
    step(u"2. 建立使用部门"_s, commandButton(u"btnWelcomeDepartment"_s, u"建立部门"_s, u"N_Department"_s));
    step(u"3. 登记资产: 逐项增加, 或从 Excel 批量导入"_s, commandButton(u"btnWelcomeAdd"_s, u"增加资产"_s, u"N_AddAsset"_s),
         commandButton(u"btnWelcomeImport"_s, u"从 Excel 导入"_s, u"N_ImportAssets"_s));
    step(u"想先看看录入好的账套? 演示账套在单独的文件中, 不影响您的账套"_s,
         commandButton(u"btnWelcomeDemo"_s, u"打开演示账套"_s, u"N_OpenDemo"_s));
    // Only the text column takes spare width, so the buttons keep their natural size.
    steps->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->addWidget(title);
    layout->addWidget(lead);
    layout->addSpacing(8);
    layout->addLayout(steps);
    layout->addStretch(1);

    frm.Grid()->viewport()->installEventFilter(this);
    watchModel();
    // After the commands are bound and the first search has run.
    QTimer::singleShot(0, this, &TWelcomePanel::Refresh);
}

QPushButton *TWelcomePanel::commandButton(const QString &objectName, const QString &caption, const QString &actionName)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    QAction *action = m_frm.Action(actionName);
    if (!action) // a command added to the menus after they were built
        action = m_frm.findChild<QAction *>(actionName);
    // The button is enabled only while the action exists and is both enabled and visible. Without
    // an action it stays disabled and is never connected.
    const auto follow = [button, action] { button->setEnabled(action && action->isEnabled() && action->isVisible()); };
    follow();
    if (action) {
        // QAction::changed also fires on changes of enabled and visible, so the button follows
        // later changes too.
        connect(action, &QAction::changed, button, follow);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
    return button;
}

void TWelcomePanel::watchModel()
{
    // Nothing to do while the grid keeps the same model, which keeps the connections from being
    // made twice.
    if (m_model == m_frm.Grid()->model())
        return;
    // Drops every connection from the old model to this panel before following the new one.
    // m_model is a QPointer, so a deleted model reads as null here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = m_frm.Grid()->model();
    if (!m_model)
        return;
    connect(m_model, &QAbstractItemModel::modelReset, this, &TWelcomePanel::Refresh);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TWelcomePanel::Refresh);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TWelcomePanel::Refresh);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TWelcomePanel::Refresh);
}

void TWelcomePanel::Refresh()
{
    // Called first, so a model the grid received since the last call is watched before its rows
    // are counted.
    watchModel();
    // Rows in the list answer without asking the database; an empty list may
    // only be a search that found nothing.
    const bool listed = m_model && m_model->rowCount() > 0;
    bool empty = false;
    // The window may be going away after the ledger's context has gone.
    if (!listed && TDataContext::Current() && AppDatabase().Connected())
        empty = LedgerInUse::HoldsNoAssets();
    setGeometry(parentWidget()->rect());
    setVisible(empty);
    if (empty)
        raise();
}

bool TWelcomePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}
