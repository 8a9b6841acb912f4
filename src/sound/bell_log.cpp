/*
 * Stores each bell as one CSV line in the file of its day and reads such files back as lists of
 * fields. write() picks the day, turns the entry into text with fields() and csvLine(), and
 * appends it; readDay() reverses this with parseCsv(), which undoes the quoting of csvLine(). The
 * two directions share header(), written into a new file and dropped again on reading, and one
 * date pattern that both builds the file names and recognises them when days are listed or old
 * ones removed.
 */
#include "sound/bell_log.h"

#include "sound/generated_tone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vd {

namespace {
// Used for formatting and for parsing, so a change here would make days() and
// removeOlderThanAYear() pass over the files already on disk.
const QString DayPattern = QStringLiteral("yyyy-MM-dd");
}

BellLog::BellLog(const DataFolder& folder)
    : m_folder(folder.path(QStringLiteral("Kayit/")))
{
}

QString BellLog::folder() const
{
    return m_folder;
}

QString BellLog::fileFor(const QDate& date) const
{
    return m_folder + date.toString(DayPattern) + QStringLiteral(".csv");
}

// The order must match fields(). readDay() compares the first row with this list word for word, so
// after a change here the header of an existing file would come back as a data row.
QStringList BellLog::header()
{
    return { QStringLiteral("Zil saati"), QStringLiteral("Başlama"), QStringLiteral("Tür"), QStringLiteral("Ders"),
        QStringLiteral("Dosya"), QStringLiteral("Ses"), QStringLiteral("Sonuç"), QStringLiteral("Neden") };
}

QString BellLog::kindText(Kind kind)
{
    if (const std::optional<BellKind> bell = bellOf(kind))
        return bellKindInfo(*bell).logName;
    switch (kind) {
    case Kind::StudentBell:
    case Kind::TeacherBell:
    case Kind::ExitBell:
        break; // named above
    case Kind::Anthem:
        return QStringLiteral("Marş");
    case Kind::Silence:
        return QStringLiteral("Saygı Duruşu");
    case Kind::Announcement:
        return QStringLiteral("Anons");
    case Kind::Holiday:
        return QStringLiteral("Tatil");
    // Leaves the switch for the last return, which therefore also names a value outside the enum.
    case Kind::BellAnnouncement:
        break;
    }
    return QStringLiteral("Zil anonsu");
}

QString BellLog::outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Rang:
        return QStringLiteral("çaldı");
    case Outcome::FallbackDefault:
        return QStringLiteral("varsayılan zil çaldı");
    case Outcome::GeneratedTone:
        return QStringLiteral("üretilen ton çaldı");
    case Outcome::Holiday:
        return QStringLiteral("tatil, zil yok");
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("çalmadı");
}

// An entry without a valid scheduled time gets "elle" in the first column, and a lesson of 0
// leaves its column empty, so a row has eight fields whatever is unset.
QStringList BellLog::fields(const Entry& e)
{
    const QString scheduled
        = e.scheduled.isValid() ? e.scheduled.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("elle");
    const QString file = GeneratedTone::isAddress(e.file) ? GeneratedToneName : e.file;
    return { scheduled, e.started.toString(QStringLiteral("HH:mm:ss.zzz")), kindText(e.kind),
        e.lesson > 0 ? QString::number(e.lesson) : QString(), file, QString::number(e.volume), outcomeText(e.outcome),
        e.reason };
}

// Only a field with a comma or a quote is quoted, with its inner quotes doubled: the field a "b",
// c becomes "a ""b"", c".
QString BellLog::csvLine(const QStringList& fields)
{
    QStringList out;
    for (QString f : fields) {
        // Line breaks become spaces even though parseCsv() could read them inside quotes; this
        // keeps one entry on one physical line.
        f.replace(u'\n', u' ').replace(u'\r', u' ');
        if (f.contains(u',') || f.contains(u'"'))
            f = u'"' + f.replace(u'"', QStringLiteral("\"\"")) + u'"';
        out << f;
    }
    return out.join(u',') + u'\n';
}

// Walks the text once, character by character. `quoted` tells whether commas and line breaks are
// content or separators; `any` tells whether the current row has begun, so text ending in a
// newline yields no extra empty row.
QList<QStringList> BellLog::parseCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside a quoted field stands for one quote; the index skips the
                // second, which would otherwise end the field.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            any = true;
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            // A carriage return outside quotes is dropped by the next branch, so files with CRLF
            // line ends parse alike.
            any = false;
        } else if (c != u'\r') {
            field += c;
            any = true;
        }
    }
    if (any) // a last line cut off by a kill: kept as far as it goes
        rows << (row << field);
    return rows;
}

// The file is chosen by the start, with the scheduled time as a substitute, so one of the two must
// be valid. A bell set for 00:00:00 but started at 23:59:59.800 is filed under the earlier day.
// The error text is not cleared on success, so it has meaning only after a false return.
bool BellLog::write(const Entry& entry)
{
    const QDate day = (entry.started.isValid() ? entry.started : entry.scheduled).date();
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("Kayıt klasörü oluşturulamadı: %1").arg(m_folder);
        return false;
    }
    QFile file(fileFor(day));
    // A file that exists but is empty counts as new too, so it still gets its header.
    const bool fresh = !file.exists() || file.size() == 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = QStringLiteral("Zil kaydı yazılamadı: %1").arg(file.fileName());
        return false;
    }
    QByteArray bytes;
    if (fresh)
        bytes += csvLine(header()).toUtf8();
    bytes += csvLine(fields(entry)).toUtf8();
    // One write of the whole line, flushed at once.
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (!ok)
        m_error = QStringLiteral("Zil kaydı yazılamadı: %1").arg(file.fileName());
    return ok;
}

// The limit day itself stays: with today 2026-03-10, the file of 2025-03-10 is kept and that of
// 2025-03-09 goes. A file that cannot be removed is just not counted.
int BellLog::removeOlderThanAYear(const QDate& today) const
{
    const QDate limit = today.addYears(-1);
    int removed = 0;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.csv") }, QDir::Files)) {
        // A CSV file whose name is not exactly a date gives an invalid date here and is left
        // alone.
        const QDate d = QDate::fromString(QFileInfo(name).completeBaseName(), DayPattern);
        if (d.isValid() && d < limit && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

QList<QDate> BellLog::days() const
{
    QList<QDate> out;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.csv") }, QDir::Files)) {
        const QDate d = QDate::fromString(QFileInfo(name).completeBaseName(), DayPattern);
        if (d.isValid())
            out << d;
    }
    std::sort(out.begin(), out.end(), std::greater<QDate>());
    return out;
}

QList<QStringList> BellLog::readDay(const QDate& date) const
{
    QFile file(fileFor(date));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows = parseCsv(file.readAll());
    // Removed only on an exact match, so a file that lacks the header keeps its first entry.
    if (!rows.isEmpty() && rows.first() == header())
        rows.removeFirst();
    return rows;
}

} // namespace vd
