/*
 * Runs the month-end closing dialog. refresh reads the closed periods and the server date to fill
 * the state line, the two button captions and the table of closed months with the depreciation
 * posted for each. closeNext closes the next month after the rights check, a workload warning and
 * a confirmation. reopenLast undoes only the last closed month. Both refresh the dialog and then
 * emit periodsChanged.
 */
#include "ui/windows/analysis/MonthCloseFrm.h"
#include "app/AppEvents.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "data/Money.h"
#include "ledger/MonthClose.h"
#include "ledger/Workload.h"
#include "ui/framework/application/Boundary.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMonthCloseFrm::TMonthCloseFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"MonthCloseFrm"_s);
    setWindowTitle(u"结账与反结账"_s);
    // The dialog frees itself when closed, so a caller must not keep its pointer past the window's
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    StateLabel = new QLabel(this);
    StateLabel->setObjectName(u"StateLabel"_s);
    layout->addWidget(StateLabel);
    layout->addWidget(
        new QLabel(u"结账时计提该月全部资产的折旧并锁定该月: 启用日期、变更、维修费用和减少的日期不能再落在已结账的月份里."_s, this));
    ClosedGrid = new QTableWidget(0, 4, this);
    ClosedGrid->setObjectName(u"ClosedGrid"_s);
    ClosedGrid->setHorizontalHeaderLabels({u"已结账月份"_s, u"操作员"_s, u"结账时间"_s, u"计提折旧"_s});
    ClosedGrid->horizontalHeader()->setStretchLastSection(true);
    ClosedGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClosedGrid->verticalHeader()->hide();
    layout->addWidget(ClosedGrid);
    auto *buttons = new QHBoxLayout;
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(u"CloseBtn"_s);
    ReopenBtn = new QPushButton(this);
    ReopenBtn->setObjectName(u"ReopenBtn"_s);
    ExitBtn = new QPushButton(u"关闭"_s, this);
    ExitBtn->setObjectName(u"ExitBtn"_s);
    buttons->addStretch();
    for (QPushButton *b : {CloseBtn, ReopenBtn, ExitBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    Boundary::Connect(CloseBtn, &QPushButton::clicked, this, &TMonthCloseFrm::closeNext);
    Boundary::Connect(ReopenBtn, &QPushButton::clicked, this, &TMonthCloseFrm::reopenLast);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 400);
    refresh();
}

void TMonthCloseFrm::refresh()
{
    TDatabase &db = AppDatabase();
    const RClosedMonths closed = Periods::Closed(db);
    // The server's date, not the local clock, decides the next month to close and whether it may
    // be closed yet.
    const QDate today = db.ServerNow().date();
    StateLabel->setText(closed.Start ? u"启用期间 %1; %2"_s.arg(closed.Start->Text(), Periods::StateText(closed, today))
                                     : u"尚未结账; 第一次结账的月份将成为启用期间"_s);
    CloseBtn->setText(u"结账 %1"_s.arg(closed.NextToClose(today).Text()));
    CloseBtn->setEnabled(closed.NextToClose(today) <= RPeriod::Of(today)); // a month still to come waits
    ReopenBtn->setText(closed.Last ? u"反结账 %1"_s.arg(closed.Last->Text()) : u"反结账"_s);
    ReopenBtn->setEnabled(closed.Last.has_value());
    for (QPushButton *b : {CloseBtn, ReopenBtn}) // the month in the caption is never cut off
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    ClosedGrid->setRowCount(0);
    // The subquery sums the posted depreciation of each closed month; a month without posted rows
    // yields NULL, which is passed to TMoney::FromValue as is.
    QSqlQuery q = db.Select(u"select c.Period, c.Operator, c.Time, (select sum(Amount) from depreposted p where p.Period = c.Period) "
                            "from monthclose c order by c.Period desc"_s);
    // Rows arrive newest first, as ordered by Period desc, and are appended in that order.
    while (NextRow(q)) {
        const int row = ClosedGrid->rowCount();
        ClosedGrid->insertRow(row);
        const QStringList cells = {RPeriod::FromKey(q.value(0).toInt()).Text(), q.value(1).toString(),
                                   q.value(2).toDateTime().toString(u"yyyy-MM-dd hh:mm"_s), TMoney::FromValue(q.value(3)).Format()};
        for (int c = 0; c < cells.size(); ++c)
            ClosedGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
        // Column 3 holds the money sum and is right-aligned like other amounts.
        ClosedGrid->item(row, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ClosedGrid->resizeColumnsToContents();
    layout()->activate(); // the buttons take their new widths at once
}

void TMonthCloseFrm::closeNext()
{
    Rights::Require(TRight::MonthClose);
    const RClosedMonths closed = Periods::Closed(AppDatabase());
    // The month is read again from the database rather than from the caption, so the state as it
    // is now decides which month closes.
    const RPeriod month = closed.NextToClose(AppDatabase().ServerNow().date());
    const QString first = closed.Last ? QString() : u"(本账套第一次结账, 该月将成为启用期间)"_s;
    // Missing workload is only a warning: Cancel stops here, and OK still goes on to the usual
    // confirmation.
    if (const auto missing = Workload::Missing(AppDatabase(), month); !missing.empty())
        if (!Prompter().OkCancel(TPrompter::Icon::Warning, Workload::MissingText(missing, month) + u"\n\n仍要结账吗?"_s))
            return;
    if (!Confirm(u"结账%1%2"_s.arg(month.Text(), first)))
        return;
    // Close returns the number of depreciation items posted, which the final message shows after
    // the dialog is refreshed.
    const int rows = MonthClose::Close(month);
    refresh();
    Q_EMIT TAppEvents::Instance().periodsChanged();
    ShowInfo(u"%1已结账, 计提折旧 %2 项."_s.arg(month.Text()).arg(rows));
}

void TMonthCloseFrm::reopenLast()
{
    Rights::Require(TRight::MonthReopen);
    const RClosedMonths closed = Periods::Closed(AppDatabase());
    // With nothing closed there is nothing to reopen; the button is disabled in that state as
    // well.
    if (!closed.Last)
        return;
    if (!ConfirmDelete(u"%1的结账和已计提的折旧"_s.arg(closed.Last->Text())))
        return;
    MonthClose::Reopen(*closed.Last);
    refresh();
    Q_EMIT TAppEvents::Instance().periodsChanged();
}
