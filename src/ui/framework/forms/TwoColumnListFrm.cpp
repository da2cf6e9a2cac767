/*
 * Lays out the shared two-column list dialog. The list fills the left of a grid, with 上移 and 下移 at
 * the top right, 确定 and 取消 at the bottom right, a stretching row between them, and a disabled,
 * wrapping note under everything. Derived dialogs fill rows through AddRow. MoveCurrent shifts the
 * current row by one place, and UpdateButtons enables the move buttons only where a move is
 * possible. UpdateButtons reruns whenever the current item changes or rows are inserted.
 */
#include "ui/framework/forms/TwoColumnListFrm.h"
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TTwoColumnListFrm::TTwoColumnListFrm(const QString &caption, QWidget *parent)
    : TaFrm(parent), List(new QTreeWidget(this)), btnUp(new QPushButton(QStringLiteral("上移(&U)"), this)),
      btnDown(new QPushButton(QStringLiteral("下移(&D)"), this)), btnOk(new QPushButton(QStringLiteral("确定(&Y)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(&Q)"), this)), lblNote(new QLabel(this))
{
    setWindowTitle(caption);
    List->setObjectName(QStringLiteral("List"));
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lblNote->setObjectName(QStringLiteral("lblNote"));
    List->setColumnCount(2);
    List->setHeaderHidden(true);
    List->setRootIsDecorated(false);
    List->setColumnWidth(0, 120);
    List->setColumnWidth(1, 120);
    List->setToolTip(QStringLiteral("双击可改变当前值"));
    List->setUniformRowHeights(true);
    List->setStyleSheet(QStringLiteral("QTreeView::item { height: 22px; }"));
    lblNote->setWordWrap(true);
    lblNote->setEnabled(false);
    // None of the buttons becomes the default when it has focus, so pressing Enter is not bound to
    // any of them.
    for (QPushButton *b : {btnUp, btnDown, btnOk, btnCancel})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(List, 0, 0, 5, 1);
    grid->addWidget(btnUp, 0, 1);
    grid->addWidget(btnDown, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(btnOk, 3, 1);
    grid->addWidget(btnCancel, 4, 1);
    grid->addWidget(lblNote, 5, 0, 1, 2);
    resize(380, 320);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(List->model(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateButtons(); });
}

QTreeWidgetItem *TTwoColumnListFrm::AddRow(const QString &left, const QString &right)
{
    auto *item = new QTreeWidgetItem(List, {left, right});
    // Rows can be dragged between rows, never into one another.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    return item;
}

void TTwoColumnListFrm::MoveCurrent(int delta)
{
    const int row = List->indexOfTopLevelItem(List->currentItem());
    const int to = row + delta;
    // A missing current item (row -1) or a move past either end does nothing; for example, with 4
    // rows, row 3 and delta 1 give 4, which is out of range.
    if (row < 0 || to < 0 || to >= List->topLevelItemCount())
        return;
    // The item is moved by taking it out and inserting it again; making it current again keeps
    // repeated clicks moving the same row.
    QTreeWidgetItem *item = List->takeTopLevelItem(row);
    List->insertTopLevelItem(to, item);
    List->setCurrentItem(item);
    UpdateButtons();
}

void TTwoColumnListFrm::UpdateButtons()
{
    const int row = List->indexOfTopLevelItem(List->currentItem());
    btnUp->setEnabled(row > 0);
    // 下移 is disabled on the last row and when there is no current item; 上移 is disabled on the
    // first row and in the same no-item case.
    btnDown->setEnabled(row >= 0 && row < List->topLevelItemCount() - 1);
}
