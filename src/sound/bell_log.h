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
        Holiday
    };
    static Kind bellKind(BellKind kind) { return Kind(int(kind)); }
    // The bell kind of a log kind; none for a ceremony sound, an announcement or a holiday.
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
    };

    struct Entry {
        QDateTime scheduled; // the bell's second; invalid for a sound started by hand
        QDateTime started; // when the sound that played was given to the player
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
    // be written; the reason is in lastError().
    bool write(const Entry& entry);
    QString lastError() const { return m_error; }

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

private:
    QString m_folder;
    QString m_error;
};

} // namespace vd
