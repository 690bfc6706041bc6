#include "data/WriteFaults.h"

#include <QMutex>

namespace soranowa::WriteFaults {

namespace {

QMutex mutex;
bool armed = false;
Plan current;
int seen = 0;

} // namespace

void arm(const Plan &plan)
{
    QMutexLocker lock(&mutex);
    armed = true;
    current = plan;
    seen = 0;
}

void disarm()
{
    QMutexLocker lock(&mutex);
    armed = false;
    seen = 0;
}

int writesSeen()
{
    QMutexLocker lock(&mutex);
    return seen;
}

qint64 allowed(qint64 size)
{
    QMutexLocker lock(&mutex);
    if (!armed)
        return size;
    ++seen;
    const bool fails =
        current.failAt > 0 && (seen == current.failAt || (current.sticky && seen > current.failAt));
    return fails ? qBound<qint64>(0, current.keepBytes, size > 0 ? size - 1 : 0) : size;
}

} // namespace soranowa::WriteFaults
