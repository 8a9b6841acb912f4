#pragma once

#include "sound/media_player.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vd::test {

// What a player reported, in order: each status text with the address at that moment and the time it came
// (ms since the epoch, the clock SinkRecorder::startedAtMsSinceEpoch() uses), so a test can line up what
// the player said with what the null sink heard.
class PlayerLog {
public:
    struct Event {
        QString status;
        QString address;
        qint64 at = 0;
    };

    explicit PlayerLog(MediaPlayer* player)
    {
        QObject::connect(player, &MediaPlayer::statusChanged, player, [this, player] {
            events << Event { player->statusText(), player->address(), QDateTime::currentMSecsSinceEpoch() };
        });
    }

    QList<Event> events;

    QStringList statuses() const
    {
        QStringList s;
        for (const Event& e : events)
            s << e.status;
        return s;
    }
    // The last statuses were these, in this order.
    bool endedWith(const QStringList& tail) const
    {
        const QStringList s = statuses();
        return s.size() >= tail.size() && s.mid(s.size() - tail.size()) == tail;
    }
    // The sounds that played to their end ("Bitti").
    QList<Event> ends() const
    {
        QList<Event> e;
        for (const Event& ev : events)
            if (ev.status == MediaPlayer::Finished)
                e << ev;
        return e;
    }
    // When the player first reported with `address` set; -1 when never.
    qint64 startOf(const QString& address) const
    {
        for (const Event& ev : events)
            if (ev.address == address)
                return ev.at;
        return -1;
    }
    // "Çalıyor Ogrenci/zil.wav, Bitti Ogrenci/zil.wav, ..." for a failure message.
    QString describe() const
    {
        QStringList parts;
        for (const Event& ev : events)
            parts << ev.status + u' ' + ev.address.section(u'/', -2);
        return parts.join(QStringLiteral(", "));
    }
};

} // namespace vd::test
