#include "sound/bell_thread.h"

#include "core/clock.h"
#include "core/logging.h"
#include "core/on_thread.h"
#include "sound/bell_channel.h"
#include "sound/sound_outputs.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace vd {

namespace {
constexpr int KeptOwnStarts = 8;
constexpr int PrepareAheadMs = 6000;
} // namespace

// Lives on the bell thread: the bell channel, made there (its timers and its sound stream belong to the
// thread that makes them), and the timer that starts the armed bell.
class BellThread::Engine : public QObject {
public:
    Engine(BellThread* owner, const Clock* clock)
        : m_owner(owner)
        , m_clock(clock)
    {
    }

    // On the thread, before anything else.
    void build()
    {
        m_channel = new BellChannel(this);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &Engine::onArmTimer);
        connect(m_channel, &BellOutput::prepared, this, [this](const QString& path, bool ok) {
            publish();
            BellThread* owner = m_owner;
            QMetaObject::invokeMethod(
                owner, [owner, path, ok] { Q_EMIT owner->prepared(path, ok); }, Qt::QueuedConnection);
        });
        connect(m_channel, &BellOutput::stateChanged, this, [this](State s) {
            if (s == State::Playing && m_own.active && m_channel->path() == m_own.bell.path)
                noteOwnHeard();
            publish();
            BellThread* owner = m_owner;
            const quint64 generation = m_generation;
            const double lateness = m_channel->lastLatenessMs();
            QMetaObject::invokeMethod(
                owner, [owner, generation, s, lateness] { owner->applyState(generation, s, lateness); },
                Qt::QueuedConnection);
        });
        connect(m_channel, &BellOutput::finished, this, [this] {
            // The bell this thread started has been heard to its end, whoever took it over since.
            if (m_own.active && m_channel->path() == m_own.bell.path)
                m_own.done = true;
            report(true, QString());
        });
        connect(m_channel, &BellOutput::failed, this, [this] {
            if (m_generation == 0 && m_own.active)
                m_own.failed = true;
            report(false, m_channel->lastError());
        });
        publish();
    }
    // On the thread, last: the channel goes before the thread ends.
    void tearDown()
    {
        m_timer->stop();
        delete m_channel;
        m_channel = nullptr;
        delete m_timer;
        m_timer = nullptr;
    }

    bool play(quint64 generation, const QString& path, qint64 at)
    {
        retireOwn(); // the channel's stream is another one from now on
        m_generation = generation;
        const bool ok = m_channel->play(path, at);
        publish();
        return ok;
    }

    struct TakeOver {
        bool ok = false;
        State state = State::Idle;
        bool alreadyOver = false; // the bell started by the thread has been heard to its end
        double lateness = 0;
    };
    TakeOver playArmed(quint64 generation, const QString& path, qint64 secondMs, qint64 at)
    {
        TakeOver r;
        if (m_own.active && !m_own.failed && m_own.bell.path == path && m_own.bell.secondMs == secondMs) {
            // Started by this thread already (the main thread was busy at the lead, or came a moment
            // after): taken over as it plays, never started again.
            if (m_channel->state() != State::Idle && m_channel->path() == path) {
                m_generation = generation;
                r.ok = true;
                r.state = m_channel->state();
                r.lateness = m_channel->lastLatenessMs();
                return r;
            }
            if (m_own.done) {
                m_generation = generation;
                r.ok = true;
                r.alreadyOver = true;
                r.lateness = m_own.lateness;
                return r;
            }
        }
        // An earlier bell it started, heard and cut by the next one (both passed while the main thread was held).
        for (const Own& o : m_pastOwns)
            if (o.heard && !o.failed && o.bell.path == path && o.bell.secondMs == secondMs) {
                m_generation = generation;
                r.ok = true;
                r.alreadyOver = true;
                r.lateness = o.lateness;
                return r;
            }
        r.ok = play(generation, path, at);
        r.state = m_channel->state();
        // Given by the main thread: this thread does not start it by itself any more.
        m_started.insert(keyOf(path, secondMs), secondMs);
        schedule();
        return r;
    }

    void stop(quint64 generation)
    {
        m_generation = generation;
        m_channel->stop();
        publish();
    }

    // The next bell (arm()) and the ones after it today (setLater()).
    void arm(const Planned& next)
    {
        m_next = next;
        replan();
    }
    void setLater(const QList<Planned>& later)
    {
        m_later = later;
        replan();
    }

    void setHeldBack(bool held)
    {
        m_held = held;
        if (held)
            dropOwnUnheard();
        schedule();
    }

    BellChannel* channel() const { return m_channel; }

    // What the main thread reads, written after each change.
    void publish()
    {
        if (!m_channel)
            return;
        QMutexLocker locker(&m_owner->m_lock);
        Shared& s = m_owner->m_shared;
        s.decoded = m_channel->decodedFiles();
        s.startLeadMs = m_channel->startLeadMs();
        s.durationMs = m_channel->durationMs();
        // Counted from the output's own position, so the time a bell spent paused is not counted as played.
        s.playingFromMs = m_channel->state() == State::Playing && m_channel->heardAtMs() > 0
            ? QDateTime::currentMSecsSinceEpoch() - m_channel->positionMs()
            : 0;
        s.pausedAtMs = m_channel->state() == State::Paused ? m_channel->positionMs() : -1;
    }

private:
    static QString keyOf(const QString& path, qint64 secondMs)
    {
        return QString::number(secondMs) + QLatin1Char('|') + path;
    }

    qint64 programNowMs() const
    {
        return (m_clock ? m_clock->now() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
    }

    bool planned(const Planned& bell) const
    {
        if (!m_next.path.isEmpty() && m_next.path == bell.path && m_next.secondMs == bell.secondMs)
            return true;
        for (const Planned& p : m_later)
            if (p.path == bell.path && p.secondMs == bell.secondMs)
                return true;
        return false;
    }

    void replan()
    {
        // A bell this thread started that is no longer planned (Durdur, a changed timetable) goes if unheard.
        if (m_own.active && !planned(m_own.bell))
            dropOwnUnheard();
        else if (m_own.active && m_generation == 0) {
            const Planned& now
                = m_next.path == m_own.bell.path && m_next.secondMs == m_own.bell.secondMs ? m_next : m_own.bell;
            m_channel->setVolume(now.volume);
            m_channel->setMuted(now.muted);
        }
        schedule();
        publish();
    }

    // The first planned bell not started yet whose second has not passed by more than a moment.
    const Planned* candidate(qint64 now) const
    {
        const Planned* best = nullptr;
        auto consider = [&](const Planned& p) {
            if (p.path.isEmpty() || p.secondMs - now < -OwnStartLateMs || m_started.contains(keyOf(p.path, p.secondMs)))
                return;
            if (!best || p.secondMs < best->secondMs)
                best = &p;
        };
        consider(m_next);
        for (const Planned& p : m_later)
            consider(p);
        return best;
    }

    void schedule()
    {
        const qint64 now = programNowMs();
        // What was started more than a day ago is forgotten.
        for (auto it = m_started.begin(); it != m_started.end();)
            it = it.value() < now - 24LL * 3600 * 1000 ? m_started.erase(it) : std::next(it);
        const Planned* next = m_held ? nullptr : candidate(now);
        if (!next) {
            m_timer->stop();
            return;
        }
        // Its melody is made ready here too, as the main thread does a few seconds ahead, for a bell the main
        // thread has not named yet.
        if (next->secondMs - now <= PrepareAheadMs && !m_channel->isReady(next->path))
            m_channel->prepare(next->path);
        const qint64 toLead = next->secondMs - now - m_channel->startLeadMs();
        // Looked at again at least every second, so a clock set forward or back is followed.
        m_timer->start(int(std::clamp<qint64>(toLead, 0, 1000)));
    }

    void onArmTimer()
    {
        const qint64 now = programNowMs();
        const Planned* next = m_held ? nullptr : candidate(now);
        if (!next)
            return;
        const Planned bell = *next;
        const qint64 toSecond = bell.secondMs - now;
        const int lead = m_channel->startLeadMs();
        if (toSecond > lead + 20 || !m_channel->isReady(bell.path)) {
            schedule(); // early, or not decoded yet: looked at again
            return;
        }
        m_channel->setVolume(bell.volume);
        m_channel->setMuted(bell.muted);
        const qint64 at = toSecond > 0 ? QDateTime::currentMSecsSinceEpoch() + toSecond : 0;
        m_generation = 0;
        m_started.insert(keyOf(bell.path, bell.secondMs), bell.secondMs);
        if (!m_channel->play(bell.path, at)) {
            qCInfo(lcSound).noquote() << "bell thread could not start" << bell.path;
            schedule();
            return;
        }
        retireOwn();
        m_own = { bell, true, false, false, false, 0 };
        qCInfo(lcSound).noquote() << "bell thread started" << bell.path << toSecond << "ms before its second";
        {
            QMutexLocker locker(&m_owner->m_lock);
            QList<OwnStart>& own = m_owner->m_shared.ownStarts;
            own.append({ bell.path, bell.secondMs, 0 });
            while (own.size() > KeptOwnStarts)
                own.removeFirst();
        }
        schedule(); // the bell after it
    }

    void noteOwnHeard()
    {
        m_own.lateness = m_channel->lastLatenessMs();
        m_own.heard = true;
        QMutexLocker locker(&m_owner->m_lock);
        for (OwnStart& o : m_owner->m_shared.ownStarts)
            if (o.path == m_own.bell.path && o.secondMs == m_own.bell.secondMs)
                o.heardAtMs = m_channel->heardAtMs();
    }

    // A bell this thread started that is still waiting for its second and nobody took over goes silently
    // (no longer planned, held back by an alarm).
    void dropOwnUnheard()
    {
        if (m_generation != 0 || !m_own.active || m_channel->state() != State::Waiting)
            return;
        m_channel->stop();
        m_own.active = false;
        m_started.remove(keyOf(m_own.bell.path, m_own.bell.secondMs));
        QMutexLocker locker(&m_owner->m_lock);
        QList<OwnStart>& own = m_owner->m_shared.ownStarts;
        for (qsizetype i = own.size() - 1; i >= 0; --i)
            if (own[i].path == m_own.bell.path && own[i].secondMs == m_own.bell.secondMs && own[i].heardAtMs == 0)
                own.removeAt(i);
    }

    void report(bool ok, const QString& error)
    {
        publish();
        BellThread* owner = m_owner;
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            owner, [owner, generation, ok, error] { owner->applyEnd(generation, ok, error); }, Qt::QueuedConnection);
    }

    struct Own {
        Planned bell;
        bool active = false; // this thread started it and it is the channel's stream now
        bool done = false; // heard to its end
        bool failed = false;
        bool heard = false;
        double lateness = 0;
    };

    // The bell this thread started is no longer the channel's stream: kept among the past ones.
    void retireOwn()
    {
        if (!m_own.active)
            return;
        m_own.active = false;
        m_pastOwns.append(m_own);
        while (m_pastOwns.size() > KeptOwnStarts)
            m_pastOwns.removeFirst();
    }

    BellThread* m_owner;
    const Clock* m_clock;
    BellChannel* m_channel = nullptr;
    QTimer* m_timer = nullptr;
    quint64 m_generation = 0; // of the play() the channel's reports belong to; 0 for a bell started here
    Planned m_next;
    QList<Planned> m_later;
    QHash<QString, qint64> m_started; // the bells started (here or by the main thread), with their seconds
    Own m_own;
    QList<Own> m_pastOwns;
    bool m_held = false;
};

BellThread::BellThread(const Clock* clock, QObject* parent)
    : BellOutput(parent)
{
    SoundOutputs::instance(); // the output watch belongs to the main thread
    m_thread.setObjectName(QStringLiteral("bells"));
    m_engine = new Engine(this, clock);
    m_engine->moveToThread(&m_thread);
    m_thread.start(QThread::TimeCriticalPriority);
    m_running = true;
    Engine* engine = m_engine;
    runOnThreadOf(engine, [engine] { engine->build(); });
}

BellThread::~BellThread()
{
    shutDown();
}

void BellThread::shutDown()
{
    if (!m_running)
        return;
    m_running = false;
    Engine* engine = m_engine;
    runOnThreadOf(engine, [engine] { engine->tearDown(); });
    m_thread.quit();
    m_thread.wait();
    delete m_engine;
    m_engine = nullptr;
    m_state = State::Idle;
}

void BellThread::post(std::function<void(Engine*)> f)
{
    if (!m_running)
        return;
    Engine* engine = m_engine;
    QMetaObject::invokeMethod(
        engine, [engine, f = std::move(f)] { f(engine); }, Qt::QueuedConnection);
}

void BellThread::setHeldBack(bool held)
{
    post([held](Engine* engine) { engine->setHeldBack(held); });
}

void BellThread::prepare(const QString& path)
{
    post([path](Engine* engine) { engine->channel()->prepare(path); });
}

bool BellThread::isReady(const QString& path) const
{
    QPair<qint64, QDateTime> file;
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_shared.decoded.constFind(path);
        if (it == m_shared.decoded.constEnd())
            return false;
        file = *it;
    }
    const QFileInfo fi(path);
    return fi.isFile() && fi.size() == file.first && fi.lastModified() == file.second;
}

bool BellThread::play(const QString& path, qint64 atMsSinceEpoch)
{
    if (!m_running)
        return false;
    const quint64 generation = ++m_generation;
    Engine* engine = m_engine;
    const bool ok = runOnThreadOf(engine, [&] { return engine->play(generation, path, atMsSinceEpoch); });
    m_path = path;
    m_lateness = 0;
    // As the channel itself tells: waiting for its moment from the call on, or nothing plays.
    const State now = ok ? State::Waiting : State::Idle;
    if (m_state != now) {
        m_state = now;
        Q_EMIT stateChanged(now);
    }
    return ok;
}

bool BellThread::playArmed(const QString& path, const QDateTime& second, qint64 atMsSinceEpoch)
{
    if (!m_running)
        return false;
    const quint64 generation = ++m_generation;
    Engine* engine = m_engine;
    const qint64 secondMs = second.toMSecsSinceEpoch();
    const Engine::TakeOver r
        = runOnThreadOf(engine, [&] { return engine->playArmed(generation, path, secondMs, atMsSinceEpoch); });
    m_path = path;
    m_lateness = r.lateness;
    const State now = r.ok ? State::Waiting : State::Idle;
    if (m_state != now) {
        m_state = now;
        Q_EMIT stateChanged(now);
    }
    if (!r.ok)
        return false;
    // A bell taken over where it is: its reports so far are given again after this call, in order.
    if (r.alreadyOver) {
        QMetaObject::invokeMethod(
            this, [this, generation] { applyState(generation, State::Playing, m_lateness); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                applyState(generation, State::Idle, m_lateness);
                applyEnd(generation, true, QString());
            },
            Qt::QueuedConnection);
    } else if (r.state != State::Waiting) {
        const State s = r.state;
        QMetaObject::invokeMethod(
            this, [this, generation, s] { applyState(generation, s, m_lateness); }, Qt::QueuedConnection);
    }
    return true;
}

void BellThread::applyState(quint64 generation, State state, double lateness)
{
    if (generation != m_generation || state == m_state)
        return;
    m_state = state;
    if (state == State::Playing)
        m_lateness = lateness;
    Q_EMIT stateChanged(state);
}

void BellThread::applyEnd(quint64 generation, bool ok, const QString& error)
{
    if (generation != m_generation)
        return;
    if (m_state != State::Idle) {
        m_state = State::Idle;
        Q_EMIT stateChanged(m_state);
    }
    if (ok) {
        Q_EMIT finished();
        return;
    }
    m_lastError = error;
    Q_EMIT failed();
}

void BellThread::pause()
{
    if (!m_running || m_state == State::Idle || m_state == State::Paused)
        return;
    post([](Engine* engine) {
        engine->channel()->pause();
        engine->publish();
    });
    m_state = State::Paused;
    Q_EMIT stateChanged(m_state);
}

void BellThread::resume()
{
    if (m_state != State::Paused)
        return;
    post([](Engine* engine) {
        engine->channel()->resume();
        engine->publish();
    });
}

void BellThread::stop()
{
    if (!m_running)
        return;
    const quint64 generation = ++m_generation;
    post([generation](Engine* engine) { engine->stop(generation); });
    if (m_state != State::Idle) {
        m_state = State::Idle;
        Q_EMIT stateChanged(m_state);
    }
}

void BellThread::setVolume(int volume)
{
    post([volume](Engine* engine) { engine->channel()->setVolume(volume); });
}

void BellThread::setMuted(bool muted)
{
    post([muted](Engine* engine) { engine->channel()->setMuted(muted); });
}

qint64 BellThread::positionMs() const
{
    QMutexLocker locker(&m_lock);
    if (m_state == State::Paused && m_shared.pausedAtMs >= 0)
        return m_shared.pausedAtMs;
    if (m_state != State::Playing || m_shared.playingFromMs <= 0)
        return 0;
    return qBound<qint64>(0, QDateTime::currentMSecsSinceEpoch() - m_shared.playingFromMs, m_shared.durationMs);
}

qint64 BellThread::durationMs() const
{
    QMutexLocker locker(&m_lock);
    return m_shared.durationMs;
}

int BellThread::startLeadMs() const
{
    QMutexLocker locker(&m_lock);
    return m_shared.startLeadMs < 0 ? BellChannel::MinLeadMs : m_shared.startLeadMs;
}

void BellThread::warmUp()
{
    post([](Engine* engine) {
        engine->channel()->warmUp();
        // The start-up it measures is known a moment later.
        QTimer::singleShot(1000, engine, [engine] { engine->publish(); });
    });
}

void BellThread::arm(const QString& path, const QDateTime& second, int volume, bool muted)
{
    if (!m_running)
        return;
    const QString armedPath = second.isValid() ? path : QString();
    const qint64 secondMs = second.isValid() ? second.toMSecsSinceEpoch() : 0;
    volume = qBound(0, volume, 100);
    const Planned next { armedPath, secondMs, volume, muted };
    if (next == m_lastNext)
        return;
    m_lastNext = next;
    post([next](Engine* engine) { engine->arm(next); });
}

void BellThread::setLaterBells(const QList<Planned>& later)
{
    if (!m_running)
        return;
    QList<Planned> bounded = later;
    for (Planned& p : bounded)
        p.volume = qBound(0, p.volume, 100);
    if (bounded == m_lastLater)
        return;
    m_lastLater = bounded;
    post([bounded](Engine* engine) { engine->setLater(bounded); });
}

qint64 BellThread::startedByItself(const QString& path, const QDateTime& second) const
{
    const qint64 secondMs = second.toMSecsSinceEpoch();
    QMutexLocker locker(&m_lock);
    for (const OwnStart& o : m_shared.ownStarts)
        if (o.path == path && o.secondMs == secondMs)
            return o.heardAtMs;
    return -1;
}

} // namespace vd
