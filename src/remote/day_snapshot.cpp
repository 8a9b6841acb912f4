/*
 * Holds the one table that ties each remote action to its form key and button caption, and looks
 * actions up in it by key. The order of the rows is the order callers get, so moving a row changes
 * what they show.
 */
#include "remote/day_snapshot.h"

namespace vd {

const QList<RemoteActionInfo>& remoteActions()
{
    // Built once, on first use, and never changed afterwards: threads can read it together, and
    // pointers to its rows stay valid.
    static const QList<RemoteActionInfo> list {
        { RemoteAction::RingStudent, "ogrenci-zili", "Öğrenci Zili Çal" },
        { RemoteAction::RingTeacher, "ogretmen-zili", "Öğretmen Zili Çal" },
        { RemoteAction::RingExit, "cikis-zili", "Çıkış Zili Çal" },
        { RemoteAction::StopBells, "durdur", "Zilleri Durdur" },
        { RemoteAction::StartBells, "baslat", "Zilleri Başlat" },
        { RemoteAction::Anthem, "istiklal-marsi", "İstiklal Marşı" },
        { RemoteAction::Silence, "saygi-durusu", "Saygı Duruşu" },
        { RemoteAction::Announcement, "anons", "Anons" },
        { RemoteAction::StopSound, "sesi-durdur", "Sesi Durdur" },
        { RemoteAction::NoBellsToday, "bugun-zil-yok", "Bugün zil yok" },
        { RemoteAction::UndoNoBells, "geri-al", "Geri al" },
        { RemoteAction::AlarmEarthquake, "alarm-deprem", "Deprem Alarmı" },
        { RemoteAction::AlarmFire, "alarm-yangin", "Yangın Alarmı" },
        { RemoteAction::AlarmEvacuation, "alarm-tahliye", "Tahliye Alarmı" },
        { RemoteAction::AlarmAllClear, "alarm-tatbikat-sonu", "Tatbikat Sonu Alarmı" },
        { RemoteAction::EndAlarm, "alarmi-bitir", "Alarmı Bitir" },
    };
    return list;
}

// Exact, case-sensitive match: "durdur" gives the StopBells row, "Durdur" gives null. Callers must
// check for null.
const RemoteActionInfo* remoteActionByKey(const QString& key)
{
    for (const RemoteActionInfo& a : remoteActions())
        if (key == QLatin1String(a.key))
            return &a;
    return nullptr;
}

} // namespace vd
