#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace vd {

// The board's clock band: the date with Turkish month and weekday names whatever the desktop's locale
// ("18 Mayıs 2027 Salı"), and the time of day ("08:15:42"). The theme editor's sample shows the same.
QString boardDateText(const QDate& date);
QString boardClockText(const QTime& time);

} // namespace vd
