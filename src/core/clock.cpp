#include "core/clock.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <QElapsedTimer>
#else
#include <time.h>
#endif

namespace vd {

qint64 Clock::uptimeMs() const
{
#if defined(Q_OS_LINUX)
    // CLOCK_BOOTTIME counts the time asleep too; CLOCK_MONOTONIC would stand still then.
    timespec ts {};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return -1;
#elif defined(Q_OS_WIN)
    // Windows' tick count goes on in sleep; QElapsedTimer reads it there.
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
#else
    timespec ts {};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) == 0)
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return -1;
#endif
}

} // namespace vd
