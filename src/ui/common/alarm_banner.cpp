#include "ui/common/alarm_banner.h"

#include "core/status_texts.h"

#include <QEvent>
#include <QFontMetricsF>

namespace vd {

AlarmBanner::AlarmBanner(StatusTexts* status, QWidget* parent, std::function<QRect(const QSize&)> place)
    : QLabel(parent)
    , m_place(std::move(place))
{
    setObjectName(QStringLiteral("AlarmBanner"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; }").arg(Red));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
    parent->installEventFilter(this);
    showAlarm(status->text(StatusTexts::Alarm));
    connect(status, &StatusTexts::changed, this, [this](StatusTexts::Field f, const QString& t) {
        if (f == StatusTexts::Alarm)
            showAlarm(t);
    });
}

void AlarmBanner::showAlarm(const QString& text)
{
    m_alarm = text;
    if (text.isEmpty())
        m_note.clear();
    refresh();
}

void AlarmBanner::setNote(const QString& note)
{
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
    const QString text = m_note.isEmpty() ? m_alarm : m_alarm + u'\n' + m_note;
    setText(text);
    setAccessibleName(text);
    // As large as the place allows: the name's line takes most of the height, the note a smaller one below it.
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    f.setBold(true);
    const int lines = m_note.isEmpty() ? 1 : 2;
    qreal points = 200;
    for (; points > 5; points *= 0.92) {
        f.setPointSizeF(points);
        const QFontMetricsF m(f);
        qreal widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = qMax(widest, m.horizontalAdvance(line));
        const QRect room = contentsRect();
        if (widest <= room.width() * 0.94 && m.height() * lines <= room.height() * 0.9)
            break;
    }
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
