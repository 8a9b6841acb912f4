#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vd {

// What the two boxes of an exam panel show: the days and the "hh:mm:ss" left until the exam moment.
// Both empty when the countdown is off or its texts cannot be read.
struct ExamCountdown {
    QString days;
    QString time;
};

// A date as typed on the settings page: "dd.MM.yyyy" (also with '/' or '-', one-digit parts, a two-digit
// year) or "yyyy-MM-dd". Invalid when it is none of these.
QDate parseExamDate(const QString& text);
// "hh:mm" or "hh:mm:ss" (one-digit hours allowed). Invalid when it is neither.
QTime parseExamTime(const QString& text);

// The countdown for `enabled`, the date and time texts (trimmed here) and the current moment.
ExamCountdown examCountdown(bool enabled, const QString& dateText, const QString& timeText, const QDateTime& now);

} // namespace vd
