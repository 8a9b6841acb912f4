/*
 * Shows the text of the sounding alarm as a banner over its parent and keeps it fitted to the
 * space. Each public constructor shows the text its source holds now and then listens for changes,
 * and both routes end in showAlarm(). That stores the text and calls refresh(), which hides the
 * banner for an empty alarm or else places, sizes and raises it. A filter on the parent repeats
 * this when the parent is resized.
 */
#include "ui/common/alarm_banner.h"

#include "core/status_texts.h"
#include "session/school_day_view.h"

#include <QEvent>
#include <QFontMetricsF>

namespace vd {

AlarmBanner::AlarmBanner(QWidget* parent, std::function<QRect(const QSize&)> place)
    : QLabel(parent)
    , m_place(std::move(place))
{
    setObjectName(QStringLiteral("AlarmBanner"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; }").arg(Red));
    hide();
    // The parent is needed here and must not be null; its events drive eventFilter().
    parent->installEventFilter(this);
}

AlarmBanner::AlarmBanner(StatusTexts* status, QWidget* parent, std::function<QRect(const QSize&)> place)
    : AlarmBanner(parent, std::move(place))
{
    showAlarm(status->text(StatusTexts::Alarm));
    connect(status, &StatusTexts::changed, this, [this](StatusTexts::Field f, const QString& t) {
        if (f == StatusTexts::Alarm)
            showAlarm(t);
    });
}

AlarmBanner::AlarmBanner(const SchoolDayView* day, QWidget* parent, std::function<QRect(const QSize&)> place)
    : AlarmBanner(parent, std::move(place))
{
    showAlarm(day->text(StatusTexts::Alarm));
    connect(day, &SchoolDayView::changed, this, [this, day] {
        const QString text = day->text(StatusTexts::Alarm);
        // This signal does not say what changed, so the text is compared to avoid fitting the
        // letters again for nothing.
        if (text != m_alarm)
            showAlarm(text);
    });
}

void AlarmBanner::showAlarm(const QString& text)
{
    m_alarm = text;
    // The note belongs to the alarm that has ended and must not appear under the next one.
    if (text.isEmpty())
        m_note.clear();
    refresh();
}

void AlarmBanner::setNote(const QString& note)
{
    // A note set while no alarm sounds stays hidden and appears with the next alarm, unless
    // another empty alarm text clears it first.
    m_note = note;
    refresh();
}

void AlarmBanner::refresh()
{
    if (m_alarm.isEmpty()) {
        hide();
        return;
    }
    if (parentWidget())
        setGeometry(m_place(parentWidget()->size()));
    // As large as the place allows: on one line, or, where the place is narrow (the display screen), the name
    // above its start time, whichever gives the larger letters. A note comes on a line of its own.
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    f.setBold(true);
    // Read after setGeometry(), since the room for the letters follows the new size.
    const QRect room = contentsRect();
    // Tries 200 points, then 184, about 169 and so on, until the widest line takes at most 94% of
    // the width and all lines together at most 90% of the height. A text that never fits ends at
    // about 4.7 points.
    auto largest = [&](const QString& text) {
        const QStringList lines = text.split(u'\n');
        qreal points = 200;
        for (; points > 5; points *= 0.92) {
            QFont tried = f;
            tried.setPointSizeF(points);
            const QFontMetricsF m(tried);
            qreal widest = 0;
            for (const QString& line : lines)
                widest = qMax(widest, m.horizontalAdvance(line));
            if (widest <= room.width() * 0.94 && m.height() * lines.size() <= room.height() * 0.9)
                break;
        }
        return points;
    };
    const QString note = m_note.isEmpty() ? QString() : u'\n' + m_note;
    QString text = m_alarm + note;
    qreal points = largest(text);
    const qsizetype split = m_alarm.lastIndexOf(u' ');
    // "DEPREM ALARMI 10:42:05" splits at its last space into "DEPREM ALARMI" and "10:42:05". No
    // space (-1) or only a leading one (0) leaves a single line.
    if (split > 0) {
        const QString twoLines = m_alarm.left(split) + u'\n' + m_alarm.mid(split + 1) + note;
        const qreal twoPoints = largest(twoLines);
        // Two lines must win clearly: if one line fits at 40 points, two are used only above 52.
        if (twoPoints > points * 1.3) {
            text = twoLines;
            points = twoPoints;
        }
    }
    setText(text);
    // Screen readers get the alarm unbroken, even when it is drawn on two lines.
    setAccessibleName(m_alarm + note);
    f.setPointSizeF(points);
    setFont(f);
    show();
    raise();
}

bool AlarmBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_alarm.isEmpty())
        refresh();
    // Anything made after the banner would otherwise lie above it.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        raise();
    return QLabel::eventFilter(watched, event);
}

} // namespace vd
