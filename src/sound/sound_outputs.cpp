/*
 * Works out which output is the default by matching the sound server's default sink name against
 * Qt's device list, and falls back to Qt's default when there is no name or no match. Server
 * callbacks run on the library's thread and post each name to the watch's thread, where it is
 * stored and compared. Changes in Qt's own list reach the same comparison, which emits a signal
 * only when the resulting device id differs. The stored name is the state shared between threads,
 * guarded by a mutex.
 */
#include "sound/sound_outputs.h"

#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

#ifdef VD_HAVE_PULSE
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <sys/time.h>
#endif

namespace vd {

#ifdef VD_HAVE_PULSE
// A connection of its own to the sound server, on the server library's thread; what it learns is handed to
// the watch's thread.
struct SoundOutputs::Server {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    QPointer<SoundOutputs> owner;
    QString initial; // the default as first told, read under the loop's lock
    // Ends the wait in start(): set by the first answer, by a failed connection or by the
    // time-out, so it does not promise that a name arrived.
    bool told = false;

    static void serverInfo(pa_context*, const pa_server_info* info, void* self)
    {
        auto* s = static_cast<Server*>(self);
        const QString name = info && info->default_sink_name ? QString::fromUtf8(info->default_sink_name) : QString();
        if (!s->told) {
            s->initial = name;
            s->told = true;
            pa_threaded_mainloop_signal(s->loop, 0);
        }
        // Each answer is posted, the first too; if the watch is gone before the queued call runs,
        // Qt drops the call.
        QPointer<SoundOutputs> owner = s->owner;
        if (owner)
            QMetaObject::invokeMethod(
                owner, [owner, name] { owner->setServerDefault(name); }, Qt::QueuedConnection);
    }
    static void askServer(pa_context* c, void* self)
    {
        if (pa_operation* op = pa_context_get_server_info(c, &Server::serverInfo, self))
            pa_operation_unref(op);
    }
    static void event(pa_context* c, pa_subscription_event_type_t type, uint32_t, void* self)
    {
        // The default moves with a server change; a sink that comes or goes may be or make the default.
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SINK)
            askServer(c, self);
    }
    static void state(pa_context* c, void* self)
    {
        auto* s = static_cast<Server*>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            // Subscribing comes before asking, so a change made between the two still brings an
            // event.
            pa_context_set_subscribe_callback(c, &Server::event, self);
            if (pa_operation* op = pa_context_subscribe(c,
                    pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK), nullptr, nullptr))
                pa_operation_unref(op);
            askServer(c, self);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            if (!s->told) {
                s->told = true;
                pa_threaded_mainloop_signal(s->loop, 0);
            }
            break;
        default:
            break;
        }
    }

    // On failure the half-built members stay as they are; the caller deletes the object and the
    // destructor releases what exists. The lock is held while told is tested, since callbacks set
    // it on the loop's thread.
    bool start()
    {
        loop = pa_threaded_mainloop_new();
        if (!loop)
            return false;
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "VenrokDorvanta ses çıkışı");
        if (!context)
            return false;
        pa_context_set_state_callback(context, &Server::state, this);
        // No server started on our behalf: without one, Qt's default is all there is.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        if (pa_threaded_mainloop_start(loop) < 0)
            return false;
        // The default at start is known before the first stream opens (a few ms; at most half a second).
        pa_threaded_mainloop_lock(loop);
        if (!told)
            waitForFirstAnswer();
        pa_threaded_mainloop_unlock(loop);
        return true;
    }
    void waitForFirstAnswer()
    {
        // pa_threaded_mainloop_wait has no time-out: wake ourselves after half a second at the latest.
        pa_time_event* timeout = nullptr;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
        timeval tv {};
        gettimeofday(&tv, nullptr);
        tv.tv_usec += 500000;
        // The carry must precede the remainder: 700000 µs plus 500000 gives 1200000, so one second
        // is added and 200000 µs stay.
        tv.tv_sec += tv.tv_usec / 1000000;
        tv.tv_usec %= 1000000;
        timeout = api->time_new(
            api, &tv,
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
                auto* s = static_cast<Server*>(self);
                // The name stays empty here; a later answer leaves initial alone and arrives
                // through the posted call.
                s->told = true;
                pa_threaded_mainloop_signal(s->loop, 0);
            },
            this);
        // Waiting gives up the loop's lock so callbacks can run; a wake-up without told set waits
        // again.
        while (!told)
            pa_threaded_mainloop_wait(loop);
        if (timeout)
            api->time_free(timeout);
    }
    ~Server()
    {
        // Stopping first joins the loop's thread, so no callback runs there during the teardown;
        // the loop is freed last because the context uses its API.
        if (loop)
            pa_threaded_mainloop_stop(loop);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop)
            pa_threaded_mainloop_free(loop);
    }
};
#else
struct SoundOutputs::Server {
    QString initial;
};
#endif

SoundOutputs* SoundOutputs::instance()
{
    static QPointer<SoundOutputs> watch;
    if (!watch) {
        watch = new SoundOutputs;
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, watch, [] { delete watch.data(); });
    }
    return watch;
}

SoundOutputs::SoundOutputs()
{
    connect(new QMediaDevices(this), &QMediaDevices::audioOutputsChanged, this, &SoundOutputs::reconsider);
#ifdef VD_HAVE_PULSE
    m_server = new Server;
    // Set before start(), because answers can arrive while it is still waiting.
    m_server->owner = this;
    if (m_server->start()) {
        pa_threaded_mainloop_lock(m_server->loop);
        const QString initial = m_server->initial;
        pa_threaded_mainloop_unlock(m_server->loop);
        QMutexLocker locker(&m_lock);
        m_serverDefault = initial;
    } else {
        delete m_server;
        m_server = nullptr;
    }
#endif
    // The starting point for later comparisons, taken without a signal.
    m_lastId = defaultOutput().id();
}

SoundOutputs::~SoundOutputs()
{
    delete m_server;
}

QString SoundOutputs::serverDefault() const
{
    QMutexLocker locker(&m_lock);
    return m_serverDefault;
}

QAudioDevice SoundOutputs::defaultOutput() const
{
    const QString name = serverDefault();
    if (!name.isEmpty()) {
        const QByteArray id = name.toUtf8();
        for (const QAudioDevice& d : QMediaDevices::audioOutputs())
            if (d.id() == id)
                return d;
    }
    return QMediaDevices::defaultAudioOutput();
}

void SoundOutputs::setServerDefault(const QString& name)
{
    {
        // Released before reconsider(), which takes this non-recursive mutex again through
        // serverDefault().
        QMutexLocker locker(&m_lock);
        m_serverDefault = name;
    }
    reconsider();
}

void SoundOutputs::reconsider()
{
    const QByteArray id = defaultOutput().id();
    // One switch may be reported by both Qt and the server; the second report finds the same id
    // and stays silent.
    if (id == m_lastId)
        return;
    m_lastId = id;
    Q_EMIT defaultChanged();
}

} // namespace vd
