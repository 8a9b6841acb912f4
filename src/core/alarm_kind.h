#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace vd {

// The emergency and drill alarms. Each sounds over everything until it is ended, with a signal of its own.
enum class AlarmKind { Earthquake, Fire, Evacuation, AllClear };

namespace alarm_kind {

inline const QList<AlarmKind> All { AlarmKind::Earthquake, AlarmKind::Fire, AlarmKind::Evacuation,
    AlarmKind::AllClear };

// The alarm's name as the operator sees it: "Deprem", "Yangın", "Tahliye", "Tatbikat Sonu".
inline QString name(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::Earthquake:
        return QStringLiteral("Deprem");
    case AlarmKind::Fire:
        return QStringLiteral("Yangın");
    case AlarmKind::Evacuation:
        return QStringLiteral("Tahliye");
    case AlarmKind::AllClear:
        break;
    }
    return QStringLiteral("Tatbikat Sonu");
}

// A name of the files and settings that has no Turkish letters and no blank ("Deprem", "Yangin", ...).
inline QString key(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::Earthquake:
        return QStringLiteral("Deprem");
    case AlarmKind::Fire:
        return QStringLiteral("Yangin");
    case AlarmKind::Evacuation:
        return QStringLiteral("Tahliye");
    case AlarmKind::AllClear:
        break;
    }
    return QStringLiteral("TatbikatSonu");
}

// "Deprem alarmı başlatılsın mı?"
inline QString question(AlarmKind kind)
{
    return QStringLiteral("%1 alarmı başlatılsın mı?").arg(name(kind));
}

// What the band, the display screen and the board show while it sounds: "DEPREM ALARMI 10:42:05".
inline QString banner(AlarmKind kind, const QDateTime& started)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return QStringLiteral("%1 ALARMI %2")
        .arg(turkish.toUpper(name(kind)), started.toString(QStringLiteral("HH:mm:ss")));
}

} // namespace alarm_kind

} // namespace vd
