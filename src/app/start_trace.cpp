#include "app/start_trace.h"

#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace vd::start_trace {

namespace {

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class MappedWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                mark("window mapped");
                window->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace

bool enabled()
{
    static const bool on = qEnvironmentVariableIsSet("VD_START_TRACE");
    return on;
}

void mark(const char* step)
{
    if (!enabled())
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    std::fprintf(stderr, "start-trace: %.1f %s rss %ld\n", ms, step, residentKb());
    std::fflush(stderr);
}

void markWhenMapped(QWidget* window)
{
    if (!enabled() || !window)
        return;
    window->winId(); // makes the native window, so its expose events can be watched
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(new MappedWatch(handle));
}

} // namespace vd::start_trace
