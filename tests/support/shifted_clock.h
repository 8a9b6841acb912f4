#pragma once

#include "core/clock.h"

#include <QDateTime>

#include <atomic>

namespace vd::test {

// The real clock moved by an offset: the timers run in real time while the time of day is chosen.
class ShiftedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    void set(const QDateTime& t) { offsetMs = QDateTime::currentDateTime().msecsTo(t); }
    // The moment of the system clock (ms since the epoch) at which this clock shows `t`.
    qint64 epochMsOf(const QDateTime& t) const { return t.toMSecsSinceEpoch() - offsetMs; }
    std::atomic<qint64> offsetMs { 0 }; // read on the bell thread too
};

} // namespace vd::test
