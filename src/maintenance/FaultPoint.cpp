#include "maintenance/FaultPoint.h"
#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

void FaultPoint(const char *step)
{
    static const QByteArray wanted = qgetenv("ZOKAMO_FAULT_AT");
    if (!wanted.isEmpty() && wanted == step)
        ::_exit(86);
}
