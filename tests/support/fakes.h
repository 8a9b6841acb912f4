#pragma once

#include "core/clock.h"
#include "os/os_shell.h"
#include "sound/media_player.h"

#include <QMutex>
#include <QStringList>

namespace vd::test {

// A clock the test sets and moves. The bell thread reads it too, so it is read and set under a lock.
class FakeClock : public Clock {
public:
    // Starts at a fixed moment and stands still until the test moves it, so results do not depend
    // on the real date.
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 12, 30), QTime(8, 0)))
        : m_now(start)
    {
    }
    QDateTime now() const override
    {
        QMutexLocker locker(&m_lock);
        return m_now;
    }
    void set(const QDateTime& t)
    {
        QMutexLocker locker(&m_lock);
        m_now = t;
    }
    void advance(int ms)
    {
        // Reading and writing happen under one lock, so another thread sees the time before or
        // after the step.
        QMutexLocker locker(&m_lock);
        m_now = m_now.addMSecs(ms);
    }

private:
    // Mutable because now() is const and still has to lock.
    mutable QMutex m_lock;
    QDateTime m_now;
};

// A player that records what it was told and emits the status sequences of a real one on request.
class FakePlayer : public MediaPlayer {
    Q_OBJECT
public:
    using MediaPlayer::MediaPlayer;

    void setAddress(const QString& path) override
    {
        m_address = path;
        addresses << path;
        calls << QStringLiteral("address:") + path;
        // A new address starts playing at once, without play(); an empty one stops.
        setStatus(path.isEmpty() ? Stopped : QStringLiteral("Çalıyor"));
    }
    QString address() const override { return m_address; }
    void play() override
    {
        calls << QStringLiteral("play");
        // Without an address the call is noted but the status stays as it is.
        if (!m_address.isEmpty())
            setStatus(QStringLiteral("Çalıyor"));
    }
    void pause() override { setStatus(QStringLiteral("Duraklatıldı")); }
    void stop() override
    {
        calls << QStringLiteral("stop");
        setStatus(Stopped);
    }
    void setVolume(int v) override
    {
        // The clamped value is the one noted: setVolume(140) records "volume:100".
        m_volume = qBound(0, v, 100);
        calls << QStringLiteral("volume:%1").arg(m_volume);
    }
    int volume() const override { return m_volume; }
    void setMuted(bool m) override { m_muted = m; }
    bool isMuted() const override { return m_muted; }
    QString statusText() const override { return m_status; }

    // The sound played to its end: "Bitti", then "Durduruldu".
    void finish()
    {
        setStatus(Finished);
        setStatus(Stopped);
    }
    void setStatus(const QString& s)
    {
        // No signal for an unchanged status.
        if (s == m_status)
            return;
        // Set before the signal, so a slot that asks for statusText() gets the new text.
        m_status = s;
        Q_EMIT statusChanged();
    }

    QStringList calls;
    QStringList addresses;

private:
    QString m_address;
    QString m_status = QStringLiteral("Hazır");
    int m_volume = 100;
    bool m_muted = false;
};

class FakeShell : public OsShell {
public:
    bool runDetached(const QString& program, const QStringList& arguments) override
    {
        // Noted even when the result is set to fail.
        commands << (QStringList { program } + arguments).join(u' ');
        return runResult;
    }
    bool openUrl(const QString& url) override
    {
        urls << url;
        return openResult;
    }
    QStringList commands;
    QStringList urls;
    bool runResult = true;
    bool openResult = true;
};

} // namespace vd::test
