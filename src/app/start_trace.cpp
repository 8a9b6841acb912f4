/*
 * Prints timed steps of the start, with the resident memory, to stderr when an environment
 * variable is set. mark() writes one line, and markWhenMapped() leaves a one-shot event filter on
 * the window's native handle that calls mark() at the first exposure.
 */
#include "app/start_trace.h"
#include "core/process_figures.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace vd::start_trace {

namespace {

class MappedWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                mark("window mapped");
                // Deletion waits for the event loop, so the filter comes off first and a second
                // expose event cannot be marked.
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
    // Read once, so a later change of the variable has no effect.
    static const bool on = qEnvironmentVariableIsSet("VD_START_TRACE");
    return on;
}

void mark(const char* step)
{
    if (!enabled())
        return;
    std::fprintf(
        stderr, "start-trace: %.1f %s rss %ld\n", process_figures::monotonicMs(), step, process_figures::residentKb());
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
