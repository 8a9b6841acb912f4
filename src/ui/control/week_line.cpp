#include "ui/control/week_line.h"
#include "ui/control/control_names.h"

#include "core/twips.h"
#include "schedule/week_watch.h"
#include "session/session.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace vd {

namespace {
QFont bandFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

QLabel* bandLabel(QWidget* band, const QString& name, const QString& colour)
{
    auto* label = new QLabel(band);
    label->setObjectName(name);
    label->setFont(bandFont());
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

WeekLine::WeekLine(Session& session, QWidget* statusBand)
    : QObject(statusBand)
    , m_band(statusBand)
    , m_next(bandLabel(statusBand, control_names::WeekLine, QStringLiteral("white")))
    , m_saved(bandLabel(statusBand, control_names::SavedNotice, QStringLiteral("#9BE39B")))
{
    m_saved->hide();
    m_savedTimer.setSingleShot(true);
    m_savedTimer.setInterval(SavedShownMs);
    connect(&m_savedTimer, &QTimer::timeout, this, [this] {
        m_saved->hide();
        place();
    });
    WeekWatch* week = session.weekWatch();
    connect(week, &WeekWatch::lineChanged, this, &WeekLine::showLine);
    connect(&session, &Session::editStored, this, &WeekLine::showSaved);
    m_band->installEventFilter(this);
    showLine(week->line());
}

QString WeekLine::savedText(const QDateTime& at)
{
    return QStringLiteral("Kaydedildi %1").arg(at.toString(QStringLiteral("HH:mm:ss")));
}

void WeekLine::showLine(const QString& line)
{
    m_next->setText(line);
    m_next->setAccessibleName(line);
    m_next->setToolTip(line);
    m_next->setVisible(!line.isEmpty());
    place();
}

void WeekLine::showSaved(const QDateTime& at)
{
    m_saved->setText(savedText(at));
    m_saved->setAccessibleName(m_saved->text());
    m_saved->show();
    m_savedTimer.start();
    place();
}

bool WeekLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_band && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

int WeekLine::left() const
{
    int x = m_band->width();
    for (QLabel* l : { m_next, m_saved })
        if (l->isVisibleTo(m_band))
            x = qMin(x, l->x());
    return x;
}

void WeekLine::place()
{
    // Right-aligned, left of the web links shown at the band's right end.
    int right = m_band->width() - toPx(300);
    for (QAbstractButton* b : m_band->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(m_band) && b->x() > m_band->width() / 2)
            right = qMin(right, b->x() - toPx(240));
    // Measured in the band's own font: the labels' font may have been drawn smaller to fit an earlier width.
    const QFontMetrics metrics(bandFont());
    int wanted = 0;
    for (QLabel* l : { m_next, m_saved })
        if (l->isVisibleTo(m_band))
            wanted = qMax(wanted, metrics.horizontalAdvance(l->text()) + toPx(120));
    const int width = qMin(wanted, m_band->width() * 2 / 5);
    const int top = toPx(30);
    const int height = m_band->height() - toPx(60);
    if (m_saved->isVisibleTo(m_band)) {
        m_next->setGeometry(right - width, top, width, height / 2);
        m_saved->setGeometry(right - width, top + height / 2, width, height / 2);
    } else {
        m_next->setGeometry(right - width, top, width, height);
    }
    m_next->raise();
    m_saved->raise();
    Q_EMIT placed();
}

} // namespace vd
