/*
 * Formats a date and a time as fixed-pattern text, the date through a Turkish locale built once
 * and reused.
 */
#include "core/board_clock_text.h"

#include <QLocale>

namespace vd {

QString boardDateText(const QDate& date)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toString(date, QStringLiteral("dd MMMM yyyy dddd"));
}

QString boardClockText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace vd
