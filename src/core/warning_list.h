#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace vd {

// The warnings the control window's status band shows, one short line each. Every warning has a key
// naming its cause; whoever finds the cause sets the warning and clears it when the cause is mended.
// Lines are shown in the order of their keys' rank, so the most urgent comes first.
class WarningList : public QObject {
    Q_OBJECT
public:
    // Keys of the program's own checks. Others may add keys of their own: an unknown key ranks last.
    static inline const QString TimetableLoad = QStringLiteral("timetable-load");
    static inline const QString SoundOutput = QStringLiteral("sound-output");
    static inline const QString BellFailed = QStringLiteral("bell-failed");
    static inline const QString SchedulerStopped = QStringLiteral("scheduler-stopped");
    static inline const QString Melody = QStringLiteral("melody");
    static inline const QString Volume = QStringLiteral("volume");
    static inline const QString RowTime = QStringLiteral("row-time");
    static inline const QString Relay = QStringLiteral("relay");
    static inline const QString BellLogWrite = QStringLiteral("bell-log");
    static inline const QString ClockSync = QStringLiteral("clock-sync");
    static inline const QString SpecialDay = QStringLiteral("special-day");
    // The coming week: rows with times but not active, a bell volume that gives no sound, a day with nothing to ring.
    static inline const QString InactiveRow = QStringLiteral("inactive-row");
    static inline const QString VolumeText = QStringLiteral("volume-text");
    static inline const QString EmptyDay = QStringLiteral("empty-day");

    explicit WarningList(QObject* parent = nullptr);

    // An empty text clears the key's warning.
    void set(const QString& key, const QString& text);
    void clear(const QString& key) { set(key, QString()); }
    QString text(const QString& key) const;
    bool has(const QString& key) const { return !text(key).isEmpty(); }

    QStringList keys() const; // in display order
    QStringList lines() const; // the texts, in display order
    bool isEmpty() const { return m_items.isEmpty(); }

    static int rank(const QString& key);

Q_SIGNALS:
    void changed();

private:
    struct Item {
        QString key;
        QString text;
    };
    QList<Item> m_items; // kept in display order
};

} // namespace vd
