#pragma once

#include "core/bell_kind.h"
#include "core/data_folder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vd {

// What rang: one file a day in the data folder (Kayit/2026-12-31.csv, UTF-8, a header line), one line
// per bell or ceremony sound. Each line is written and flushed the moment it is known, so a program
// killed at any moment loses at most the line it was writing.
class BellLog {
public:
    // The bell kinds come first, in BellKind's order (bellKind() maps one to the other); the rest after them.
    enum class Kind {
        StudentBell,
        TeacherBell,
        ExitBell,
        Anthem = BellKindCount,
        Silence,
        Announcement,
        BellAnnouncement,
        Holiday,
        LateLines, // the log's own line: lines kept while they could not be written
        Alarm
    };
    static Kind bellKind(BellKind kind) { return Kind(int(kind)); }
    // The bell kind of a log kind; none for a ceremony sound, an announcement, a holiday or an alarm.
    static std::optional<BellKind> bellOf(Kind kind)
    {
        return int(kind) < BellKindCount ? std::optional(BellKind(int(kind))) : std::nullopt;
    }
    enum class Outcome {
        Rang, // the chosen sound played
        FallbackDefault, // the chosen melody could not play; the installed default tone of its kind did
        GeneratedTone, // neither could play; the tone the program makes itself did
        Failed, // nothing could be played
        Holiday, // the calendar kept the day without bells (one line a day, the reason its name)
        WrittenLate, // the lines before this one were kept in memory and written when the file took them again
        AlarmStarted, // an alarm began to sound (the reason names it and who started it)
        AlarmEnded, // it ended (the reason names who ended it, or that its time was up)
    };

    struct Entry {
        QDateTime scheduled; // the bell's second; invalid for a sound started by hand
        QDateTime started; // when its first sample was placed to be heard (a prerolled bell: its second)
        Kind kind = Kind::StudentBell;
        int lesson = 0; // the timetable row of a scheduled bell, 0 for none
        QString file; // the file played (or tried last)
        int volume = 0;
        Outcome outcome = Outcome::Rang;
        QString reason; // why the chosen sound did not play (the player's or the check's words)
    };

    explicit BellLog(const DataFolder& folder);

    QString folder() const; // ends with '/'
    QString fileFor(const QDate& date) const;

    // Appends the entry to the file of its day (made with its header when new). False when it could not
    // be written; the reason is in lastError(). An entry that could not be written is kept in memory (up to
    // MaxPending) and written, in order, at the next write or flushPending() that succeeds, followed by a line
    // saying how many were written late.
    bool write(const Entry& entry);
    // Writes what is kept; true when nothing is kept any more.
    bool flushPending();
    int pendingCount() const { return int(m_pending.size()); }
    QString lastError() const { return m_error; }
    static constexpr int MaxPending = 10000;

    // Removes the day files older than a year before `today`; returns how many went.
    int removeOlderThanAYear(const QDate& today) const;
    // The days that have a file, newest first.
    QList<QDate> days() const;
    // The lines of a day as their fields (header left out); empty when the day has no file.
    QList<QStringList> readDay(const QDate& date) const;

    static QStringList header();
    static QStringList fields(const Entry& entry);
    static QString kindText(Kind kind);
    static QString outcomeText(Outcome outcome);
    static QString csvLine(const QStringList& fields);
    static QList<QStringList> parseCsv(const QByteArray& text);
    static inline const QString GeneratedToneName = QStringLiteral("(üretilen ton)");
    static inline const QString AlarmSignalName = QStringLiteral("(alarm sinyali)");

private:
    bool append(const Entry& entry);

    QString m_folder;
    QString m_error;
    QList<Entry> m_pending;
    int m_droppedPending = 0; // kept lines given up for the bound
};

} // namespace vd
