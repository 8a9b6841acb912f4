/*
 * Shows the first warnings as a label on the status band and the full list in its tool tip and
 * accessible name. update() rebuilds the texts when the list changes, and place() works out the
 * geometry from the band, the left neighbour and the right limit. The event filter calls place()
 * again when the band is resized or the neighbour is shown, hidden or resized.
 */
#include "ui/control/warning_band.h"
#include "ui/control/control_names.h"

#include "core/twips.h"
#include "core/warning_list.h"

#include <QEvent>
#include <QLabel>

namespace vd {

WarningBand::WarningBand(WarningList* warnings, QWidget* statusBand, int leftTwips)
    : QObject(statusBand)
    , m_warnings(warnings)
    , m_band(statusBand)
    , m_label(new QLabel(statusBand))
    , m_left(leftTwips)
{
    m_label->setObjectName(control_names::WarningBand);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8);
    f.setBold(true);
    m_label->setFont(f);
    // The band's white text, in amber so it is seen from across the room.
    m_label->setStyleSheet(QStringLiteral("QLabel { color: #FFD479; background: transparent; }"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setTextFormat(Qt::PlainText);
    connect(m_warnings, &WarningList::changed, this, &WarningBand::update);
    m_band->installEventFilter(this);
    update();
}

void WarningBand::update()
{
    QStringList lines = m_warnings->lines();
    m_label->setToolTip(lines.join(u'\n'));
    m_label->setAccessibleName(lines.isEmpty() ? QStringLiteral("Uyarı yok") : lines.join(QStringLiteral("; ")));
    // When the lines do not fit, the last row gives the number left out. With MaxLines at 2, five
    // warnings show the first line and "(+4 uyarı daha)"; exactly two are shown in full.
    if (lines.size() > MaxLines) {
        const qsizetype more = lines.size() - (MaxLines - 1);
        lines = lines.mid(0, MaxLines - 1);
        lines << QStringLiteral("(+%1 uyarı daha)").arg(more);
    }
    m_label->setText(lines.join(u'\n'));
    m_label->setVisible(!lines.isEmpty());
    place();
}

bool WarningBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_band && event->type() == QEvent::Resize)
        place();
    else if (watched == m_neighbour
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize))
        place();
    return QObject::eventFilter(watched, event);
}

void WarningBand::setLeftNeighbour(QWidget* neighbour)
{
    m_neighbour = neighbour;
    if (neighbour)
        neighbour->installEventFilter(this);
    place();
}

void WarningBand::setRightLimit(std::function<int()> limit)
{
    m_rightLimit = std::move(limit);
    place();
}

void WarningBand::place()
{
    int left = toPx(m_left);
    // isVisibleTo() also holds while the window itself is not yet on screen, so the first layout
    // already leaves room. The neighbour's size hint is used, not its present width.
    if (m_neighbour && m_neighbour->isVisibleTo(m_band))
        left = qMax(left, m_neighbour->x() + m_neighbour->sizeHint().width() + toPx(240));
    // Up to the week line where there is one, else two thirds of the band; the web links keep the right end.
    const int right = m_rightLimit ? m_rightLimit() - toPx(150) : m_band->width() * 2 / 3;
    // At least 3000 twips are kept, even where the label then runs past the right limit.
    const int width = qMax(toPx(3000), right - left);
    m_label->setGeometry(left, toPx(30), width, m_band->height() - toPx(60));
    m_label->raise();
}

} // namespace vd
