/*
 * Gives the book-table windows their shared frame. The constructor makes the title, the 打开 and 功能
 * buttons and the grid. A subclass then calls setUp to place them around its own band of choices
 * and bind the grid to its table. Open asks the subclass's build for the table and puts the
 * returned caption after the stored title. Print is left to the subclass and is reached from the
 * grid's menu.
 */
#include "ui/windows/analysis/BookTableFrm.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TBookTableFrm::TBookTableFrm(const QString &title, QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), btnOpen1(new QPushButton(u"打开"_s, this)),
      Button2(new QPushButton(u"功能 ▼"_s, this)), DBGrid1(new TzoDBGrid(this)), m_title(title)
{
    setWindowTitle(title);
    Title1->LblTitle1->setText(title);
    btnOpen1->setObjectName(u"btnOpen1"_s);
    Button2->setObjectName(u"Button2"_s);
    DBGrid1->setObjectName(u"DBGrid1"_s);
}

// Called by the subclass with its band already filled: the two buttons go after its choices, and
// the stretch keeps them all to the left.
void TBookTableFrm::setUp(QHBoxLayout *band, TDataSet *table, int layoutKey)
{
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(btnOpen1);
    band->addWidget(Button2);
    band->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(DBGrid1, 1);

    DBGrid1->SetDataSet(table);
    DBGrid1->SetLayoutId(layoutKey);
    DBGrid1->SetFooterVisible(false); // the 合计 is the table's last row
    DBGrid1->PopupMenuZo()->AddItem(u"-"_s, true, {});
    DBGrid1->PopupMenuZo()->AddItem(u"打印"_s, true, [this] { Print(); });
    Boundary::Connect(btnOpen1, &QPushButton::clicked, this, [this] { Open(); });
    connect(Button2, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button2); });
}

void TBookTableFrm::Open()
{
    setCursor(Qt::WaitCursor);
    // The guard restores the pointer even when build throws; in that case the title keeps its old
    // text, because setText runs only after build returns.
    const auto restoreCursor = qScopeGuard([this] { unsetCursor(); });
    Title1->LblTitle1->setText(m_title + u"  "_s + build());
}

void TBookTableFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}
