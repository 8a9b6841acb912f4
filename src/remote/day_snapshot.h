#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vd {

// What the web pages show of the school day, copied on the bells' thread after each tick and read on the
// web server's thread: plain values, nothing shared.
struct DaySnapshot {
    struct Bell {
        QString time; // "08:30"
        QString kind; // "Öğrenci zili"
        QString outcome; // "çaldı", "çalmadı: <neden>", "bekliyor"
    };
    QString date; // "31 Aralık 2026 Perşembe"
    QString clock; // "10:40:12"
    bool running = false;
    QString nextKind; // "Öğretmen Zili"
    QString nextTime; // "10:41"
    QString timeLeft; // "00:00:48"
    QString period;
    QString silentReason; // "Bugün tatil: ..." or empty
    QStringList warnings;
    QString nowPlaying;
    QList<Bell> bells; // today's, in order
    QString noBellsEntry; // the name of today's one-day "Bugün zil yok" entry, empty when there is none
    QString alarm; // while an alarm sounds: "DEPREM ALARMI 10:42:05"; else empty
};

// The actions a "yonetici" may take from the web view. A new one is added here, in the bridge that carries it
// out on the session and in the page's list of buttons (web_pages.cpp).
enum class RemoteAction {
    RingStudent,
    RingTeacher,
    RingExit,
    StopBells,
    StartBells,
    Anthem,
    Silence,
    Announcement,
    StopSound,
    NoBellsToday, // a calendar entry for today only, named by the user
    UndoNoBells, // "Geri al": that entry removed
    AlarmEarthquake, // the alarms, started in the account's name
    AlarmFire,
    AlarmEvacuation,
    AlarmAllClear,
    EndAlarm, // "Alarmı Bitir"
};

struct RemoteActionInfo {
    RemoteAction action;
    const char* key; // in the form and the log
    const char* caption; // the button
};

// Every action with its form key and caption, in the order the page shows them.
const QList<RemoteActionInfo>& remoteActions();
const RemoteActionInfo* remoteActionByKey(const QString& key);

} // namespace vd
