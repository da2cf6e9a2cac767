/*
 * Reads the environment variable once and compares it with the step name in three forms: bare,
 * prefixed with bad_alloc@, or prefixed with exception@.
 */
#include "maintenance/FaultPoint.h"
#include <QByteArray>
#include <QtGlobal>
#include <new>
#include <stdexcept>
#include <unistd.h>

void FaultPoint(const char *step)
{
    // Static, so a change to the variable after the first call has no effect.
    static const QByteArray wanted = qgetenv("ZOKAMO_FAULT_AT");
    if (wanted.isEmpty())
        return;
    if (wanted == step)
        ::_exit(86);
    if (wanted == QByteArray("bad_alloc@") + step)
        throw std::bad_alloc();
    if (wanted == QByteArray("exception@") + step)
        throw std::logic_error(std::string("fault point ") + step);
}
