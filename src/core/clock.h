#pragma once

#include <QDateTime>

namespace vd {

// "Now", so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The machine's running time in ms: it goes on while the program is paused and while the computer sleeps,
    // and nobody sets it. Beside now() it tells a clock set forward from time that really passed.
    virtual qint64 uptimeMs() const;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace vd
