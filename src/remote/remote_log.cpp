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

} // namespace vd
