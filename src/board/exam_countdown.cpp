/*
 * Turns the typed exam date and time into the days and clock time left. Both texts are parsed
 * strictly, and one that is blank or invalid leaves both results empty.
 */
#include "board/exam_countdown.h"

#include <QRegularExpression>

namespace vd {

QDate parseExamDate(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // "26" is read as 2026.
        if (m.captured(3).size() == 2)
            year += 2000;
        // A date that fits the pattern but not the calendar, such as 31.02.2026, comes out invalid
        // and is caught by isValid() in examCountdown().
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QTime parseExamTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Hours or minutes out of range give an invalid time.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

ExamCountdown examCountdown(bool enabled, const QString& dateText, const QString& timeText, const QDateTime& now)
{
    if (!enabled || dateText.trimmed().isEmpty() || timeText.trimmed().isEmpty())
        return {};
    const QDate date = parseExamDate(dateText);
    const QTime examTime = parseExamTime(timeText);
    if (!date.isValid() || !examTime.isValid())
        return {};
    qint64 days = now.date().daysTo(date);
    const int e = examTime.msecsSinceStartOfDay() / 1000;
    const int t = now.time().msecsSinceStartOfDay() / 1000; // whole seconds
    int left;
    // At the exact second the time is 00:00:00 with no day taken off.
    if (t <= e) {
        left = e - t;
    } else {
        // The last day is not a full one. For an exam tomorrow at 09:00 and now 10:00, days goes
        // from 1 to 0 and left is 86400 - 3600 = 82800, shown as 23:00:00. Once the exam is past,
        // days is negative.
        days -= 1;
        left = 24 * 3600 - (t - e);
    }
    return { QString::number(days),
        QStringLiteral("%1:%2:%3")
            .arg(left / 3600, 2, 10, QLatin1Char('0'))
            .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(left % 60, 2, 10, QLatin1Char('0')) };
}

} // namespace vd
