/*
 * Appends events to one CSV file per month and reads a single day's lines back, with BellLog doing
 * the CSV quoting and parsing. The timestamp that write puts first in a line is what readDay
 * filters on, so the two formats must change together. bellLogRows only rearranges what readDay
 * returns.
 */
#include "remote/remote_log.h"

#include "sound/bell_log.h"

#include <QDir>
#include <QFile>

namespace vd {

RemoteLog::RemoteLog(const QString& logFolder)
    : m_folder(logFolder)
{
}

QString RemoteLog::fileFor(const QDate& date) const
{
    return QDir(m_folder).filePath(QStringLiteral("uzaktan-%1.csv").arg(date.toString(QStringLiteral("yyyy-MM"))));
}

namespace {
// Cuts the text to 200 characters and puts an apostrophe before a leading formula character:
// "=1+1" is stored as "'=1+1" and comes back from readDay that way.
QString cell(QString text)
{
    text = text.left(200);
    if (!text.isEmpty() && QStringLiteral("=+-@\t").contains(text.front()))
        text.prepend(u'\'');
    return text;
}
} // namespace

bool RemoteLog::write(const QDateTime& when, const QString& account, const QString& address, const QString& action,
    const QString& outcome)
{
    QDir().mkpath(m_folder);
    QFile f(fileFor(when.date()));
    // Asked before open, because opening for append creates the file and the header would then be
    // left out.
    const bool fresh = !f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray out;
    if (fresh)
        out += BellLog::csvLine({ QStringLiteral("Zaman"), QStringLiteral("Hesap"), QStringLiteral("Adres"),
                                    QStringLiteral("İşlem"), QStringLiteral("Sonuç") })
                   .toUtf8();
    out += BellLog::csvLine({ when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), cell(account), cell(address),
                                cell(action), cell(outcome) })
               .toUtf8();
    return f.write(out) == out.size() && f.flush();
}

QList<QStringList> RemoteLog::readDay(const QDate& date) const
{
    QFile f(fileFor(date));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    QList<QStringList> out;
    const QList<QStringList> lines = BellLog::parseCsv(f.readAll());
    // Starts at 1 to skip the header line.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines[i];
        if (!l.value(0).startsWith(day))
            continue;
        // Drops the 11 characters of "yyyy-MM-dd ", so "2024-03-05 08:30:00" gives "08:30:00";
        // value() turns a missing field into an empty one.
        out << QStringList { l.value(0).mid(11), l.value(1), l.value(2), l.value(3), l.value(4) };
    }
    return out;
}

QList<QStringList> RemoteLog::bellLogRows(const QDate& date) const
{
    QList<QStringList> rows;
    for (const QStringList& l : readDay(date))
        rows << QStringList { QStringLiteral("uzaktan"), l.value(0), l.value(3), QString(),
            QStringLiteral("%1 (%2)").arg(l.value(1), l.value(2)), QString(), l.value(4), QString() };
    return rows;
}

} // namespace vd
