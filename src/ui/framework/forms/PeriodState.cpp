#include "ui/framework/forms/PeriodState.h"
#include "app/AppEvents.h"
#include "data/Database.h"
#include "ledger/Periods.h"

TPeriodState::TPeriodState(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PeriodState"));
    refresh();
    connect(&TAppEvents::Instance(), &TAppEvents::periodsChanged, this, &TPeriodState::refresh);
}

void TPeriodState::refresh()
{
    TDatabase &db = AppDatabase();
    if (!db.Connected())
        return;
    try {
        setText(Periods::StateText(Periods::Closed(db), db.ServerNow().date()));
    } catch (const EZoError &) {
        clear(); // a database that is no ledger (yet) has no periods to show
    }
}
