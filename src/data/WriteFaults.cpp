/*
 * Under a mutex, counts data-file writes once a plan is armed and tells each writer how many bytes
 * it may write, so the chosen write fails part-way or ends the process.
 */
#include "data/WriteFaults.h"

#include <QMutex>

#include <cstdlib>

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

void armFromEnvironment()
{
    bool ok = false;
    const int failAt = qEnvironmentVariableIntValue("SORANOWA_FAIL_AT_WRITE", &ok);
    // When both variables are set, the crash plan is armed second and replaces the failing one.
    if (ok && failAt > 0)
        arm({failAt, false, 0, false});
    const int crashAt = qEnvironmentVariableIntValue("SORANOWA_CRASH_AT_WRITE", &ok);
    if (ok && crashAt > 0)
        arm({crashAt, false, 0, true});
}

qint64 allowed(qint64 size)
{
    QMutexLocker lock(&mutex);
    if (!armed)
        return size;
    ++seen;
    const bool fails =
        current.failAt > 0 && (seen == current.failAt || (current.sticky && seen > current.failAt));
    if (fails && current.crash)
        std::_Exit(86);
    // A failing write keeps fewer than size bytes: with size 100 and keepBytes 500, 99 bytes are
    // kept.
    return fails ? qBound<qint64>(0, current.keepBytes, size > 0 ? size - 1 : 0) : size;
}

} // namespace soranowa::WriteFaults
