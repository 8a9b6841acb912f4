/*
 * Turns a typed time into a tagged result with a zero-padded form for storing, and words the
 * refusal shown for bad input.
 */
#include "schedule/time_entry.h"

#include <QRegularExpression>

namespace vd {

TimeEntry TimeEntry::parse(const QString& typed)
{
    QString t = typed;
    t.remove(u'_').remove(u' ');
    // An untouched mask "__:__" shrinks to ":", which counts as empty, not invalid.
    if (t.isEmpty() || t == QLatin1String(":"))
        return { Empty, {} };
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return { Invalid, {} };
    // The pattern allows at most two digits, so toInt() cannot fail or overflow.
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return { Invalid, {} };
    // Pads the hour, so "9:05" is stored as "09:05".
    return { Time, QStringLiteral("%1:%2").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0')) };
}

QString TimeEntry::refusedMessage(const QString& typed)
{
    return QStringLiteral("\"%1\" geçerli bir saat değil.\nSaati SS:DD biçiminde, 00:00 ile 23:59 arasında girin. "
                          "Hücrede kayıtlı saat değişmedi.")
        .arg(typed);
}

} // namespace vd
